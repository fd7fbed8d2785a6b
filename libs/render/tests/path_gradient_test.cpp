// Tests of the cell-grid path gradients: grid sizes, the rectangle and
// outline modes, the ramp, premultiplied cells, thinning and the budget.
#include <gtest/gtest.h>

#include "fill/path_gradient.hpp"
#include "stroke_test_canvas.hpp"
#include "vantrel/render/limits.hpp"

namespace vantrel::render {
namespace {

using stroke_test::Canvas;

constexpr model::PackedColor BLACK = model::OPAQUE_BLACK;
constexpr model::PackedColor WHITE = model::OPAQUE_WHITE;

core::Path square(double side) { return core::rect_path({0, 0, side, side}); }

// Draws one gradient onto a fresh 64 x 64 canvas over the box (0, 0, 64, 64) with a full slide
// work budget, which the budget test shows is more than one gradient spends.
Canvas draw(std::string_view kind, model::RelativeRect focus, const core::Path& path, GradientStops stops,
            double opacity = 1) {
  Canvas canvas(64, 64);
  core::WorkBudget budget{SLIDE_WORK_BUDGET};
  rasterize_shape_gradient(canvas.context, kind, focus, stops, {0, 0, 64, 64}, path, {}, opacity, budget);
  canvas.finish();
  return canvas;
}

TEST(PathGradientGrid, FollowsTheCanvasUpTo384Cells) {
  // Cells are the size times the third argument: 100 x 2 gives 200 columns and 50 x 2 gives 100
  // rows. At 10 the 1000 columns are capped at 384, and the rows shrink with them to 192, keeping
  // the 2:1 ratio; a near-zero side still gets one cell.
  EXPECT_EQ(path_gradient_grid(100, 50, 2).cols, 200u);
  EXPECT_EQ(path_gradient_grid(100, 50, 2).rows, 100u);
  EXPECT_EQ(path_gradient_grid(100, 50, 10).cols, 384u);
  EXPECT_EQ(path_gradient_grid(100, 50, 10).rows, 192u);
  EXPECT_EQ(path_gradient_grid(1e-9, 50, 1).cols, 1u);
}

TEST(RectPathGradient, CentreTakesTheFirstColourAndCornersTheLast) {
  const Canvas c = draw("rect", {0.5, 0.5, 0.5, 0.5}, square(64), {{0, BLACK}, {1, WHITE}});
  // With the focus box at the centre point, that cell takes stop 0 (black, red below 8) and the
  // corners take stop 1.
  EXPECT_LT(c.at(32, 32, 0), 8);
  EXPECT_GT(c.at(0, 0, 0), 245);
  EXPECT_GT(c.at(63, 63, 0), 245);
  // The larger axis ratio wins: along the diagonal seam and beside it alike.
  EXPECT_NEAR(c.at(48, 32, 0), c.at(48, 40, 0), 3);

  const Canvas whole = draw("rect", {}, square(64), {{0, BLACK}, {1, WHITE}});
  // With the default focus rectangle the corner (0, 0) is opaque black, the colour of the first
  // stop.
  EXPECT_EQ(whole.at(0, 0, 0), 0);
  EXPECT_EQ(whole.at(0, 0, 3), 255);
}

TEST(ShapePathGradient, RisesLinearlyToTheOutline) {
  const core::Path circle = core::circle_path({32, 32}, 32, 0.01);
  const Canvas c = draw("shape", {0.5, 0.5, 0.5, 0.5}, circle, {{0, BLACK}, {1, WHITE}});
  EXPECT_LT(c.at(32, 32, 0), 10);
  // The value rises with distance from the focus to the circle: 16 of 32 units out gives about
  // 128, and equal distances along x and y give equal values.
  EXPECT_NEAR(c.at(48, 32, 0), 128, 10);
  EXPECT_GT(c.at(62, 32, 0), 235);
  EXPECT_NEAR(c.at(32, 48, 0), c.at(48, 32, 0), 4);
}

TEST(ShapePathGradient, CollapsedFocusBoxUsesItsMiddle) {
  const core::Path circle = core::circle_path({32, 32}, 32, 0.01);
  // A focus box of zero extent still leaves the centre black and the point 16 units out at about
  // 128, as with a centred focus.
  const Canvas c = draw("shape", {0.6, 0, 0.6, 0}, circle, {{0, BLACK}, {1, WHITE}});
  EXPECT_LT(c.at(32, 32, 0), 10);
  EXPECT_NEAR(c.at(32, 16, 0), 128, 12);
}

TEST(PathGradient, PremultipliedCellsUnderOpacity) {
  const Canvas c = draw("rect", {}, square(64), {{0, model::pack_rgba(200, 100, 0, 255)}}, 0.5);
  // With a single stop of (200, 100, 0) under opacity 0.5, cells are stored premultiplied: red
  // 100, green 50, alpha 128.
  EXPECT_EQ(c.at(10, 10, 0), 100);
  EXPECT_EQ(c.at(10, 10, 1), 50);
  EXPECT_EQ(c.at(10, 10, 3), 128);
}

TEST(GradientRamp, StopsAndGaps) {
  const GradientRamp single = build_gradient_ramp({{0.3, WHITE}});
  // A single stop fills the whole 256-entry ramp. Before the first stop at 0.5 the ramp holds that
  // stop's colour, so entry 127 is still black, and an empty stop list gives black.
  EXPECT_EQ(single[0], WHITE);
  EXPECT_EQ(single[255], WHITE);
  const GradientRamp late = build_gradient_ramp({{0.5, BLACK}, {1, WHITE}});
  EXPECT_EQ(late[127], BLACK);
  EXPECT_EQ(late[255], WHITE);
  EXPECT_EQ(build_gradient_ramp({})[100], BLACK);
}

TEST(PathGradientThinning, DropDecimateAndKeep) {
  std::vector<geom::Polyline> lines{{{0, 0}, {0.1, 0}, {0.2, 0}, {5, 0}, {5, 5}, {5.1, 5}}, {{0, 0}, {0.1, 0}}};
  // The first line keeps {5.1, 5}, its last point, although it is only 0.1 from {5, 5}. The whole
  // second line, 0.1 long, is removed.
  drop_close_points(lines, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], (geom::Polyline{{0, 0}, {5, 0}, {5, 5}, {5.1, 5}}));

  geom::Polyline ten;
  for (int i = 0; i < 10; ++i) ten.push_back({double(i), 0});
  // Every fourth point is kept, plus the last: 0, 4, 8 and 9.
  EXPECT_EQ(decimate_polyline(ten, 4), (geom::Polyline{{0, 0}, {4, 0}, {8, 0}, {9, 0}}));

  std::vector<geom::Polyline> sizes{geom::Polyline(4), geom::Polyline(10), geom::Polyline(3)};
  // Of lines with 4, 10 and 3 points against a limit of 11, only the 10-point line remains.
  keep_polylines_within_budget(sizes, 11);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].size(), 10u);
}

// The slide's budget pays for cells times segments; once it cannot pay even
// for the rectangle mode the gradient is skipped.
TEST(PathGradientBudget, ChargesCellsTimesSegmentsAndStopsWhenSpent) {
  const core::Path circle = core::circle_path({32, 32}, 32, 0.01);
  Canvas canvas(64, 64);
  core::WorkBudget budget{SLIDE_WORK_BUDGET};
  rasterize_shape_gradient(canvas.context, "shape", {}, {{0, BLACK}}, {0, 0, 64, 64}, circle, {}, 1, budget);
  const std::uint64_t spent = SLIDE_WORK_BUDGET - budget.remaining;
  // The circle in shape mode costs more than 64 x 64 cells times 8 segments, but no more than
  // PATH_GRADIENT_WORK_BUDGET.
  EXPECT_GT(spent, 64u * 64u * 8u);
  EXPECT_LE(spent, PATH_GRADIENT_WORK_BUDGET);

  Canvas rect_only(64, 64);
  // A budget of exactly 64 x 64 pays only for the rectangle mode: it is spent to zero, and the
  // centre is still painted opaque.
  core::WorkBudget small{64 * 64};
  rasterize_shape_gradient(rect_only.context, "shape", {}, {{0, BLACK}}, {0, 0, 64, 64}, circle, {}, 1, small);
  EXPECT_EQ(small.remaining, 0u);
  rect_only.finish();
  EXPECT_EQ(rect_only.at(32, 32), 255);

  Canvas skipped(64, 64);
  // A budget of 10 cannot pay for any mode, so nothing is drawn and nothing is charged.
  core::WorkBudget empty{10};
  rasterize_shape_gradient(skipped.context, "rect", {}, {{0, BLACK}}, {0, 0, 64, 64}, square(64), {}, 1, empty);
  skipped.finish();
  EXPECT_EQ(skipped.at(32, 32), 0);
  EXPECT_EQ(empty.remaining, 10u);
}

}  // namespace
}  // namespace vantrel::render
