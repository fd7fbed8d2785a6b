/*
 * Tests the preset geometry builder. It checks the preset table's size, order and default adjusts,
 * and how build_preset_geometry rejects bad sizes and names. For each shape family it checks the
 * outline points, text rectangle, connection sites and adjust handles produced at given sizes.
 * Local helpers build a preset, list a sub-path's end points, and compare points and rectangles
 * within a tolerance. Every test builds its own shapes, so the tests do not depend on running in
 * any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "vantrel/geom/preset.hpp"

namespace vantrel::geom {
namespace {

using core::PathVerb;
using core::Point;
using core::Rect;

// Records a failed expectation naming the preset when the build returns nothing. It then returns a
// default BuiltGeometry so the test keeps running past the failure.
BuiltGeometry build(std::string_view name, double w, double h, std::vector<double> adjusts = {}) {
  auto g = build_preset_geometry(name, w, h, adjusts);
  EXPECT_TRUE(g.has_value()) << name;
  return g.value_or(BuiltGeometry{});
}

// The end points of the first sub-path's elements, in order (none for close).
std::vector<Point> outline_points(const BuiltGeometry& g, std::size_t path = 0) {
  std::vector<Point> pts;
  for (const auto& el : g.paths.at(path).elements.elements()) {
    switch (el.verb) {
      case PathVerb::Move:
      case PathVerb::Line: pts.push_back(el.pts[0]); break;
      // A quadratic's end point is its second stored point and a cubic's is its third; the earlier
      // points are control points.
      case PathVerb::Quad: pts.push_back(el.pts[1]); break;
      case PathVerb::Cubic: pts.push_back(el.pts[2]); break;
      case PathVerb::Close: break;
    }
  }
  return pts;
}

void expect_rect(const Rect& got, const Rect& want, double eps = 1e-5) {
  EXPECT_NEAR(got.x0, want.x0, eps);
  EXPECT_NEAR(got.y0, want.y0, eps);
  EXPECT_NEAR(got.x1, want.x1, eps);
  EXPECT_NEAR(got.y1, want.y1, eps);
}

void expect_point(Point got, Point want, double eps = 1e-9) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
}

TEST(PresetTable, RowsAndDefaults) {
  // Pinning the count and both the first and last names catches rows being added, dropped or
  // reordered.
  ASSERT_EQ(preset_table().size(), 183u);
  EXPECT_EQ(preset_table().front().name, "line");
  EXPECT_EQ(preset_table().back().name, "actionButtonBlank");
  struct Row {
    std::string name;
    std::vector<double> defaults;
  };
  const Row rows[] = {
      {"roundRect", {16667}},
      {"snip2DiagRect", {0, 16667}},
      {"rect", {}},
      {"star5", {19098}},
      {"leftCircularArrow", {12500, -1142319, 1142319, 10800000, 12500}},
      {"accentBorderCallout3", {18750, -8333, 18750, -16667, 100000, -16667, 112963, -8333}},
      {"actionButtonHome", {}},
  };
  for (const Row& row : rows) {
    const PresetShapeEntry* e = find_preset(row.name);
    ASSERT_NE(e, nullptr) << row.name;
    // The stored defaults are copied into a vector so they compare element by element with the
    // expected list, including the empty one for rect.
    EXPECT_EQ(std::vector<double>(e->default_adjusts.begin(), e->default_adjusts.end()),
              row.defaults)
        << row.name;
  }
  // Connector names that build successfully in PresetConnectors are still absent from the table,
  // so the builder reaches them without find_preset. Lookup is case-sensitive and rejects the
  // empty name.
  for (const char* absent : {"bentConnector4", "curvedConnector2", "Rect", ""}) {
    EXPECT_EQ(find_preset(absent), nullptr) << absent;
  }
}

TEST(PresetDispatch, SizeAndNameChecks) {
  // Non-finite sizes, miscased names and unknown names all give an empty optional rather than a
  // geometry.
  EXPECT_FALSE(build_preset_geometry("rect", 10, INFINITY, {}));
  EXPECT_FALSE(build_preset_geometry("rect", NAN, 10, {}));
  EXPECT_FALSE(build_preset_geometry("Rect", 10, 10, {}));
  EXPECT_FALSE(build_preset_geometry("noSuchShape", 10, 10, {}));
  // A negative width is not rejected. It yields a zero-width box {0,0,0,10}, so it is read as 0.
  const BuiltGeometry g = build("rect", -5, 10);
  EXPECT_EQ(g.paths[0].elements.bounding_box(), (Rect{0, 0, 0, 10}));
  // A NaN adjust reads as 0, which gives a zero corner, so the outline starts exactly at the
  // top-left corner.
  const BuiltGeometry r = build("roundRect", 100, 50, {NAN});
  EXPECT_EQ(outline_points(r)[0], (Point{0, 0}));  // a non-finite adjust reads as 0
}

// Rectangle family: first point (the top-left corner's size, 0) and text rectangle.
TEST(PresetRectangles, CornersAndTextRectangles) {
  struct Case {
    std::string name;
    std::vector<double> adjusts;
    Point first;
    Rect text;
  };
  // Worked example, roundRect at 100x50 with default 16667: the corner is 50 (the shorter side) *
  // 16667/100000 = 8.3335, and the text inset is 8.3335 * (1 - cos 45°) ≈ 2.4408. An adjust of
  // 30000 gives 15, while 80000 is clamped to 50000 and gives 25.
  const Case cases[] = {
      {"rect", {}, {0, 0}, {0, 0, 100, 50}},
      {"textBox", {}, {0, 0}, {0, 0, 100, 50}},
      {"roundRect", {}, {8.3335, 0}, {2.44080, 2.44080, 97.55920, 47.55920}},
      {"roundRect", {30000}, {15, 0}, {4.39335, 4.39335, 95.60665, 45.60665}},
      {"roundRect", {80000}, {25, 0}, {7.32225, 7.32225, 92.67775, 42.67775}},
      {"snip1Rect", {}, {0, 0}, {0, 4.16675, 95.83325, 50}},
      {"round1Rect", {}, {0, 0}, {2.44080, 2.44080, 97.55920, 47.55920}},
      {"snip2SameRect", {25000}, {12.5, 0}, {6.25, 6.25, 93.75, 43.75}},
      {"snip2DiagRect", {}, {0, 0}, {4.16675, 4.16675, 95.83325, 45.83325}},
      {"snipRoundRect", {}, {8.3335, 0}, {4.16675, 4.16675, 95.83325, 45.83325}},
      {"round2SameRect", {10000, 40000}, {5, 0}, {5.85780, 5.85780, 94.14220, 44.14220}},
      {"round2DiagRect", {}, {8.3335, 0}, {2.44080, 2.44080, 97.55920, 47.55920}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BuiltGeometry g = build(c.name, 100, 50, c.adjusts);
    ASSERT_EQ(g.paths.size(), 1u);
    expect_point(outline_points(g)[0], c.first, 1e-9);
    expect_rect(g.text_rect, c.text);
    // Every rectangle variant shares the four edge midpoints as sites, and its outline bounds are
    // the whole 100x50 box.
    EXPECT_EQ(g.sites, (std::vector<Point>{{50, 0}, {0, 25}, {50, 50}, {100, 25}}));
    expect_rect(*g.paths[0].elements.bounding_box(), Rect{0, 0, 100, 50}, 1e-9);
  }
  const BuiltGeometry rr = build("roundRect", 100, 50);
  ASSERT_EQ(rr.handles.size(), 1u);
  // The handle drives adjust 0 from origin {0,0}. It moves 0.0005 in x per adjust unit (50 /
  // 100000) and is limited to 0..50000.
  EXPECT_EQ(rr.handles[0], (AdjustHandle{0, {8.3335, 0}, {0, 0}, 0.0005, 0, 0, 50000, false}));
  const BuiltGeometry s1 = build("snip1Rect", 100, 50);
  // snip1Rect measures its handle from the top-right corner {100,0}. Growing the adjust moves it
  // left, hence -0.0005 and the position 100 - 8.3335.
  EXPECT_EQ(s1.handles[0], (AdjustHandle{0, {91.6665, 0}, {100, 0}, -0.0005, 0, 0, 50000, false}));
  EXPECT_TRUE(build("round1Rect", 100, 50).handles.empty());
}

TEST(PresetBasicShapes, TrianglesAndSlants) {
  const BuiltGeometry tri = build("triangle", 100, 80);
  // The outline runs bottom-left, apex, bottom-right, and the default puts the apex at half the
  // width.
  EXPECT_EQ(outline_points(tri), (std::vector<Point>{{0, 80}, {50, 0}, {100, 80}}));
  expect_rect(tri.text_rect, {25, 40, 75, 80});
  EXPECT_EQ(tri.sites, (std::vector<Point>{{50, 0}, {25, 40}, {0, 80}, {50, 80}, {100, 80},
                                           {75, 40}}));
  // 0.001 is the width 100 divided by 100000, so the 0..100000 range spans the whole top edge.
  EXPECT_EQ(tri.handles[0], (AdjustHandle{0, {50, 0}, {0, 0}, 0.001, 0, 0, 100000, false}));
  EXPECT_EQ(build("triangle", 100, 80, {0}).handles[0].position, (Point{0, 0}));
  // 120000 exceeds the 100000 limit and is clamped, so the apex lands on the right edge.
  EXPECT_EQ(outline_points(build("triangle", 100, 80, {120000}))[1], (Point{100, 0}));

  // The handle maximum here is 50000, so 60000 is clamped. Both top insets then reach 50,
  // collapsing the top edge to the single point {50,0}.
  const BuiltGeometry trap = build("trapezoid", 100, 200, {60000});
  EXPECT_EQ(outline_points(trap), (std::vector<Point>{{0, 200}, {50, 0}, {50, 0}, {100, 200}}));
  EXPECT_EQ(trap.handles[0].max, 50000);
  expect_rect(trap.text_rect, {33, 40, 67, 200});

  const BuiltGeometry para = build("parallelogram", 100, 0);
  EXPECT_EQ(outline_points(para)[1], (Point{0, 0}));
  // A zero height still builds. The expected limit divides by 1e-9, so the builder substitutes
  // 1e-9 for the zero height instead of dividing by zero.
  EXPECT_EQ(para.handles[0].max, 100000 * 100 / 1e-9);
  const BuiltGeometry para2 = build("parallelogram", 200, 100);
  // At 200x100 the top edge is inset 25 from the left and the bottom edge 25 from the right.
  EXPECT_EQ(outline_points(para2), (std::vector<Point>{{0, 100}, {25, 0}, {200, 0}, {175, 100}}));
  expect_rect(para2.text_rect, {17.5, 8, 182.5, 92});

  const BuiltGeometry ell = build("ellipse", 200, 100);
  EXPECT_EQ(ell.sites.size(), 8u);
  // The text rectangle is inset by (1 - cos 45°)/2 of each side: 200 * 0.14645 = 29.29 and 100 *
  // 0.14645 = 14.645. The outline starts at the rightmost point.
  expect_rect(ell.text_rect, {29.29, 14.645, 170.71, 85.355});
  expect_point(outline_points(ell)[0], {200, 50});

  const BuiltGeometry dia = build("diamond", 40, 20);
  // Diamond vertices are the edge midpoints, clockwise from the top.
  EXPECT_EQ(outline_points(dia), (std::vector<Point>{{20, 0}, {40, 10}, {20, 20}, {0, 10}}));
  expect_rect(build("rtTriangle", 120, 120).text_rect, {10, 70, 70, 110});
}

TEST(PresetStars, VerticesTextRectanglesAndHandles) {
  struct Case {
    std::string name;
    std::size_t vertices;
    Rect text;
  };
  // With star4's adjust of 12500 out of 50000, the inner radius is a quarter of 50. The text
  // square's half-width is that radius times cos 45°, about 8.84.
  const double q4 = 12500.0 / 50000;
  const double d4 = 50 * q4 * 0.7071067811865476;
  const Case cases[] = {
      {"star4", 8, {50 - d4, 50 - d4, 50 + d4, 50 + d4}},
      {"star6", 12, {(1 - 28868.0 / 50000) * 25, (1 - 28868.0 / 50000) * 25,
                     100 - (1 - 28868.0 / 50000) * 25, 100 - (1 - 28868.0 / 50000) * 25}},
      {"star8", 16, {6.25, 6.25, 93.75, 93.75}},
      {"star32", 64, {6.25, 6.25, 93.75, 93.75}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BuiltGeometry g = build(c.name, 100, 100);
    // Each star has two outline points per spike, one tip and one inner vertex, e.g. 64 for
    // star32.
    EXPECT_EQ(outline_points(g).size(), c.vertices);
    expect_rect(g.text_rect, c.text, 1e-9);
    expect_point(outline_points(g)[0], {50, 0});
  }
  const BuiltGeometry s5 = build("star5", 100, 100, {0});
  const auto pts = outline_points(s5);
  // With adjust 0 the inner radius is 0, so every odd-indexed inner vertex collapses onto the
  // star's centre. That centre sits at y 55.2785, below the box centre of 50.
  for (std::size_t i = 1; i < pts.size(); i += 2) expect_point(pts[i], {50, 55.2785});
  const BuiltGeometry s5d = build("star5", 100, 100);
  const double q = 19098.0 / 50000;
  const double iy = 55.2785 * q;
  const double dx = 50 * 1.05146 * q * 0.9510565162951535;
  expect_rect(s5d.text_rect, {50 - dx, 55.2785 - 0.8090169943749475 * iy, 50 + dx, 55.2785 + iy},
              1e-9);
  // The handle sits above the box centre by 50 * 19098 / 50000 = 19.098, at y 30.902. Dragging it
  // up grows the adjust, hence dy -0.001.
  EXPECT_EQ(s5d.handles[0],
            (AdjustHandle{0, {50, 50 - 19098 * 50.0 / 50000}, {50, 50}, 0, -0.001, 0, 50000, false}));
  // 90000 is clamped to the 50000 limit, which puts the handle at the very top {50,0}.
  EXPECT_EQ(build("star7", 100, 100, {90000}).handles[0].position, (Point{50, 0}));

  // irregularSeal1 is a fixed 24-vertex polygon scaled into the 216x432 box, and irregularSeal2
  // has 28 vertices.
  const BuiltGeometry seal = build("irregularSeal1", 216, 432);
  EXPECT_EQ(outline_points(seal).size(), 24u);
  EXPECT_EQ(outline_points(seal)[1], (Point{145.22, 0}));
  expect_rect(seal.text_rect, {46.27, 126.4, 167.02, 278.74}, 1e-9);
  EXPECT_EQ(outline_points(build("irregularSeal2", 10, 10)).size(), 28u);
}

TEST(PresetWaves, EdgesAndTextRectangles) {
  // The edge amplitude is 50 * 12500 / 100000 = 6.25. A shift of 10000 trims 20 from the right end
  // of the top edge and from the left end of the bottom edge.
  const BuiltGeometry wave = build("wave", 100, 50, {12500, 10000});
  const auto pts = outline_points(wave);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_EQ(pts[0], (Point{0, 6.25}));
  EXPECT_EQ(pts[1], (Point{80, 6.25}));
  EXPECT_EQ(pts[2], (Point{100, 43.75}));
  EXPECT_EQ(pts[3], (Point{20, 43.75}));
  expect_rect(wave.text_rect, {20, 12.5, 80, 37.5});
  // Element 1 is the top edge's cubic. Its control points sit 6.25 * 10/3 above and below the edge
  // line.
  const auto& top = wave.paths[0].elements.elements()[1];
  EXPECT_NEAR(top.pts[0].y, 6.25 - 6.25 * 10 / 3, 1e-12);  // y2
  EXPECT_NEAR(top.pts[1].y, 6.25 + 6.25 * 10 / 3, 1e-12);  // y3

  const BuiltGeometry dw = build("doubleWave", 100, 50, {90000, -90000});
  // With a negative shift the top edge starts at x 20 and is split into two cubics ending at 60
  // and 100.
  const auto dp = outline_points(dw);  // a1 clamped to 12500, a2 to -10000
  EXPECT_EQ(dp[0], (Point{20, 6.25}));
  EXPECT_EQ(dp[1], (Point{60, 6.25}));
  EXPECT_EQ(dp[2], (Point{100, 6.25}));
  EXPECT_EQ(dp[3], (Point{80, 43.75}));
  EXPECT_EQ(dp[4], (Point{40, 43.75}));
  EXPECT_EQ(dp[5], (Point{0, 43.75}));
  expect_rect(dw.text_rect, {20, 12.5, 80, 37.5});
}

TEST(PresetConnectors, OpenUnfilledPaths) {
  struct Case {
    std::string name;
    std::vector<double> adjusts;
    std::vector<Point> points;
  };
  // Every connector runs from {0,0} to {100,40}. bentConnector3's default middle leg is at x 50,
  // and -50000 moves it to -50, left of the start.
  const Case cases[] = {
      {"line", {}, {{0, 0}, {100, 40}}},
      {"straightConnector1", {}, {{0, 0}, {100, 40}}},
      {"bentConnector2", {}, {{0, 0}, {100, 0}, {100, 40}}},
      {"bentConnector3", {}, {{0, 0}, {50, 0}, {50, 40}, {100, 40}}},
      {"bentConnector3", {-50000}, {{0, 0}, {-50, 0}, {-50, 40}, {100, 40}}},
      {"bentConnector4", {}, {{0, 0}, {0, 0}, {0, 40}, {100, 40}}},
      {"bentConnector5", {30000, 1, 2}, {{0, 0}, {30, 0}, {30, 40}, {100, 40}}},
      {"curvedConnector2", {}, {{0, 0}, {100, 20}, {100, 40}}},
      {"curvedConnector3", {}, {{0, 0}, {50, 20}, {100, 40}}},
      {"curvedConnector4", {}, {{0, 0}, {0, 20}, {100, 40}}},
      {"curvedConnector5", {200000}, {{0, 0}, {200, 20}, {100, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BuiltGeometry g = build(c.name, 100, 40, c.adjusts);
    ASSERT_EQ(g.paths.size(), 1u);
    EXPECT_EQ(outline_points(g), c.points);
    EXPECT_TRUE(g.paths[0].stroke);
    EXPECT_EQ(g.paths[0].fill_mode, PathFillMode::none);
    EXPECT_EQ(g.sites, (std::vector<Point>{{0, 0}, {100, 40}}));
    EXPECT_EQ(g.text_rect, (Rect{0, 0, 100, 40}));
    // The expected size is a bool converted to 1 or 0, so only bentConnector3, 4 and 5 carry a
    // handle.
    EXPECT_EQ(g.handles.size(), c.name.starts_with("bentConnector") && c.name != "bentConnector2");
  }
  // The handle sits on the middle leg at half the height and may range over ±1e6, well beyond the
  // box.
  EXPECT_EQ(build("bentConnector3", 100, 40, {-50000}).handles[0],
            (AdjustHandle{0, {-50, 20}, {0, 20}, 0.001, 0, -1e6, 1e6, false}));
  const BuiltGeometry curved = build("curvedConnector3", 100, 40);
  const auto& curve = curved.paths[0].elements.elements();
  // The first cubic's first control point is at a quarter width on the top edge. The second
  // cubic's second control point is at three quarters on the bottom edge.
  EXPECT_EQ(curve[1].pts[0], (Point{25, 0}));
  EXPECT_EQ(curve[2].pts[1], (Point{75, 40}));
}

TEST(PresetCallouts, WedgeEllipseAndBorder) {
  // s is a 10° angle mapped onto the 200x100 ellipse's parameter through atan2 of the scaled sine
  // and cosine. The wedge leaves the arc at s and returns at -s.
  const double rad = std::numbers::pi / 180;
  const double s = std::atan2(std::sin(10 * rad) * 100, std::cos(10 * rad) * 50);
  const BuiltGeometry centred = build("wedgeEllipseCallout", 200, 100, {0, 0});
  const auto pts = outline_points(centred);
  expect_point(pts.front(), {100 + 100 * std::cos(s), 50 + 50 * std::sin(s)});
  expect_point(pts[pts.size() - 2], {100 + 100 * std::cos(-s), 50 + 50 * std::sin(-s)}, 1e-9);
  // The final point is the tip, which these adjusts of 0,0 put at the ellipse centre.
  EXPECT_EQ(pts.back(), (Point{100, 50}));
  EXPECT_EQ(centred.paths[0].elements.elements().back().verb, PathVerb::Close);
  // The arc runs clockwise almost all the way round: the bottom of the ellipse is on it.
  EXPECT_NEAR(centred.paths[0].elements.bounding_box()->y1, 100, 0.05);

  const BuiltGeometry g = build("wedgeEllipseCallout", 200, 100);
  // The default tip is offset from the centre by -0.20833 of the width and 0.625 of the height,
  // giving about {58.33, 112.5}.
  const Point tip{100 - 200 * 0.20833, 50 + 100 * 0.625};
  expect_point(outline_points(g).back(), tip);
  EXPECT_EQ(g.handles[0].origin, (Point{100, 50}));
  expect_point(g.handles[0].position, tip);
  // These equal 200/100000 and 100/100000, one adjust unit in each direction.
  EXPECT_EQ(g.handles[0].dx_per_unit, 0.002);
  EXPECT_EQ(g.handles[0].dy_per_unit, 0.001);
  expect_rect(g.text_rect, {29.29, 14.645, 170.71, 85.355});
  for (const auto& el : g.paths[0].elements.elements()) {
    if (el.verb != PathVerb::Cubic) continue;
    // Every cubic end point lies on the ellipse, so its normalised radius is 1.
    const double r = std::hypot((el.pts[2].x - 100) / 100, (el.pts[2].y - 50) / 50);
    EXPECT_NEAR(r, 1, 1e-12);
  }

  const BuiltGeometry border = build("borderCallout1", 100, 50);
  // The box and the leader are separate sub-paths: a filled box and an unfilled but stroked leader
  // line.
  ASSERT_EQ(border.paths.size(), 2u);
  EXPECT_EQ(outline_points(border, 0),
            (std::vector<Point>{{0, 0}, {100, 0}, {100, 50}, {0, 50}}));
  EXPECT_EQ(border.paths[0].fill_mode, PathFillMode::norm);
  const auto leader = outline_points(border, 1);
  // Leader coordinates are fractions of the size, e.g. 9.375 = 50 * 0.1875 and -8.333 = 100 *
  // -0.08333.
  expect_point(leader[0], {-8.333, 9.375});
  expect_point(leader[1], {-38.333, 56.25});
  EXPECT_EQ(border.paths[1].fill_mode, PathFillMode::none);
  EXPECT_TRUE(border.paths[1].stroke);
  EXPECT_EQ(border.text_rect, (Rect{0, 0, 100, 50}));
}

}  // namespace
}  // namespace vantrel::geom
