// Levels of text holding explicit bidi formatting characters, from the
// Unicode bidirectional algorithm.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vantrel::text {

// The level of each of the first `char_count` characters of the text, from
// the Unicode bidi algorithm run over the whole text with the paragraph level
// fixed to `rtl`; a character the algorithm gives no level gets `rtl`.
std::vector<std::uint8_t> explicit_bidi_levels(std::string_view text, std::size_t char_count, bool rtl);

}  // namespace vantrel::text
