/*
 * Tests color parsing and arithmetic on PackedColor values built with pack_rgba: hex text, keyword
 * lookups, transform lists applied in order, HSL conversion, blending and contrast ratio.
 * Transform amounts are in thousandths of a percent, so 100000 means 100 %. Hue offsets use 60000
 * per degree, so -21600000 is a full turn.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "vantrel/model/color.hpp"

namespace vantrel::model {
namespace {

TEST(ParseHexColor, AcceptsThreeSixAndEightDigitsAfterTrimming) {
  struct Case {
    std::string_view text;
    std::optional<PackedColor> expected;
  };
  // Three digits double each digit, so f80 gives FF, 88 and 00. Eight digits fill red, green, blue
  // and alpha in that order. Surrounding ordinary, no-break and ideographic spaces are trimmed.
  // Four or five digits, a sign, a second hash or a non-hex digit are rejected.
  const Case cases[] = {
      {"#FFF", OPAQUE_WHITE},
      {"f80", pack_rgba(0xFF, 0x88, 0x00, 0xFF)},
      {"1E2B3C", pack_rgba(0x1E, 0x2B, 0x3C, 0xFF)},
      {" #80FF0000 ", pack_rgba(0x80, 0xFF, 0x00, 0x00)},
      {"\u00A0abcdef\u3000", pack_rgba(0xAB, 0xCD, 0xEF, 0xFF)},
      {"12345", std::nullopt},
      {"#", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"12G456", std::nullopt},
      {"+123456", std::nullopt},
      {"##123456", std::nullopt},
      {"1234", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_hex_color(c.text), c.expected) << c.text;
  // parse_hex_byte reads two hex digits in either letter case, and it rejects the pair if either
  // digit is not hex.
  EXPECT_EQ(parse_hex_byte("aF"), 0xAF);
  EXPECT_EQ(parse_hex_byte("g0"), std::nullopt);
}

TEST(Keywords, PresetSchemeAndTransformNamesAreExact) {
  // Keyword lookups are case-sensitive, and some names are aliases of one another.
  EXPECT_EQ(preset_color("red"), pack_rgba(255, 0, 0, 255));
  EXPECT_EQ(preset_color("Red"), std::nullopt);
  EXPECT_EQ(preset_color("lightGray"), preset_color("ltGray"));
  EXPECT_EQ(preset_color("brown"), pack_rgba(0xA5, 0x2A, 0x2A, 0xFF));
  EXPECT_EQ(preset_color("gold"), pack_rgba(0xFF, 0xD7, 0x00, 0xFF));
  EXPECT_EQ(preset_color("aliceBlue"), std::nullopt);
  EXPECT_EQ(scheme_color_index("dk1"), SchemeColor::dk1);
  EXPECT_EQ(scheme_color_index("folHlink"), SchemeColor::folHlink);
  EXPECT_EQ(scheme_color_index("phClr"), SchemeColor::phClr);
  // These checks pin the numeric position of an enum value, so reordering SchemeColor or
  // ColorTransformKind breaks them.
  EXPECT_EQ(static_cast<int>(*scheme_color_index("tx2")), 15);
  EXPECT_EQ(scheme_color_index("Tx1"), std::nullopt);
  EXPECT_EQ(color_transform_kind("blueMod"), ColorTransformKind::blueMod);
  EXPECT_EQ(static_cast<int>(*color_transform_kind("alphaOff")), 10);
  EXPECT_EQ(color_transform_kind("gamma"), std::nullopt);
  EXPECT_EQ(color_transform_kind("redOff"), std::nullopt);
}

// One transform case: a label for failures, the input color, the transforms applied in list order,
// and the exact packed result.
struct TransformCase {
  const char* what;
  PackedColor input;
  std::vector<ColorTransform> transforms;
  PackedColor expected;
};

TEST(ApplyColorTransforms, EdgeValues) {
  using K = ColorTransformKind;
  const PackedColor orange = pack_rgba(200, 100, 50, 255);
  const PackedColor grey = pack_rgba(128, 128, 128, 255);
  // Worked cases: alpha 50000 gives 255 × 0.5 = 127.5, which rounds up to 128. Out-of-range
  // amounts clamp, so tint 250000 acts as 100000. Shade 50000 on grey 128 gives 92, not 64,
  // because the shade works in linear light. A hue offset of 480 degrees wraps to 120, which turns
  // red into green. inv gives 255 − 200 = 55 and keeps alpha.
  const TransformCase cases[] = {
      {"empty list", orange, {}, orange},
      {"tint 100000 unchanged", orange, {{K::tint, 100000}}, orange},
      {"shade 100000 unchanged", orange, {{K::shade, 100000}}, orange},
      {"tint 0 white", orange, {{K::tint, 0}}, OPAQUE_WHITE},
      {"shade 0 black", orange, {{K::shade, 0}}, OPAQUE_BLACK},
      {"tint above 100000 acts as 100000", orange, {{K::tint, 250000}}, orange},
      {"negative shade acts as 0", orange, {{K::shade, -5}}, OPAQUE_BLACK},
      {"shade 50000 in linear light", grey, {{K::shade, 50000}}, pack_rgba(92, 92, 92, 255)},
      {"satMod on grey does nothing", grey, {{K::satMod, 200000}}, grey},
      {"satOff on grey turns red", grey, {{K::satOff, 50000}}, pack_rgba(192, 65, 65, 255)},
      {"comp of grey stays grey", grey, {{K::comp, 0}}, grey},
      {"comp of red is cyan", pack_rgba(255, 0, 0, 255), {{K::comp, 0}}, pack_rgba(0, 255, 255, 255)},
      {"hueOff -360 degrees", orange, {{K::hueOff, -21600000}}, orange},
      {"hueOff 480 degrees wraps", pack_rgba(255, 0, 0, 255), {{K::hueOff, 28800000}},
       pack_rgba(0, 255, 0, 255)},
      {"lumMod 50000", pack_rgba(255, 0, 0, 255), {{K::lumMod, 50000}}, pack_rgba(128, 0, 0, 255)},
      {"lumMod then lumOff", grey, {{K::lumMod, 0}, {K::lumOff, 100000}}, OPAQUE_WHITE},
      {"alpha 50000 rounds 127.5 up", orange, {{K::alpha, 50000}}, pack_rgba(200, 100, 50, 128)},
      {"alpha above 100000 clamps", pack_rgba(1, 2, 3, 0), {{K::alpha, 200000}}, pack_rgba(1, 2, 3, 255)},
      {"alphaOff -100000 gives 0", orange, {{K::alphaOff, -100000}}, pack_rgba(200, 100, 50, 0)},
      {"alphaOff +50000 from 0", pack_rgba(1, 2, 3, 0), {{K::alphaOff, 50000}}, pack_rgba(1, 2, 3, 128)},
      {"alphaMod 50000", orange, {{K::alphaMod, 50000}}, pack_rgba(200, 100, 50, 128)},
      {"inv keeps alpha", pack_rgba(200, 100, 50, 77), {{K::inv, 0}}, pack_rgba(55, 155, 205, 77)},
      {"gray keeps alpha", pack_rgba(200, 100, 50, 77), {{K::gray, 0}}, pack_rgba(124, 124, 124, 77)},
      {"redMod above 1 clamps", orange, {{K::redMod, 200000}}, pack_rgba(255, 100, 50, 255)},
      {"greenMod and blueMod", orange, {{K::greenMod, 50000}, {K::blueMod, 0}}, pack_rgba(200, 50, 0, 255)},
  };
  for (const TransformCase& c : cases)
    EXPECT_EQ(apply_color_transforms(c.input, c.transforms), c.expected) << c.what;
}

// Hue is in degrees and wraps, so −240 acts as 120 and 720 acts as 0. Saturation 2 and luminance 7
// clamp to 1. The alpha argument passes through unchanged, as with 9.
TEST(HslToRgb, WrapsHueAndClampsSaturationAndLuminance) {
  EXPECT_EQ(hsl_to_rgb(0, 1, 0.5, 255), pack_rgba(255, 0, 0, 255));
  EXPECT_EQ(hsl_to_rgb(-240, 1, 0.5, 255), pack_rgba(0, 255, 0, 255));
  EXPECT_EQ(hsl_to_rgb(720, 1, 0.5, 9), pack_rgba(255, 0, 0, 9));
  EXPECT_EQ(hsl_to_rgb(240, 2, 0.5, 255), pack_rgba(0, 0, 255, 255));
  EXPECT_EQ(hsl_to_rgb(90, 0, 0.5, 255), pack_rgba(128, 128, 128, 255));
  EXPECT_EQ(hsl_to_rgb(90, 0.5, 7, 255), OPAQUE_WHITE);
}

TEST(LerpColor, ClampsTAndBlendsAlpha) {
  const PackedColor a = pack_rgba(0, 0, 0, 0);
  const PackedColor b = pack_rgba(255, 100, 10, 255);
  // Each channel, alpha included, is blended and rounded: 255 × 0.5 = 127.5 gives 128, and 10 ×
  // 0.5 gives 5.
  EXPECT_EQ(lerp_color(a, b, 0.5), pack_rgba(128, 50, 5, 128));
  // t is clamped to the range 0 to 1, and NaN acts as 0, so it returns the first color.
  EXPECT_EQ(lerp_color(a, b, 2.0), b);
  EXPECT_EQ(lerp_color(a, b, -1.0), a);
  EXPECT_EQ(lerp_color(a, b, std::numeric_limits<double>::quiet_NaN()), a);
  // Blending from b toward a by 0.25 keeps three quarters of b: 255 × 0.75 = 191.25 gives 191, and
  // 10 × 0.75 = 7.5 rounds up to 8.
  EXPECT_EQ(lerp_color(b, a, 0.25), pack_rgba(191, 75, 8, 191));
}

TEST(ContrastRatio, RangesFromOneToTwentyOne) {
  // The order of the arguments does not matter.
  EXPECT_DOUBLE_EQ(contrast_ratio(OPAQUE_BLACK, OPAQUE_WHITE), 21.0);
  EXPECT_DOUBLE_EQ(contrast_ratio(OPAQUE_WHITE, OPAQUE_BLACK), 21.0);
  // Alpha does not enter the ratio, so the same RGB at alpha 255 and at alpha 0 gives 1.
  EXPECT_DOUBLE_EQ(contrast_ratio(pack_rgba(10, 200, 30, 255), pack_rgba(10, 200, 30, 0)), 1.0);
  EXPECT_NEAR(contrast_ratio(pack_rgba(128, 128, 128, 255), OPAQUE_WHITE), 3.95, 0.01);
}

}  // namespace
}  // namespace vantrel::model
