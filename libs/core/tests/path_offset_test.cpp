/*
 * Tests offset_cubic against a numeric reference built from finite-difference normals. The checks
 * cover exact translation of straight curves, concentric arcs, a tolerance bound on general
 * curves, and capped output on degenerate input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "path_test_distance.hpp"
#include "vantrel/core/path.hpp"

namespace vantrel::core {
namespace {

// The point at parameter t on the offset of c (left in y-down space).
Point exact_offset(const CubicSeg& c, double t, double d) {
  // A central difference of width 2e-7, one-sided at the ends. The normal (dy, -dx) / len points
  // left in y-down space; for travel along +x it points to negative y.
  const double e = 1e-7;
  const Point a = eval(c, std::fmax(0, t - e));
  const Point b = eval(c, std::fmin(1, t + e));
  const double len = distance(a, b);
  return eval(c, t) + Point{(b.y - a.y) / len, -(b.x - a.x) / len} * d;
}

// Largest distance from the offset pieces to the exact offset curve (taken as
// a fine polyline, whose chords stray far less than the tolerances tested).
double worst_deviation(const CubicSeg& c, const Path& offset, double d) {
  // The reference is 1001 samples, and each offset piece is checked at 11 points.
  std::vector<Point> exact;
  for (int i = 0; i <= 1000; ++i) exact.push_back(exact_offset(c, i / 1000.0, d));
  double worst = 0;
  for (const PathSeg& s : offset.segments()) {
    for (int i = 0; i <= 10; ++i) {
      worst = std::fmax(worst, testing::distance_to_polyline(eval(s, i / 10.0), exact));
    }
  }
  return worst;
}

// A straight cubic yields a move plus one cubic with every point shifted by d along the left
// normal: d = 2 moves y by -2.
TEST(OffsetCubic, StraightCubicIsTranslated) {
  const CubicSeg c{{0, 0}, {1, 0}, {2.5, 0}, {3, 0}};
  const Path p = offset_cubic(c, 2, 0.01);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p.elements()[0].verb, PathVerb::Move);
  EXPECT_EQ(p.elements()[0].pts[0], (Point{0, -2}));  // left of +x is up on screen
  EXPECT_EQ(p.elements()[1].pts[0], (Point{1, -2}));
  EXPECT_EQ(p.elements()[1].pts[1], (Point{2.5, -2}));
  EXPECT_EQ(p.elements()[1].pts[2], (Point{3, -2}));

  // The start tangent comes from p2 because p1 repeats p0, giving direction (0.8, 0.6). The left
  // normal (0.6, -0.8) times -5 is (-3, 4), so the end (8, 6) becomes (5, 10).
  const CubicSeg diag{{0, 0}, {0, 0}, {4, 3}, {8, 6}};
  const Path q = offset_cubic(diag, -5, 0.01);
  EXPECT_NEAR(q.elements()[0].pts[0].x, -3, 1e-12);  // right of (0.8, 0.6) by 5
  EXPECT_NEAR(q.elements()[0].pts[0].y, 4, 1e-12);
  EXPECT_NEAR(q.elements().back().pts[2].x, 5, 1e-12);
  EXPECT_NEAR(q.elements().back().pts[2].y, 10, 1e-12);
}

TEST(OffsetCubic, CircleArcOffsetsToConcentricArc) {
  Path arc;
  append_arc_cubics(arc, Arc{{0, 0}, 100, 100, 0, std::numbers::pi / 2, 0}, 1e-9);
  const auto& el = arc.elements();
  // The arc starts at angle 0 on radius 100, and each element omits its start point, so the loop
  // carries it along.
  Point start{100, 0};
  for (const PathElement& e : el) {
    const CubicSeg c{start, e.pts[0], e.pts[1], e.pts[2]};
    for (double d : {10.0, -30.0}) {  // clockwise travel: left is outward
      const Path off = offset_cubic(c, d, 0.01);
      for (const PathSeg& s : off.segments()) {
        for (int i = 0; i <= 16; ++i) {
          EXPECT_NEAR(distance(eval(s, i / 16.0), {0, 0}), 100 + d, 0.01);
        }
      }
    }
    start = e.pts[2];
  }
}

TEST(OffsetCubic, CurvesStayWithinTheTolerance) {
  const CubicSeg curves[] = {
      {{0, 0}, {50, 100}, {150, 100}, {200, 0}},
      {{0, 0}, {100, 100}, {100, -100}, {200, 0}},
      {{0, 0}, {0, 0}, {100, 0}, {100, 100}},
  };
  for (const CubicSeg& c : curves) {
    for (double d : {5.0, -5.0, 20.0}) {
      for (double tol : {0.5, 0.05}) {
        const Path off = offset_cubic(c, d, tol);
        EXPECT_EQ(off.elements()[0].verb, PathVerb::Move);
        // An extra 0.002 allows for the chord error of the reference polyline itself.
        EXPECT_LE(worst_deviation(c, off, d), tol + 0.002) << d << " " << tol;
      }
    }
  }
}

// A single-point cubic still yields a move plus one element. NaN and cusp input must stay within
// 1024 pieces after the move.
TEST(OffsetCubic, DegenerateInputStaysBounded) {
  const Path point = offset_cubic(CubicSeg{{1, 1}, {1, 1}, {1, 1}, {1, 1}}, 3, 0.1);
  EXPECT_EQ(point.size(), 2u);
  const Path nan = offset_cubic(CubicSeg{{0, 0}, {NAN, 0}, {1, 1}, {2, 0}}, 3, 0.1);
  EXPECT_LE(nan.size(), 1u + 1024u);
  const Path cusp = offset_cubic(CubicSeg{{0, 0}, {100, 100}, {0, 100}, {100, 0}}, 60, 1e-6);
  EXPECT_LE(cusp.size(), 1u + 1024u);
}

}  // namespace
}  // namespace vantrel::core
