// Colours: the packed 32-bit colour, the DrawingML colour record with its
// transforms as read, the keyword tables of scheme colours, preset colours and
// transform kinds, and the pure colour arithmetic (transforms, HSL, blending,
// contrast). Scheme colours are turned into values by style_context.hpp.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantrel::model {

// Straight (not premultiplied) RGBA: bits 0-7 red, 8-15 green, 16-23 blue,
// 24-31 alpha (255 = opaque).
using PackedColor = std::uint32_t;

inline constexpr PackedColor OPAQUE_BLACK = 0xFF000000u;
inline constexpr PackedColor OPAQUE_WHITE = 0xFFFFFFFFu;

struct Rgba8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

constexpr PackedColor pack_rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return PackedColor{r} | (PackedColor{g} << 8) | (PackedColor{b} << 16) | (PackedColor{a} << 24);
}

constexpr Rgba8 unpack_rgba(PackedColor c) {
  return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
          static_cast<std::uint8_t>((c >> 16) & 0xFF), static_cast<std::uint8_t>(c >> 24)};
}

// A theme colour slot. 0..11 are the twelve colours of a colour scheme in
// stored order; bg1..tx2 go through a colour map; phClr is the colour a theme
// style reference supplies.
enum class SchemeColor : std::uint8_t {
  dk1 = 0, lt1, dk2, lt2, accent1, accent2, accent3, accent4, accent5, accent6, hlink, folHlink,
  bg1, tx1, bg2, tx2, phClr,
};

enum class ColorTransformKind : std::uint32_t {
  tint = 0, shade, lumMod, lumOff, satMod, satOff, hueMod, hueOff, alpha, alphaMod, alphaOff,
  comp, inv, gray, redMod, greenMod, blueMod,
};

// One colour transform; the value stays in the file's units (1/1000 percent,
// or 1/60000 degree for hueOff).
struct ColorTransform {
  ColorTransformKind kind = ColorTransformKind::tint;
  std::int32_t value = 0;
  friend bool operator==(const ColorTransform&, const ColorTransform&) = default;
};

struct RgbColor {
  PackedColor value = OPAQUE_BLACK;
  friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

// A preset colour name as written; looked up only when the colour is resolved.
struct PresetColor {
  std::string name = "black";
  friend bool operator==(const PresetColor&, const PresetColor&) = default;
};

// A system colour always resolves to its last colour.
struct SystemColor {
  std::string name = "windowText";
  PackedColor last_color = OPAQUE_BLACK;
  friend bool operator==(const SystemColor&, const SystemColor&) = default;
};

using ColorKind = std::variant<RgbColor, SchemeColor, PresetColor, SystemColor>;

// One DrawingML colour as read, not yet resolved.
struct Color {
  ColorKind kind = RgbColor{};
  std::vector<ColorTransform> transforms;
  friend bool operator==(const Color&, const Color&) = default;
};

inline Color rgb_color(PackedColor value) { return Color{RgbColor{value}, {}}; }
inline Color scheme_color(SchemeColor slot, std::vector<ColorTransform> transforms = {}) {
  return Color{slot, std::move(transforms)};
}

// Two hexadecimal digits (either case) as one byte.
std::optional<std::uint8_t> parse_hex_byte(std::string_view two_chars);
// "#RGB", "RRGGBB" or "RRGGBBAA" after trimming Unicode white space.
std::optional<PackedColor> parse_hex_color(std::string_view text);
// One of the 27 preset colour names, exact case.
std::optional<PackedColor> preset_color(std::string_view name);
// The slot named by a keyword, exact case; none for any other text.
std::optional<SchemeColor> scheme_color_index(std::string_view name);
// The transform kind named by an element's local name; none when unknown.
std::optional<ColorTransformKind> color_transform_kind(std::string_view name);

PackedColor apply_color_transforms(PackedColor color, const std::vector<ColorTransform>& transforms);
PackedColor hsl_to_rgb(double hue, double saturation, double luminance, std::uint8_t alpha);
PackedColor lerp_color(PackedColor a, PackedColor b, double t);
// WCAG contrast ratio, 1..21 whatever the argument order; alpha is ignored.
double contrast_ratio(PackedColor a, PackedColor b);

}  // namespace vantrel::model
