// Line breaking: where a paragraph's lines may end (the Unicode line-breaking
// algorithm with the system's own rules for Korean, Japanese, dashes,
// zero-width spaces and Latin punctuation) and the greedy filling of lines
// from the characters' advances, wrapping inside words when nothing else fits.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "vantrel/text/line_building.hpp"
#include "vantrel/text/paragraph_layout.hpp"
#include "vantrel/text/paragraph_shaping.hpp"

namespace vantrel::text {

// The UTF-8 text of the characters' code points, in order.
std::string chars_to_string(std::span<const ShapedChar> characters);

// The line ranges of one paragraph; a paragraph without characters gives the
// single line (0, 0, 0).
std::vector<LineRange> break_paragraph_into_lines(const ParagraphLayout& layout, const LineContext& context);

}  // namespace vantrel::text
