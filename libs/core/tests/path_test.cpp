/*
 * Tests Affine composition, rotation sense, inversion and finiteness, and checks Path segment
 * building, transforms, tight bounding boxes and subsegments against worked values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "vantrel/core/path.hpp"

namespace vantrel::core {
namespace {

constexpr double kPi = std::numbers::pi;

// Compares both coordinates within eps.
void expect_near(Point got, Point want, double eps = 1e-9) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
}

// a * b applies b first: scaling (1,1) by (2,3) then translating gives (12,23). A half turn about
// (5,5) maps (0,5) to (10,5).
TEST(Affine, ComposesRightToLeftAndInverts) {
  const Affine t = Affine::translate(10, 20) * Affine::scale(2, 3);
  expect_near(t.apply({1, 1}), {12, 23});
  const Affine r = Affine::rotate(kPi / 2);
  expect_near(r.apply({1, 0}), {0, 1});  // clockwise on a y-down screen
  const Affine rc = Affine::rotate_about(kPi, {5, 5});
  expect_near(rc.apply({0, 5}), {10, 5});

  // In field order xx, yx, xy, yy, dx, dy, the determinant is 2*3 - (-1)*1 = 7, so an inverse
  // exists; both products must act as identity.
  const Affine m{2, 1, -1, 3, 4, -5};
  const auto inv = m.inverse();
  ASSERT_TRUE(inv.has_value());
  expect_near((m * *inv).apply({7, -3}), {7, -3});
  expect_near((*inv * m).apply({-2, 9}), {-2, 9});
}

TEST(Affine, SingularOrNonFiniteHasNoInverse) {
  // Determinant 1*4 - 2*2 = 0 gives no inverse. With 1e300 on the diagonal the determinant
  // overflows, so again none.
  EXPECT_FALSE((Affine{1, 2, 2, 4, 0, 0}.inverse()));
  EXPECT_FALSE((Affine{NAN, 0, 0, 1, 0, 0}.inverse()));
  EXPECT_FALSE((Affine{1e300, 0, 0, 1e300, 0, 0}.inverse()));
  EXPECT_FALSE((Affine{1, 0, 0, 1, INFINITY, 0}.is_finite()));
}

// The seven segments are the line, the quad, the closing line (0,10) to (0,0), the line from (0,0)
// to (5,5), the second subpath's line and its closing line, and a zero-length line. The last close
// adds nothing because the point is already at its start.
TEST(Path, SegmentsCloseBackToTheSubPathStart) {
  Path p;
  p.move_to({0, 0});
  p.line_to({10, 0});
  p.quad_to({10, 10}, {0, 10});
  p.close();
  p.line_to({5, 5});  // continues from the closed sub-path's start
  p.move_to({20, 20});
  p.line_to({30, 20});
  p.close();
  p.move_to({40, 40});
  p.line_to({40, 40});
  p.close();  // already at the start: no closing line
  const auto segs = p.segments();
  ASSERT_EQ(segs.size(), 7u);
  expect_near(seg_start(segs[2]), {0, 10});
  expect_near(seg_end(segs[2]), {0, 0});
  expect_near(seg_start(segs[3]), {0, 0});
  expect_near(seg_end(segs[5]), {20, 20});
  EXPECT_TRUE(std::holds_alternative<LineSeg>(segs[6]));
}

TEST(Path, TransformMapsEveryPointIncludingControls) {
  Path p;
  p.move_to({1, 2});
  p.cubic_to({3, 4}, {5, 6}, {7, 8});
  p.close();
  // Scale by 2 then translate by (1,-1): (3,4) becomes (7,7) and (7,8) becomes (15,15).
  const Path q = p.transformed(Affine::translate(1, -1) * Affine::scale(2, 2));
  EXPECT_EQ(q.elements()[1].pts[0], (Point{7, 7}));
  EXPECT_EQ(q.elements()[1].pts[2], (Point{15, 15}));
  EXPECT_EQ(q.elements()[2].verb, PathVerb::Close);
}

// The box follows curve extrema, not control points: the controls reach y = 1 but the cubic peaks
// at 0.75, and the quad's peak is 0.5*(-2) = -1.
TEST(Path, BoundingBoxIsTightOnCurveExtrema) {
  Path cubic;
  cubic.move_to({0, 0});
  cubic.cubic_to({0, 1}, {1, 1}, {1, 0});  // peak 0.75 at t = 0.5
  const auto b = cubic.bounding_box();
  ASSERT_TRUE(b);
  EXPECT_NEAR(b->y1, 0.75, 1e-12);
  EXPECT_NEAR(b->x0, 0, 1e-12);
  EXPECT_NEAR(b->x1, 1, 1e-12);

  Path quad;
  quad.move_to({0, 0});
  quad.quad_to({1, -2}, {2, 0});  // peak -1 at t = 0.5
  EXPECT_NEAR(quad.bounding_box()->y0, -1, 1e-12);

  Path loop;  // x overshoots on both sides: extrema at t = (11 -+ sqrt 33) / 22
  loop.move_to({0, 0});
  loop.cubic_to({4, 1}, {-3, 1}, {1, 0});
  const auto lb = loop.bounding_box();
  const double t1 = (11 - std::sqrt(33.0)) / 22;
  const double t2 = (11 + std::sqrt(33.0)) / 22;
  const PathSeg s = loop.segments()[0];
  EXPECT_NEAR(lb->x1, eval(s, t1).x, 1e-12);
  EXPECT_NEAR(lb->x0, eval(s, t2).x, 1e-12);

  // An empty path has no box, and a lone move gives a zero-size rectangle at its point.
  EXPECT_FALSE(Path{}.bounding_box());
  Path lone;
  lone.move_to({3, 4});
  EXPECT_EQ(*lone.bounding_box(), (Rect{3, 4, 3, 4}));
}

// sub(u) must equal seg(t0 + u(t1 - t0)) and keep the same segment kind. A reversed range runs
// backwards, and an equal range collapses to one point.
TEST(Segment, SubsegmentFollowsTheParentCurve) {
  const PathSeg segs[] = {
      LineSeg{{0, 0}, {10, 5}},
      QuadSeg{{0, 0}, {5, 10}, {10, 0}},
      CubicSeg{{0, 0}, {3, 9}, {7, -9}, {10, 0}},
  };
  const double ranges[][2] = {{0, 1}, {0.2, 0.7}, {0.9, 0.3}, {0.5, 0.5}};
  for (const PathSeg& seg : segs) {
    for (const auto& r : ranges) {
      const PathSeg sub = subsegment(seg, r[0], r[1]);
      EXPECT_EQ(sub.index(), seg.index());
      for (double u : {0.0, 0.25, 0.5, 0.8, 1.0}) {
        expect_near(eval(sub, u), eval(seg, r[0] + u * (r[1] - r[0])));
      }
    }
  }
}

}  // namespace
}  // namespace vantrel::core
