// Parts carried unread: the custom properties and classification labels
// parts of the package root, the custom XML parts of the presentation part,
// each with the parts it relates to and its relationships part.
#include <algorithm>
#include <string>
#include <unordered_set>

#include "read/reader_steps.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/package.hpp"

namespace vantrel::pptx {
namespace {

constexpr std::string_view kCustomPropertiesType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties";
constexpr std::string_view kClassificationLabelsType =
    "http://schemas.microsoft.com/office/2020/02/relationships/classificationlabels";
constexpr std::string_view kCustomXmlType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml";

// The list being built and the ASCII-folded names it holds.
struct CarriedList {
  std::vector<model::CarriedPart> parts;
  std::unordered_set<std::string> folded_names;

  bool holds(std::string_view name) const { return folded_names.contains(core::ascii_lower(name)); }
  void append(model::CarriedPart part) {
    folded_names.insert(core::ascii_lower(part.part_name));
    parts.push_back(std::move(part));
  }
};

// Names of parts the reader itself interprets, and names leaving the package.
bool passes_name_filter(std::string_view name) {
  const std::string lower = core::ascii_lower(name);
  return lower.find("..") == std::string::npos && !lower.starts_with("ppt/") && lower != "docprops/app.xml" &&
         lower != "docprops/core.xml" && !lower.starts_with("[content_types]");
}

// The part's bytes as text when they exist and are valid UTF-8.
std::optional<std::string> utf8_text(const Package& package, std::string_view name) {
  const auto bytes = part_bytes(package, name);
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  if (!core::is_valid_utf8(text)) return std::nullopt;
  return text;
}

// The parts a carried part relates to, then its relationships part.
void carry_related_parts(const Package& package, const std::string& name, CarriedList& list) {
  const std::string rels_name = rels_part_name(name);
  auto rels_text = utf8_text(package, rels_name);
  if (!rels_text) return;
  for (const Relationship& rel : read_part_relationships(package, name)) {
    if (rel.external || rel.target_part.empty() || !passes_name_filter(rel.target_part) || list.holds(rel.target_part))
      continue;
    auto text = utf8_text(package, rel.target_part);
    if (!text) continue;
    list.append({rel.target_part, part_content_type(package, rel.target_part).value_or(""), std::move(*text), "",
                 false});
  }
  list.append({rels_name, "", std::move(*rels_text), "", false});
}

void carry_from_source(const Package& package, std::string_view source, bool from_package_root,
                       std::span<const std::string_view> types, CarriedList& list) {
  const auto root = parse_xml_part(package, rels_part_name(source));
  if (!root) return;
  const std::string base = part_directory(source);
  for (const XmlElement& rel : children_named(*root, "Relationship")) {
    const auto type = attr(rel, "Type");
    const auto target = attr(rel, "Target");
    if (!type || !target) continue;
    if (const auto mode = attr(rel, "TargetMode"); mode && core::ascii_iequals(*mode, "External")) continue;
    if (std::find(types.begin(), types.end(), *type) == types.end()) continue;
    const std::string name = resolve_relationship_target(base, *target);
    if (!passes_name_filter(name) || list.holds(name) || list.parts.size() >= limits::kMaxCarriedParts) continue;
    auto text = utf8_text(package, name);
    if (!text) continue;
    list.append({name, part_content_type(package, name).value_or(""), std::move(*text), std::string(*type),
                 from_package_root});
    carry_related_parts(package, name, list);
  }
}

}  // namespace

void read_carried_parts(ReadContext& ctx, const PartContext& part, model::Presentation& presentation) {
  CarriedList list;
  const std::string_view root_types[] = {kCustomPropertiesType, kClassificationLabelsType};
  const std::string_view presentation_types[] = {kCustomXmlType};
  carry_from_source(ctx.package, "", true, root_types, list);
  carry_from_source(ctx.package, part.part_name, false, presentation_types, list);
  presentation.carried_parts = std::move(list.parts);
}

}  // namespace vantrel::pptx
