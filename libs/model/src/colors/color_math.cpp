// Colour arithmetic: the DrawingML colour transforms, HSL conversion,
// blending of two colours and the WCAG contrast ratio. Rounding is to
// nearest with halves away from zero throughout.
#include <cmath>
#include <cstdint>
#include <vector>

#include "vantrel/model/color.hpp"

namespace vantrel::model {
namespace {

// round(v) clamped to 0..255; a value that is not finite gives 0.
std::uint8_t to_byte(double v) {
  // Examples: 127.5 gives 128, -3 gives 0 and 300 gives 255.
  if (!std::isfinite(v)) return 0;
  return static_cast<std::uint8_t>(std::fmin(255.0, std::fmax(0.0, std::round(v))));
}

double clamp01(double v) { return std::fmin(1.0, std::fmax(0.0, v)); }

// The sRGB transfer curve on a 0..1 channel; linear_to_srgb is its inverse.
double srgb_to_linear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double linear_to_srgb(double linear) {
  return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// Tint (towards white) or shade (towards black) of one channel in linear light.
std::uint8_t tint_or_shade(std::uint8_t channel, double v, bool tint) {
  // The channel is blended in linear light with g clamped to 0..1. g = 1 keeps the channel, while
  // g = 0 gives full intensity for a tint and zero for a shade.
  double g = clamp01(v);
  double linear = srgb_to_linear(channel / 255.0);
  double moved = tint ? linear * g + (1.0 - g) : linear * g;
  return to_byte(clamp01(linear_to_srgb(clamp01(moved))) * 255.0);
}

struct Hsl {
  double h = 0.0;  // degrees
  double s = 0.0;
  double l = 0.0;
};

Hsl rgb_to_hsl(const Rgba8& c) {
  double r = c.r / 255.0;
  double g = c.g / 255.0;
  double b = c.b / 255.0;
  double max = std::fmax(r, std::fmax(g, b));
  double min = std::fmin(r, std::fmin(g, b));
  double d = max - min;
  Hsl hsl;
  // Lightness is the midpoint of the largest and smallest channel.
  hsl.l = (max + min) / 2.0;
  // Achromatic: hue and saturation 0 (a complement then stays grey).
  if (std::fabs(d) < 1e-12) return hsl;
  hsl.s = hsl.l > 0.5 ? d / (2.0 - max - min) : d / (max + min);
  double h = 0.0;
  if (std::fabs(max - r) < 1e-12) {
    // Red is largest here. Adding 6 lifts a negative sector into 0..6, so hue stays within 0 to
    // 360 degrees.
    h = (g - b) / d + (g < b ? 6.0 : 0.0);
  } else if (std::fabs(max - g) < 1e-12) {
    // For example, pure green (0, 255, 0) gives d = 1, h = 2 and so 120 degrees, with l = 0.5 and
    // s = 1.
    h = (b - r) / d + 2.0;
  } else {
    h = (r - g) / d + 4.0;
  }
  hsl.h = h * 60.0;
  return hsl;
}

double hue_channel(double p, double q, double t) {
  // t is wrapped by one turn into 0..1, which covers the offsets of plus or minus 1/3 that
  // hsl_to_rgb adds.
  if (t < 0.0) t += 1.0;
  if (t > 1.0) t -= 1.0;
  if (t < 1.0 / 6.0) return p + (q - p) * 6.0 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3.0) return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
  return p;
}

PackedColor apply_hsl_transform(PackedColor color, ColorTransformKind kind, std::int32_t value) {
  Rgba8 c = unpack_rgba(color);
  Hsl hsl = rgb_to_hsl(c);
  // Values are in units of 1/100000, so 50000 halves a lightness or saturation.
  double v = value / 100000.0;
  switch (kind) {
    case ColorTransformKind::lumMod: hsl.l *= v; break;
    case ColorTransformKind::lumOff: hsl.l += v; break;
    case ColorTransformKind::satMod: hsl.s *= v; break;
    case ColorTransformKind::satOff: hsl.s += v; break;
    case ColorTransformKind::hueMod: hsl.h *= v; break;
    // hueOff is in units of 1/60000 of a degree; for example, 5400000 turns the hue by 90 degrees.
    case ColorTransformKind::hueOff: hsl.h += value / 60000.0; break;
    case ColorTransformKind::comp: hsl.h += 180.0; break;
    default: break;
  }
  // hsl_to_rgb wraps the hue and clamps saturation and lightness, so out-of-range results from the
  // cases above are kept in bounds there.
  return hsl_to_rgb(hsl.h, hsl.s, hsl.l, c.a);
}

PackedColor apply_one(PackedColor color, const ColorTransform& t) {
  Rgba8 c = unpack_rgba(color);
  double v = t.value / 100000.0;
  switch (t.kind) {
    // For example, redMod 50000 gives v = 0.5, which halves the red channel.
    case ColorTransformKind::redMod: c.r = to_byte(c.r * v); break;
    case ColorTransformKind::greenMod: c.g = to_byte(c.g * v); break;
    case ColorTransformKind::blueMod: c.b = to_byte(c.b * v); break;
    case ColorTransformKind::alpha: c.a = to_byte(clamp01(v) * 255.0); break;
    case ColorTransformKind::alphaMod: c.a = to_byte(c.a * v); break;
    // alphaOff adds v * 255 to alpha, clamped by to_byte.
    case ColorTransformKind::alphaOff: c.a = to_byte(v * 255.0 + c.a); break;
    case ColorTransformKind::inv:
      c.r = static_cast<std::uint8_t>(255 - c.r);
      c.g = static_cast<std::uint8_t>(255 - c.g);
      c.b = static_cast<std::uint8_t>(255 - c.b);
      break;
    case ColorTransformKind::gray: {
      // The grey level is a weighted sum of the channels using the 0.299, 0.587 and 0.114 weights.
      std::uint8_t y = to_byte(0.299 * c.r + 0.587 * c.g + 0.114 * c.b);
      c.r = c.g = c.b = y;
      break;
    }
    case ColorTransformKind::tint:
    case ColorTransformKind::shade: {
      bool tint = t.kind == ColorTransformKind::tint;
      c.r = tint_or_shade(c.r, v, tint);
      c.g = tint_or_shade(c.g, v, tint);
      c.b = tint_or_shade(c.b, v, tint);
      break;
    }
    case ColorTransformKind::lumMod:
    case ColorTransformKind::lumOff:
    case ColorTransformKind::satMod:
    case ColorTransformKind::satOff:
    case ColorTransformKind::hueMod:
    case ColorTransformKind::hueOff:
    case ColorTransformKind::comp:
      // The HSL kinds convert the original colour and return at once, keeping its alpha.
      return apply_hsl_transform(color, t.kind, t.value);
  }
  return pack_rgba(c.r, c.g, c.b, c.a);
}

double relative_luminance(PackedColor color) {
  Rgba8 c = unpack_rgba(color);
  // Each channel is linearised before weighting, as the contrast ratio requires.
  return 0.2126 * srgb_to_linear(c.r / 255.0) + 0.7152 * srgb_to_linear(c.g / 255.0) +
         0.0722 * srgb_to_linear(c.b / 255.0);
}

}  // namespace

// Transforms apply in list order, each to the result of the one before. An empty list returns the
// colour unchanged.
PackedColor apply_color_transforms(PackedColor color, const std::vector<ColorTransform>& transforms) {
  for (const ColorTransform& t : transforms) color = apply_one(color, t);
  return color;
}

PackedColor hsl_to_rgb(double hue, double saturation, double luminance, std::uint8_t alpha) {
  // The double fmod wraps any finite hue into 0..360; for example, -30 becomes 330.
  double h = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0);
  double s = clamp01(saturation);
  double l = clamp01(luminance);
  if (s == 0.0) {
    std::uint8_t grey = to_byte(l * 255.0);
    return pack_rgba(grey, grey, grey, alpha);
  }
  double q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
  double p = 2.0 * l - q;
  double hf = h / 360.0;
  auto channel = [&](double t) { return to_byte(clamp01(hue_channel(p, q, t)) * 255.0); };
  // Red, green and blue read the hue at +1/3, 0 and -1/3 of a turn.
  return pack_rgba(channel(hf + 1.0 / 3.0), channel(hf), channel(hf - 1.0 / 3.0), alpha);
}

PackedColor lerp_color(PackedColor a, PackedColor b, double t) {
  // A t that is not finite counts as 0, which returns a.
  t = std::isfinite(t) ? clamp01(t) : 0.0;
  Rgba8 ca = unpack_rgba(a);
  Rgba8 cb = unpack_rgba(b);
  // Every channel, alpha included, mixes linearly. Halfway between 0 and 255 gives 127.5, which
  // rounds to 128.
  auto mix = [t](std::uint8_t x, std::uint8_t y) { return to_byte(x + (y - x) * t); };
  return pack_rgba(mix(ca.r, cb.r), mix(ca.g, cb.g), mix(ca.b, cb.b), mix(ca.a, cb.a));
}

double contrast_ratio(PackedColor a, PackedColor b) {
  double la = relative_luminance(a);
  double lb = relative_luminance(b);
  // The lighter luminance goes on top, so the order of a and b does not matter. The result ranges
  // from 1 to 21; black against white gives 1.05 / 0.05 = 21.
  return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}

}  // namespace vantrel::model
