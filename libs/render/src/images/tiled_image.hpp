// TiledImage: a straight-RGBA picture held as square tiles of which only
// those ever written are allocated; the rest read as transparent. A GIF's
// logical screen is one: its frames may cover a small part of a screen
// declared far larger, and the work and memory then follow the frames.
#pragma once
#include <cstdint>
#include <vector>

#include "vantrel/render/decoded_image.hpp"

namespace vantrel::render {

// Side of a tile in pixels.
inline constexpr std::uint32_t TILE_SIDE = 64;

struct TiledImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t tiles_across = 0;
  std::uint32_t tiles_down = 0;
  // tiles_across x tiles_down tiles, rows of tiles top first; an empty tile
  // is transparent, an allocated one TILE_SIDE x TILE_SIDE x 4 bytes.
  std::vector<std::vector<std::uint8_t>> tiles;
};

// A transparent picture of that size with no tile allocated.
TiledImage make_tiled_image(std::uint32_t width, std::uint32_t height);

// The four bytes of pixel (x, y), inside the picture; its tile is allocated
// (transparent) when it was not.
std::uint8_t* tiled_pixel(TiledImage& image, std::uint32_t x, std::uint32_t y);

// The four bytes of pixel (x, y), inside the picture; null when its tile was
// never written (the pixel is transparent).
const std::uint8_t* tiled_pixel_or_null(const TiledImage& image, std::uint32_t x, std::uint32_t y);

// Makes the pixels of [x0, x1) x [y0, y1), clipped to the picture, transparent.
void clear_tiled_rect(TiledImage& image, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);

// True when every tile is allocated and every pixel opaque.
bool tiled_opaque(const TiledImage& image);

// The picture as one contiguous image.
DecodedImage untile(const TiledImage& image);

}  // namespace vantrel::render
