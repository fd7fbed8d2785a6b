/*
 * Checks the underline helpers. underline_style_code turns an underline name into a style code,
 * underline_bands turns a code, a position and a thickness into bands to draw, and
 * dash_preset_pattern gives the dash lengths of a dashed band. A name that maps to another name's
 * code draws the same bands.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vantrel/text/underline.hpp"

namespace vantrel::text {
namespace {

TEST(UnderlineStyleCode, EveryValue) {
  struct Case {
    const char* u;
    UnderlineStyle code;
  };
  // Names must match exactly. "words" shares the single code and "wavyDbl" shares the double code,
  // which is why the last check below finds equal bands for "wavyDbl" and "dbl".
  const Case cases[] = {
      {"none", 0x00FF},          {"sng", 0x0002},           {"words", 0x0002},
      {"dbl", 0x0003},           {"wavyDbl", 0x0003},       {"heavy", 0x0004},
      {"dotted", 0x0000},        {"dottedHeavy", 0x0001},   {"dash", 0x0100},
      {"dashHeavy", 0x0101},     {"dashLong", 0x0200},      {"dashLongHeavy", 0x0201},
      {"dotDash", 0x0300},       {"dotDashHeavy", 0x0301},  {"dotDotDash", 0x0400},
      {"dotDotDashHeavy", 0x0401}, {"wavy", 0x0006},        {"wavyHeavy", 0x0106},
      // Anything else, letter case and surrounding space included, is single.
      {"None", 0x0002},          {"WAVY", 0x0002},          {"dashheavy", 0x0002},
      {" sng", 0x0002},          {"", 0x0002},              {"double", 0x0002},
  };
  for (const Case& c : cases) EXPECT_EQ(underline_style_code(c.u), c.code) << '"' << c.u << '"';
  EXPECT_EQ(underline_style_code("none"), NO_UNDERLINE);
  EXPECT_EQ(underline_bands(underline_style_code("wavyDbl"), 2.0, 1.0),
            underline_bands(underline_style_code("dbl"), 2.0, 1.0));
}

// With position 2 and thickness 1, the single band spans 2 to 3. The double code gives two bands
// that both lie inside 1 to 3.
TEST(UnderlineBands, StraightKindsAtPosition2Thickness1) {
  const auto solid = [](double top, double bottom) { return UnderlineBand{top, bottom}; };
  const auto dashed = [](double top, double bottom, std::uint8_t preset) {
    return UnderlineBand{top, bottom, DecorationKind::Dashed, preset};
  };
  struct Case {
    UnderlineStyle style;
    std::vector<UnderlineBand> bands;
  };
  // An empty band list means the code draws nothing, as for 0x00FF and 0x0007.
  const Case cases[] = {
      {0x0002, {solid(2.0, 3.0)}},
      {0x0003, {solid(1.0, 1.55), solid(2.45, 3.0)}},
      {0x0004, {solid(1.0, 2.55)}},
      {0x0000, {dashed(2.0, 3.0, DASH_PRESET_DOTTED)}},
      {0x0001, {dashed(1.0, 2.55, DASH_PRESET_DOTTED)}},
      {0x0300, {dashed(2.0, 3.0, DASH_PRESET_DOT_DASH)}},
      {0x0401, {dashed(1.0, 2.55, DASH_PRESET_DOT_DOT_DASH)}},
      {0x0205, {dashed(1.0, 2.55, DASH_PRESET_DASH_LONG)}},  // kind 5 is dashed heavy
      {0x00FF, {}},
      {0x0007, {}},
  };
  for (const Case& c : cases) {
    const std::vector<UnderlineBand> bands = underline_bands(c.style, 2.0, 1.0);
    // The size is asserted first so that the loop below never indexes past the end of the shorter
    // list.
    ASSERT_EQ(bands.size(), c.bands.size()) << std::hex << c.style;
    for (std::size_t i = 0; i < bands.size(); ++i) {
      EXPECT_DOUBLE_EQ(bands[i].top, c.bands[i].top) << std::hex << c.style << " band " << i;
      EXPECT_DOUBLE_EQ(bands[i].bottom, c.bands[i].bottom) << std::hex << c.style << " band " << i;
      EXPECT_EQ(bands[i].kind, c.bands[i].kind) << std::hex << c.style;
      EXPECT_EQ(bands[i].dash_preset, c.bands[i].dash_preset) << std::hex << c.style;
    }
  }
}

TEST(UnderlineBands, WavyBands) {
  struct Case {
    UnderlineStyle style;
    double y;
    double t;
    double wave_width;
  };
  // The wave width is the larger of 0.15 t and 0.4, doubled for heavy. For example, with y -1 and
  // t 4 the band runs from -3.4 to 3.4, with a width of 0.6 and a wavelength of 15.6.
  const Case cases[] = {
      {0x0006, 2.0, 1.0, 0.4},   // 0.15 t is below the 0.4 floor
      {0x0106, 2.0, 1.0, 0.8},   // heavy doubles the width
      {0x0006, -1.0, 4.0, 0.6},  // 0.15 t
      {0x0106, -1.0, 4.0, 1.2},
  };
  for (const Case& c : cases) {
    const std::vector<UnderlineBand> bands = underline_bands(c.style, c.y, c.t);
    ASSERT_EQ(bands.size(), 1u);
    const UnderlineBand& band = bands[0];
    // Switching back to decimal keeps the thickness readable in every failure message of this
    // case.
    SCOPED_TRACE(testing::Message() << std::hex << c.style << std::dec << " t " << c.t);
    EXPECT_EQ(band.kind, DecorationKind::Wavy);
    EXPECT_DOUBLE_EQ(band.top, c.y - 0.6 * c.t);
    EXPECT_DOUBLE_EQ(band.bottom, c.y + 1.1 * c.t);
    EXPECT_DOUBLE_EQ(band.wave_width, c.wave_width);
    EXPECT_DOUBLE_EQ(band.wavelength, 3.9 * c.t);
  }
}

TEST(DashPresets, Patterns) {
  using Pattern = std::vector<double>;
  // The span is copied into a vector so that EXPECT_EQ can compare it with a list. Presets without
  // a pattern, such as 5 and 0xFF, give an empty span.
  const auto pattern = [](std::uint8_t preset) {
    const std::span<const double> p = dash_preset_pattern(preset);
    return Pattern(p.begin(), p.end());
  };
  EXPECT_EQ(pattern(DASH_PRESET_DOTTED), (Pattern{1, 1}));
  EXPECT_EQ(pattern(DASH_PRESET_DASH), (Pattern{3, 2}));
  EXPECT_EQ(pattern(DASH_PRESET_DASH_LONG), (Pattern{6, 2}));
  EXPECT_EQ(pattern(DASH_PRESET_DOT_DASH), (Pattern{3, 2, 1, 2}));
  EXPECT_EQ(pattern(DASH_PRESET_DOT_DOT_DASH), (Pattern{3, 2, 1, 2, 1, 2}));
  EXPECT_EQ(pattern(5), Pattern{});
  EXPECT_EQ(pattern(0xFF), Pattern{});
}

}  // namespace
}  // namespace vantrel::text
