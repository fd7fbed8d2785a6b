/*
 * Turns extension lists into XML text. Each element child is serialized with the part's root
 * namespaces, and the fragments are joined into one string. For a master, layout or slide, an
 * extLst that contains any relationship reference is dropped whole. For the presentation, only the
 * offending ext child is skipped, along with the section-list extension.
 */
#include "read/extension_lists.hpp"

namespace vantrel::pptx {
namespace {

// The uri of the extension holding the section list.
constexpr std::string_view kSectionListUri = "{521415D9-36F7-43E2-AB2F-B90AF26B5E84}";

}  // namespace

void collect_ext_fragments(std::span<const XmlNode> remaining, const PartContext& part, std::string& text) {
  for (const XmlNode& node : remaining)
    if (const auto* element = std::get_if<XmlElement>(&node)) text += serialize_fragment(*element, part.root_namespaces);
}

std::optional<std::string> read_part_extension_xml(const XmlElement& root, const PartContext& part) {
  const XmlElement* ext_lst = child(root, "extLst");
  if (ext_lst == nullptr || has_relationship_refs(*ext_lst)) return std::nullopt;
  std::string text;
  collect_ext_fragments(ext_lst->children, part, text);
  return text;
}

std::string collect_presentation_ext_text(std::span<const XmlNode> children, std::string_view local,
                                          const PartContext& part) {
  std::string text;
  for (const XmlNode& node : children) {
    const auto* ext = std::get_if<XmlElement>(&node);
    if (ext == nullptr || local_name(ext->name) != local) continue;
    // The uri is compared as an optional, so an ext with no uri attribute does not match and is
    // kept.
    if (attr(*ext, "uri") == std::optional<std::string_view>(kSectionListUri) || has_relationship_refs(*ext)) continue;
    text += serialize_fragment(*ext, part.root_namespaces);
  }
  return text;
}

}  // namespace vantrel::pptx
