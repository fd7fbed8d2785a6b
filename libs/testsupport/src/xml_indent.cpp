#include "vantrel/testsupport/xml_indent.hpp"

#include <cstddef>
#include <string>

namespace vantrel::testsupport {

std::string indent_xml(std::string_view compact) {
  std::string out;
  std::size_t depth = 0;
  bool after_tag = false;
  bool just_opened = false;  // the last tag opened an element, nothing followed it
  std::size_t pos = 0;
  while (pos < compact.size()) {
    if (compact[pos] != '<') {
      const std::size_t end = compact.find('<', pos);
      out += compact.substr(pos, end - pos);
      pos = end == std::string_view::npos ? compact.size() : end;
      after_tag = false;
      just_opened = false;
      continue;
    }
    const std::size_t close = compact.find('>', pos);
    const std::size_t end = close == std::string_view::npos ? compact.size() : close + 1;
    const std::string_view tag = compact.substr(pos, end - pos);
    const bool closing = tag.starts_with("</");
    const bool empty = tag.ends_with("/>");
    if (closing && depth > 0) --depth;
    // An element without content stays on one line, so that no white space
    // enters an empty text element.
    if (after_tag && !(closing && just_opened)) out += '\n' + std::string(2 * depth, ' ');
    out += tag;
    if (!closing && !empty) ++depth;
    after_tag = true;
    just_opened = !closing && !empty;
    pos = end;
  }
  out += '\n';
  return out;
}

}  // namespace vantrel::testsupport
