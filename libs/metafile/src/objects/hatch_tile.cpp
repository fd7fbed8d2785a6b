// The 8 x 8 tiles of the six hatch styles.
#include "objects/gdi_objects.hpp"

namespace vantrel::metafile {
namespace {

constexpr int HATCH_SIDE = 8;
constexpr std::uint32_t LAST_HATCH_STYLE = 5;

// c is the column and r the row, both 0 to 7, with row 7 at the bottom of the tile; style 5 is the
// only style that reaches the default, because hatch_tile refuses styles above 5.
bool is_line_pixel(std::uint32_t style, int c, int r) {
  switch (style) {
    case 0: return r == 7;
    case 1: return c == 7;
    case 2: return r == c;
    case 3: return r == 7 - c;
    case 4: return r == 7 || c == 7;
    default: return r == c || r == 7 - c;
  }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> hatch_tile(std::uint32_t style, PackedColor color,
                                                    std::optional<PackedColor> background) {
  if (style > LAST_HATCH_STYLE) return std::nullopt;
  const model::Rgba8 line = model::unpack_rgba(color);
  // An absent background falls back to packed colour 0, so the non-line pixels take whatever
  // unpack_rgba makes of that value.
  const model::Rgba8 back = model::unpack_rgba(background.value_or(0));
  std::vector<std::uint8_t> pixels;
  pixels.reserve(HATCH_SIDE * HATCH_SIDE * 4);
  for (int r = 0; r < HATCH_SIDE; ++r) {
    for (int c = 0; c < HATCH_SIDE; ++c) {
      const model::Rgba8& p = is_line_pixel(style, c, r) ? line : back;
      // Four bytes per pixel in r, g, b, a order and rows top first, so the tile is always 8 * 8 *
      // 4 = 256 bytes, which matches the reserve.
      pixels.insert(pixels.end(), {p.r, p.g, p.b, p.a});
    }
  }
  return pixels;
}

}  // namespace vantrel::metafile
