// Direction of text: cutting a text into left-to-right and right-to-left
// runs by its strong characters, and the bidi embedding level of every
// character of a paragraph.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vantrel::text {

// A run of one direction: byte offsets [start, end) into the text.
struct DirectionalRun {
  std::size_t start = 0;
  std::size_t end = 0;
  bool rtl = false;
};

// Consecutive runs covering the whole text, at least one; characters without
// a strong direction join the run in progress (leading ones the first run).
std::vector<DirectionalRun> split_directional_runs(std::string_view text);

// One level per character of `chars` (the characters of `text`, in logical
// order). `rtl` is the paragraph's base direction; char_rtl_language holds one
// flag per character (1 when it is in a right-to-left language), a shorter
// list leaving the remaining characters without the flag. Text holding an
// explicit formatting character is resolved by the Unicode bidi algorithm
// at the paragraph's level.
std::vector<std::uint8_t> bidi_levels_for_paragraph(std::string_view text, std::span<const char32_t> chars, bool rtl,
                                                    std::span<const std::uint8_t> char_rtl_language);

}  // namespace vantrel::text
