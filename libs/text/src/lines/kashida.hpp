// Where justified Arabic text is stretched: one connection per word, the
// last one whose letters join and whose face has a tatweel.
#pragma once
#include <cstdint>
#include <vector>

#include "vantrel/text/paragraph_layout.hpp"

namespace vantrel::text {

// Positions within the line (0 = the character at `start`) of the characters
// that take a kashida, for the line's characters [start, end).
std::vector<std::uint64_t> kashida_positions(const ParagraphLayout& layout, std::size_t start, std::size_t end);

}  // namespace vantrel::text
