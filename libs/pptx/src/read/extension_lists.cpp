#include "read/extension_lists.hpp"

namespace vantrel::pptx {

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

}  // namespace vantrel::pptx
