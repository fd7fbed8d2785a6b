#include "raster/unpremultiply.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace vantrel::render::raster {
namespace {

// Straight values by alpha and premultiplied value, rounded to nearest;
// alpha 0 keeps the value as it is.
using UnpremultiplyTable = std::array<std::array<std::uint8_t, 256>, 256>;

UnpremultiplyTable make_unpremultiply_table() {
  UnpremultiplyTable table{};
  for (unsigned a = 0; a < 256; ++a)
    for (unsigned v = 0; v < 256; ++v)
      table[a][v] = static_cast<std::uint8_t>(a == 0 ? v : std::min((v * 255u + a / 2) / a, 255u));
  return table;
}

}  // namespace

// On a little-endian machine the RGBA8 bytes of a pixel are the ARGB32 word
// with its red and blue bytes swapped, which the vectoriser does many pixels
// at a time.
void argb_to_rgba_row(const std::uint32_t* src, std::uint8_t* dst, std::size_t n) {
  static_assert(std::endian::native == std::endian::little, "pixel words are read as little-endian");
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t p = src[i];
    const std::uint32_t swapped = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    std::memcpy(dst + i * 4, &swapped, 4);
  }
}

// Opaque and fully transparent pixels, most of a slide, are copied as they are.
void unpremultiply_rgba(std::span<const std::uint8_t> src, std::uint8_t* dst) {
  static const UnpremultiplyTable table = make_unpremultiply_table();
  const bool in_place = dst == src.data();
  for (std::size_t i = 0; i + 4 <= src.size(); i += 4) {
    const std::uint8_t alpha = src[i + 3];
    if (alpha == 255 || alpha == 0) {
      if (!in_place) std::memcpy(dst + i, src.data() + i, 4);
      continue;
    }
    const std::array<std::uint8_t, 256>& row = table[alpha];
    dst[i] = row[src[i]];
    dst[i + 1] = row[src[i + 1]];
    dst[i + 2] = row[src[i + 2]];
    dst[i + 3] = alpha;
  }
}

}  // namespace vantrel::render::raster
