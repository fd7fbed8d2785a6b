// Pixel conversions of the finished canvas: cairo's native-endian ARGB32
// words to RGBA8 bytes, and undoing premultiplied alpha on RGBA8 pixels:
// each colour channel c of a pixel with alpha a in 1..254 becomes
// min(255, (c x 255 + a / 2) / a) in integer arithmetic; pixels with alpha
// 0 or 255 are copied as they are.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace vantrel::render::raster {

// `n` ARGB32 words of `src` as 4 n RGBA8 bytes in `dst`; the two must not
// overlap.
void argb_to_rgba_row(const std::uint32_t* src, std::uint8_t* dst, std::size_t n);

// Every complete pixel of `src` into `dst` (at least as long); `dst` may be
// `src` itself.
void unpremultiply_rgba(std::span<const std::uint8_t> src, std::uint8_t* dst);

// The same in place.
inline void unpremultiply_rgba(std::span<std::uint8_t> pixels) { unpremultiply_rgba(pixels, pixels.data()); }

}  // namespace vantrel::render::raster
