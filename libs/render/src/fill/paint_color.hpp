// A packed colour with its alpha scaled by an opacity, as the rasterizer's
// straight colour or as the four premultiplied bytes of an image-paint pixel.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>

#include "vantrel/core/numbers.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

// `v` clamped to 0..1; NaN gives 1.
inline double clamp01(double v) { return std::fmax(std::fmin(v, 1.0), 0.0); }

// The colour with its alpha scaled by the opacity (clamped to 0..1) and
// rounded to a byte.
inline ColorF straight_color(model::PackedColor color, double opacity) {
  const model::Rgba8 c = model::unpack_rgba(color);
  const auto alpha = core::saturating_cast<std::uint8_t>(std::round(c.a * clamp01(opacity)));
  return ColorF{static_cast<float>(c.r / 255.0), static_cast<float>(c.g / 255.0), static_cast<float>(c.b / 255.0),
                static_cast<float>(alpha / 255.0)};
}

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
