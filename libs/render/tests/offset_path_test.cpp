/*
 * Checks offset_path, which moves each segment of a path sideways by a signed distance to the
 * right of travel, together with its helpers offset_join_point and segment_end_tangents. Each test
 * builds a small core::Path, offsets it with a third argument of 0.1 or 0.01, and compares the
 * result's verbs and end points using the two helpers below. The cases cover distances too small
 * to change anything, miter joins between neighbouring offset segments, segments that are dropped
 * because they cannot be offset, curves checked by flattening, and keeping the sub-path structure.
 */
#include "stroke/path_offset.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel::render {
namespace {

using core::Path;
using core::PathVerb;
using core::Point;

// Ten-unit square traced clockwise on the page, with y growing downward, so the right of travel
// points inward. It is closed, so its first and last offset points must meet.
Path rectangle_clockwise() {
  Path p;
  p.move_to({0, 0});
  p.line_to({10, 0});
  p.line_to({10, 10});
  p.line_to({0, 10});
  p.close();
  return p;
}

// Collects the point each element ends at: pts[0] for moves and lines, pts[1] for quads and pts[2]
// for cubics. Close adds nothing, so a closed rectangle yields five points with the start repeated
// by its closing line.
std::vector<Point> end_points(const Path& path) {
  std::vector<Point> pts;
  for (const auto& el : path.elements()) {
    if (el.verb == PathVerb::Move || el.verb == PathVerb::Line) pts.push_back(el.pts[0]);
    if (el.verb == PathVerb::Quad) pts.push_back(el.pts[1]);
    if (el.verb == PathVerb::Cubic) pts.push_back(el.pts[2]);
  }
  return pts;
}

// Verb sequence alone, to check the structure of the result without its coordinates.
std::vector<PathVerb> verbs(const Path& path) {
  std::vector<PathVerb> v;
  for (const auto& el : path.elements()) v.push_back(el.verb);
  return v;
}

TEST(OffsetPath, TinyDistanceReturnsThePathUnchanged) {
  Path p = rectangle_clockwise();
  p.move_to({20, 20});
  p.cubic_to({30, 0}, {40, 40}, {50, 20});
  // Distances of magnitude up to 5e-10 count as none, so the path comes back equal to the input,
  // including its cubic and second sub-path.
  for (double d : {0.0, 5e-10, -5e-10}) EXPECT_EQ(offset_path(p, d, 0.1), p) << d;
}

TEST(OffsetPath, ClockwiseRectangleShrinksForPositiveAndGrowsForNegativeDistance) {
  const Path inner = offset_path(rectangle_clockwise(), 2, 0.1);
  // Four offset lines plus a closing line back to the first point, then Close. Corners are miter
  // points where neighbouring offset edges meet: the first two edges moved 2 inward meet at (8,
  // 2).
  EXPECT_EQ(verbs(inner), (std::vector{PathVerb::Move, PathVerb::Line, PathVerb::Line, PathVerb::Line,
                                       PathVerb::Line, PathVerb::Close}));
  EXPECT_EQ(end_points(inner), (std::vector<Point>{{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}}));

  const Path outer = offset_path(rectangle_clockwise(), -2, 0.1);
  EXPECT_EQ(end_points(outer), (std::vector<Point>{{-2, -2}, {12, -2}, {12, 12}, {-2, 12}, {-2, -2}}));
}

// A full 180-degree turn is sharper than the 170 degrees that offset_join_point already refuses
// below. The two offset lines are therefore kept whole and linked end to start.
TEST(OffsetPath, TurnBackOnItselfIsBridgedByAStraightLine) {
  Path p;
  p.move_to({0, 0});
  p.line_to({10, 0});
  p.line_to({0, 0});
  const Path out = offset_path(p, 1, 0.1);
  // Right of travel: below the first line, above the returning one; no meeting point.
  EXPECT_EQ(end_points(out), (std::vector<Point>{{0, 1}, {10, 1}, {10, -1}, {0, -1}}));
}

TEST(OffsetPath, UnoffsettableSegmentsAreLeftOutAndTheirNeighboursJoined) {
  Path zero_length;
  zero_length.move_to({0, 0});
  zero_length.line_to({10, 0});
  zero_length.line_to({10, 0});
  zero_length.line_to({10, 10});
  // The repeated point (10, 0) has no direction, so it is skipped, and the lines on either side
  // meet at their miter (9, 1) as if they were adjacent.
  EXPECT_EQ(end_points(offset_path(zero_length, 1, 0.1)), (std::vector<Point>{{0, 1}, {9, 1}, {9, 10}}));

  Path far;
  far.move_to({0, 0});
  far.line_to({10, 0});
  far.line_to({1e7, 0});
  far.move_to({1e7, 0});
  far.line_to({0, 5});
  // The line out to 1e7 and the whole second sub-path starting there leave nothing, so only the
  // first line's offset remains.
  EXPECT_EQ(end_points(offset_path(far, 1, 0.1)), (std::vector<Point>{{0, 1}, {10, 1}}));

  Path nan_only;
  nan_only.move_to({0, 0});
  nan_only.line_to({NAN, 0});
  nan_only.close();
  // A sub-path whose only segment has a NaN coordinate leaves nothing at all, not even its move or
  // close.
  EXPECT_TRUE(offset_path(nan_only, 1, 0.1).empty());
}

TEST(OffsetPath, CubicWithControlPointsOnTheChordIsOffsetAsALine) {
  Path p;
  p.move_to({0, 0});
  p.cubic_to({3, 0}, {7, 0}, {10, 0});
  const Path out = offset_path(p, -2, 0.1);
  // Control points on the chord make the cubic straight, so it becomes one Line. Distance -2 moves
  // it to the left of travel, at y = -2.
  EXPECT_EQ(verbs(out), (std::vector{PathVerb::Move, PathVerb::Line}));
  EXPECT_EQ(end_points(out), (std::vector<Point>{{0, -2}, {10, -2}}));
}

TEST(OffsetPath, CurvesStayAtTheDistanceOnTheRightSideOfTravel) {
  // A quarter of a circle of radius 100 about the origin, clockwise on the
  // page: the right of travel points at the centre.
  const double k = 0.5522847498 * 100;
  Path p;
  p.move_to({100, 0});
  p.cubic_to({100, k}, {k, 100}, {0, 100});
  for (double d : {10.0, -10.0}) {
    // Every flattened point of the offset curve must lie within 0.05 of radius 100 - d: 90 inward
    // for d = 10 and 110 outward for d = -10.
    const Path out = offset_path(p, d, 0.01);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.elements().front().verb, PathVerb::Move);
    core::flatten(out, 0.01, [&](const core::PathElement& el) {
      if (el.verb == PathVerb::Close) return;
      EXPECT_NEAR(std::hypot(el.pts[0].x, el.pts[0].y), 100 - d, 0.05) << d;
    });
  }
}

TEST(OffsetPath, QuadraticIsRaisedToACubic) {
  Path p;
  p.move_to({0, 0});
  p.quad_to({50, 50}, {100, 0});
  const Path out = offset_path(p, 3, 0.01);
  ASSERT_GE(out.size(), 2u);
  // The offset of a quad comes back as a cubic rather than a quad.
  EXPECT_EQ(out.elements()[1].verb, PathVerb::Cubic);
  // Start tangent (1, 1): the right-hand normal is (-1, 1) / sqrt 2.
  EXPECT_NEAR(out.elements()[0].pts[0].x, -3 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(out.elements()[0].pts[0].y, 3 / std::sqrt(2.0), 1e-9);
}

TEST(OffsetPath, ClosedSubPathEndingInACurveClosesWithALineToTheFirstOffsetPoint) {
  Path p;
  p.move_to({100, 0});
  p.cubic_to({100, 50}, {50, 100}, {0, 100});
  p.line_to({0, 0});
  p.close();
  const Path out = offset_path(p, 2, 0.01);
  const auto& els = out.elements();
  ASSERT_GE(els.size(), 3u);
  EXPECT_EQ(els.back().verb, PathVerb::Close);
  EXPECT_EQ(els[els.size() - 2].verb, PathVerb::Line);
  EXPECT_EQ(els[els.size() - 2].pts[0], els.front().pts[0]);
  // The cubic leaves (100, 0) heading in +y, whose right-hand normal is (-1, 0), so distance 2
  // starts the offset at (98, 0). The closing Line returns exactly to that point before Close.
  EXPECT_EQ(els.front().pts[0], (Point{98, 0}));
}

// Start and end coincide but the tangents there differ. The test only asks for a move followed by
// a cubic.
TEST(OffsetPath, CubicLoopReturningToItsStartIsOffset) {
  Path p;
  p.move_to({0, 0});
  p.cubic_to({100, -100}, {100, 100}, {0, 0});
  const Path out = offset_path(p, 1, 0.01);
  EXPECT_GE(out.size(), 2u);
  EXPECT_EQ(out.elements()[1].verb, PathVerb::Cubic);
}

TEST(OffsetPath, SubPathStructureIsKept) {
  Path p = rectangle_clockwise();
  p.move_to({20, 0});
  p.line_to({30, 0});
  p.move_to({40, 0});  // a lone move has nothing to offset
  const Path out = offset_path(p, 1, 0.1);
  // The rectangle keeps its Close, the open line becomes Move plus Line, and the trailing lone
  // move produces nothing.
  EXPECT_EQ(verbs(out), (std::vector{PathVerb::Move, PathVerb::Line, PathVerb::Line, PathVerb::Line,
                                     PathVerb::Line, PathVerb::Close, PathVerb::Move, PathVerb::Line}));
}

TEST(OffsetJoinPoint, MeetsAtTheMiterUnlessTheTurnIsTooSharp) {
  const core::LineSeg a{{0, 0}, {10, 0}};
  const auto right_angle = offset_join_point(a, core::LineSeg{{10, 0}, {10, 10}}, 1);
  ASSERT_TRUE(right_angle);
  // Both offset lines sit one unit right of travel, below the first edge and left of the second,
  // so the right-angle miter is (9, 1).
  EXPECT_NEAR(right_angle->x, 9, 1e-12);
  EXPECT_NEAR(right_angle->y, 1, 1e-12);
  // 1 + cos of a turn of 160 degrees is about 0.06: still joined; 170 degrees (0.015) is not.
  auto turned = [&](double degrees) {
    const double r = degrees * M_PI / 180;
    return core::LineSeg{{10, 0}, {10 + 10 * std::cos(r), 10 * std::sin(r)}};
  };
  EXPECT_TRUE(offset_join_point(a, turned(160), 1));
  EXPECT_FALSE(offset_join_point(a, turned(170), 1));
  // A zero-length second segment has no direction, so there is no join point.
  EXPECT_FALSE(offset_join_point(a, core::LineSeg{{10, 0}, {10, 0}}, 1));
}

// Each end tangent skips control points equal to its end point. For the quad both tangents are (4,
// 2) - (0, 0), and a cubic of four equal points has none, returned as (0, 0).
TEST(SegmentEndTangents, LookPastCoincidentControlPoints) {
  const auto quad = segment_end_tangents(core::QuadSeg{{0, 0}, {0, 0}, {4, 2}});
  EXPECT_EQ(quad[0], (Point{4, 2}));
  EXPECT_EQ(quad[1], (Point{4, 2}));
  const auto cubic = segment_end_tangents(core::CubicSeg{{0, 0}, {0, 0}, {5, 5}, {5, 5}});
  EXPECT_EQ(cubic[0], (Point{5, 5}));
  EXPECT_EQ(cubic[1], (Point{5, 5}));
  const auto point = segment_end_tangents(core::CubicSeg{{1, 1}, {1, 1}, {1, 1}, {1, 1}});
  EXPECT_EQ(point[0], (Point{0, 0}));
}

}  // namespace
}  // namespace vantrel::render
