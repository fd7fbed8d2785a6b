// Underline codes of the `u` attribute, dash presets and underline bands.
#include "vantrel/text/underline.hpp"

#include <array>
#include <cmath>
#include <utility>

namespace vantrel::text {
namespace {

// Maps each `u` attribute value to a style code; several names share a code, so `words` underlines
// like `sng`.
constexpr std::array<std::pair<std::string_view, UnderlineStyle>, 18> UNDERLINE_CODES{{
    {"none", NO_UNDERLINE},
    {"sng", 0x0002},
    {"words", 0x0002},
    {"dbl", 0x0003},
    {"wavyDbl", 0x0003},  // drawn as two straight lines
    {"heavy", 0x0004},
    {"dotted", 0x0000},
    {"dottedHeavy", 0x0001},
    {"dash", 0x0100},
    {"dashHeavy", 0x0101},
    {"dashLong", 0x0200},
    {"dashLongHeavy", 0x0201},
    {"dotDash", 0x0300},
    {"dotDashHeavy", 0x0301},
    {"dotDotDash", 0x0400},
    {"dotDotDashHeavy", 0x0401},
    {"wavy", 0x0006},
    {"wavyHeavy", 0x0106},
}};

// Repeating dash patterns returned by dash_preset_pattern, each with an even number of lengths.
constexpr std::array<double, 2> DOTTED{1, 1};
constexpr std::array<double, 2> DASH{3, 2};
constexpr std::array<double, 2> DASH_LONG{6, 2};
constexpr std::array<double, 4> DOT_DASH{3, 2, 1, 2};
constexpr std::array<double, 6> DOT_DOT_DASH{3, 2, 1, 2, 1, 2};

// The line kind whose bands are drawn dashed beside 0 and 1.
constexpr std::uint8_t UNDERLINE_DASHED_ALIAS = 5;

UnderlineBand solid_band(double top, double bottom) { return UnderlineBand{top, bottom}; }

}  // namespace

// Linear, case-sensitive scan; any value not in the table gives UNDERLINE_SINGLE rather than no
// underline.
UnderlineStyle underline_style_code(std::string_view value) {
  for (const auto& [name, code] : UNDERLINE_CODES)
    if (name == value) return code;
  return UNDERLINE_SINGLE;
}

// A preset with no pattern gives an empty span.
std::span<const double> dash_preset_pattern(std::uint8_t preset) {
  switch (preset) {
    case DASH_PRESET_DOTTED: return DOTTED;
    case DASH_PRESET_DASH: return DASH;
    case DASH_PRESET_DASH_LONG: return DASH_LONG;
    case DASH_PRESET_DOT_DASH: return DOT_DASH;
    case DASH_PRESET_DOT_DOT_DASH: return DOT_DOT_DASH;
    default: return {};
  }
}

// Bands are given as top and bottom around y for thickness t; with y 10 and t 2 a single line
// covers 10 to 12, a double one 8 to 9.1 and 10.9 to 12, and a heavy one 8 to 11.1.
std::vector<UnderlineBand> underline_bands(UnderlineStyle style, double y, double t) {
  const std::uint8_t kind = underline_line_kind(style);
  const std::uint8_t variant = underline_variant(style);
  switch (kind) {
    case UNDERLINE_SINGLE: return {solid_band(y, y + t)};
    case UNDERLINE_DOUBLE: return {solid_band(y - t, y - 0.45 * t), solid_band(y + 0.45 * t, y + t)};
    case UNDERLINE_HEAVY: return {solid_band(y - t, y + 0.55 * t)};
    case UNDERLINE_DASHED:
    case UNDERLINE_DASHED_HEAVY:
    case UNDERLINE_DASHED_ALIAS: {
      // The low bit of the line kind selects the heavy band; the variant becomes the dash preset.
      const bool heavy = (kind & 1) != 0;
      UnderlineBand band = heavy ? solid_band(y - t, y + 0.55 * t) : solid_band(y, y + t);
      band.kind = DecorationKind::Dashed;
      band.dash_preset = variant;
      return {band};
    }
    case UNDERLINE_WAVY: {
      UnderlineBand band = solid_band(y - 0.6 * t, y + 1.1 * t);
      band.kind = DecorationKind::Wavy;
      // The wave width is at least 0.4 and doubles when the variant's low bit is set; with t 2 it
      // is 0.4, or 0.8 when heavy, and the wavelength is 7.8.
      band.wave_width = std::fmax(0.15 * t, 0.4) * ((variant & 1) != 0 ? 2.0 : 1.0);
      band.wavelength = 3.9 * t;
      return {band};
    }
    // A style code with no drawable kind, such as no underline, yields no bands.
    default: return {};
  }
}

}  // namespace vantrel::text
