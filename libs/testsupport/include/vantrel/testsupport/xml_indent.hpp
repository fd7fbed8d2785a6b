// indent_xml: markup pretty-printed as chart-writing libraries and
// formatters write it, every element on its own line, indented by depth,
// so that white space stands between elements.
//
//   indent_xml("<a><b>x</b><c/></a>") == "<a>\n  <b>x</b>\n  <c/>\n</a>\n"
#pragma once
#include <string>
#include <string_view>

namespace vantrel::testsupport {

// The markup with a line feed and two spaces per level of depth before
// every tag that follows another tag. Text stays on its tag's line; the
// XML declaration, comments and CDATA are not expected.
std::string indent_xml(std::string_view compact);

}  // namespace vantrel::testsupport
