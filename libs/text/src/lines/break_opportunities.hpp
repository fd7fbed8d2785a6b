// Where a paragraph's lines may end: the Unicode line-breaking algorithm,
// then the system's own rules for Korean, Japanese, em dashes, zero-width
// spaces and Latin punctuation.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "vantrel/text/paragraph_shaping.hpp"

namespace vantrel::text {

// n + 1 flags for n characters; entry i set means a line may end before
// character i.
std::vector<std::uint8_t> line_break_opportunities(std::span<const ShapedChar> chars, bool latin_line_break);

}  // namespace vantrel::text
