#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "vantrel/geom/morph.hpp"

namespace vantrel::geom {
namespace {

using core::Path;
using core::Point;

void expect_point(Point got, Point want, double eps = 1e-9) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
}

std::size_t segments(const CubicContour& c) { return (c.points.size() - 1) / 3; }

// A closed polygon path through the points.
Path polygon(const std::vector<Point>& points) {
  Path p;
  p.move_to(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) p.line_to(points[i]);
  p.close();
  return p;
}

// A regular polygon of n corners around (cx, cy).
std::vector<Point> regular(std::size_t n, double cx = 50, double cy = 50, double r = 40) {
  std::vector<Point> out;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
    out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return out;
}

CubicContour contour_of(const std::vector<Point>& points) { return to_cubic_contour(polygon(points)).at(0); }

TEST(MorphContours, ElementsBecomeCubics) {
  Path lone;
  lone.move_to({5, 5});
  lone.close();
  EXPECT_TRUE(to_cubic_contour(lone).empty());

  Path segment;
  segment.move_to({0, 0});
  segment.line_to({30, 60});
  const std::vector<CubicContour> open = to_cubic_contour(segment);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_FALSE(open[0].closed);
  EXPECT_EQ(open[0].points, (std::vector<Point>{{0, 0}, {10, 20}, {20, 40}, {30, 60}}));

  // A quadratic keeps its curve: control points at 2/3 towards the control.
  Path quad;
  quad.move_to({0, 0});
  quad.quad_to({30, 30}, {60, 0});
  EXPECT_EQ(to_cubic_contour(quad).at(0).points, (std::vector<Point>{{0, 0}, {20, 20}, {40, 20}, {60, 0}}));

  // Closing adds the straight way back; a contour already back at its start gets none.
  const CubicContour square = contour_of({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_TRUE(square.closed);
  EXPECT_EQ(segments(square), 4u);
  EXPECT_EQ(square.points.front(), square.points.back());
  Path returned = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
  EXPECT_EQ(segments(to_cubic_contour(returned).at(0)), 3u);

  // A line with no move starts at the last move point; non-finite contours are dropped.
  Path after_close = polygon({{1, 1}, {2, 1}, {2, 2}});
  after_close.line_to({7, 1});
  after_close.move_to({0, 0});
  after_close.line_to({std::numeric_limits<double>::infinity(), 0});
  const std::vector<CubicContour> kept = to_cubic_contour(after_close);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[1].points.front(), (Point{1, 1}));
  EXPECT_EQ(kept[1].points.back(), (Point{7, 1}));
}

TEST(MorphContours, BoundsAndPath) {
  const std::vector<std::vector<CubicContour>> lists{{CubicContour{{{0, 0}, {-5, 20}, {15, 3}, {10, 10}}, false}},
                                                     {}};
  const std::optional<core::Rect> box = contour_bounds(lists);
  ASSERT_TRUE(box);
  EXPECT_EQ(*box, (core::Rect{-5, 0, 15, 20}));  // control points count
  const std::vector<std::vector<CubicContour>> with_nan{
      {CubicContour{{{std::nan(""), 2}, {4, std::nan("")}, {1, 1}, {3, 3}}, false}}};
  EXPECT_EQ(*contour_bounds(with_nan), (core::Rect{1, 1, 4, 3}));
  EXPECT_FALSE(contour_bounds(std::vector<std::vector<CubicContour>>{{}}));

  const Path path = contours_to_path({CubicContour{{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, true}, CubicContour{}});
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ(path.elements()[1].verb, core::PathVerb::Cubic);
  EXPECT_EQ(path.elements()[2].verb, core::PathVerb::Close);
}

TEST(MorphResample, PointsOnCurvesOfKnownShape) {
  // A straight segment with controls at thirds runs at constant speed:
  // equal parameter steps are equal lengths.
  Path straight;
  straight.move_to({0, 0});
  straight.line_to({90, 0});
  const CubicContour thirds = resample_contour(to_cubic_contour(straight).at(0), 3);
  ASSERT_EQ(segments(thirds), 3u);
  for (int i = 0; i <= 9; ++i) expect_point(thirds.points[static_cast<std::size_t>(i)], {10.0 * i, 0});

  // A quarter-circle cubic cut in four: every piece end is the curve at t = k/4.
  const double k = 4.0 / 3.0 * (std::sqrt(2.0) - 1) * 50;
  const core::CubicSeg arc{{50, 0}, {50, k}, {k, 50}, {0, 50}};
  const CubicContour quarter = resample_contour(CubicContour{{arc.p0, arc.p1, arc.p2, arc.p3}, false}, 4);
  ASSERT_EQ(segments(quarter), 4u);
  for (std::size_t i = 0; i <= 4; ++i) expect_point(quarter.points[3 * i], core::eval(arc, i / 4.0));
  // The pieces are the curve itself: their midpoints lie on it too.
  const core::CubicSeg piece{quarter.points[3], quarter.points[4], quarter.points[5], quarter.points[6]};
  expect_point(core::eval(piece, 0.5), core::eval(arc, 0.375));

  // Extra pieces go to the longest segment per piece: 30 long and 10 long
  // into 4 gives the long one 3 pieces.
  Path bent;
  bent.move_to({0, 0});
  bent.line_to({30, 0});
  bent.line_to({30, 10});
  const CubicContour split = resample_contour(to_cubic_contour(bent).at(0), 4);
  ASSERT_EQ(segments(split), 4u);
  expect_point(split.points[3], {10, 0});
  expect_point(split.points[6], {20, 0});
  expect_point(split.points[9], {30, 0});
  expect_point(split.points[12], {30, 10});

  // Never fewer segments than it has.
  EXPECT_EQ(resample_contour(split, 2), split);
}

TEST(MorphMatch, CommonSegmentCounts) {
  struct Case {
    std::size_t a, b, expected;
  };
  // 4 and 4 -> 12; 4 and 3 -> 12; 13 and 17 (221) -> 17; 7 and 11 (77) -> 22;
  // 5 and 5 -> 15; 12 and 12 -> 12.
  for (const Case& c : {Case{4, 4, 12}, Case{4, 3, 12}, Case{13, 17, 17}, Case{7, 11, 22}, Case{5, 5, 15},
                        Case{12, 12, 12}}) {
    SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
    const auto [ma, mb] = match_morph_contours({contour_of(regular(c.a))}, {contour_of(regular(c.b))}, {}, {});
    ASSERT_EQ(ma.size(), 1u);
    ASSERT_EQ(mb.size(), 1u);
    EXPECT_EQ(segments(ma[0]), c.expected);
    EXPECT_EQ(segments(mb[0]), c.expected);
  }
}

TEST(MorphMatch, RotationFindsTheMatchingStart) {
  const std::vector<Point> corners{{0, 0}, {40, 0}, {40, 20}, {0, 20}};
  const std::vector<Point> shifted{{40, 20}, {0, 20}, {0, 0}, {40, 0}};
  const auto [ma, mb] = match_morph_contours({contour_of(corners)}, {contour_of(shifted)}, {}, {});
  ASSERT_EQ(mb[0].points.size(), ma[0].points.size());
  for (std::size_t i = 0; i < ma[0].points.size(); ++i) expect_point(mb[0].points[i], ma[0].points[i]);
}

double signed_area(const CubicContour& c) {
  double sum = 0;
  for (std::size_t i = 0; i + 1 < c.points.size(); ++i)
    sum += c.points[i].x * c.points[i + 1].y - c.points[i + 1].x * c.points[i].y;
  return sum / 2;
}

TEST(MorphMatch, ReversalIsChosenForTheWholePair) {
  const std::vector<Point> small_cw{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<Point> small_ccw{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  const std::vector<Point> big_cw{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  // Alone, the small counter-clockwise square is reversed to follow A.
  const auto [alone_a, alone_b] = match_morph_contours({contour_of(small_cw)}, {contour_of(small_ccw)}, {}, {});
  EXPECT_GT(signed_area(alone_b[0]), 0);
  // With a large square that keeps its direction in the same pair, neither is reversed.
  const auto [ma, mb] = match_morph_contours({contour_of(small_cw), contour_of(big_cw)},
                                             {contour_of(small_ccw), contour_of(big_cw)}, {}, {});
  EXPECT_LT(signed_area(mb[0]), 0);
  EXPECT_GT(signed_area(mb[1]), 0);
}

TEST(MorphMatch, MissingContourIsOnePointAtTheMatchingPlace) {
  const CubicContour square = contour_of({{150, 150}, {170, 150}, {170, 170}, {150, 170}});
  // Its centre (160, 160) in B's box 0..200 is 0.8 of the way: 80 in A's box 0..100.
  const auto [ma, mb] = match_morph_contours({}, {square}, core::Rect{0, 0, 100, 100}, core::Rect{0, 0, 200, 200});
  ASSERT_EQ(ma.size(), 1u);
  EXPECT_EQ(segments(mb[0]), 12u);
  EXPECT_EQ(ma[0].points.size(), mb[0].points.size());
  EXPECT_TRUE(ma[0].closed);
  for (const Point& p : ma[0].points) EXPECT_EQ(p, (Point{80, 80}));
  // Without the other box the point stays at the contour's own centre.
  const auto [lone_a, lone_b] = match_morph_contours({square}, {}, std::nullopt, std::nullopt);
  for (const Point& p : lone_b[0].points) EXPECT_EQ(p, (Point{160, 160}));
}

}  // namespace
}  // namespace vantrel::geom
