// The plain text of DrawingML paragraphs, for readers that keep text
// without its formatting (chart titles, comment bodies).
#include <string>
#include <string_view>
#include <variant>

#include "vantrel/pptx/drawingml.hpp"

namespace vantrel::pptx {
namespace {

void append_paragraph_text(const XmlElement& p, std::string& out) {
  for (const XmlNode& node : p.children) {
    const auto* element = std::get_if<XmlElement>(&node);
    if (element == nullptr) continue;
    const std::string_view name = local_name(element->name);
    if (name == "br") {
      out += '\n';
    } else if (name == "r" || name == "fld") {
      if (const XmlElement* t = child(*element, "t")) out += text_content(*t);
    }
  }
}

}  // namespace

std::string plain_paragraphs_text(const XmlElement& body) {
  std::string text;
  bool first = true;
  for (const XmlElement& p : children_named(body, "p")) {
    if (!first) text += '\n';
    append_paragraph_text(p, text);
    first = false;
  }
  return text;
}

}  // namespace vantrel::pptx
