// Themes: a master's twelve scheme colours, its major and minor fonts and its
// format styles (fill, line, effect and background-fill lists reached through
// style references), with the one built-in theme and its format scheme.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/model/color.hpp"
#include "vantrel/model/drawing.hpp"

namespace vantrel::model {

inline constexpr std::size_t SCHEME_COLOR_SLOTS = 12;

// Slot order dk1, lt1, dk2, lt2, accent1..accent6, hlink, folHlink: the index
// is the slot's SchemeColor value.
struct ColorScheme {
  std::string name;
  std::array<PackedColor, SCHEME_COLOR_SLOTS> colors{};
  friend bool operator==(const ColorScheme&, const ColorScheme&) = default;
};

struct ScriptFont {
  std::string script;
  std::string typeface;
  friend bool operator==(const ScriptFont&, const ScriptFont&) = default;
};

struct FontCollection {
  std::string latin;
  std::string east_asian;
  std::string complex_script;
  std::vector<ScriptFont> script_fonts;
  friend bool operator==(const FontCollection&, const FontCollection&) = default;
};

struct FontScheme {
  std::string name;
  FontCollection major;
  FontCollection minor;
  friend bool operator==(const FontScheme&, const FontScheme&) = default;
};

// Style lists picked by 1-based style index; a list may be shorter than an
// index asks for.
struct FormatScheme {
  std::string name;
  std::vector<Fill> fill_styles;
  std::vector<Line> line_styles;
  std::vector<EffectList> effect_styles;
  std::vector<Fill> background_fill_styles;
  friend bool operator==(const FormatScheme&, const FormatScheme&) = default;
};

struct Theme {
  std::string name;
  ColorScheme color_scheme;
  FontScheme font_scheme;
  FormatScheme format_scheme;
  std::optional<std::string> kept_xml;  // objectDefaults and extraClrSchemeLst
  friend bool operator==(const Theme&, const Theme&) = default;
};

// Twelve hexadecimal texts to colours; a text that does not parse gives opaque black.
std::array<PackedColor, SCHEME_COLOR_SLOTS> parse_scheme_hex_colors(
    const std::array<std::string_view, SCHEME_COLOR_SLOTS>& colors);
// The built-in format scheme; also fills up short lists of a read theme.
FormatScheme theme_with_default_format_scheme();
Theme theme_from_builtin(std::string_view name,
                         const std::array<std::string_view, SCHEME_COLOR_SLOTS>& colors,
                         std::string_view major_latin, std::string_view minor_latin);
// The default theme, built anew on each call.
Theme default_theme();

}  // namespace vantrel::model
