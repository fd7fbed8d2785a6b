// ASCII case folding for names the package format treats as case-insensitive:
// only A to Z change; every other byte, non-ASCII letters included, stays.
#pragma once
#include <string>
#include <string_view>

namespace vantrel::pptx::opc {

inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

inline bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

// The text after the last occurrence of `sep`, or the whole text without one.
inline std::string_view after_last(std::string_view text, char sep) {
  const auto pos = text.rfind(sep);
  return pos == std::string_view::npos ? text : text.substr(pos + 1);
}

}  // namespace vantrel::pptx::opc
