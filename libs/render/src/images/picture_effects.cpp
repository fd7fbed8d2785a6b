/*
 * Applies a picture fill's effects in place to a decoded RGBA image, four bytes a pixel.
 * image_effects_of copies the fill's settings into ImageEffects, keeping a duotone colour only
 * when it is plain RGB. apply_picture_effects returns at once when no effect is set. Otherwise it
 * derives the constants once and runs one pixel change over the buffer, skipping blocks that
 * transparent_block accepts and reusing the last result for runs of equal pixels.
 */
#include "vantrel/render/picture_effects.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "images/transparent_blocks.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/model/drawing.hpp"

namespace vantrel::render {
namespace {

// Rec. 709 luma weights.
constexpr double LUMA_R = 0.2126;
constexpr double LUMA_G = 0.7152;
constexpr double LUMA_B = 0.0722;
// A colour-key match allows this much difference per channel.
constexpr int COLOR_KEY_TOLERANCE = 7;

// Any kind other than RgbColor gives nullopt, which apply_picture_effects replaces with black
// (dark) or white (light).
std::optional<model::PackedColor> resolved_rgb(const model::Color& color) {
  if (const auto* rgb = std::get_if<model::RgbColor>(&color.kind)) return rgb->value;
  return std::nullopt;
}

double luma(double r, double g, double b) { return LUMA_R * r + LUMA_G * g + LUMA_B * b; }

// Rounds half away from zero and clamps to 0..255; NaN gives 0.
std::uint8_t to_channel(double v) { return core::saturating_cast<std::uint8_t>(std::round(v)); }

}  // namespace

ImageEffects image_effects_of(const model::BlipFill& fill) {
  ImageEffects e;
  e.brightness = fill.brightness;
  e.contrast = fill.contrast;
  e.grayscale = fill.grayscale;
  e.bi_level = fill.bi_level;
  if (fill.duotone)
    e.duotone = std::array{resolved_rgb((*fill.duotone)[0]), resolved_rgb((*fill.duotone)[1])};
  e.color_key = fill.color_change_from;
  e.alpha_inverse = fill.alpha_inverse;
  return e;
}

void apply_picture_effects(DecodedImage& image, const ImageEffects& effects) {
  if (effects.brightness == 0 && effects.contrast == 0 && !effects.grayscale && !effects.color_key &&
      !effects.duotone && !effects.bi_level && !effects.alpha_inverse)
    return;

  const double b = std::clamp(effects.brightness, -1.0, 1.0);
  const double c = std::clamp(effects.contrast, -1.0, 1.0);
  // Contrast factor: c = 0.5 gives k ≈ 1.98, c = -0.5 gives 0.5, c = 1 gives 100 and c = -1 gives
  // 0, which flattens every channel to mid grey.
  const double k = c >= 0 ? 1 / (1 - 0.99 * c) : 1 + c;
  // Brightness shift, scaled with the contrast: b = 0.5 with k = 1 gives 0.5 × 255 × 2 / 2 =
  // 127.5.
  const double offset = b * 255 * (k + 1) / 2;
  const double saturation = effects.grayscale ? 0 : 1;
  const model::Rgba8 dark = model::unpack_rgba(
      effects.duotone ? (*effects.duotone)[0].value_or(model::OPAQUE_BLACK) : model::OPAQUE_BLACK);
  const model::Rgba8 light = model::unpack_rgba(
      effects.duotone ? (*effects.duotone)[1].value_or(model::OPAQUE_WHITE) : model::OPAQUE_WHITE);
  const model::Rgba8 key = model::unpack_rgba(effects.color_key.value_or(0));
  // bi_level is a fraction of full scale: 0.5 gives a luma threshold of 127.5.
  const double threshold = effects.bi_level.value_or(0) * 255;

  // One pixel's change, which depends on its four bytes alone.
  const auto change = [&](std::uint8_t* p) {
    // Each channel must be within the tolerance: a key of (100, 50, 0) matches (107, 43, 7) but
    // not (108, 50, 0).
    if (effects.color_key && std::abs(p[0] - key.r) <= COLOR_KEY_TOLERANCE &&
        std::abs(p[1] - key.g) <= COLOR_KEY_TOLERANCE && std::abs(p[2] - key.b) <= COLOR_KEY_TOLERANCE) {
      p[3] = 0;
      return;
    }
    double r = p[0], g = p[1], bl = p[2];
    const double y = luma(r, g, bl);
    // Values may leave 0..255 here: grey 200 with k = 2 and no offset gives (200 - 127.5) × 2 +
    // 127.5 = 272.5, which to_channel clamps to 255.
    r = ((r - y) * saturation + y - 127.5) * k + 127.5 + offset;
    g = ((g - y) * saturation + y - 127.5) * k + 127.5 + offset;
    bl = ((bl - y) * saturation + y - 127.5) * k + 127.5 + offset;
    if (effects.duotone) {
      // Clamped because the contrast step can push luma outside 0..255.
      const double t = std::clamp(luma(r, g, bl) / 255, 0.0, 1.0);
      r = dark.r + (light.r - dark.r) * t;
      g = dark.g + (light.g - dark.g) * t;
      bl = dark.b + (light.b - dark.b) * t;
    }
    if (effects.bi_level) {
      // A luma equal to the threshold turns white.
      const double v = threshold <= luma(r, g, bl) ? 255 : 0;
      r = g = bl = v;
    }
    p[0] = to_channel(r);
    p[1] = to_channel(g);
    p[2] = to_channel(bl);
    if (effects.alpha_inverse) p[3] = static_cast<std::uint8_t>(255 - p[3]);
  };

  auto& px = image.pixels;
  // Transparent black stays as it is unless alpha is inverted: no effect
  // gives it alpha, so its colour never shows.
  const bool skip_transparent = !effects.alpha_inverse;
  // A pixel equal to the one before it takes that one's result: flat areas
  // cost a comparison a pixel.
  std::array<std::uint8_t, 4> last_in{}, last_out{};
  bool has_last = false;
  // A tail of fewer than four bytes is left unchanged.
  for (std::size_t i = 0; i + 4 <= px.size();) {
    // Blocks are tested only at block-aligned offsets with a whole block still in the buffer.
    if (skip_transparent && i % TRANSPARENT_BLOCK_BYTES == 0 && i + TRANSPARENT_BLOCK_BYTES <= px.size() &&
        transparent_block(px.data() + i)) {
      i += TRANSPARENT_BLOCK_BYTES;
      continue;
    }
    std::uint8_t* p = px.data() + i;
    i += 4;
    // last_in holds the pixel as it was before change, since change overwrites p in place.
    if (has_last && std::memcmp(p, last_in.data(), 4) == 0) {
      std::memcpy(p, last_out.data(), 4);
      continue;
    }
    std::memcpy(last_in.data(), p, 4);
    change(p);
    std::memcpy(last_out.data(), p, 4);
    has_last = true;
  }
}

}  // namespace vantrel::render
