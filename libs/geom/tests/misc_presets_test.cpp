/*
 * Checks miscellaneous presets. It covers a shape that ignores its adjusts, regular polygon
 * fitting, and clamped adjusts and text rectangles across many shapes. It also covers degenerate
 * cases such as a full ring, equal arc angles and flat boxes, the even-odd fill of the donut, and
 * handle placement. The sun and moon outlines are checked against reference coordinates. Whole
 * builds are compared for equality to show that an out-of-range or wrapped adjust draws exactly
 * like its in-range counterpart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "preset/families.hpp"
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
using testing::vertex_points;

TEST(MiscPresets, PentagonWhateverTheAdjusts) {
  // Empty adjusts and the wild values 1e9 and −5 must give the same pentagon.
  for (const std::vector<double>& adj : {std::vector<double>{}, std::vector<double>{1e9, -5}}) {
    const BuiltGeometry g = build("pentagon", 200, 100, adj);
    // The vertices touch the box: the apex at (100, 0), the side vertices at y 38.1966 and the
    // base on y 100.
    expect_points(end_points(g),
                  {{100, 0}, {200, 38.1966}, {161.8034, 100}, {38.1966, 100}, {0, 38.1966}}, 1e-4);
    expect_rect(g.text_rect, {40, 27, 160, 90});
  }
}

TEST(MiscPresets, RegularPolygonTouchesEverySide) {
  // Seven vertices on a 70 × 30 box, starting at −90°. Their bounding box must equal the box
  // exactly.
  const auto pts = regular_polygon_points(7, 70, 30, -90);
  ASSERT_EQ(pts.size(), 7u);
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const Point& p : pts) {
    x0 = std::fmin(x0, p.x), y0 = std::fmin(y0, p.y), x1 = std::fmax(x1, p.x),
    y1 = std::fmax(y1, p.y);
  }
  expect_rect({x0, y0, x1, y1}, {0, 0, 70, 30}, 1e-9);
  // Starting at −90°, the first vertex is the top centre (35, 0).
  expect_point(pts[0], {35, 0}, 1e-9);
}

TEST(MiscPresets, ClampsAndTextRectangles) {
  struct Case {
    std::string_view name;
    double w, h;
    std::vector<double> adj;
    Rect want;
  };
  // Adjusts are clamped before use. diagStripe gives the same text at 0 and at 90000, and frame at
  // 80000 squeezes its text to the zero-height line y = 50.
  const Case cases[] = {
      {"plus", 100, 300, {}, {0, 25, 100, 275}},
      {"corner", 300, 100, {100000, 0}, {0, 0, 300, 100}},
      {"diagStripe", 200, 100, {0}, {0, 0, 100, 50}},
      {"diagStripe", 200, 100, {90000}, {0, 0, 100, 50}},
      {"frame", 200, 100, {80000}, {50, 50, 150, 50}},
      {"octagon", 200, 100, {}, {14.6445, 14.6445, 185.3555, 85.3555}},
      {"hexagon", 200, 100, {}, {15, 14, 185, 86}},
      {"flowChartPreparation", 200, 100, {}, {24, 14, 176, 86}},
      {"cube", 200, 100, {}, {0, 25, 175, 100}},
      {"can", 200, 100, {}, {0, 25, 200, 87.5}},
      {"flowChartMagneticDisk", 200, 100, {}, {0, 100.0 / 3, 200, 500.0 / 6}},
      {"flowChartMagneticDrum", 120, 100, {}, {20, 0, 80, 100}},
      {"foldedCorner", 200, 100, {}, {0, 0, 200, 83.333}},
      {"plaque", 200, 100, {}, {11.6669, 11.6669, 188.3331, 88.3331}},
      {"blockArc", 200, 100, {}, {0, 0, 200, 100}},
      {"heart", 200, 100, {}, {40, 25, 160, 70}},
      {"lightningBolt", 216, 216, {}, {87.57, 76.37, 139.17, 129.63}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 1e-3 tolerance covers reference values rounded to three or four decimals.
    expect_rect(build(c.name, c.w, c.h, c.adj).text_rect, c.want, 1e-3);
  }
}

TEST(MiscPresets, CornerLegFillsTheHeight) {
  // On 300 × 100, the second adjust 20000 gives a 20-wide leg. The first adjust 100000 makes the
  // leg fill the height, so the inner vertex lies on y 0 and repeats.
  const BuiltGeometry g = build("corner", 300, 100, {100000, 20000});
  expect_points(end_points(g), {{0, 0}, {20, 0}, {20, 0}, {300, 0}, {300, 100}, {0, 100}});
}

TEST(MiscPresets, OutOfRangeAdjustsDrawAsTheirClamp) {
  // Each pair builds an out-of-range value and the limit it must clamp to: smileyFace 10000 →
  // 4653, moon 100000 → 87500, sun 0 → 12500.
  EXPECT_EQ(build("smileyFace", 200, 100, {10000}), build("smileyFace", 200, 100, {4653}));
  EXPECT_EQ(build("moon", 200, 100, {100000}), build("moon", 200, 100, {87500}));
  EXPECT_EQ(build("sun", 200, 100, {0}), build("sun", 200, 100, {12500}));
}

TEST(MiscPresets, NoSmokingBarCollapsesOnAFullRing) {
  const BuiltGeometry g = build("noSmoking", 100, 100, {50000});
  const auto bar = end_points(g, 1);
  ASSERT_EQ(bar.size(), 4u);
  // L = 0: the bar is a segment of length dr = 50 across the centre.
  expect_point(bar[0], bar[1], 1e-9);
  expect_point(bar[2], bar[3], 1e-9);
  EXPECT_NEAR(std::hypot(bar[0].x - bar[3].x, bar[0].y - bar[3].y), 50, 1e-9);
  expect_point({(bar[0].x + bar[3].x) / 2, (bar[0].y + bar[3].y) / 2}, {50, 50}, 1e-9);
}

TEST(MiscPresets, ArcWithEqualAnglesIsAFullEllipse) {
  // With equal start and end angles, path 0 runs from (200, 50) to the centre. Path 1 ends back at
  // (200, 50), and its bounds span the whole box.
  const BuiltGeometry g = build("arc", 200, 100, {0, 0});
  ASSERT_EQ(g.paths.size(), 2u);
  const auto first = end_points(g, 0);
  expect_point(first.front(), {200, 50}, 1e-9);
  expect_point(first.back(), {100, 50}, 1e-9);
  const auto second = end_points(g, 1);
  expect_point(second.back(), {200, 50}, 1e-9);
  expect_rect(testing::bounds(g, 1), {0, 0, 200, 100}, 1);
  ASSERT_EQ(g.handles.size(), 2u);
  EXPECT_TRUE(g.handles[0].flag);
}

TEST(MiscPresets, AngleAdjustsActThroughSineAndCosine) {
  // The two start angles differ by 21600000, which is 360° at 60000 per degree, so both builds
  // must draw the same pie.
  EXPECT_EQ(build("pie", 200, 100, {24000000, 16200000}),
            build("pie", 200, 100, {2400000, 16200000}));
}

TEST(MiscPresets, PieStartPointIsTheVisualAngle) {
  // 45 degrees seen from the centre of a 200 x 100 ellipse.
  const BuiltGeometry g = build("pie", 200, 100, {2700000, 16200000});
  // Converts the visual angle to the parametric one with atan2(rx·sin, ry·cos), using rx 100 and
  // ry 50; the start point is then read off the ellipse.
  const double phi =
      std::atan2(100 * std::sin(std::numbers::pi / 4), 50 * std::cos(std::numbers::pi / 4));
  expect_point(end_points(g).front(), {100 + 100 * std::cos(phi), 50 + 50 * std::sin(phi)}, 1e-9);
  // The pie's outline ends at its centre (100, 50).
  expect_point(end_points(g)[end_points(g).size() - 1], {100, 50}, 1e-9);
}

TEST(MiscPresets, BlockArcWithAFullBandReachesTheCentre) {
  // Start 10800000 is 180° and the end is 0. Thickness 50000 of the 100 side is the full radius
  // 50, so the band reaches the centre.
  const BuiltGeometry g = build("blockArc", 100, 100, {10800000, 0, 50000});
  bool at_centre = false;
  for (const Point& p : end_points(g)) at_centre |= std::hypot(p.x - 50, p.y - 50) < 1e-9;
  EXPECT_TRUE(at_centre);
  ASSERT_EQ(g.handles.size(), 2u);
  // The second handle drives adjust index 2, the thickness.
  EXPECT_EQ(g.handles[1].adjust_index, 2u);
  // The thickness handle moves from the end point (100, 50) towards the centre.
  expect_point(g.handles[1].origin, {100, 50}, 1e-9);
  expect_point(g.handles[1].position, {50, 50}, 1e-9);
}

TEST(MiscPresets, HexagonOnAFlatBox) {
  // At zero height every hexagon end point stays on y = 0.
  for (const Point& p : end_points(build("hexagon", 100, 0))) EXPECT_EQ(p.y, 0);
}

TEST(MiscPresets, FrameAndDonutFillEvenOdd) {
  // The frame's border is 12.5, which is 12.5 % of the short side 100; the inner rectangle follows
  // the outer one.
  const BuiltGeometry frame = build("frame", 200, 100);
  expect_points(end_points(frame), {{0, 0},
                                    {200, 0},
                                    {200, 100},
                                    {0, 100},
                                    {12.5, 12.5},
                                    {187.5, 12.5},
                                    {187.5, 87.5},
                                    {12.5, 87.5}});
  const BuiltGeometry donut = build("donut", 200, 100);
  EXPECT_EQ(donut.paths[0].fill_rule, FillRule::evenodd);
  // The donut's default ring width is 25, so its handle sits on the inner ring at x 25.
  expect_point(donut.handles[0].position, {25, 50});
  EXPECT_EQ(donut.sites.size(), 8u);
}

TEST(MiscPresets, CanHandleStandsOnTheLid) {
  const BuiltGeometry g = build("can", 200, 100);
  ASSERT_EQ(g.handles.size(), 1u);
  // The handle stands at the lid's lowest point, 25 down on the centre line.
  expect_point(g.handles[0].position, {100, 25});
  EXPECT_NEAR(g.handles[0].max, 50000, 1e-9);
}

// The sun against the published definition at its default on 200 x 100.
TEST(MiscPresets, SunAsPublished) {
  const BuiltGeometry g = build("sun", 200, 100);
  const auto v = vertex_points(g);
  // 24 ray vertices (three for each of eight rays), then the disc's start point.
  ASSERT_EQ(v.size(), 25u);
  const std::vector<Point> rays = {{200, 50},
                                   {159.645844, 57.175446},
                                   {159.645844, 42.824554},
                                   {170.703704, 14.643519},
                                   {152.321844, 33.986554},
                                   {132.026891, 23.839078},
                                   {100, 0},
                                   {114.350891, 20.177078},
                                   {85.649109, 20.177078},
                                   {29.287037, 14.643519},
                                   {67.973109, 23.839078},
                                   {47.678156, 33.986554},
                                   {0, 50},
                                   {40.354156, 42.824554},
                                   {40.354156, 57.175446},
                                   {29.287037, 85.351852},
                                   {47.678156, 66.013446},
                                   {67.973109, 76.160922},
                                   {100, 100},
                                   {85.649109, 79.822922},
                                   {114.350891, 79.822922},
                                   {170.703704, 85.351852},
                                   {132.026891, 76.160922},
                                   {152.321844, 66.013446}};
  expect_points({v.begin(), v.begin() + 24}, rays, 1e-5);
  // The disc: centre (100, 50), radii (50, 25), from its rightmost point.
  expect_point(v[24], {150, 50}, 1e-9);
  // The ray tips reach all four box edges.
  expect_rect(testing::bounds(g), {0, 0, 200, 100}, 1e-9);
  expect_rect(g.text_rect, {64.645386, 32.322693, 135.354614, 67.677307}, 1e-5);
}

TEST(MiscPresets, MoonCrescent) {
  const BuiltGeometry g = build("moon", 200, 100);
  const auto pts = end_points(g);
  // The crescent starts and ends at the top-right corner. The end is compared within 1e-6 because
  // it comes from arc end points.
  expect_point(pts.front(), {200, 0});
  expect_point(pts.back(), {200, 0}, 1e-6);
  // The inner arc passes through (g0 * w / ss, vc) = (100, 50).
  bool through = false;
  for (const Point& p : pts) through |= std::hypot(p.x - 100, p.y - 50) < 1e-6;
  EXPECT_TRUE(through);
}

}  // namespace
}  // namespace vantrel::geom
