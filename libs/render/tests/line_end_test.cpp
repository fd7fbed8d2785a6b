/*
 * Checks how line ends shorten a path and which heads are drawn at its ends. line_end_inset gives
 * the length to cut for each kind, size and cap, and trim_path_ends cuts lengths from the start of
 * the first open sub-path and the end of the last. line_end_heads builds filled or stroked head
 * shapes at the end points, aimed along the last distinct point and mapped by the local transform.
 * The expected sizes fit a base e of 2 for a 1-pt line and the line width for 3- and 4-pt lines.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "stroke/line_end_heads.hpp"
#include "vantrel/render/line_ends.hpp"

namespace vantrel::render {
namespace {

using core::Path;
using core::PathVerb;
using core::Point;

// Width and length names default to med.
model::LineEnd end_of(const char* type, const char* w = "med", const char* len = "med") {
  return model::LineEnd{type, w, len};
}

TEST(LineEndInset, ByKindSizeAndCapExtension) {
  // Sine of the angle whose tangent is 10 / 8, half width over length of a 4-pt lg/sm arrow (W =
  // 20, L = 8); its inset is half the line width over this, capped at 8.
  const double arrow_f = std::sin(std::atan2(10.0, 8.0));
  struct Case {
    const char* label;
    double width, extra;
    std::optional<model::LineEnd> end;
    double expected;
  };
  // Traced: a 4-pt large length is 5 * 4 = 20, and the square cap's extra 2 makes 22; small on 1
  // pt and large on 3 pt give 4 and 15; stealth is 1.6 + 7.2 = 8.8 of a medium length 12. Any size
  // name but sm or lg counts as medium, and unknown kinds cut nothing.
  const Case cases[] = {
      {"no end", 1, 0.5, std::nullopt, 0},
      {"1-pt medium triangle: e = 2, L = 6", 1, 0, end_of("triangle"), 6},
      {"square cap adds half the width", 4, 2, end_of("triangle", "sm", "lg"), 22},
      {"4-pt lg/sm arrow", 4, 0, end_of("arrow", "lg", "sm"), std::fmin(2 / arrow_f, 8)},
      {"arrow with square cap", 4, 2, end_of("arrow", "lg", "sm"), std::fmin(2 / arrow_f, 8) + 2},
      {"stealth: notch as wide as the line", 4, 0, end_of("stealth"), (4 * 0.4 / 12 + 0.6) * 12},
      {"diamond ignores the cap", 4, 2, end_of("diamond"), 0},
      {"oval ignores the cap", 4, 2, end_of("oval"), 0},
      {"none", 4, 2, end_of("none"), 0},
      {"misspelt kind does not shorten", 4, 2, end_of("triangel"), 0},
      {"unknown two-letter size is medium", 1, 0, end_of("triangle", "xx", "xx"), 6},
      {"three-letter size other than med is medium", 1, 0, end_of("triangle", "lgg", "sml"), 6},
      {"small", 1, 0, end_of("triangle", "sm", "sm"), 4},
      {"large", 3, 0, end_of("triangle", "lg", "lg"), 15},
  };
  // A 1e-12 tolerance: the inset must match these formulas up to rounding.
  for (const Case& c : cases) EXPECT_NEAR(line_end_inset(c.width, c.extra, c.end), c.expected, 1e-12) << c.label;
}

// The path's start: the point of its first element, a move.
Point first_point(const Path& p) { return p.elements().front().pts[0]; }

Point last_point(const Path& p) {
  const auto& el = p.elements().back();
  // A cubic ends at its third point and a quad at its second; other verbs hold their point in
  // pts[0].
  return el.verb == PathVerb::Cubic ? el.pts[2] : el.verb == PathVerb::Quad ? el.pts[1] : el.pts[0];
}

TEST(TrimPathEnds, StraightCubicIsCutAtTheArcLength) {
  // Evenly spaced control points: arc length runs linearly with t, 30 in all.
  Path p;
  p.move_to({0, 0});
  p.cubic_to({10, 0}, {20, 0}, {30, 0});
  // Cuts 6 from the start and 4.5 from the end of the 30-long line, leaving 6..25.5.
  const Path trimmed = trim_path_ends(p, 6, 4.5);
  // Still a move and one cubic: the curve is split, not flattened.
  ASSERT_EQ(trimmed.size(), 2u);
  EXPECT_NEAR(first_point(trimmed).x, 6, 1e-3);
  EXPECT_NEAR(last_point(trimmed).x, 25.5, 1e-3);
  EXPECT_EQ(trimmed.elements()[1].verb, PathVerb::Cubic);
}

TEST(TrimPathEnds, CircularArcIsCutWhereTheRemainingLengthIsReached) {
  // A half circle of radius 50 in two quarter cubics (length 50 pi), trimmed
  // across the first quarter into the second from the start.
  const double r = 50;
  Path p;
  core::Arc arc{{0, 0}, r, r, 0, M_PI, 0};
  p.move_to(core::arc_start(arc));
  core::append_arc_cubics(p, arc, 1e-6);
  // Cuts of 100 and 25 are 2 and 0.5 radians of arc, so the ends land at angles 2 and pi - 0.5; 2
  // radians is past the first quarter's end at pi / 2.
  const double start_cut = r * 2.0;  // 2 radians along the arc
  const double end_cut = r * 0.5;
  const Path trimmed = trim_path_ends(p, start_cut, end_cut);
  const Point s = first_point(trimmed);
  const Point e = last_point(trimmed);
  EXPECT_NEAR(s.x, r * std::cos(2.0), 0.01);
  // 0.01 allows for the cubic approximation of the circle.
  EXPECT_NEAR(s.y, r * std::sin(2.0), 0.01);
  EXPECT_NEAR(e.x, r * std::cos(M_PI - 0.5), 0.01);
  EXPECT_NEAR(e.y, r * std::sin(M_PI - 0.5), 0.01);
}

TEST(TrimPathEnds, OnlyTheOpenFirstAndLastSubPathsAreShortened) {
  Path p;
  p.move_to({0, 0});
  p.line_to({10, 0});
  p.line_to({20, 0});
  p.move_to({0, 10});
  p.line_to({10, 10});
  p.move_to({0, 20});
  p.line_to({30, 20});
  // The start cut of 12 passes the first segment's end at 10, dropping it and leaving the start 2
  // along the second; the end cut of 5 ends the last sub-path at 25; the middle one is untouched.
  const Path trimmed = trim_path_ends(p, 12, 5);
  const std::vector<core::PathElement> expected = {
      {PathVerb::Move, {Point{12, 0}}}, {PathVerb::Line, {Point{20, 0}}},
      {PathVerb::Move, {Point{0, 10}}}, {PathVerb::Line, {Point{10, 10}}},
      {PathVerb::Move, {Point{0, 20}}}, {PathVerb::Line, {Point{25, 20}}},
  };
  EXPECT_EQ(trimmed.elements(), expected);

  Path closed;
  closed.move_to({0, 0});
  closed.line_to({10, 0});
  closed.line_to({10, 10});
  closed.close();
  // A closed path has no open end, so both cuts leave it unchanged.
  EXPECT_EQ(trim_path_ends(closed, 3, 3), closed);
}

TEST(TrimPathEnds, PathShorterThanItsInsetsDisappears) {
  Path p;
  p.move_to({0, 0});
  p.line_to({5, 0});
  p.line_to({8, 0});
  // The path is 8 long: cuts adding to more than 8 or exactly 8, or an infinite cut, leave
  // nothing.
  EXPECT_TRUE(trim_path_ends(p, 6, 6).empty());
  EXPECT_TRUE(trim_path_ends(p, 8, 0).empty());
  EXPECT_TRUE(trim_path_ends(p, INFINITY, 0).empty());
  // A NaN cut leaves the path as it was.
  EXPECT_EQ(trim_path_ends(p, NAN, 0), p);
}

Path straight(Point a, Point b) {
  Path p;
  p.move_to(a);
  p.line_to(b);
  return p;
}

// Collects the points of move and line elements in order; close and curve elements add nothing.
std::vector<Point> polygon(const Path& p) {
  std::vector<Point> pts;
  for (const auto& el : p.elements())
    if (el.verb == PathVerb::Move || el.verb == PathVerb::Line) pts.push_back(el.pts[0]);
  return pts;
}

void expect_points_near(const std::vector<Point>& got, const std::vector<Point>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
  }
}

TEST(LineEndHeads, FilledKindsAtTheHeadAndTail) {
  // Line from (10, 0) to (110, 0), width 1: e = 2, medium W = L = 6.
  const Path line = straight({10, 0}, {110, 0});
  struct Case {
    const char* type;
    std::vector<Point> tail;  // at (110, 0), pointing along +x
  };
  // The triangle's tip is the end point and its base lies L = 6 back, 3 either side; a misspelt
  // kind still draws a triangle although its inset is 0; stealth adds a notch 0.6 * 6 = 3.6 back;
  // the diamond is centred on the end point, 3 each way.
  const Case cases[] = {
      {"triangle", {{110, 0}, {104, 3}, {104, -3}}},
      {"misspelt", {{110, 0}, {104, 3}, {104, -3}}},
      {"stealth", {{110, 0}, {104, 3}, {106.4, 0}, {104, -3}}},
      {"diamond", {{113, 0}, {110, 3}, {107, 0}, {110, -3}}},
  };
  for (const Case& c : cases) {
    model::Line l;
    l.tail_end = end_of(c.type);
    // Only the tail end is set, so one head is expected.
    const auto heads = line_end_heads(l, line, core::Affine::identity(), 1);
    ASSERT_EQ(heads.size(), 1u) << c.type;
    // Filled kinds have no stroke and a closed path.
    EXPECT_FALSE(heads[0].stroke);
    EXPECT_EQ(heads[0].path.elements().back().verb, PathVerb::Close);
    expect_points_near(polygon(heads[0].path), c.tail);
  }

  model::Line head_only;
  // At the head the triangle points back along -x from (10, 0): 4 long, 10 wide.
  head_only.head_end = end_of("triangle", "lg", "sm");  // W = 10, L = 4
  const auto heads = line_end_heads(head_only, line, core::Affine::identity(), 1);
  ASSERT_EQ(heads.size(), 1u);
  expect_points_near(polygon(heads[0].path), {{10, 0}, {14, -5}, {14, 5}});
}

TEST(LineEndHeads, OvalIsCentredOnTheEndPoint) {
  model::Line l;
  l.tail_end = end_of("oval", "lg", "sm");  // W = 10 across, L = 4 along
  const auto heads = line_end_heads(l, straight({0, 0}, {0, 50}), core::Affine::identity(), 1);
  ASSERT_EQ(heads.size(), 1u);
  // The box spans W = 10 across the line and L = 4 along it, centred on the end point (0, 50).
  const auto box = heads[0].path.bounding_box();
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->x0, -5, 1e-6);
  EXPECT_NEAR(box->x1, 5, 1e-6);
  EXPECT_NEAR(box->y0, 48, 1e-6);
  EXPECT_NEAR(box->y1, 52, 1e-6);
}

TEST(LineEndHeads, OpenArrowIsStrokedWithItsCornerMovedBackByTheInset) {
  model::Line l;
  l.tail_end = end_of("arrow", "lg", "sm");  // width 4: W = 20, L = 8
  const auto heads = line_end_heads(l, straight({0, 0}, {100, 0}), core::Affine::identity(), 4);
  ASSERT_EQ(heads.size(), 1u);
  ASSERT_TRUE(heads[0].stroke);
  // The arrow is stroked with the line's own width, a miter join of limit 100, round caps and no
  // dashes.
  EXPECT_EQ(heads[0].stroke->width, 4);
  EXPECT_EQ(heads[0].stroke->join, LineJoin::Miter);
  EXPECT_EQ(heads[0].stroke->miter_limit, 100);
  EXPECT_EQ(heads[0].stroke->start_cap, LineCap::Round);
  EXPECT_EQ(heads[0].stroke->end_cap, LineCap::Round);
  EXPECT_TRUE(heads[0].stroke->dashes.empty());
  const double i = line_end_inset(4, 0, l.tail_end);
  EXPECT_NE(heads[0].path.elements().back().verb, PathVerb::Close);
  // An open polyline whose corner sits i before the end point, its arms running L = 8 back and W /
  // 2 = 10 out.
  expect_points_near(polygon(heads[0].path), {{92 - i, 10}, {100 - i, 0}, {92 - i, -10}});
}

TEST(LineEndHeads, DirectionComesFromTheLastDistinctPointMappedByTheLocalTransform) {
  // The cubic ends along its last control point (80, 50) -> (100, 50), with a
  // repeated end point that must be looked past.
  Path p;
  p.move_to({0, 0});
  p.cubic_to({0, 50}, {80, 50}, {100, 50});
  // A repeated end point, which gives no direction of its own.
  p.line_to({100, 50});
  model::Line l;
  l.head_end = end_of("triangle");
  l.tail_end = end_of("triangle");
  const core::Affine local = core::Affine::translate(5, 7);
  // The head comes first and then the tail; the translation moves both by (5, 7).
  const auto heads = line_end_heads(l, p, local, 1);
  ASSERT_EQ(heads.size(), 2u);
  // The head takes its direction from the first control point (0, 50): tip at (5, 7), base 6
  // further down the path at y = 13, 3 either side.
  expect_points_near(polygon(heads[0].path), {{5, 7}, {8, 13}, {2, 13}});  // pointing up
  expect_points_near(polygon(heads[1].path), {{105, 57}, {99, 60}, {99, 54}});  // pointing right
}

TEST(LineEndHeads, NoHeadWithoutDirectionOrKind) {
  model::Line l;
  l.head_end = end_of("triangle");
  l.tail_end = end_of("none");
  // A zero-length line has no direction, so neither end draws.
  EXPECT_TRUE(line_end_heads(l, straight({3, 3}, {3, 3}), core::Affine::identity(), 1).empty());
  Path lone;
  lone.move_to({0, 0});
  // A lone move has no segment, so no heads.
  EXPECT_TRUE(line_end_heads(l, lone, core::Affine::identity(), 1).empty());
  // The tail kind none draws nothing, leaving only the head.
  EXPECT_EQ(line_end_heads(l, straight({0, 0}, {9, 0}), core::Affine::identity(), 1).size(), 1u);
}

}  // namespace
}  // namespace vantrel::render
