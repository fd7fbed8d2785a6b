// The keyword tables of colours: hexadecimal colours, the preset colour
// names, the scheme colour slots and the colour transform kinds.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "vantrel/core/text.hpp"
#include "vantrel/model/color.hpp"

namespace vantrel::model {
namespace {

// Accepts both letter cases; any other character gives nullopt.
std::optional<std::uint8_t> hex_digit(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

// preset_color scans this table linearly for an exact, case-sensitive match. The first entry with
// the name wins.
constexpr std::array<std::pair<std::string_view, PackedColor>, 27> PRESET_COLORS{{
    {"red", pack_rgba(0xFF, 0x00, 0x00, 0xFF)},     {"white", pack_rgba(0xFF, 0xFF, 0xFF, 0xFF)},
    {"lime", pack_rgba(0x00, 0xFF, 0x00, 0xFF)},    {"magenta", pack_rgba(0xFF, 0x00, 0xFF, 0xFF)},
    {"green", pack_rgba(0x00, 0x80, 0x00, 0xFF)},   {"blue", pack_rgba(0x00, 0x00, 0xFF, 0xFF)},
    {"fuchsia", pack_rgba(0xFF, 0x00, 0xFF, 0xFF)}, {"olive", pack_rgba(0x80, 0x80, 0x00, 0xFF)},
    {"cyan", pack_rgba(0x00, 0xFF, 0xFF, 0xFF)},    {"black", pack_rgba(0x00, 0x00, 0x00, 0xFF)},
    {"brown", pack_rgba(0xA5, 0x2A, 0x2A, 0xFF)},   {"aqua", pack_rgba(0x00, 0xFF, 0xFF, 0xFF)},
    {"yellow", pack_rgba(0xFF, 0xFF, 0x00, 0xFF)},  {"silver", pack_rgba(0xC0, 0xC0, 0xC0, 0xFF)},
    {"gray", pack_rgba(0x80, 0x80, 0x80, 0xFF)},    {"maroon", pack_rgba(0x80, 0x00, 0x00, 0xFF)},
    {"purple", pack_rgba(0x80, 0x00, 0x80, 0xFF)},  {"grey", pack_rgba(0x80, 0x80, 0x80, 0xFF)},
    {"orange", pack_rgba(0xFF, 0xA5, 0x00, 0xFF)},  {"ltGray", pack_rgba(0xD3, 0xD3, 0xD3, 0xFF)},
    {"navy", pack_rgba(0x00, 0x00, 0x80, 0xFF)},    {"lightGray", pack_rgba(0xD3, 0xD3, 0xD3, 0xFF)},
    {"dkGray", pack_rgba(0xA9, 0xA9, 0xA9, 0xFF)},  {"teal", pack_rgba(0x00, 0x80, 0x80, 0xFF)},
    {"darkGray", pack_rgba(0xA9, 0xA9, 0xA9, 0xFF)}, {"pink", pack_rgba(0xFF, 0xC0, 0xCB, 0xFF)},
    {"gold", pack_rgba(0xFF, 0xD7, 0x00, 0xFF)},
}};

// An entry's position is the SchemeColor value that scheme_color_index returns, so this order must
// match the enumeration.
constexpr std::array<std::string_view, 17> SCHEME_COLOR_NAMES{
    "dk1",     "lt1",     "dk2",     "lt2",   "accent1",  "accent2", "accent3", "accent4", "accent5",
    "accent6", "hlink",   "folHlink", "bg1",  "tx1",      "bg2",     "tx2",     "phClr"};

// An entry's position is the ColorTransformKind value that color_transform_kind returns, so this
// order must match the enumeration.
constexpr std::array<std::string_view, 17> TRANSFORM_NAMES{
    "tint",     "shade", "lumMod", "lumOff", "satMod", "satOff",   "hueMod",  "hueOff", "alpha",
    "alphaMod", "alphaOff", "comp", "inv",   "gray",   "redMod",   "greenMod", "blueMod"};

}  // namespace

// Exactly two hex digits, high digit first. For example, "7f" gives 7 * 16 + 15 = 127.
std::optional<std::uint8_t> parse_hex_byte(std::string_view two_chars) {
  if (two_chars.size() != 2) return std::nullopt;
  auto hi = hex_digit(two_chars[0]);
  auto lo = hex_digit(two_chars[1]);
  if (!hi || !lo) return std::nullopt;
  return static_cast<std::uint8_t>(*hi * 16 + *lo);
}

// Surrounding white space and one leading '#' are dropped. A bare "#" then has length 0 and falls
// to nullopt.
std::optional<PackedColor> parse_hex_color(std::string_view text) {
  text = core::trim_unicode_white_space(text);
  if (text.empty()) return std::nullopt;
  if (text.front() == '#') text.remove_prefix(1);
  for (char c : text)
    if (!hex_digit(c)) return std::nullopt;
  // A three-digit form repeats each digit by multiplying it by 17. For example, "f80" gives
  // channels 255, 136 and 0, fully opaque.
  if (text.size() == 3) {
    auto digit = [&](std::size_t i) { return static_cast<std::uint8_t>(*hex_digit(text[i]) * 17); };
    return pack_rgba(digit(0), digit(1), digit(2), 0xFF);
  }
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Every character was checked as a hex digit above, so each parse_hex_byte here has a value.
  // Eight digits put alpha last.
  auto byte = [&](std::size_t i) { return *parse_hex_byte(text.substr(i, 2)); };
  std::uint8_t alpha = text.size() == 8 ? byte(6) : std::uint8_t{0xFF};
  return pack_rgba(byte(0), byte(2), byte(4), alpha);
}

std::optional<PackedColor> preset_color(std::string_view name) {
  for (const auto& [preset, color] : PRESET_COLORS)
    if (preset == name) return color;
  return std::nullopt;
}

// Matching is exact and case-sensitive. An unknown name gives nullopt.
std::optional<SchemeColor> scheme_color_index(std::string_view name) {
  for (std::size_t i = 0; i < SCHEME_COLOR_NAMES.size(); ++i)
    if (SCHEME_COLOR_NAMES[i] == name) return static_cast<SchemeColor>(i);
  return std::nullopt;
}

std::optional<ColorTransformKind> color_transform_kind(std::string_view name) {
  for (std::size_t i = 0; i < TRANSFORM_NAMES.size(); ++i)
    if (TRANSFORM_NAMES[i] == name) return static_cast<ColorTransformKind>(i);
  return std::nullopt;
}

}  // namespace vantrel::model
