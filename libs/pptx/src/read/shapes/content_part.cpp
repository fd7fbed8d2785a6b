// Content parts: only 3-D models are imported; ink and other content is not.
#include "shape_tree_readers.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/pptx/media_registry.hpp"
#include "vantrel/pptx/relationships.hpp"

namespace vantrel::pptx::shapes {

std::optional<model::Shape> read_content_part(ReadContext& ctx, const PartContext& part, ShapeReadState& state,
                                              const XmlElement& content_part) {
  const auto rel_id = attr(content_part, "r:id");
  if (!rel_id || rel_id->empty()) return std::nullopt;
  const Relationship* relationship = find_relationship(part, *rel_id);
  if (relationship == nullptr || !is_model3d_relationship(*relationship)) return std::nullopt;
  // The model is registered before the shape takes its id.
  const auto model_id = register_media_part(ctx, relationship->target_part);
  if (!model_id) {
    core::warn(kShapesLogTarget, "pptx: 3-D model part missing in {}", part.part_name);
    return std::nullopt;
  }
  model::Shape shape = read_nv_properties(ctx, part, state, child(content_part, "nvContentPartPr"));
  if (const XmlElement* xfrm = child(content_part, "xfrm")) shape.transform = read_transform(*xfrm).transform;
  shape.kind = model::shape_kind::ContentPart{*model_id, std::nullopt};
  return shape;
}

}  // namespace vantrel::pptx::shapes
