// Diagram frames: a SmartArt frame whose drawing part reads becomes a group
// of the drawing's shapes, with fresh ids, carrying the diagram's data. Data
// and drawing parts are parsed once per reading (within a bounded cache and
// an element allowance), a drawing is never expanded inside its own
// expansion, and one shape budget covers all expansion of the reading.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphic_frame_readers.hpp"
#include "shape_tree_readers.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/media_registry.hpp"
#include "vantrel/pptx/relationships.hpp"
#include "vantrel/pptx/shape_reader.hpp"
#include "vantrel/pptx/smartart.hpp"

namespace vantrel::pptx::shapes {
namespace {

std::uint64_t count_elements(const XmlElement& element, std::size_t depth) {
  std::uint64_t count = 1;
  if (depth >= limits::kMaxXmlDepth) return count;
  for (const XmlNode& node : element.children)
    if (const auto* c = std::get_if<XmlElement>(&node)) count += count_elements(*c, depth + 1);
  return count;
}

void evict_least_recent(ReadContext& ctx) {
  while (ctx.diagram_cache_bytes > limits::kDiagramCacheBytes && !ctx.diagram_parts.empty()) {
    auto oldest = std::min_element(ctx.diagram_parts.begin(), ctx.diagram_parts.end(),
                                   [](const auto& a, const auto& b) { return a.second.last_use < b.second.last_use; });
    ctx.diagram_cache_bytes -= oldest->second.bytes;
    ctx.diagram_parts.erase(oldest);
  }
}

// The cached entry of a data part (drawing false) or drawing part; none once
// the parse allowance is spent. A part that does not load gives an entry without tree.
std::optional<DiagramPartEntry> load_diagram_part(ReadContext& ctx, std::string_view part_name, bool drawing) {
  // One part named both as data and as drawing is held once in each role.
  const std::string key = (drawing ? "drawing:" : "data:") + normalize_part_name(part_name);
  if (auto found = ctx.diagram_parts.find(key); found != ctx.diagram_parts.end()) {
    found->second.last_use = ++ctx.diagram_clock;
    return found->second;
  }
  if (ctx.diagram_parse_budget == 0) {
    if (!ctx.diagram_parse_budget_spent) core::warn(kShapesLogTarget, "pptx: diagram parse budget spent");
    ctx.diagram_parse_budget_spent = true;
    return std::nullopt;
  }
  DiagramPartEntry entry;
  entry.bytes = part_bytes(ctx.package, part_name).value_or(std::span<const std::uint8_t>{}).size();
  ++ctx.diagram_part_parses;
  std::optional<XmlElement> tree =
      drawing ? load_part_tree(ctx.package, part_name) : parse_xml_part(ctx.package, part_name);
  if (tree) {
    const std::uint64_t work = count_elements(*tree, 0) + entry.bytes / limits::kDiagramParseBytesPerUnit;
    ctx.diagram_parse_budget -= std::min(work, ctx.diagram_parse_budget);
    if (drawing) entry.part = std::make_shared<const PartContext>(build_part_context(ctx.package, part_name, *tree));
    entry.tree = std::make_shared<const XmlElement>(std::move(*tree));
  }
  entry.last_use = ++ctx.diagram_clock;
  ctx.diagram_cache_bytes += entry.bytes;
  ctx.diagram_parts.insert_or_assign(key, entry);
  evict_least_recent(ctx);
  return entry;
}

const Relationship* relationship_of(const PartContext& part, std::optional<std::string_view> id) {
  return id ? find_relationship(part, *id) : nullptr;
}

void attach_pictures(ReadContext& ctx, std::string_view data_part, const XmlElement& data_root,
                     model::SmartArtDiagram& diagram) {
  const std::vector<Relationship> relationships = read_part_relationships(ctx.package, data_part);
  const RelationshipIndex index = index_relationships(relationships);
  for (const DiagramPicturePoint& picture : read_diagram_picture_points(data_root)) {
    const Relationship* relationship = find_relationship(relationships, index, picture.relationship_id);
    if (relationship == nullptr || relationship->external) continue;
    const std::optional<std::uint32_t> media = register_media_part(ctx, relationship->target_part);
    if (picture.node_index < diagram.nodes.size()) diagram.nodes[picture.node_index].picture = media;
  }
}

// Removes the drawing's key from the expansions under way when it leaves scope.
struct ExpansionGuard {
  ReadContext& ctx;
  ~ExpansionGuard() { ctx.diagram_drawings_expanding.pop_back(); }
};

}  // namespace

bool read_diagram_frame(ReadContext& ctx, const PartContext& part, model::Shape& shape,
                        const XmlElement& graphic_data, std::uint32_t depth) {
  if (ctx.diagram_shape_budget == 0) return false;
  const XmlElement* rel_ids = child(graphic_data, "relIds");
  if (rel_ids == nullptr) return false;
  const Relationship* data_rel = relationship_of(part, attr(*rel_ids, "r:dm"));
  if (data_rel == nullptr || data_rel->external) return false;
  const std::optional<DiagramPartEntry> data = load_diagram_part(ctx, data_rel->target_part, false);
  if (!data || !data->tree) return false;
  const XmlElement* ext = first_descendant(*data->tree, "dataModelExt");
  if (ext == nullptr) return false;
  const Relationship* drawing_rel = relationship_of(part, attr(*ext, "relId"));
  if (drawing_rel == nullptr || drawing_rel->external) return false;
  std::string drawing_key = normalize_part_name(drawing_rel->target_part);
  const auto& expanding = ctx.diagram_drawings_expanding;
  if (std::find(expanding.begin(), expanding.end(), drawing_key) != expanding.end()) return false;
  const std::optional<DiagramPartEntry> drawing = load_diagram_part(ctx, drawing_rel->target_part, true);
  if (!drawing || !drawing->tree || !drawing->part) return false;
  const XmlElement* sp_tree = child(*drawing->tree, "spTree");
  if (sp_tree == nullptr) return false;

  ShapeReadState state;
  state.renumber_all = true;
  state.diagram_drawing = true;
  std::vector<model::Shape> shapes;
  {
    ctx.diagram_drawings_expanding.push_back(std::move(drawing_key));
    const ExpansionGuard guard{ctx};
    shapes = read_shape_tree(ctx, *drawing->part, state, *sp_tree, depth + 1);
  }
  if (shapes.empty()) return false;
  shapes = apply_smartart_text_transforms(ctx, state, *sp_tree, std::move(shapes), depth + 1);
  const model::Transform2D extent{0, 0, shape.transform ? shape.transform->cx : 0.0,
                                  shape.transform ? shape.transform->cy : 0.0};
  shape.kind = model::shape_kind::Group{std::move(shapes), extent};
  std::optional<model::SmartArtDiagram> smartart = read_smartart(ctx, part, *rel_ids, *data->tree);
  if (smartart) attach_pictures(ctx, data_rel->target_part, *data->tree, *smartart);
  shape.smartart = std::move(smartart);
  return true;
}

}  // namespace vantrel::pptx::shapes
