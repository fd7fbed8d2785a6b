/*
 * Converts between UTF-8 byte offsets, character indexes and UTF-16 unit indexes. Both decoders
 * walk the text with core::next_code_point, note where each character starts, and close the list
 * with the text size, so character i spans offsets[i] up to offsets[i + 1]. The lookup functions
 * binary-search that sorted list, and utf16_with_char_map builds its two maps from characters that
 * are already decoded.
 */
#include "unicode/offset_map.hpp"

#include <algorithm>

#include "vantrel/core/utf.hpp"

namespace vantrel::text {

DecodedText decode_utf8_with_offsets(std::string_view text) {
  DecodedText out;
  out.chars.reserve(text.size());
  out.offsets.reserve(text.size() + 1);
  std::size_t pos = 0;
  while (true) {
    const std::size_t start = pos;
    const std::optional<char32_t> cp = core::next_code_point(text, pos);
    // No value ends the loop; each call has already moved pos past the character it returned.
    if (!cp) break;
    out.chars.push_back(*cp);
    out.offsets.push_back(start);
  }
  // The closing entry gives offsets one more entry than chars: for "aé" the list is {0, 1, 3}.
  out.offsets.push_back(text.size());
  return out;
}

std::vector<std::size_t> char_byte_offsets(std::string_view text) {
  std::vector<std::size_t> offsets;
  offsets.reserve(text.size() + 1);
  std::size_t pos = 0;
  while (true) {
    const std::size_t start = pos;
    if (!core::next_code_point(text, pos)) break;
    offsets.push_back(start);
  }
  offsets.push_back(text.size());
  return offsets;
}

std::size_t char_index_at_byte(std::span<const std::size_t> offsets, std::size_t offset) {
  if (offsets.empty()) return 0;
  const std::size_t count = offsets.size() - 1;
  if (offset >= offsets.back()) return count;
  // The last character starting at or before the offset.
  const auto it = std::upper_bound(offsets.begin(), offsets.end() - 1, offset);
  // The search leaves out the closing entry. With {0, 1, 3}, byte 2 stops at the 3 and gives
  // character 1; only a list whose first entry is above the offset gets here.
  if (it == offsets.begin()) return 0;
  return static_cast<std::size_t>(it - offsets.begin()) - 1;
}

std::optional<std::size_t> char_index_starting_at(std::span<const std::size_t> offsets, std::size_t offset) {
  const auto it = std::lower_bound(offsets.begin(), offsets.end(), offset);
  // The search includes the closing entry, so the text size maps to the character count; with {0,
  // 1, 3}, byte 2 finds 3 and gives none.
  if (it == offsets.end() || *it != offset) return std::nullopt;
  return static_cast<std::size_t>(it - offsets.begin());
}

std::size_t byte_offset_of_char(std::span<const std::size_t> offsets, std::size_t index) {
  if (offsets.empty()) return 0;
  return offsets[std::min(index, offsets.size() - 1)];
}

Utf16Text utf16_with_char_map(std::u32string_view chars) {
  Utf16Text out;
  out.units.reserve(chars.size());
  out.unit_to_char.reserve(chars.size() + 1);
  out.char_to_unit.reserve(chars.size() + 1);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    char32_t cp = chars[i];
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = core::REPLACEMENT_CHARACTER;
    out.char_to_unit.push_back(out.units.size());
    // Surrogate pair: U+1F600 gives v = 0xF600, so the high unit is 0xD83D and the low unit
    // 0xDE00, and both map back to character i.
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      out.units.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.units.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
      out.unit_to_char.push_back(i);
      out.unit_to_char.push_back(i);
    } else {
      out.units.push_back(static_cast<char16_t>(cp));
      out.unit_to_char.push_back(i);
    }
  }
  out.char_to_unit.push_back(out.units.size());
  out.unit_to_char.push_back(chars.size());
  return out;
}

}  // namespace vantrel::text
