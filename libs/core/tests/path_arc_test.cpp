/*
 * Tests arc approximation by cubics: how many segments it produces, how far they stray from the
 * true circle, and where arcs start and end under rotation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "vantrel/core/path.hpp"

namespace vantrel::core {
namespace {

constexpr double kPi = std::numbers::pi;

// Both radii 50 and 1000 give the same counts for circles and ellipses, so the larger radius
// drives the count; radius 183 needs 4 cubics and 184 needs 5. Sweeps of zero or NaN add nothing,
// 4 pi doubles the count, and a huge sweep is capped at 1024.
TEST(Arc, SegmentCountFollowsRadiusSweepAndAccuracy) {
  struct Case {
    double rx, ry, sweep, accuracy;
    std::size_t cubics;
  };
  const Case cases[] = {
      {50, 50, 2 * kPi, 0.05, 4},      {500, 500, 2 * kPi, 0.05, 5},
      {1000, 1000, 2 * kPi, 0.05, 6},  {50, 30, 2 * kPi, 0.05, 4},
      {1000, 30, 2 * kPi, 0.05, 6},    {183, 183, 2 * kPi, 0.05, 4},
      {184, 184, 2 * kPi, 0.05, 5},    {50, 50, kPi / 2, 0.05, 1},
      {50, 50, -kPi / 2, 0.05, 1},     {50, 50, 4 * kPi, 0.05, 8},
      {50, 50, 0, 0.05, 0},            {50, 50, NAN, 0.05, 0},
      {0, 0, 2 * kPi, 0.05, 4},        {50, 50, 1e300, 0.05, 1024},
  };
  for (const Case& c : cases) {
    Path p;
    // The Arc fields are centre, rx, ry, start angle, sweep and rotation. The returned count
    // equals the path size because only cubics are appended, with no move.
    const std::size_t n = append_arc_cubics(p, Arc{{0, 0}, c.rx, c.ry, 0, c.sweep, 0}, c.accuracy);
    EXPECT_EQ(n, c.cubics) << c.rx << " " << c.ry << " " << c.sweep;
    EXPECT_EQ(p.size(), n);
  }
}

// Each cubic is sampled at 33 points, and the worst radial error must stay within the requested
// accuracy.
TEST(Arc, CubicsStayWithinTheAccuracyOfTheCircle) {
  for (double accuracy : {0.1, 0.05, 1e-5}) {
    for (double r : {1.0, 50.0, 1000.0}) {
      const Path p = circle_path({10, -20}, r, accuracy);
      double worst = 0;
      for (const PathSeg& seg : p.segments()) {
        for (int i = 0; i <= 32; ++i) {
          const Point q = eval(seg, i / 32.0);
          worst = std::fmax(worst, std::fabs(distance(q, {10, -20}) - r));
        }
      }
      EXPECT_LE(worst, accuracy) << r << " at " << accuracy;
    }
  }
}

// Start angle 0 gives (20, 0), and rotating it a quarter turn clockwise on a y-down screen gives
// (0, 20). The quarter sweep ends at (0, 10), which rotates to (-10, 0).
TEST(Arc, RunsClockwiseFromTheStartAngleWithRotation) {
  const Arc arc{{0, 0}, 20, 10, 0, kPi / 2, kPi / 2};
  const Point s = arc_start(arc);
  EXPECT_NEAR(s.x, 0, 1e-12);
  EXPECT_NEAR(s.y, 20, 1e-12);
  Path p;
  p.move_to(s);
  append_arc_cubics(p, arc, 0.05);
  const Point e = p.elements().back().pts[2];
  EXPECT_NEAR(e.x, -10, 1e-12);
  EXPECT_NEAR(e.y, 0, 1e-12);

  const Path ellipse = ellipse_path({0, 0}, 30, 10, 0, 0.05);
  EXPECT_EQ(ellipse.elements().front().pts[0], (Point{30, 0}));
  EXPECT_NEAR(ellipse.elements()[1].pts[2].y, 10, 1e-12);  // quarter turn: bottom
  EXPECT_EQ(ellipse.elements().back().verb, PathVerb::Close);
}

}  // namespace
}  // namespace vantrel::core
