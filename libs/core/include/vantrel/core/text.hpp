// Text helpers the file formats share: ASCII case folding for keywords and
// names compared without case (only A to Z fold; every other byte, non-ASCII
// letters included, stays as it is), and Unicode white space, which values
// and token lists may be padded or separated with.
#pragma once
#include <string>
#include <string_view>

namespace vantrel::core {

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

// Characters with the Unicode White_Space property.
bool is_unicode_white_space(char32_t c);

// The text without the Unicode white space at either end (decoded as lossy
// UTF-8: an invalid sequence counts as U+FFFD, which is not white space).
std::string_view trim_unicode_white_space(std::string_view text);

}  // namespace vantrel::core
