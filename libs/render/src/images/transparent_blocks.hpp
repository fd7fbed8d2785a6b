// Runs of transparent black in straight RGBA pixels. A picture resized from
// a few frames on a large screen is mostly such pixels; the passes over every
// pixel (effects, premultiplication) step over them a block at a time, since
// neither changes what they show.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vantrel::render {

// Bytes of one block: 64 pixels.
inline constexpr std::size_t TRANSPARENT_BLOCK_BYTES = 256;

// True when the TRANSPARENT_BLOCK_BYTES bytes at `p` are all zero.
inline bool transparent_block(const std::uint8_t* p) {
  static constexpr std::uint8_t zeros[TRANSPARENT_BLOCK_BYTES] = {};
  return std::memcmp(p, zeros, TRANSPARENT_BLOCK_BYTES) == 0;
}

}  // namespace vantrel::render
