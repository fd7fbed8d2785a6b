/*
 * Loads a part's XML with alternate content resolved against the part's own relationships, and
 * builds its PartContext: root namespace declarations, relationships with their index, and the
 * prefixed declarations found below the root that neither conflict nor repeat a root declaration.
 * load_into_parsed_parts caches trees by normalized part name and records the largest cNvPr shape
 * id. id_counter_seed turns that id into a starting value, and take_next_id then hands out ids
 * from ctx.last_id.
 */
#include <algorithm>
#include <unordered_set>

#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/markup_compat.hpp"
#include "vantrel/pptx/read_context.hpp"

namespace vantrel::pptx {
namespace {

// The largest std::uint32_t; take_next_id stops counting here.
constexpr std::uint32_t kMaxId = 0xFFFFFFFF;

// Only prefixed declarations; the default `xmlns` is taken from the root alone by
// root_namespace_declarations.
bool is_prefixed_declaration(std::string_view name) { return name.starts_with("xmlns:"); }

// The first declaration of each prefix is kept in document order, up to kMaxNestedNamespaces. A
// later declaration of the same prefix with a different URI marks the prefix as a conflict.
void collect_nested_namespaces(const XmlElement& element, std::vector<XmlAttribute>& list,
                               std::unordered_map<std::string, std::string>& seen,
                               std::unordered_set<std::string>& conflicts, std::size_t depth) {
  // Top-level children enter at depth 1, so elements deeper than kMaxNamespaceWalkDepth are not
  // searched.
  if (depth > limits::kMaxNamespaceWalkDepth) return;
  for (const XmlAttribute& a : element.attributes) {
    if (!is_prefixed_declaration(a.name)) continue;
    const auto it = seen.find(a.name.str());
    if (it != seen.end()) {
      if (it->second != a.value.view()) conflicts.insert(a.name.str());
    } else if (list.size() < limits::kMaxNestedNamespaces) {
      list.push_back(a);
      seen.emplace(a.name.str(), a.value.str());
    }
  }
  for (const XmlNode& node : element.children)
    if (const auto* e = std::get_if<XmlElement>(&node)) collect_nested_namespaces(*e, list, seen, conflicts, depth + 1);
}

// Drops prefixes bound to two different URIs below the root, and prefixes the root itself
// declares, such as an `xmlns:a` that appears on both the root and a child.
void drop_shadowed_namespaces(std::vector<XmlAttribute>& list, const std::unordered_set<std::string>& conflicts,
                              const std::vector<XmlAttribute>& root_names) {
  std::erase_if(list, [&](const XmlAttribute& a) {
    return conflicts.contains(a.name.str()) ||
           std::any_of(root_names.begin(), root_names.end(), [&a](const XmlAttribute& r) { return r.name == a.name; });
  });
}

}  // namespace

const Relationship* find_relationship(const PartContext& part, std::string_view id) {
  return find_relationship(part.relationships, part.relationship_index, id);
}

// Returns last_id plus one; once it reaches kMaxId it keeps returning kMaxId, so ids repeat
// instead of wrapping to 0.
std::uint32_t take_next_id(ReadContext& ctx) {
  if (ctx.last_id != kMaxId) ++ctx.last_id;
  return ctx.last_id;
}

// Empty when the part cannot be parsed; alternate content is resolved starting at depth 0.
std::optional<XmlElement> load_part_tree(const Package& package, std::string_view part_name) {
  auto root = parse_xml_part(package, part_name);
  if (!root) return std::nullopt;
  const auto relationships = read_part_relationships(package, part_name);
  resolve_alternate_content(*root, 0, relationships, index_relationships(relationships));
  return root;
}

// Both default and prefixed declarations, in attribute order.
std::vector<XmlAttribute> root_namespace_declarations(const XmlElement& root) {
  std::vector<XmlAttribute> out;
  for (const XmlAttribute& a : root.attributes)
    if (a.name == "xmlns" || is_prefixed_declaration(a.name)) out.push_back(a);
  return out;
}

PartContext build_part_context(const Package& package, std::string_view part_name, const XmlElement& root) {
  PartContext ctx;
  ctx.root_namespaces = root_namespace_declarations(root);
  ctx.part_name = std::string(part_name);
  ctx.relationships = read_part_relationships(package, part_name);
  ctx.relationship_index = index_relationships(ctx.relationships);
  std::unordered_map<std::string, std::string> seen;
  std::unordered_set<std::string> conflicts;
  for (const XmlNode& node : root.children)
    if (const auto* e = std::get_if<XmlElement>(&node))
      collect_nested_namespaces(*e, ctx.nested_namespaces, seen, conflicts, 1);
  drop_shadowed_namespaces(ctx.nested_namespaces, conflicts, ctx.root_namespaces);
  return ctx;
}

// Keying by normalized name loads each part once even under different spellings. A failed load is
// not cached, so a later call tries again.
void load_into_parsed_parts(ParsedParts& parsed, const Package& package, std::string_view part_name) {
  std::string key = normalize_part_name(part_name);
  if (parsed.roots.contains(key)) return;
  auto root = load_part_tree(package, part_name);
  if (!root) return;
  std::vector<const XmlElement*> shapes;
  collect_descendants(*root, "cNvPr", 0, shapes);
  for (const XmlElement* shape : shapes) {
    const auto id = attr_i64(*shape, "id");
    // Only ids in [1, kMaxSeedShapeId) count; 0, negative or very large ids never raise the seed.
    if (id && *id >= 1 && *id < limits::kMaxSeedShapeId)
      parsed.max_shape_id = std::max(parsed.max_shape_id, static_cast<std::uint32_t>(*id));
  }
  parsed.roots.emplace(std::move(key), std::move(*root));
}

// At least 1, even when no shape ids were found.
std::uint32_t id_counter_seed(const ParsedParts& parsed) { return std::max<std::uint32_t>(parsed.max_shape_id, 1); }

}  // namespace vantrel::pptx
