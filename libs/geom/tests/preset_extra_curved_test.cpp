// The extra set's presets built from arcs and computed heads: gears,
// swooshArrow, the curved and circular arrows and the three ribbons.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "preset/extra_set.hpp"
#include "preset_test_support.hpp"

namespace vantrel::geom {
namespace {

using core::Point;
using testing::build;
using testing::end_points;
using testing::expect_point;
using testing::expect_points;
using testing::expect_rect;
using testing::vertex_points;

constexpr double DEG = 0.017453292519943295;

Point on_circle(Point c, double r, double degrees) {
  return {c.x + r * std::cos(degrees * DEG), c.y + r * std::sin(degrees * DEG)};
}

TEST(PresetExtraGears, Gear6FirstToothAtTheDefaults) {
  const BuiltGeometry g = build("gear6", 100, 100);
  const std::vector<Point> v = vertex_points(g);
  ASSERT_EQ(v.size(), 19u);  // the move, then three lines a tooth
  const double beta = std::atan(((15 + 3.526) / 2) / 35) / DEG;
  EXPECT_NEAR(beta, 14.82, 0.005);
  expect_point(v[0], on_circle({50, 50}, 35, -90 - beta), 1e-9);
  expect_point(v[3], on_circle({50, 50}, 35, -90 + beta), 1e-9);
  // The tip leans in by lf along the tangent and stands th further out.
  expect_point(v[1], {v[0].x + 3.526, v[0].y - 15}, 1e-9);
  expect_point(v[2], {v[3].x - 3.526, v[3].y - 15}, 1e-9);
  const double k = 0.7071067811865476 * 35;
  expect_rect(g.text_rect, {50 - k, 50 - k, 50 + k, 50 + k}, 1e-9);
  // The closing body arc ends back at the first base point.
  expect_point(end_points(g).back(), v[0], 1e-9);
}

TEST(PresetExtraGears, Gear9LeanIsLimited) {
  const struct {
    std::vector<double> adjusts;
    double lean;
  } cases[] = {{{10000, 5000}, 2.73}, {{1000, 5000}, 1.0}, {{50000, 50000}, 2.73}};
  for (const auto& c : cases) {
    const std::vector<Point> v = vertex_points(build("gear9", 100, 100, c.adjusts));
    EXPECT_NEAR(v[1].x - v[0].x, c.lean, 1e-9) << c.adjusts[0];
  }
}

TEST(PresetExtraSwoosh, TipAtTheDefaults) {
  const BuiltGeometry g = build("swooshArrow", 200, 100);
  const std::vector<Point> pts = end_points(g);
  ASSERT_EQ(pts.size(), 7u);
  expect_point(pts[3], {200, 19.9}, 1e-9);
  expect_point(pts[0], {0, 100});
  expect_point(pts.back(), {0, 100});
}

TEST(PresetExtraCurvedArrows, HugeHeadLengthReachesTheWholeFrame) {
  const BuiltGeometry g = build("curvedRightArrow", 200, 100, {25000, 50000, 1e9});
  ASSERT_EQ(g.paths.size(), 2u);
  EXPECT_EQ(g.paths[0].fill_mode, PathFillMode::darkenLess);
  // r = 31.25; phi = 180, so the head's base stands at x = 0.
  expect_points(vertex_points(g, 1), {{0, 31.25}, {0, 18.75}, {200, 75}, {0, 68.75}, {0, 56.25}},
                1e-9);
}

TEST(PresetExtraCurvedArrows, OtherDirectionsAreMappedFromTheRightArrow) {
  const BuiltGeometry right = build("curvedRightArrow", 200, 100);
  const BuiltGeometry left = build("curvedLeftArrow", 200, 100);
  const std::vector<Point> r = vertex_points(right, 1);
  std::vector<Point> mirrored;
  for (Point p : r) mirrored.push_back({200 - p.x, p.y});
  expect_points(vertex_points(left, 1), mirrored, 1e-9);
  // Up and down swap the frame: A = h, B = w; the tip of down at (B-frame y, A).
  const BuiltGeometry down = build("curvedDownArrow", 100, 200);
  const BuiltGeometry up = build("curvedUpArrow", 100, 200);
  const std::vector<Point> d = vertex_points(down, 1);
  const std::vector<Point> u = vertex_points(up, 1);
  ASSERT_EQ(d.size(), r.size());
  for (std::size_t i = 0; i < r.size(); ++i) {
    expect_point(d[i], {r[i].y, r[i].x}, 1e-9);
    expect_point(u[i], {r[i].y, 200 - r[i].x}, 1e-9);
  }
}

TEST(PresetExtraCircularArrows, DegenerateBoxIsTheRectangle) {
  for (std::string_view name : {"circularArrow", "leftCircularArrow", "leftRightCircularArrow"}) {
    for (const auto& size : {Point{0, 100}, Point{200, 0}, Point{0, 0}}) {
      const BuiltGeometry g = build(name, size.x, size.y);
      const BuiltGeometry rect = build("rect", size.x, size.y);
      EXPECT_EQ(g.paths, rect.paths) << name;
      expect_rect(g.text_rect, {0, 0, size.x, size.y});
    }
  }
}

TEST(PresetExtraCircularArrows, BodyDirectionAndTip) {
  // 200 x 100: hw = th = 12.5, mid radii (87.5, 37.5), tip at 0 degrees.
  const struct {
    std::string_view name;
    bool over_the_top;
  } cases[] = {{"circularArrow", true}, {"leftCircularArrow", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BuiltGeometry g = build(c.name, 200, 100);
    const std::vector<Point> v = vertex_points(g);
    ASSERT_EQ(v.size(), 5u);  // start, G, A, B, E
    expect_point(v[0], {6.25, 50}, 1e-9);
    expect_point(v[2], {187.5, 50}, 1e-9);
    // The outer arc runs from the start to the head over the top (clockwise)
    // or under the bottom (counter-clockwise).
    const std::vector<Point> pts = end_points(g);
    for (std::size_t i = 1; pts[i] != v[1]; ++i) {
      EXPECT_EQ(pts[i].y <= 50 + 1e-9, c.over_the_top) << i;
    }
  }
}

TEST(PresetExtraCircularArrows, AnglesAreReducedModulo360) {
  const std::vector<double> base{12500, 1142319, 2400000, 10800000, 12500};
  std::vector<double> wrapped = base;
  wrapped[2] = 24000000;
  EXPECT_EQ(build("circularArrow", 200, 100, wrapped), build("circularArrow", 200, 100, base));
  // A head sweep of -20 degrees puts the tip 20 degrees before the head's base.
  std::vector<double> back = base;
  back[1] = -1200000;
  const ArcBand band{{100, 50}, 87.5, 37.5, 12.5, 12.5};
  const ArrowHeadPoints head = circular_arrow_head(band, 40, -20);
  const std::vector<Point> v = vertex_points(build("circularArrow", 200, 100, back));
  expect_points({v[1], v[2], v[3]}, {head.g, head.a, head.b}, 1e-9);
  const double phi = std::atan2(87.5 * std::sin(20 * DEG), 37.5 * std::cos(20 * DEG));
  expect_point(head.a, {100 + 87.5 * std::cos(phi), 50 + 37.5 * std::sin(phi)}, 1e-9);
}

TEST(PresetExtraCircularArrows, HeadJoinsLieOnTheBandEllipses) {
  const ArcBand band{{100, 50}, 80, 40, 10, 15};
  const ArrowHeadPoints head = circular_arrow_head(band, 300, 25);
  auto level = [&](Point p, double rx, double ry) {
    const double x = (p.x - 100) / rx;
    const double y = (p.y - 50) / ry;
    return x * x + y * y;
  };
  EXPECT_NEAR(level(head.f, 85, 45), 1, 1e-9);
  EXPECT_NEAR(level(head.e, 75, 35), 1, 1e-9);
  // The barbs stand hw either side of the base point, along the tip's direction.
  const Point mid{(head.g.x + head.b.x) / 2, (head.g.y + head.b.y) / 2};
  EXPECT_NEAR(level(mid, 80, 40), 1, 1e-9);
  EXPECT_NEAR(std::hypot(head.g.x - head.b.x, head.g.y - head.b.y), 30, 1e-9);
}

TEST(PresetExtraRibbons, EllipseRibbon2IsTheMirror) {
  const BuiltGeometry down = build("ellipseRibbon", 200, 100);
  const BuiltGeometry up = build("ellipseRibbon2", 200, 100);
  ASSERT_EQ(down.paths.size(), 3u);
  ASSERT_EQ(up.paths.size(), 3u);
  for (std::size_t p = 0; p < 3; ++p) {
    const auto& a = down.paths[p].elements.elements();
    const auto& b = up.paths[p].elements.elements();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(down.paths[p].fill_mode, up.paths[p].fill_mode);
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].verb, b[i].verb);
      for (std::size_t k = 0; k < 3; ++k) {
        expect_point(b[i].pts[k], {a[i].pts[k].x, 100 - a[i].pts[k].y}, 1e-9);
      }
    }
  }
  const core::Rect t = down.text_rect;
  expect_rect(up.text_rect, {t.x0, 100 - t.y1, t.x1, 100 - t.y0}, 1e-9);
  // Defaults: q1 = 25, dy1 = 12.5, x2 = 50; the text bottom is y(50) + 12.5 + 75.
  expect_rect(t, {50, 25, 150, 9.375 + 12.5 + 75}, 1e-9);
}

TEST(PresetExtraRibbons, EllipseRibbonEdgesLieOnTheParabola) {
  const BuiltGeometry g = build("ellipseRibbon", 200, 100);
  // The band's top edge from x2 = 50 to x5 = 150, shifted by dy3 = 12.5:
  // control at (100, y(50) + 12.5 + y'(50)·50) = (100, 9.375 + 12.5 + 6.25).
  const auto& band = g.paths[2].elements.elements();
  ASSERT_EQ(band[1].verb, core::PathVerb::Quad);
  expect_point(band[1].pts[0], {100, 28.125}, 1e-9);
  expect_point(band[1].pts[1], {150, 21.875}, 1e-9);
}

TEST(PresetExtraRibbons, LeftRightRibbonFlattensItsCurlsWithoutOffset) {
  const BuiltGeometry g = build("leftRightRibbon", 200, 100, {50000, 50000, 0});
  ASSERT_EQ(g.paths.size(), 4u);
  EXPECT_FALSE(g.paths[0].stroke);
  EXPECT_EQ(g.paths[1].fill_mode, PathFillMode::none);
  EXPECT_EQ(g.paths[2].fill_mode, PathFillMode::darkenLess);
  // q = 0: both bands at the same height, the fold a flat stroke at ly1 = 25.
  const core::Rect fold = testing::bounds(g, 2);
  EXPECT_EQ(fold.y0, 25);
  EXPECT_EQ(fold.y1, 25);
  EXPECT_NEAR(fold.x1 - 100, 200.0 / 32, 1e-9);
  expect_points(g.sites, {{0, 50}, {100, 25}, {200, 50}, {100, 75}});
  expect_rect(g.text_rect, {50, 25, 150, 75});

  const BuiltGeometry d = build("leftRightRibbon", 200, 100);
  // Defaults (50000, 50000, 16667): q = 16.667, the right arrow's tip q lower.
  expect_point(vertex_points(d, 3)[0], {200, 16.667 + 83.333 / 2}, 1e-9);
  EXPECT_EQ(build_left_right_ribbon(200, 100, 50000, 50000, 16667), d);
}

}  // namespace
}  // namespace vantrel::geom
