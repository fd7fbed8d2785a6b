// Small text helpers of the package layer.
#pragma once
#include <string_view>

namespace vantrel::pptx::opc {

// The text after the last occurrence of `sep`, or the whole text without one.
inline std::string_view after_last(std::string_view text, char sep) {
  const auto pos = text.rfind(sep);
  return pos == std::string_view::npos ? text : text.substr(pos + 1);
}

}  // namespace vantrel::pptx::opc
