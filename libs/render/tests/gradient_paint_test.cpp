// Tests of gradient paints: the 17-stop widening, paint stops, the radial
// focus and gradient-filled lines.
#include <gtest/gtest.h>

#include "stroke/line_paint.hpp"
#include "stroke_test_canvas.hpp"
#include "vantrel/render/gradient_paint.hpp"

namespace vantrel::render {
namespace {

using stroke_test::plain_style;

constexpr model::PackedColor BLACK = model::OPAQUE_BLACK;
constexpr model::PackedColor WHITE = model::OPAQUE_WHITE;

// The midpoint is 188, not 128, because colours are mixed in linear light and then encoded back.
// Alpha is mixed plainly: 0 to 255 gives 128.
TEST(NormalizeGradientStops, TwoEndStopsWidenToSeventeenInLinearLight) {
  const GradientStops widened = normalize_gradient_stops({{0, BLACK}, {1, WHITE}});
  ASSERT_EQ(widened.size(), 17u);
  for (std::size_t k = 0; k < 17; ++k) EXPECT_DOUBLE_EQ(widened[k].first, k / 16.0) << k;
  EXPECT_EQ(widened[8].second, model::pack_rgba(188, 188, 188, 255));
  EXPECT_EQ(widened[16].second, WHITE);

  const GradientStops alpha_only =
      normalize_gradient_stops({{0, model::pack_rgba(9, 9, 9, 0)}, {1, model::pack_rgba(9, 9, 9, 255)}});
  ASSERT_EQ(alpha_only.size(), 17u);
  EXPECT_EQ(model::unpack_rgba(alpha_only[8].second).a, 128);
}

// Only a two-stop list running from 0 to 1 with different colours is widened; equal colours, a
// first offset above 0, a last offset below 1, three stops or an empty list stay unchanged.
TEST(NormalizeGradientStops, OtherListsStayAsTheyAre) {
  const std::vector<GradientStops> unchanged{
      {{0, BLACK}, {1, BLACK}},
      {{0.1, BLACK}, {1, WHITE}},
      {{0, BLACK}, {0.5, WHITE}},
      {{0, BLACK}, {0.5, WHITE}, {1, BLACK}},
      {},
  };
  for (const GradientStops& stops : unchanged) EXPECT_EQ(normalize_gradient_stops(stops), stops);
}

TEST(ToPaintStops, OpacityScalesAlpha) {
  // Alpha 200 times opacity 0.5 gives 100, stored as 100 / 255.
  const auto stops = to_paint_stops({{0.25, model::pack_rgba(255, 0, 0, 200)}}, 0.5);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].offset, 0.25f);
  EXPECT_EQ(stops[0].color, (ColorF{1, 0, 0, 100.0f / 255.0f}));
}

TEST(ClampGradientFocus, CentreAndPulledInCorner) {
  const core::Rect r{0, 0, 100, 100};
  const RadialGradient centred = clamp_gradient_focus({0.5, 0.5, 0.5, 0.5}, r, r);
  EXPECT_EQ(centred.start_center, (core::Point{50, 50}));
  // The end radius is half the box diagonal: sqrt(50² + 50²) ≈ 70.711.
  EXPECT_NEAR(centred.end_radius, 70.711, 1e-3);
  EXPECT_EQ(centred.start_radius, 0);

  const RadialGradient corner = clamp_gradient_focus({1, 1, 0, 0}, r, r);
  // A focus at the corner is pulled in to 0.999 of that radius, along the diagonal.
  EXPECT_NEAR(core::distance(corner.start_center, {50, 50}), 0.999 * 70.7107, 1e-3);
  EXPECT_NEAR(corner.start_center.x, corner.start_center.y, 1e-9);

  const RadialGradient degenerate = clamp_gradient_focus({}, {5, 5, 5, 5}, {5, 5, 5, 5});
  // A box of zero size still gets a radius of 1e-6, never 0.
  EXPECT_EQ(degenerate.end_radius, 1e-6);
}

TEST(MakeGradientPaint, LinearAndPathShades) {
  model::GradientFill g;
  g.shading = model::LinearShade{0};
  // The stops arrive out of order, yet the first is black and 17 come back, so they are sorted
  // before widening. Angle 0 starts at the left edge's midpoint, (0, 2) of the 10 x 4 box.
  const auto linear = std::get<LinearGradient>(make_gradient_paint(g, {{1, WHITE}, {0, BLACK}}, {0, 0, 10, 4}, 1));
  EXPECT_EQ(linear.start, (core::Point{0, 2}));
  ASSERT_EQ(linear.stops.size(), 17u);
  EXPECT_EQ(linear.stops.front().color, (ColorF{0, 0, 0, 1}));

  g.shading = model::PathShade{"rect", {0.5, 0.5, 0.5, 0.5}};
  // A single stop is not widened, and the focus lands at the box centre (5, 5).
  const auto radial = std::get<RadialGradient>(make_gradient_paint(g, {{0, BLACK}}, {0, 0, 10, 10}, 1));
  EXPECT_EQ(radial.start_center, (core::Point{5, 5}));
}

// A gradient line spans its drawn path's bounds grown by half the width.
TEST(LinePaint, GradientSpansTheBoundsGrownByHalfTheWidth) {
  model::Line line;
  model::GradientFill g;
  g.stops = {{0, model::rgb_color(BLACK)}, {1, model::rgb_color(WHITE)}};
  g.shading = model::LinearShade{0};
  line.fill = g;
  core::Path path;
  path.move_to({10, 10});
  path.line_to({50, 10});
  // Width 4 grows the path's bounds from 10..50 by 2 on each side, to 8..52.
  const auto paint = std::get<LinearGradient>(line_paint(plain_style(), line, std::nullopt, 1, path, 4));
  EXPECT_EQ(paint.start, (core::Point{8, 10}));
  EXPECT_EQ(paint.end, (core::Point{52, 10}));
  EXPECT_EQ(paint.stops.size(), 17u);
}

}  // namespace
}  // namespace vantrel::render
