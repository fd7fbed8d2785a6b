/*
 * Tests flattening of curves into lines, and arc length together with its inverse. The tests
 * compare against dense sampling and closed forms, and check that degenerate input stays bounded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "path_test_distance.hpp"
#include "vantrel/core/path.hpp"

namespace vantrel::core {
namespace {

constexpr double kPi = std::numbers::pi;

using testing::distance_to_polyline;

// The cases include a cubic with a repeated control point and a collinear one. Flatten emits a
// Move then Lines whose pts[0] is the vertex, so collecting pts[0] rebuilds the polyline, and 2001
// samples must lie within tol of it.
TEST(Flatten, EveryCurvePointLiesWithinTheTolerance) {
  const PathSeg curves[] = {
      QuadSeg{{0, 0}, {50, 200}, {100, 0}},
      CubicSeg{{0, 0}, {300, 400}, {-200, 400}, {100, 0}},
      CubicSeg{{0, 0}, {0, 0}, {1000, 0}, {1000, 1000}},
      CubicSeg{{0, 0}, {1, 1}, {2, 2}, {3, 3}},
  };
  for (double tol : {0.25, 0.02, 1.0}) {
    for (const PathSeg& seg : curves) {
      Path p;
      p.move_to(seg_start(seg));
      if (const auto* q = std::get_if<QuadSeg>(&seg)) {
        p.quad_to(q->p1, q->p2);
      } else {
        const auto& c = std::get<CubicSeg>(seg);
        p.cubic_to(c.p1, c.p2, c.p3);
      }
      std::vector<Point> poly;
      flatten(p, tol, [&](const PathElement& el) {
        ASSERT_NE(el.verb, PathVerb::Close);
        poly.push_back(el.pts[0]);
      });
      ASSERT_GE(poly.size(), 2u);
      EXPECT_EQ(poly.back(), seg_end(seg));
      for (int i = 0; i <= 2000; ++i) {
        EXPECT_LE(distance_to_polyline(eval(seg, i / 2000.0), poly), tol);
      }
    }
  }
}

// Move, Line and Close are passed on unchanged and in order, including a Line after a Close.
TEST(Flatten, PassesMovesLinesAndClosesThrough) {
  Path p;
  p.move_to({0, 0});
  p.line_to({10, 0});
  p.close();
  p.line_to({0, 10});
  std::vector<PathVerb> verbs;
  flatten(p, 0.25, [&](const PathElement& el) { verbs.push_back(el.verb); });
  EXPECT_EQ(verbs, (std::vector<PathVerb>{PathVerb::Move, PathVerb::Line, PathVerb::Close,
                                          PathVerb::Line}));
}

// With controls at 1e300 and NaN, the output must stay at most a move plus 4097 lines, so the
// subdivision count is capped rather than following the error estimate.
TEST(Flatten, HugeOrNonFiniteCurvesStayBounded) {
  Path p;
  p.move_to({0, 0});
  p.cubic_to({1e300, 0}, {0, 1e300}, {1, 1});
  p.quad_to({NAN, 0}, {2, 2});
  std::size_t lines = 0;
  flatten(p, 0.25, [&](const PathElement&) { ++lines; });
  EXPECT_LE(lines, 1u + 4096u + 1u);
}

// The quad (0,0),(0.5,0),(1,1) traces x = t, y = t^2. Its length, (2 sqrt 5 + asinh 2) / 4, is
// about 1.4789.
TEST(Arclen, MatchesClosedForms) {
  EXPECT_DOUBLE_EQ(arclen(LineSeg{{0, 0}, {3, 4}}, 1e-9), 5);
  // A straight cubic with uneven speed still measures its chord.
  EXPECT_NEAR(arclen(CubicSeg{{0, 0}, {9, 0}, {9.5, 0}, {10, 0}}, 1e-9), 10, 1e-8);
  // y = x^2 on [0, 1].
  const double parabola = (2 * std::sqrt(5.0) + std::asinh(2.0)) / 4;
  EXPECT_NEAR(arclen(QuadSeg{{0, 0}, {0.5, 0}, {1, 1}}, 1e-10), parabola, 1e-9);
  // A circle of radius 100 built to 1e-9 measures 2 pi r.
  double total = 0;
  for (const PathSeg& s : circle_path({0, 0}, 100, 1e-9).segments()) total += arclen(s, 1e-9);
  EXPECT_NEAR(total, 2 * kPi * 100, 1e-6);
}

// inv_arclen must give a t where the length of [0, t] matches the target within the accuracy.
// Targets at or below 0 give 0, and targets past the total give 1.
TEST(Arclen, InverseRoundTrips) {
  const PathSeg segs[] = {
      LineSeg{{0, 0}, {30, 40}},
      QuadSeg{{0, 0}, {0.5, 0}, {1, 1}},
      CubicSeg{{0, 0}, {100, 0}, {0, 100}, {100, 100}},
      CubicSeg{{0, 0}, {50, 80}, {60, -80}, {100, 0}},
  };
  for (const PathSeg& seg : segs) {
    const double total = arclen(seg, 1e-9);
    for (double accuracy : {1e-3, 1e-7}) {
      for (double f : {0.01, 0.25, 0.5, 0.9, 0.999}) {
        const double t = inv_arclen(seg, f * total, accuracy);
        EXPECT_NEAR(arclen(subsegment(seg, 0, t), 1e-10), f * total, accuracy);
      }
    }
    EXPECT_EQ(inv_arclen(seg, 0, 1e-6), 0);
    EXPECT_EQ(inv_arclen(seg, -5, 1e-6), 0);
    EXPECT_EQ(inv_arclen(seg, total * 2, 1e-6), 1);
  }
}

}  // namespace
}  // namespace vantrel::core
