// Underline styles: the 16-bit code of a run's underline (low byte the line
// kind, 0xFF for none; high byte the dash preset of a dashed line, the heavy
// flag of a wavy one), the dash presets, and the bands an underline covers
// at a given position and thickness.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "vantrel/text/laid_out_text.hpp"

namespace vantrel::text {

using UnderlineStyle = std::uint16_t;
inline constexpr UnderlineStyle NO_UNDERLINE = 0x00FF;

// Line kinds, the low byte of an UnderlineStyle.
inline constexpr std::uint8_t UNDERLINE_DASHED = 0;
inline constexpr std::uint8_t UNDERLINE_DASHED_HEAVY = 1;
inline constexpr std::uint8_t UNDERLINE_SINGLE = 2;
inline constexpr std::uint8_t UNDERLINE_DOUBLE = 3;
inline constexpr std::uint8_t UNDERLINE_HEAVY = 4;
inline constexpr std::uint8_t UNDERLINE_WAVY = 6;
inline constexpr std::uint8_t UNDERLINE_NONE = 0xFF;

// Dash presets, the high byte of the dashed kinds.
inline constexpr std::uint8_t DASH_PRESET_DOTTED = 0;
inline constexpr std::uint8_t DASH_PRESET_DASH = 1;
inline constexpr std::uint8_t DASH_PRESET_DASH_LONG = 2;
inline constexpr std::uint8_t DASH_PRESET_DOT_DASH = 3;
inline constexpr std::uint8_t DASH_PRESET_DOT_DOT_DASH = 4;

constexpr std::uint8_t underline_line_kind(UnderlineStyle style) { return static_cast<std::uint8_t>(style & 0xFF); }
constexpr std::uint8_t underline_variant(UnderlineStyle style) { return static_cast<std::uint8_t>(style >> 8); }
constexpr bool is_underlined(UnderlineStyle style) { return underline_line_kind(style) != UNDERLINE_NONE; }

// The code of a run's `u` attribute, compared exactly (case included); any
// value outside the vocabulary is a single underline.
UnderlineStyle underline_style_code(std::string_view value);

// A preset's dash and gap lengths, alternating and starting with a dash, in
// units of the band height; empty for a preset outside the table.
std::span<const double> dash_preset_pattern(std::uint8_t preset);

// One horizontal strip of an underline, relative to the baseline (points, y
// down).
struct UnderlineBand {
  double top = 0.0;
  double bottom = 0.0;
  DecorationKind kind = DecorationKind::Solid;
  std::uint8_t dash_preset = 0;  // dashed bands
  double wave_width = 0.0;       // wavy bands: the wave's line width
  double wavelength = 0.0;       // wavy bands
  friend bool operator==(const UnderlineBand&, const UnderlineBand&) = default;
};

// The bands of an underline at position y below the baseline with thickness
// t (both points). A code without a drawable line kind (0xFF included)
// gives none.
std::vector<UnderlineBand> underline_bands(UnderlineStyle style, double y, double t);

}  // namespace vantrel::text
