// Undoing premultiplied alpha on RGBA8 pixels: each colour channel c of a
// pixel with alpha a in 1..254 becomes min(255, (c x 255 + a / 2) / a) in
// integer arithmetic; pixels with alpha 0 or 255 are copied as they are.
#pragma once
#include <cstdint>
#include <span>

namespace vantrel::render::raster {

// Every complete pixel of `src` into `dst` (at least as long); `dst` may be
// `src` itself.
void unpremultiply_rgba(std::span<const std::uint8_t> src, std::uint8_t* dst);

// The same in place.
inline void unpremultiply_rgba(std::span<std::uint8_t> pixels) { unpremultiply_rgba(pixels, pixels.data()); }

}  // namespace vantrel::render::raster
