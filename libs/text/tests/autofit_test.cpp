/*
 * Checks how the autofit driver picks a font scale and a line-spacing reduction, and how many
 * layout passes it spends, counting the passes through what each one charges the text budget.
 * Stored settings are used as they stand in a single pass. normAutofit text that overflows at full
 * size gets a bounded search between full size and the 0.1 floor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "body_test_fixture.hpp"

namespace vantrel::text {
namespace {

using testsupport::TextBodyBuilder;
using AutofitTest = BodyTest;

// `count` one-letter paragraphs of 12 points (14.4 points of line each)
// under the given autofit setting.
model::TextBody letters(int count, std::optional<model::Autofit> autofit) {
  TextBodyBuilder builder;
  builder.body(no_insets({.autofit = autofit}));
  for (int i = 0; i < count; ++i) builder.paragraph().run("a", sized(12.0));
  return builder.build();
}

// What one pass over `letters(count, ...)` charges the text budget.
std::uint64_t pass_cost(std::uint64_t count) { return count * (1 + PARAGRAPH_TEXT_COST); }

model::Autofit normal(std::optional<double> font_scale, double reduction = 0.0) {
  return model::NormalAutofit{font_scale, reduction};
}

// Four lines, 57.6 points: twice the box's height.
constexpr core::Rect HALF_BOX{0.0, 0.0, 100.0, 28.8};

TEST_F(AutofitTest, StoredSettingsLayOutOnce) {
  struct Case {
    const char* name;
    std::optional<model::Autofit> autofit;
    bool autofit_off;
    double scale;
    double reduction;
    bool overflow;
  };
  // Stored values are clamped: fontScale 0.01 rises to 0.1 and reduction 0.9 falls to 0.2, and
  // then 57.6 × 0.5 × 0.8 = 23.04 fits the 28.8-point box. At 62.5 % with a 0.1 reduction the
  // height is 57.6 × 0.625 × 0.9 = 32.4, which still overflows. autofit_off keeps full size and
  // overflows without a search.
  const Case cases[] = {
      {"unset", std::nullopt, false, 1.0, 0.0, true},
      {"noAutofit", model::NoAutofit{}, false, 1.0, 0.0, true},
      {"spAutoFit", model::ShapeAutofit{}, false, 1.0, 0.0, true},
      {"normAutofit without fontScale", normal(std::nullopt, 0.1), false, 1.0, 0.1, true},
      {"fontScale 62.5 %", normal(0.625, 0.1), false, 0.625, 0.1, true},
      {"fontScale below the floor", normal(0.01), false, 0.1, 0.0, false},
      {"reduction above 0.2", normal(0.5, 0.9), false, 0.5, 0.2, false},
      {"autofit_off", normal(1.0), true, 1.0, 0.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const model::TextBody body = letters(4, c.autofit);
    const std::uint64_t before = charged();
    const LaidOutText laid = autofit(body, HALF_BOX, c.autofit_off);
    EXPECT_EQ(charged() - before, pass_cost(4)) << "one pass";
    EXPECT_DOUBLE_EQ(laid.font_scale, c.scale);
    EXPECT_DOUBLE_EQ(laid.spacing_reduction, c.reduction);
    EXPECT_EQ(laid.overflow, c.overflow);
  }
}

TEST_F(AutofitTest, OverflowAtFullScaleSearchesForTheLargestScaleThatFits) {
  const model::TextBody body = letters(4, normal(1.0));
  const LaidOutText laid = autofit(body, HALF_BOX);
  // The search halves the 0.9-wide range between floor and full size twelve times, so the scale is
  // found to within 0.9 / 4096.
  EXPECT_EQ(charged(), 14 * pass_cost(4)) << "first, floor and twelve steps";
  EXPECT_GT(laid.font_scale, 0.1);
  EXPECT_LT(laid.font_scale, 1.0);
  EXPECT_DOUBLE_EQ(laid.spacing_reduction, std::fmin((1.0 - laid.font_scale) * 0.8, 0.2));
  EXPECT_FALSE(laid.overflow);
  EXPECT_LE(laid.height, 28.8 + 0.5);
  // A step larger would not have fitted.
  const double larger = laid.font_scale + 0.9 / 4096.0 * 2.0;
  // Two search steps above the result, the height with its matching reduction exceeds the
  // 0.5-point tolerance over 28.8.
  EXPECT_GT(4.0 * 14.4 * larger * (1.0 - std::fmin((1.0 - larger) * 0.8, 0.2)), 28.8 + 0.5);
}

TEST_F(AutofitTest, TextThatDoesNotFitAtTheFloorComesBackAtTheFloor) {
  // Sixty lines at the floor need 60 × 1.44 × 0.8 = 69.12 points, so the search stops after the
  // floor pass and returns the floor still overflowing, with reduction min(0.9 × 0.8, 0.2) = 0.2.
  const model::TextBody body = letters(60, normal(1.0));
  const LaidOutText laid = autofit(body, HALF_BOX);
  EXPECT_EQ(charged(), 2 * pass_cost(60)) << "first and floor";
  EXPECT_DOUBLE_EQ(laid.font_scale, 0.1);
  EXPECT_DOUBLE_EQ(laid.spacing_reduction, 0.2);
  EXPECT_TRUE(laid.overflow);
}

TEST_F(AutofitTest, TextThatFitsAtFullScaleIsLaidOutOnce) {
  const model::TextBody body = letters(1, normal(1.0));
  const LaidOutText laid = autofit(body, HALF_BOX);
  EXPECT_EQ(charged(), pass_cost(1));
  EXPECT_DOUBLE_EQ(laid.font_scale, 1.0);
}

TEST_F(AutofitTest, NeededHeightOfAnEmptyCell) {
  const model::TextBody body =
      TextBodyBuilder().body({.autofit = normal(0.5)}).paragraph().end_paragraph_props(sized(12.0)).build();
  model::Shape shape = shape_with(body);
  // The 7.2 is the default 3.6-point top and bottom insets. The stored 50 % font scale does not
  // shrink the needed height, and the 1-point box does not cap it.
  const double height =
      text_body_needed_height(*db_, context_, shape, body, {0.0, 0.0, 100.0, 1.0}, FieldResolver{}, budget_);
  EXPECT_NEAR(height, 1.2 * 12.0 + 7.2, 1e-9);

  // Explicit insets replace the defaults: 14.4 + 1 + 2.
  const model::TextBody inset =
      TextBodyBuilder().body({.top_inset = 1.0, .bottom_inset = 2.0}).paragraph().end_paragraph_props(sized(12.0)).build();
  const double with_insets = text_body_needed_height(*db_, context_, shape_with(inset), inset, {0.0, 0.0, 100.0, 1.0},
                                                     FieldResolver{}, budget_);
  EXPECT_NEAR(with_insets, 14.4 + 3.0, 1e-9);
}

}  // namespace
}  // namespace vantrel::text
