// The SmartArtDiagram of a diagram frame: nodes from the data model, the
// layout family from the layout part or the document point, the quick-style
// and colour-scheme kinds, and the texts of the three related parts.
#include <optional>
#include <string>
#include <string_view>

#include "vantrel/core/utf.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/relationships.hpp"
#include "vantrel/pptx/smartart.hpp"

namespace vantrel::pptx {
namespace {

// Type ids from the first doc point's prSet; each is an empty string when absent.
struct DocumentTypes {
  std::string layout;
  std::string quick_style;
  std::string colors;
};

DocumentTypes read_document_types(const XmlElement& data_root) {
  DocumentTypes types;
  const XmlElement* pt_lst = child(data_root, "ptLst");
  if (pt_lst == nullptr) return types;
  for (const XmlElement& pt : children_named(*pt_lst, "pt")) {
    // Only the first doc point is read: the loop breaks after it even when it has no prSet.
    if (attr(pt, "type") != std::optional<std::string_view>("doc")) continue;
    if (const XmlElement* pr_set = child(pt, "prSet")) {
      types.layout = std::string(attr(*pr_set, "loTypeId").value_or(""));
      types.quick_style = std::string(attr(*pr_set, "qsTypeId").value_or(""));
      types.colors = std::string(attr(*pr_set, "csTypeId").value_or(""));
    }
    break;
  }
  return types;
}

// Cached per normalized target name in ctx.diagram_part_texts, failures included, so diagrams
// sharing a layout part share one record and a failing part is read only once.
std::optional<model::SharedRecord<std::string>> shared_rel_part(ReadContext& ctx, const PartContext& part,
                                                                const XmlElement& rel_ids,
                                                                std::string_view attribute) {
  const std::optional<std::string_view> id = attr(rel_ids, attribute);
  const Relationship* relationship = id ? find_relationship(part, *id) : nullptr;
  if (relationship == nullptr) return std::nullopt;
  std::string key = normalize_part_name(relationship->target_part);
  if (const auto found = ctx.diagram_part_texts.find(key); found != ctx.diagram_part_texts.end())
    return found->second;
  std::optional<model::SharedRecord<std::string>> text;
  if (auto read = read_diagram_rel_part(part, rel_ids, ctx.package, attribute)) text = std::move(*read);
  ctx.diagram_part_texts.emplace(std::move(key), text);
  return text;
}

}  // namespace

// Returns the raw bytes as text without XML parsing; rejects a missing part, one over
// kMaxDiagramPartBytes, or bytes that are not valid UTF-8.
std::optional<std::string> read_diagram_rel_part(const PartContext& part, const XmlElement& rel_ids,
                                                 const Package& package, std::string_view attribute) {
  const std::optional<std::string_view> id = attr(rel_ids, attribute);
  if (!id) return std::nullopt;
  const Relationship* relationship = find_relationship(part, *id);
  if (relationship == nullptr) return std::nullopt;
  const auto bytes = part_bytes(package, relationship->target_part);
  if (!bytes || bytes->size() > limits::kMaxDiagramPartBytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  if (!core::is_valid_utf8(text)) return std::nullopt;
  return text;
}

// Gives no diagram when the data model yields no nodes. Otherwise the layout part is read first,
// because its category and uniqueId feed layout_id and layout_kind.
std::optional<model::SmartArtDiagram> read_smartart(ReadContext& ctx, const PartContext& part,
                                                    const XmlElement& rel_ids, const XmlElement& data_root) {
  model::SmartArtDiagram diagram;
  diagram.nodes = diagram_nodes_from_points(read_diagram_data_model(data_root));
  if (diagram.nodes.empty()) return std::nullopt;
  std::string category;
  std::string unique_id;
  diagram.layout_xml = shared_rel_part(ctx, part, rel_ids, "r:lo");
  if (diagram.layout_xml) {
    auto layout = build_element_tree(diagram.layout_xml->get());
    // A layout that fails to parse leaves category and uniqueId empty, so layout_id falls back to
    // the doc point's loTypeId.
    if (layout.ok()) {
      const XmlElement& root = layout.value();
      if (const XmlElement* cat = child_path(root, {"catLst", "cat"}))
        category = std::string(attr(*cat, "type").value_or(""));
      unique_id = std::string(attr(root, "uniqueId").value_or(""));
    }
  }
  const DocumentTypes types = read_document_types(data_root);
  // A non-empty uniqueId from the layout part wins over loTypeId.
  diagram.layout_id = unique_id.empty() ? types.layout : unique_id;
  diagram.quick_style_kind = diagram_quick_style_kind(types.quick_style);
  diagram.color_scheme_kind = diagram_color_scheme_kind(types.colors);
  diagram.layout_kind = builtin_diagram_layout_kind(diagram.layout_id, category);
  diagram.quick_style_xml = shared_rel_part(ctx, part, rel_ids, "r:qs");
  diagram.colors_xml = shared_rel_part(ctx, part, rel_ids, "r:cs");
  return diagram;
}

}  // namespace vantrel::pptx
