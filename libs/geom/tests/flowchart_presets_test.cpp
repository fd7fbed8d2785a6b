/*
 * Checks flowchart presets on fixed boxes: their text rectangles, terminator caps, behaviour on a
 * flat box and the magnetic tape's tail. It also checks the multidocument's fill and stroke paths,
 * the collate polygon's fill rule, connection sites and the summing junction's cross. Many
 * expected values are fractions of a 21600-unit grid scaled to the box. For example, the
 * document's text stops at 17322·100/21600 ≈ 80.19.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "preset_test_support.hpp"

namespace vantrel::geom {
namespace {

using core::Point;
using core::Rect;
using testing::build;
using testing::end_points;
using testing::expect_point;
using testing::expect_points;
using testing::expect_rect;

TEST(FlowchartPresets, TextRectangles) {
  struct Case {
    std::string_view name;
    Rect want;  // on 200 x 100
  };
  // Most rectangles are checked within 1e-4, since values such as 200/6 and the 21600 grid
  // fractions are not exact decimals.
  const Case cases[] = {
      {"flowChartProcess", {0, 0, 200, 100}},
      {"flowChartAlternateProcess", {4.88150, 4.88150, 195.11850, 95.11850}},
      {"flowChartDecision", {50, 25, 150, 75}},
      {"flowChartInputOutput", {28, 8, 172, 92}},
      {"flowChartMerge", {50, 0, 150, 50}},
      {"flowChartExtract", {50, 50, 150, 100}},
      {"flowChartManualOperation", {40, 0, 160, 100}},
      {"flowChartCollate", {50, 25, 150, 75}},
      {"flowChartManualInput", {0, 20, 200, 100}},
      {"flowChartPunchedCard", {0, 20, 200, 100}},
      {"flowChartOffpageConnector", {0, 0, 200, 80}},
      {"flowChartDelay", {0, 15, 170, 85}},
      {"flowChartDisplay", {200.0 / 6, 0, 200 - 200.0 / 6, 100}},
      {"flowChartPunchedTape", {0, 20, 200, 80}},
      {"flowChartInternalStorage", {25, 12.5, 200, 100}},
      {"flowChartPredefinedProcess", {25, 0, 175, 100}},
      {"flowChartDocument", {0, 0, 200, 17322 * 100.0 / 21600}},
      {"flowChartMultidocument",
       {0, 3675 * 100.0 / 21600, 18595 * 200.0 / 21600, 17322 * 100.0 / 21600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_rect(build(c.name, 200, 100).text_rect, c.want, 1e-4);
  }
}

TEST(FlowchartPresets, TerminatorCaps) {
  // On 300 × 50 the caps are half ellipses of radii 48 and 25. The text inset is 0.3 of each
  // radius: 14.4 across and 7.5 down.
  const BuiltGeometry g = build("flowChartTerminator", 300, 50);
  expect_rect(g.text_rect, {14.4, 7.5, 285.6, 42.5});
  const auto pts = end_points(g);
  // The outline starts where the top edge leaves the left cap, at x 48.
  expect_point(pts.front(), {48, 0});
  EXPECT_EQ(testing::bounds(g).x1, 300);
  // The right cap is a half ellipse of radii (48, 25): its rightmost point.
  bool reaches_right = false;
  // The cap's rightmost point (300, 25) must appear exactly among the end points.
  for (const Point& p : pts)
    reaches_right |= std::fabs(p.x - 300) < 1e-9 && std::fabs(p.y - 25) < 1e-9;
  EXPECT_TRUE(reaches_right);
}

TEST(FlowchartPresets, InputOutputOnAFlatBox) {
  // At zero height every end point stays on y = 0.
  const BuiltGeometry g = build("flowChartInputOutput", 100, 0);
  for (const Point& p : end_points(g)) EXPECT_EQ(p.y, 0);
}

TEST(FlowchartPresets, MagneticTapeTail) {
  const BuiltGeometry g = build("flowChartMagneticTape", 200, 100);
  const auto pts = end_points(g);
  ASSERT_GE(pts.size(), 3u);
  // The last three end points are the 45° point on the ellipse centred (100, 50) with radii (100,
  // 50), then the run to the right edge at that height, then down to the corner.
  const double y45 = 50 + 50 * std::sin(std::numbers::pi / 4);
  const Point at45{100 + 100 * std::cos(std::numbers::pi / 4), y45};
  expect_points({pts.end() - 3, pts.end()}, {at45, {200, y45}, {200, 100}}, 1e-9);
}

TEST(FlowchartPresets, MultidocumentPaths) {
  // On 216 × 216, 100 grid units map to 1 unit, so for example 14467 becomes 144.67.
  const BuiltGeometry g = build("flowChartMultidocument", 216, 216);
  ASSERT_EQ(g.paths.size(), 2u);
  EXPECT_FALSE(g.paths[0].stroke);
  EXPECT_EQ(g.paths[0].fill_mode, PathFillMode::norm);
  EXPECT_TRUE(g.paths[1].stroke);
  EXPECT_EQ(g.paths[1].fill_mode, PathFillMode::none);
  // Closes: three in the fill, one (the front page) in the stroked path.
  auto closes = [](const OutlinePath& p) {
    int n = 0;
    for (const auto& el : p.elements.elements()) n += el.verb == core::PathVerb::Close;
    return n;
  };
  EXPECT_EQ(closes(g.paths[0]), 3);
  EXPECT_EQ(closes(g.paths[1]), 1);
  // The stroked back pages end open at their curls.
  expect_point(end_points(g, 1).back(), {200, 144.67});
}

TEST(FlowchartPresets, CollateIsOneCrossingPolygon) {
  // The outline crosses itself along the diagonals, so the two triangles meet at the centre. The
  // nonzero rule fills both of them.
  const BuiltGeometry g = build("flowChartCollate", 100, 80);
  EXPECT_EQ(g.paths[0].fill_rule, FillRule::nonzero);
  expect_points(end_points(g), {{0, 0}, {100, 0}, {0, 80}, {100, 80}});
}

TEST(FlowchartPresets, SitesOfEllipsesAndExtract) {
  // Ellipse shapes report eight sites and the delay four. Extract's six sites run around its
  // triangle: apex, left midpoint, three bottom points and right midpoint.
  EXPECT_EQ(build("flowChartOr", 200, 100).sites.size(), 8u);
  EXPECT_EQ(build("flowChartConnector", 200, 100).sites.size(), 8u);
  const BuiltGeometry x = build("flowChartExtract", 200, 100);
  expect_points(x.sites, {{100, 0}, {50, 50}, {0, 100}, {100, 100}, {200, 100}, {150, 50}});
  EXPECT_EQ(build("flowChartDelay", 200, 100).sites.size(), 4u);
}

TEST(FlowchartPresets, SummingJunctionCross) {
  const BuiltGeometry g = build("flowChartSummingJunction", 200, 100);
  // 0.7071… is cos 45°, so the cross's arms end on the ellipse of radii 100 and 50 at the
  // diagonals.
  const double dx = 100 * 0.7071067811865476;
  const double dy = 50 * 0.7071067811865476;
  expect_points(
      end_points(g, 1),
      {{100 - dx, 50 - dy}, {100 + dx, 50 + dy}, {100 + dx, 50 - dy}, {100 - dx, 50 + dy}});
}

}  // namespace
}  // namespace vantrel::geom
