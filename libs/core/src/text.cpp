/*
 * Tests characters against a fixed set of Unicode white-space code points and trims such
 * characters from both ends of UTF-8 text. Trimming decodes the text one code point at a time with
 * next_code_point and keeps the byte offsets of the first and last characters that are not white
 * space.
 */
#include "vantrel/core/text.hpp"

#include "vantrel/core/utf.hpp"

namespace vantrel::core {

bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim_unicode_white_space(std::string_view text) {
  std::size_t first = text.size();
  std::size_t last = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const auto cp = next_code_point(text, pos);
    if (!cp) break;
    // Malformed bytes decode to U+FFFD, which is not in the set, so trimming stops at them and
    // keeps them.
    if (is_unicode_white_space(*cp)) continue;
    if (first == text.size()) first = start;
    last = pos;
  }
  // Empty text, or text made only of white space, leaves first unset and gives an empty view.
  if (first == text.size()) return {};
  return text.substr(first, last - first);
}

}  // namespace vantrel::core
