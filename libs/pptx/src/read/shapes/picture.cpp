// Pictures (pic): an image, or a video or audio clip with its poster frame.
#include "shape_tree_readers.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/pptx/drawingml.hpp"

namespace vantrel::pptx::shapes {

// nvPicPr supplies the base shape. spPr is optional, and mark_placeholder_without_geometry is
// passed a null pointer when it is missing.
model::Shape read_picture(ReadContext& ctx, const PartContext& part, ShapeReadState& state, const XmlElement& pic) {
  model::Shape shape = read_nv_properties(ctx, part, state, child(pic, "nvPicPr"));
  const XmlElement* sp_pr = child(pic, "spPr");
  if (sp_pr != nullptr) read_shape_properties(ctx, part, shape, *sp_pr);
  mark_placeholder_without_geometry(shape, sp_pr);
  shape.style = read_optional_style(pic);
  const XmlElement* blip_fill = child(pic, "blipFill");
  std::optional<model::BlipFill> fill;
  if (blip_fill != nullptr) fill = read_blip_fill(ctx, part, *blip_fill);
  // A media clip wins over a plain picture and receives the fill as its poster. A shape with
  // neither keeps its default kind after the warning.
  if (auto media = read_media_object(ctx, part, pic, fill)) {
    shape.kind = model::shape_kind::Media{std::move(*media)};
  } else if (fill) {
    shape.kind = model::shape_kind::Picture{std::move(*fill)};
  } else {
    core::warn(kShapesLogTarget, "pptx: picture {} in {} has no readable image", shape.name, part.part_name);
  }
  return shape;
}

}  // namespace vantrel::pptx::shapes
