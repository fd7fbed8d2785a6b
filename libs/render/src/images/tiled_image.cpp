/*
 * Stores a picture as a grid of TILE_SIDE-square RGBA tiles, row of tiles after row of tiles,
 * allocating a tile only when a pixel in it is first asked for writing. tile_index and
 * offset_in_tile split a pixel coordinate into which tile and which byte inside it, and every
 * accessor and loop below uses that same layout. Readers treat an unallocated tile as transparent
 * black: tiled_pixel_or_null returns null for it, clear_tiled_rect skips it, tiled_opaque fails on
 * it and untile leaves its area at zero.
 */
#include "images/tiled_image.hpp"

#include <algorithm>
#include <cstring>

namespace vantrel::render {
namespace {

// Bytes of one allocated tile: 64 x 64 pixels of 4 bytes, 16384.
constexpr std::size_t TILE_BYTES = std::size_t{TILE_SIDE} * TILE_SIDE * 4;

// Tiles are numbered a row of tiles at a time, so pixel (130, 70) falls in tile column 2, tile row
// 1, at index tiles_across + 2.
std::size_t tile_index(const TiledImage& image, std::uint32_t x, std::uint32_t y) {
  return std::size_t{y / TILE_SIDE} * image.tiles_across + x / TILE_SIDE;
}

// The byte offset inside a tile, whose rows are TILE_SIDE pixels wide whatever the picture's
// width; (130, 70) gives (6 * 64 + 2) * 4 = 1544.
std::size_t offset_in_tile(std::uint32_t x, std::uint32_t y) {
  return (std::size_t{y % TILE_SIDE} * TILE_SIDE + x % TILE_SIDE) * 4;
}

}  // namespace

TiledImage make_tiled_image(std::uint32_t width, std::uint32_t height) {
  TiledImage image;
  image.width = width;
  image.height = height;
  // Rounded up so a partial tile covers the last columns: a width of 65 needs 2 tiles across, and
  // a width of 0 gives none.
  image.tiles_across = (width + TILE_SIDE - 1) / TILE_SIDE;
  image.tiles_down = (height + TILE_SIDE - 1) / TILE_SIDE;
  // Every slot starts as an empty vector, so no pixel memory is taken until a write.
  image.tiles.resize(std::size_t{image.tiles_across} * image.tiles_down);
  return image;
}

std::uint8_t* tiled_pixel(TiledImage& image, std::uint32_t x, std::uint32_t y) {
  auto& tile = image.tiles[tile_index(image, x, y)];
  // On the first write into this tile it is filled with zeros, transparent black, so its other
  // pixels keep reading as they did before.
  if (tile.empty()) tile.assign(TILE_BYTES, 0);
  return tile.data() + offset_in_tile(x, y);
}

const std::uint8_t* tiled_pixel_or_null(const TiledImage& image, std::uint32_t x, std::uint32_t y) {
  const auto& tile = image.tiles[tile_index(image, x, y)];
  return tile.empty() ? nullptr : tile.data() + offset_in_tile(x, y);
}

void clear_tiled_rect(TiledImage& image, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  // Clamping to the picture first keeps every tile index below in range; an empty or inverted
  // rectangle then returns without any work.
  x0 = std::clamp<std::int64_t>(x0, 0, image.width);
  x1 = std::clamp<std::int64_t>(x1, 0, image.width);
  y0 = std::clamp<std::int64_t>(y0, 0, image.height);
  y1 = std::clamp<std::int64_t>(y1, 0, image.height);
  if (x1 <= x0 || y1 <= y0) return;
  // Walks the tiles the rectangle touches, from the one holding (x0, y0), stopping at the first
  // tile that starts at or past the far edge.
  for (auto ty = static_cast<std::uint32_t>(y0 / TILE_SIDE); ty * std::int64_t{TILE_SIDE} < y1; ++ty) {
    for (auto tx = static_cast<std::uint32_t>(x0 / TILE_SIDE); tx * std::int64_t{TILE_SIDE} < x1; ++tx) {
      auto& tile = image.tiles[std::size_t{ty} * image.tiles_across + tx];
      // An unallocated tile already reads as transparent, so it is neither cleared nor allocated.
      if (tile.empty()) continue;
      // The rectangle cut to this tile; each pixel row of that part is one contiguous run of right
      // - left pixels, cleared by a single memset.
      const std::int64_t left = std::max<std::int64_t>(x0, std::int64_t{tx} * TILE_SIDE);
      const std::int64_t right = std::min<std::int64_t>(x1, std::int64_t{tx + 1} * TILE_SIDE);
      const std::int64_t top = std::max<std::int64_t>(y0, std::int64_t{ty} * TILE_SIDE);
      const std::int64_t bottom = std::min<std::int64_t>(y1, std::int64_t{ty + 1} * TILE_SIDE);
      for (std::int64_t y = top; y < bottom; ++y) {
        auto* p = tile.data() + offset_in_tile(static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(y));
        std::memset(p, 0, static_cast<std::size_t>(right - left) * 4);
      }
    }
  }
}

bool tiled_opaque(const TiledImage& image) {
  for (std::uint32_t ty = 0; ty < image.tiles_down; ++ty) {
    for (std::uint32_t tx = 0; tx < image.tiles_across; ++tx) {
      const auto& tile = image.tiles[std::size_t{ty} * image.tiles_across + tx];
      if (tile.empty()) return false;
      // Edge tiles reach past the picture, so only the w x h part inside it is checked: a width of
      // 100 gives w = 36 for the second tile column.
      const std::uint32_t w = std::min(TILE_SIDE, image.width - tx * TILE_SIDE);
      const std::uint32_t h = std::min(TILE_SIDE, image.height - ty * TILE_SIDE);
      for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
          if (tile[offset_in_tile(x, y) + 3] != 255) return false;
    }
  }
  return true;
}

DecodedImage untile(const TiledImage& image) {
  DecodedImage out;
  out.width = image.width;
  out.height = image.height;
  // The output starts all zero, so unallocated tiles need no copying.
  out.pixels.assign(std::size_t{image.width} * image.height * 4, 0);
  for (std::uint32_t ty = 0; ty < image.tiles_down; ++ty) {
    for (std::uint32_t tx = 0; tx < image.tiles_across; ++tx) {
      const auto& tile = image.tiles[std::size_t{ty} * image.tiles_across + tx];
      if (tile.empty()) continue;
      const std::uint32_t w = std::min(TILE_SIDE, image.width - tx * TILE_SIDE);
      const std::uint32_t h = std::min(TILE_SIDE, image.height - ty * TILE_SIDE);
      for (std::uint32_t y = 0; y < h; ++y) {
        const std::size_t row = std::size_t{ty} * TILE_SIDE + y;
        // Each tile row is copied as one run of w pixels into the contiguous image, whose rows are
        // image.width pixels wide.
        std::memcpy(out.pixels.data() + (row * image.width + std::size_t{tx} * TILE_SIDE) * 4,
                    tile.data() + offset_in_tile(0, y), std::size_t{w} * 4);
      }
    }
  }
  return out;
}

}  // namespace vantrel::render
