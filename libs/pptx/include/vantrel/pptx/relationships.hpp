// Relationships: the records of a part's _rels/<file>.rels part, with every
// internal target already resolved to a part name, their index by id, and the
// name filter the chart reader uses to choose the related parts it keeps with
// a chart.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vantrel/pptx/package.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

struct Relationship {
  std::string id;           // Id as written
  std::string type_name;    // Type after its last "/" ("slide", "image", "model3d" ...)
  std::string rel_type;     // Type as written
  std::string target;       // Target as written
  std::string target_part;  // internal: resolved part name; external: target unchanged
  bool external = false;    // TargetMode is "External" in any letter case
};

// The relationships part of a part: ppt/slides/slide1.xml gives
// ppt/slides/_rels/slide1.xml.rels; the empty name gives _rels/.rels.
std::string rels_part_name(std::string_view name);

// The relationships of a part in file order; empty when its relationships part
// is missing, too large or malformed. The empty name gives the package's own.
std::vector<Relationship> read_part_relationships(const Package& package, std::string_view name);

// Reads the Relationship children of a relationships root.
std::vector<Relationship> read_relationships(std::span<const XmlNode> children, std::string_view source_name);

// An internal target against a directory: fragment dropped, percent-decoded,
// "\" made "/", "." and ".." segments applied; no leading "/".
std::string resolve_relationship_target(std::string_view base, std::string_view target);

// The non-empty pieces of a text split at "/".
std::vector<std::string_view> collect_path_segments(std::string_view path);

// Hash of ids that also looks up by string_view.
struct RelationshipIdHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
};

// Relationship ids to the position of the first record with that id.
using RelationshipIndex = std::unordered_map<std::string, std::size_t, RelationshipIdHash, std::equal_to<>>;

RelationshipIndex index_relationships(std::span<const Relationship> relationships);

// The first record whose id equals the given id byte for byte, through the
// index built over exactly these records.
const Relationship* find_relationship(std::span<const Relationship> relationships, const RelationshipIndex& index,
                                      std::string_view id);

// Whether a part may be kept with a chart: under ppt/media, ppt/charts,
// ppt/drawings or ppt/embeddings, and not itself a chart part
// (chartN.xml) or its relationships part.
bool is_chart_closure_part(std::string_view name);

// The rest of a chart file name without ".xml.rels" or ".xml"; none when it
// has neither ending.
std::optional<std::string_view> strip_xml_suffix(std::string_view rest);

}  // namespace vantrel::pptx
