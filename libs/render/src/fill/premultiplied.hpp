// A colour with its alpha scaled by an opacity, premultiplied, as the four
// bytes of an image-paint pixel.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>

#include "vantrel/core/numbers.hpp"
#include "vantrel/model/color.hpp"

namespace vantrel::render {

// `opacity` already clamped to 0..1.
inline std::array<std::uint8_t, 4> premultiplied_pixel(model::PackedColor color, double opacity) {
  const model::Rgba8 c = model::unpack_rgba(color);
  const double alpha = std::fmin(std::round(c.a * opacity), 255.0);
  const auto channel = [alpha](std::uint8_t v) {
    return core::saturating_cast<std::uint8_t>(std::fmin(std::round(v * alpha / 255), 255.0));
  };
  return {channel(c.r), channel(c.g), channel(c.b), core::saturating_cast<std::uint8_t>(alpha)};
}

}  // namespace vantrel::render
