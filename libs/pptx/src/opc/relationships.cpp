/*
 * Reads OPC relationships parts into Relationship records and turns their targets into package
 * part names. read_part_relationships parses a part's relationships part and hands its children to
 * read_relationships. That function resolves each internal target against the source part's
 * directory with resolve_relationship_target, which percent-decodes, unifies slashes and folds "."
 * and ".." through collect_path_segments. index_relationships and find_relationship give lookup by
 * Id over one span, and is_chart_closure_part sorts names under ppt by folder and file name.
 */
#include "vantrel/pptx/relationships.hpp"

#include <algorithm>
#include <array>

#include "opc/ascii.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/core/utf.hpp"

namespace vantrel::pptx {
namespace {

std::optional<std::uint8_t> hex_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

// "%" and two hexadecimal digits become that byte; any other "%" stays.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Two characters must follow the "%": "a%20b" becomes "a b", while "a%2" is copied as it
    // stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      const auto hi = hex_value(text[i + 1]);
      const auto lo = hex_value(text[i + 2]);
      if (hi && lo) {
        out.push_back(static_cast<char>((*hi << 4) | *lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

// For a directory of ppt/slides and a file of slide1.xml this gives
// ppt/slides/_rels/slide1.xml.rels. An empty directory puts the _rels folder at the package root.
std::string rels_part_name(std::string_view name) {
  const std::string directory = part_directory(name);
  const std::string file(opc::after_last(name, '/'));
  if (directory.empty()) return "_rels/" + file + ".rels";
  return directory + "/_rels/" + file + ".rels";
}

std::vector<Relationship> read_part_relationships(const Package& package, std::string_view name) {
  const auto root = parse_xml_part(package, rels_part_name(name));
  if (!root) return {};
  return read_relationships(root->children, name);
}

std::vector<Relationship> read_relationships(std::span<const XmlNode> children, std::string_view source_name) {
  const std::string base = part_directory(source_name);
  std::vector<Relationship> out;
  for (const XmlNode& node : children) {
    const auto* e = std::get_if<XmlElement>(&node);
    if (e == nullptr || local_name(e->name) != "Relationship") continue;
    const auto id = attr(*e, "Id");
    const auto type = attr(*e, "Type");
    const auto target = attr(*e, "Target");
    // Records lacking Id, Type or Target are dropped without error. Repeated Ids are all kept.
    if (!id || !type || !target) continue;
    const auto mode = attr(*e, "TargetMode");
    Relationship rel;
    rel.id = std::string(*id);
    rel.rel_type = std::string(*type);
    rel.type_name = std::string(opc::after_last(*type, '/'));
    rel.target = std::string(*target);
    // TargetMode is matched without regard to ASCII case. An external target is kept verbatim as
    // target_part; an internal one becomes a package part name.
    rel.external = mode && core::ascii_iequals(*mode, "external");
    rel.target_part = rel.external ? rel.target : resolve_relationship_target(base, *target);
    out.push_back(std::move(rel));
  }
  return out;
}

std::string resolve_relationship_target(std::string_view base, std::string_view target) {
  target = target.substr(0, target.find('#'));
  std::string text = core::utf8_lossy(percent_decode(target));
  std::replace(text.begin(), text.end(), '\\', '/');
  std::vector<std::string_view> segments;
  // A relative target starts from the base directory's segments; one with a leading slash starts
  // at the package root.
  if (!text.starts_with('/')) segments = collect_path_segments(base);
  for (std::string_view segment : collect_path_segments(text)) {
    if (segment == ".") continue;
    if (segment == "..") {
      // A ".." above the root is dropped rather than rejected, so base ppt with ../../x.xml gives
      // x.xml. Base ppt/slides with ../media/image1.png pops slides and gives
      // ppt/media/image1.png.
      if (!segments.empty()) segments.pop_back();
      continue;
    }
    segments.push_back(segment);
  }
  std::string out;
  for (std::string_view segment : segments) {
    if (!out.empty()) out.push_back('/');
    out.append(segment);
  }
  return out;
}

std::vector<std::string_view> collect_path_segments(std::string_view path) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  // The segments are views into path, which must outlive them. The <= bound takes the segment
  // after the last slash; npos is clamped to size so the loop ends. Empty segments are skipped, so
  // /a//b/ gives a and b.
  while (start <= path.size()) {
    const auto slash = std::min(path.find('/', start), path.size());
    if (slash > start) out.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

RelationshipIndex index_relationships(std::span<const Relationship> relationships) {
  RelationshipIndex index;
  index.reserve(relationships.size());
  // try_emplace keeps the first position of a repeated Id, so lookups find the earliest record
  // with it.
  for (std::size_t i = 0; i < relationships.size(); ++i) index.try_emplace(relationships[i].id, i);
  return index;
}

const Relationship* find_relationship(std::span<const Relationship> relationships, const RelationshipIndex& index,
                                      std::string_view id) {
  const auto it = index.find(id);
  if (it == index.end() || it->second >= relationships.size()) return nullptr;
  return &relationships[it->second];
}

std::optional<std::string_view> strip_xml_suffix(std::string_view rest) {
  for (std::string_view suffix : {std::string_view(".xml.rels"), std::string_view(".xml")})
    if (rest.ends_with(suffix)) return rest.substr(0, rest.size() - suffix.size());
  return std::nullopt;
}

bool is_chart_closure_part(std::string_view name) {
  static constexpr std::array<std::string_view, 4> kFolders = {"media", "charts", "drawings", "embeddings"};
  const std::string key = normalize_part_name(name);
  const auto segments = collect_path_segments(key);
  if (std::any_of(segments.begin(), segments.end(), [](std::string_view s) { return s == "." || s == ".."; }))
    return false;
  if (segments.size() < 2 || segments[0] != "ppt") return false;
  if (std::find(kFolders.begin(), kFolders.end(), segments[1]) == kFolders.end()) return false;
  const std::string_view file = segments.back();
  // Chart parts and their relationships parts are excluded: chart3.xml and chart3.xml.rels give
  // false, while chart.xml, chartEx.xml and colors3.xml give true because their stems are empty,
  // not all digits, or lack the prefix.
  if (file.starts_with("chart")) {
    const auto stem = strip_xml_suffix(file.substr(5));
    if (stem && !stem->empty() &&
        std::all_of(stem->begin(), stem->end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
  }
  return true;
}

}  // namespace vantrel::pptx
