// Opaque graphic frames: content that is not interpreted keeps its XML, a
// label, a preview picture (a blip of the frame, else the image of the
// legacy VML shape an OLE object names) and the parts it refers to.
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "graphic_frame_readers.hpp"
#include "shape_tree_readers.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/media_registry.hpp"
#include "vantrel/pptx/relationships.hpp"

namespace vantrel::pptx::shapes {
namespace {

using VmlImages = std::unordered_map<std::string, std::string>;

// Maps each VML shape id to the internal image part its imagedata names. A drawing that does not
// parse gives an empty map.
VmlImages read_vml_images(const Package& package, std::string_view part_name) {
  VmlImages images;
  const std::optional<XmlElement> root = parse_xml_part(package, part_name);
  if (!root) return images;
  // The image relationship ids belong to the VML part, so they are looked up in its own
  // relationships and not the slide's.
  const std::vector<Relationship> relationships = read_part_relationships(package, part_name);
  const RelationshipIndex index = index_relationships(relationships);
  std::vector<const XmlElement*> vml_shapes;
  collect_descendants(*root, "shape", 0, vml_shapes);
  for (const XmlElement* vml_shape : vml_shapes) {
    const std::optional<std::string_view> id = attr(*vml_shape, "id");
    // A shape whose id is already mapped is skipped. The first shape with that id that yields an
    // image keeps it, even if an earlier shape with the same id had none.
    if (!id || images.contains(std::string(*id))) continue;
    const XmlElement* image_data = first_descendant(*vml_shape, "imagedata");
    if (image_data == nullptr) continue;
    // relid is preferred over r:id when both are written.
    std::optional<std::string_view> rel_id = attr(*image_data, "relid");
    if (!rel_id) rel_id = attr(*image_data, "r:id");
    if (!rel_id) continue;
    const Relationship* relationship = find_relationship(relationships, index, *rel_id);
    // External image targets are left out, so a preview always comes from a package part.
    if (relationship == nullptr || relationship->external) continue;
    images.emplace(std::string(*id), relationship->target_part);
  }
  return images;
}

std::string frame_label(const XmlElement* graphic_data) {
  // For an OLE object the label is its progId, else its name, else "Object". Otherwise the uri
  // decides: one ending in "/diagram" gives "SmartArt", one containing "chart" gives "Chart", and
  // any other gives its last path segment. For example, a uri ending "/table" gives "table", and
  // no uri gives an empty label.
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

std::optional<std::uint32_t> find_preview(ReadContext& ctx, const PartContext& part, const XmlElement& frame,
                                          const XmlElement* graphic_data) {
  // Any resolving blip in the frame wins over the VML lookup.
  if (auto blip = first_resolving_blip(ctx, part, frame)) return blip;
  if (graphic_data == nullptr) return std::nullopt;
  std::vector<const XmlElement*> objects;
  collect_descendants(*graphic_data, "oleObj", 0, objects);
  // Only the first oleObj that carries a spid is tried. If its VML shape has no image, the result
  // is none, and later oleObj elements are not tried.
  for (const XmlElement* ole : objects)
    if (const auto spid = attr(*ole, "spid")) return find_vml_preview(ctx, part, *spid);
  return std::nullopt;
}

void apply_ole_appearance(ReadContext& ctx, const PartContext& part, model::Shape& shape,
                          const XmlElement& graphic_data) {
  // Only the first oleObj and its first pic are used. A fill or line the shape already has is
  // kept.
  const XmlElement* ole = first_descendant(graphic_data, "oleObj");
  if (ole == nullptr) return;
  const XmlElement* pic = first_descendant(*ole, "pic");
  if (pic == nullptr) return;
  const XmlElement* sp_pr = child(*pic, "spPr");
  if (sp_pr == nullptr) return;
  if (!shape.fill) shape.fill = read_fill(ctx, part, *sp_pr);
  if (!shape.line)
    if (const XmlElement* ln = child(*sp_pr, "ln")) shape.line = read_line(ctx, part, *ln);
}

}  // namespace

std::optional<std::uint32_t> first_resolving_blip(ReadContext& ctx, const PartContext& part,
                                                  const XmlElement& element) {
  std::vector<const XmlElement*> blips;
  collect_descendants(element, "blip", 0, blips);
  // The first blip whose reference registers wins; blips that do not resolve are skipped.
  for (const XmlElement* blip : blips)
    if (const auto media = read_blip_reference(ctx, part, *blip)) return media;
  return std::nullopt;
}

std::optional<std::uint32_t> find_vml_preview(ReadContext& ctx, const PartContext& part, std::string_view spid) {
  // Each internal vmlDrawing relationship of the part is searched in order, and the first drawing
  // that knows the spid decides the result.
  for (const Relationship& relationship : part.relationships) {
    if (relationship.type_name != "vmlDrawing" || relationship.external) continue;
    std::string key = normalize_part_name(relationship.target_part);
    auto found = ctx.vml_image_cache.find(key);
    // The cache is keyed by the normalized part name, so a drawing shared by several parts is
    // parsed once. vml_parses counts only actual parses.
    if (found == ctx.vml_image_cache.end()) {
      ++ctx.vml_parses;
      found = ctx.vml_image_cache.emplace(std::move(key), read_vml_images(ctx.package, relationship.target_part))
                  .first;
    }
    const auto image = found->second.find(std::string(spid));
    if (image != found->second.end()) return register_media_part(ctx, image->second);
  }
  return std::nullopt;
}

std::optional<model::RelatedPart> next_related_part(std::string_view id, const PartContext& part,
                                                    ReadContext& ctx) {
  const Relationship* relationship = find_relationship(part, id);
  if (relationship == nullptr || relationship->external) return std::nullopt;
  // The target's relationships are read again for every id, and any relationship at all refuses
  // the part.
  if (!read_part_relationships(ctx.package, relationship->target_part).empty()) return std::nullopt;
  // diagramData targets are registered as XML parts; every other type is registered as a media
  // part.
  const std::optional<std::uint32_t> media = relationship->type_name == "diagramData"
                                                 ? register_xml_part_as_media(ctx, relationship->target_part)
                                                 : register_media_part(ctx, relationship->target_part);
  if (!media) return std::nullopt;
  // The id is kept as written, alongside the relationship type and the registered media id.
  return model::RelatedPart{std::string(id), relationship->rel_type, *media};
}

std::optional<std::vector<model::RelatedPart>> collect_frame_related_parts(std::span<const std::string> ids,
                                                                            const PartContext& part,
                                                                            ReadContext& ctx) {
  std::vector<model::RelatedPart> related;
  for (const std::string& id : ids) {
    std::optional<model::RelatedPart> next = next_related_part(id, part, ctx);
    // One failing id discards every part collected so far.
    if (!next) return std::nullopt;
    related.push_back(std::move(*next));
  }
  return related;
}

void make_opaque_frame(ReadContext& ctx, const PartContext& part, model::Shape& shape, const XmlElement& frame,
                       const XmlElement* graphic_data) {
  model::shape_kind::OtherGraphic other;
  // The preview is looked up before the OLE fill and line are applied, and the label is set after
  // both.
  other.fallback_image = find_preview(ctx, part, frame, graphic_data);
  if (graphic_data != nullptr) apply_ole_appearance(ctx, part, shape, *graphic_data);
  other.label = frame_label(graphic_data);
  std::vector<std::string> ids;
  collect_relationship_refs(frame, ids, 0);
  // Sorting and removing duplicates keep each referenced id once, so related parts follow sorted
  // id order, not document order.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  // If any id fails, the frame keeps no related parts at all.
  other.related_parts = collect_frame_related_parts(ids, part, ctx).value_or(std::vector<model::RelatedPart>{});
  // The whole frame element is serialized, not only graphicData, with the part's namespace
  // declarations.
  other.graphic_data_xml = serialize_with_part_namespaces(part, frame);
  shape.kind = std::move(other);
}

}  // namespace vantrel::pptx::shapes
