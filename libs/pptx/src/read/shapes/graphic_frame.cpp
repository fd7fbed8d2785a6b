// Graphic frames (graphicFrame). The frame's content is kept as its own XML
// with a label naming the kind of content, so that nothing of it is lost.
#include <string>
#include <string_view>

#include "shape_tree_readers.hpp"

namespace vantrel::pptx::shapes {
namespace {

std::string frame_label(const XmlElement* graphic_data) {
  if (graphic_data == nullptr) return {};
  if (const XmlElement* ole = first_descendant(*graphic_data, "oleObj")) {
    if (const auto prog_id = attr(*ole, "progId")) return std::string(*prog_id);
    if (const auto name = attr(*ole, "name")) return std::string(*name);
    return "Object";
  }
  const std::string_view uri = attr(*graphic_data, "uri").value_or("");
  if (uri.ends_with("/diagram")) return "SmartArt";
  if (uri.find("chart") != std::string_view::npos) return "Chart";
  const std::size_t slash = uri.rfind('/');
  return std::string(slash == std::string_view::npos ? uri : uri.substr(slash + 1));
}

}  // namespace

model::Shape read_graphic_frame(ReadContext& ctx, const PartContext& part, ShapeReadState& state,
                                const XmlElement& frame, std::uint32_t /*depth*/) {
  model::Shape shape = read_nv_properties(ctx, part, state, child(frame, "nvGraphicFramePr"));
  if (const XmlElement* xfrm = child(frame, "xfrm")) shape.transform = read_transform(*xfrm).transform;
  model::shape_kind::OtherGraphic other;
  other.graphic_data_xml = serialize_with_part_namespaces(part, frame);
  other.label = frame_label(child_path(frame, {"graphic", "graphicData"}));
  shape.kind = std::move(other);
  return shape;
}

}  // namespace vantrel::pptx::shapes
