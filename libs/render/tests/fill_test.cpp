// Tests of fill painting: fill modes, opacity, the kinds that draw nothing,
// gradients that do not turn with their shape, tile rectangles and stop order.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "stroke_test_canvas.hpp"
#include "vantrel/render/fill_paint.hpp"

namespace vantrel::render {
namespace {

using stroke_test::Canvas;
using stroke_test::plain_style;

// Every fill in this file paints this 20 x 20 square, matching the 20 x 20 canvases.
core::Path square(double side) { return core::rect_path({0, 0, side, side}); }

// The fill bounds are always the square's own 0..20 box, and the large work budget keeps limits
// out of the way. The canvas is finished before the caller reads pixels.
void fill(Canvas& canvas, const model::Fill& f, double opacity = 1, const core::Affine& t = {},
          model::PathFillMode mode = model::PathFillMode::norm) {
  static const model::Presentation presentation;
  core::WorkBudget budget{1'000'000'000};
  apply_fill(canvas.context, plain_style(), f, std::nullopt, square(20), core::Rect{0, 0, 20, 20}, t, mode, opacity,
             presentation, budget);
  canvas.finish();
}

model::GradientFill black_to_white(double angle) {
  model::GradientFill g;
  g.stops = {{0, model::rgb_color(model::OPAQUE_BLACK)}, {1, model::rgb_color(model::OPAQUE_WHITE)}};
  g.shading = model::LinearShade{angle};
  return g;
}

// The cases show lighten moving each colour channel 40% of the way to 255 (0 → 102) and
// lightenLess 20% (0 → 51). Darken scales a channel to 60% (200 → 120) and darkenLess to 80% (200
// → 160). Alpha is kept, as the 7 shows, and norm changes nothing.
TEST(FillMode, LightenAndDarkenMoveTheChannels) {
  struct Case {
    model::PackedColor in;
    model::PathFillMode mode;
    model::PackedColor out;
  };
  using M = model::PathFillMode;
  const Case cases[] = {
      {model::pack_rgba(255, 0, 0, 255), M::lighten, model::pack_rgba(255, 102, 102, 255)},
      {model::pack_rgba(255, 0, 0, 255), M::lightenLess, model::pack_rgba(255, 51, 51, 255)},
      {model::pack_rgba(200, 100, 50, 7), M::darken, model::pack_rgba(120, 60, 30, 7)},
      {model::pack_rgba(200, 100, 50, 255), M::darkenLess, model::pack_rgba(160, 80, 40, 255)},
      {model::pack_rgba(200, 100, 50, 255), M::norm, model::pack_rgba(200, 100, 50, 255)},
  };
  for (const Case& c : cases) EXPECT_EQ(path_fill_mode_color(c.in, c.mode), c.out) << int(c.mode);

  Canvas canvas(20, 20);
  fill(canvas, model::SolidFill{model::rgb_color(model::pack_rgba(255, 0, 0, 255))}, 1, {}, M::lighten);
  // Channel 1, green, of a painted pixel shows the lightened 102.
  EXPECT_EQ(canvas.at(5, 5, 1), 102);
}

// Opacity 0.5 turns alpha 255 into 127.5, which must read as 128. Opacities of 2 and −1 are
// clamped to 255 and 0.
TEST(SolidFill, OpacityScalesAlphaAndIsClamped) {
  const std::pair<double, int> cases[] = {{0.5, 128}, {2, 255}, {-1, 0}};
  for (const auto& [opacity, alpha] : cases) {
    Canvas canvas(20, 20);
    fill(canvas, model::SolidFill{model::rgb_color(model::OPAQUE_BLACK)}, opacity);
    EXPECT_EQ(canvas.at(10, 10), alpha) << opacity;
  }
}

// A GradientFill with no stops is listed with the kinds that paint nothing. The variant index
// names the failing case.
TEST(ApplyFill, KindsThatDrawNothing) {
  const model::Fill fills[] = {model::NoFill{}, model::GroupFill{}, model::UseBackgroundFill{},
                               model::GradientFill{}};
  for (const model::Fill& f : fills) {
    Canvas canvas(20, 20);
    fill(canvas, f);
    EXPECT_EQ(canvas.column_alpha_sum(10), 0) << f.index();
  }
}

// At 0 degrees the span runs along the horizontal midline, and at 90 degrees down the vertical
// one. At 45 degrees the start lies (50 + 25)·cos 45° ≈ 53.033 from the centre of the 100 x 50
// rectangle.
TEST(GradientFill, LinearGeometryAndTileRect) {
  const core::Rect r{0, 0, 100, 50};
  const LinearGradient at0 = linear_gradient_span(0, r);
  EXPECT_EQ(at0.start, (core::Point{0, 25}));
  EXPECT_EQ(at0.end, (core::Point{100, 25}));
  const LinearGradient at90 = linear_gradient_span(90, r);
  EXPECT_NEAR(at90.start.x, 50, 1e-9);
  EXPECT_NEAR(at90.start.y, 0, 1e-9);
  EXPECT_NEAR(at90.end.y, 50, 1e-9);
  const LinearGradient at45 = linear_gradient_span(45, r);
  EXPECT_NEAR(core::distance(at45.start, {50, 25}), 53.033, 1e-3);

  // Negative left and right values of −0.5 widen the rectangle by half its width on each side,
  // giving −50..150. Left and right adding up past the width (0.6 + 0.5), or a NaN, leave the
  // rectangle unchanged.
  EXPECT_EQ(gradient_tile_rect(r, {-0.5, 0, -0.5, 0}), (core::Rect{-50, 0, 150, 50}));
  EXPECT_EQ(gradient_tile_rect(r, {0.6, 0, 0.5, 0}), r);
  EXPECT_EQ(gradient_tile_rect(r, {NAN, 0, 0, 0}), r);
}

// The position 1.5 is clamped to 1. The two stops at 0.5 must keep their document order after
// sorting.
TEST(GradientFill, StopsKeepDocumentOrderAndClamp) {
  const std::vector<model::GradientStop> stops{{1.5, model::rgb_color(1)}, {0.5, model::rgb_color(2)},
                                               {0.5, model::rgb_color(3)}};
  GradientStops resolved = resolve_fill_stops(stops, plain_style(), std::nullopt, model::PathFillMode::norm);
  sort_gradient_stops(resolved);
  const GradientStops expected{{0.5, 2}, {0.5, 3}, {1, 1}};
  EXPECT_EQ(resolved, expected);
}

// A black-to-white gradient at 0 degrees on a square turned by 90 degrees:
// without rotWithShape it still runs left to right on the canvas.
TEST(GradientFill, RotWithShapeOffKeepsTheCanvasDirection) {
  // The turn is about the square's centre (10, 10), so the square keeps its pixels and only the
  // gradient direction can change.
  const core::Affine turned = core::Affine::rotate_about(std::numbers::pi / 2, {10, 10});
  for (const bool rot_with_shape : {false, true}) {
    model::GradientFill g = black_to_white(0);
    g.rot_with_shape = rot_with_shape;
    Canvas canvas(20, 20);
    fill(canvas, g, 1, turned);
    // Channel 0 is sampled near each edge. A difference over 100 marks the axis the gradient runs
    // along, and a difference within 2 marks the flat one.
    const int left = canvas.at(1, 10, 0), right = canvas.at(18, 10, 0);
    const int top = canvas.at(10, 1, 0), bottom = canvas.at(10, 18, 0);
    if (rot_with_shape) {
      EXPECT_LT(top + 100, bottom);
      EXPECT_NEAR(left, right, 2);
    } else {
      EXPECT_LT(left + 100, right);
      EXPECT_NEAR(top, bottom, 2);
    }
  }
}

// A blip fill with no duotone comes back as the same object. With a duotone, a copy is made, and
// its phClr colour is replaced by the colour passed in, (1, 2, 3).
TEST(ResolveFillColors, DuotoneIsResolvedIntoACopy) {
  model::BlipFill plain;
  const ResolvedBlipFill same = resolve_fill_colors(plain_style(), plain, std::nullopt);
  EXPECT_EQ(&same.get(), &plain);

  model::BlipFill duotone;
  duotone.duotone = {model::scheme_color(model::SchemeColor::phClr), model::rgb_color(model::OPAQUE_WHITE)};
  const ResolvedBlipFill copy = resolve_fill_colors(plain_style(), duotone, model::pack_rgba(1, 2, 3, 255));
  EXPECT_NE(&copy.get(), &duotone);
  EXPECT_EQ((*copy.get().duotone)[0], model::rgb_color(model::pack_rgba(1, 2, 3, 255)));
}

}  // namespace
}  // namespace vantrel::render
