// Extended grapheme clusters of UTF-8 text.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace vantrel::text {

// Byte offsets where the extended grapheme clusters of the text start, in
// ascending order, followed by the text size; an empty text gives {0}.
// Offsets always fall on character starts (an invalid UTF-8 sequence is one
// character, as core's decoder counts it).
std::vector<std::size_t> grapheme_break_offsets(std::string_view utf8);

}  // namespace vantrel::text
