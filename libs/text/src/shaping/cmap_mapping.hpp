// Character-map-only mapping: one glyph per character, with the glyph's own
// advance and no offsets, for faces the shaper cannot use and for pieces
// whose shaping exploded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "vantrel/fonts/face.hpp"
#include "vantrel/text/run_shaping.hpp"

namespace vantrel::text {

// Appends one glyph per character of `chars`, whose byte offsets within the
// whole text are base + offsets[i]; in reverse order when rtl.
void append_cmap_glyphs(const fonts::FontFace& face, std::u32string_view chars, std::span<const std::size_t> offsets,
                        std::uint64_t base, bool rtl, std::vector<ShapedGlyph>& out);

}  // namespace vantrel::text
