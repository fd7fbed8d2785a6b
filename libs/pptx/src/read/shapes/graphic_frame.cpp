// Graphic frames (graphicFrame): the frame's identity and transform, then
// its content recognised in order: a table, a chart, a SmartArt diagram expanded into
// a group, else an opaque frame that keeps its XML, a label, a preview
// picture and the parts it refers to.
#include <string_view>
#include <utility>

#include "graphic_frame_readers.hpp"
#include "shape_tree_readers.hpp"
#include "vantrel/pptx/chart_reader.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx::shapes {

model::Shape read_graphic_frame(ReadContext& ctx, const PartContext& part, ShapeReadState& state,
                                const XmlElement& frame, std::uint32_t depth) {
  model::Shape shape = read_nv_properties(ctx, part, state, child(frame, "nvGraphicFramePr"));
  if (const XmlElement* xfrm = child(frame, "xfrm")) shape.transform = read_transform(*xfrm).transform;
  const XmlElement* graphic_data = child_path(frame, {"graphic", "graphicData"});
  if (graphic_data != nullptr) {
    if (const XmlElement* tbl = child(*graphic_data, "tbl")) {
      shape.kind = model::shape_kind::Table{read_table(ctx, part, *tbl)};
      return shape;
    }
    const std::string_view uri = attr(*graphic_data, "uri").value_or("");
    if (const XmlElement* chart_element = child(*graphic_data, "chart")) {
      if (auto chart = read_frame_chart(ctx, part, *chart_element, uri)) {
        shape.kind = model::shape_kind::Chart{std::move(chart)};
        return shape;
      }
    }
    if (uri.ends_with("/diagram") && depth <= limits::kMaxDiagramFrameDepth &&
        read_diagram_frame(ctx, part, shape, *graphic_data, depth))
      return shape;
  }
  make_opaque_frame(ctx, part, shape, frame, graphic_data);
  return shape;
}

}  // namespace vantrel::pptx::shapes
