// The visual order of a line's characters from their bidi levels.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "vantrel/text/paragraph_shaping.hpp"

namespace vantrel::text {

// The characters' levels with segment and paragraph separators, and the
// white space and isolate or embedding controls that end the line, reset to
// the paragraph level.
std::vector<std::uint8_t> line_levels(std::span<const ShapedChar> chars, bool rtl);

// Visual position -> logical index, by reordering runs of levels.
std::vector<std::uint64_t> visual_order_from_levels(std::span<const std::uint8_t> levels);

}  // namespace vantrel::text
