// Character-map-only mapping of characters to glyphs.
#include "shaping/cmap_mapping.hpp"

#include <algorithm>
#include <cmath>

#include "vantrel/core/numbers.hpp"
#include "vantrel/fonts/coverage.hpp"

namespace vantrel::text {

void append_cmap_glyphs(const fonts::FontFace& face, std::u32string_view chars, std::span<const std::size_t> offsets,
                        std::uint64_t base, bool rtl, std::vector<ShapedGlyph>& out) {
  // Where this call's glyphs start, so the reversal leaves glyphs already in out untouched.
  const std::size_t first = out.size();
  // Characters beyond the offsets are skipped.
  for (std::size_t i = 0; i < chars.size() && i < offsets.size(); ++i) {
    const std::uint32_t glyph = fonts::glyph_id_for_char(face, chars[i]);
    // Rounded in single precision, as the advance is stored.
    const float advance = std::round(static_cast<float>(fonts::glyph_advance(face, glyph)));
    // An advance outside the int32 range is clamped; both offsets are zero.
    out.push_back({base + offsets[i], glyph, core::saturating_cast<std::int32_t>(advance), 0, 0});
  }
  // Right to left reverses the order of this call's glyphs, and each glyph keeps its cluster.
  if (rtl) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

}  // namespace vantrel::text
