/*
 * Checks arrow-family presets built by build(name, w, h, adjusts): outline end points, text
 * rectangles and drag handles at chosen adjust values. Several tests compare one preset with
 * another. The turned block arrows are checked against rightArrow's figure through
 * orient_arrow_points. The notched arrow is checked against rightArrow. Right brackets and braces
 * are checked as mirror images of the left ones. Limit cases check that oversize head lengths and
 * adjusts are clamped to fixed geometry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "preset/families.hpp"
#include "preset/path_builder.hpp"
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

TEST(ArrowPresets, RightArrowVerticesTextAndHandles) {
  // At 100 × 50 with both adjusts at 50000, the shaft spans half the height (y 12.5 to 37.5). The
  // head length is 50000 of the short side 50, that is 25, so the head's base sits at x 75.
  const BuiltGeometry g = build("rightArrow", 100, 50, {50000, 50000});
  expect_points(end_points(g),
                {{0, 12.5}, {75, 12.5}, {75, 0}, {100, 25}, {75, 50}, {75, 37.5}, {0, 37.5}});
  // The text rectangle reaches past the head's base to x 87.5, halfway along the 25-long head.
  expect_rect(g.text_rect, {0, 12.5, 87.5, 37.5});
  ASSERT_EQ(g.handles.size(), 2u);
  expect_point(g.handles[0].position, {75, 12.5});
  expect_point(g.handles[0].origin, {75, 25});
  expect_point(g.handles[1].origin, {100, 25});
  expect_point(g.handles[1].position, {75, 25});
  // The second handle's maximum on this 2:1 box is 200000.
  EXPECT_EQ(g.handles[1].max, 200000);
  // With the second adjust at 0, the build returns a single handle.
  EXPECT_EQ(build("rightArrow", 100, 50, {50000, 0}).handles.size(), 1u);
}

TEST(ArrowPresets, TurnedBlockArrows) {
  // Each direction is rightArrow's figure turned: the same vertices through
  // orient_arrow_points, and a text rectangle with its corners in order.
  const Point right[] = {{0, 25}, {75, 25}, {75, 0}, {100, 50}, {75, 100}, {75, 75}, {0, 75}};
  // The reference list `right` is rightArrow on 100 × 100 at {50000, 25000}: shaft from y 25 to
  // 75, head 25 long with its base at x 75. Each case below is built with the same adjusts so that
  // only the turn differs.
  struct Case {
    std::string_view name;
    ArrowDirection d;
    Rect text;
  };
  const Case cases[] = {{"leftArrow", ArrowDirection::Left, {12.5, 25, 100, 75}},
                        {"upArrow", ArrowDirection::Up, {25, 12.5, 75, 100}},
                        {"downArrow", ArrowDirection::Down, {25, 0, 75, 87.5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BuiltGeometry g = build(c.name, 100, 100, {50000, 25000});
    expect_points(end_points(g), orient_arrow_points(right, c.d, 100, 100));
    expect_rect(g.text_rect, c.text);
  }
}

TEST(ArrowPresets, HeadLengthLimits) {
  // Head-length adjust 1000000 is far beyond its range, so the head is capped rather than leaving
  // the box.
  const BuiltGeometry down = build("downArrow", 100, 300, {50000, 1000000});
  expect_point(end_points(down)[1], {25, 0});  // hd = 300: the head's base on the top edge
  // In leftRightArrow both heads share the length, so the cap is half of the 200 width. The heads
  // meet at x 100, and the text rectangle collapses to the zero-width line x = 100.
  const BuiltGeometry lr = build("leftRightArrow", 200, 100, {50000, 1e7});
  expect_point(end_points(lr)[1], {100, 0});  // hd = L/2
  expect_rect(lr.text_rect, {100, 25, 100, 75});
}

TEST(ArrowPresets, HomePlateAndChevron) {
  // Adjust 150000 exceeds homePlate's maximum of 100000 and is clamped. The point then takes the
  // whole width, so the corners repeat and the handle sits at (0, 0).
  const BuiltGeometry home = build("homePlate", 100, 100, {150000});
  expect_points(end_points(home), {{0, 0}, {0, 0}, {100, 50}, {0, 100}, {0, 100}});
  ASSERT_EQ(home.handles.size(), 1u);
  EXPECT_EQ(home.handles[0].max, 100000);
  expect_point(home.handles[0].position, {0, 0});
  // On a square box at 60000 the chevron's text spans the full box; on 200 × 100 at 50000 it is
  // inset 50 on each side.
  expect_rect(build("chevron", 100, 100, {60000}).text_rect, {0, 0, 100, 100});
  expect_rect(build("chevron", 200, 100, {50000}).text_rect, {50, 0, 150, 100});
}

TEST(ArrowPresets, QuadArrowKeepsAWideShaft) {
  // On the 100 side, 50000 gives the shaft half-width 25 and 10000 gives the head base half-width
  // 10. The head length of 22.5 shows in pts[5] at y 22.5.
  const BuiltGeometry g = build("quadArrow", 100, 100, {50000, 10000, 22500});
  const auto pts = end_points(g);
  // The shaft half-width 25 exceeds the heads' base half-width 10.
  expect_point(pts[3], {25, 25});
  expect_point(pts[5], {40, 22.5});
  expect_rect(g.text_rect, {25, 25, 75, 75});
}

TEST(ArrowPresets, BentArrowWithoutAnInnerArc) {
  // The fourth adjust 0 leaves the inner corner square. The cubic counts compare this build with
  // the default build, which must have more curves.
  const BuiltGeometry g = build("bentArrow", 100, 100, {25000, 25000, 25000, 0});
  std::size_t curves = 0;
  for (const auto& el : g.paths[0].elements.elements()) curves += el.verb == core::PathVerb::Cubic;
  const BuiltGeometry rounded = build("bentArrow", 100, 100);
  std::size_t rounded_curves = 0;
  for (const auto& el : rounded.paths[0].elements.elements()) {
    rounded_curves += el.verb == core::PathVerb::Cubic;
  }
  EXPECT_GT(curves, 0u);
  EXPECT_GT(rounded_curves, curves);
  // The inner corner is square at (th, aw2 + th/2) = (25, 37.5).
  const auto pts = end_points(g);
  expect_point(pts[pts.size() - 2], {25, 37.5});
}

TEST(ArrowPresets, ArrowCalloutBox) {
  // The box takes 64977/100000 of the 200 height, so its top is 200 − 129.954 = 70.046. The text
  // rectangle is exactly that box.
  const BuiltGeometry g = build("upArrowCallout", 100, 200, {25000, 25000, 25000, 64977});
  expect_rect(g.text_rect, {0, 70.046, 100, 200}, 1e-9);
  const auto pts = end_points(g);
  expect_point(pts[1], {0, 70.046}, 1e-9);
  expect_point(pts[3], {37.5, 25}, 1e-9);
  expect_point(pts[5], {50, 0}, 1e-9);
}

TEST(ArrowPresets, NotchedAndStripedReuseRightArrow) {
  // With default adjusts on 200 × 100, the notched arrow keeps rightArrow's text box and handles.
  // It differs in its outline, which ends at the notch vertex (25, 50).
  const BuiltGeometry arrow = build("rightArrow", 200, 100);
  const BuiltGeometry notched = build("notchedRightArrow", 200, 100);
  EXPECT_EQ(notched.text_rect, arrow.text_rect);
  EXPECT_EQ(notched.handles, arrow.handles);
  expect_point(end_points(notched).back(), {25, 50});
  const BuiltGeometry striped = build("stripedRightArrow", 200, 100);
  // Path 0 holds the two stripes, from x 0 to 3.125 and from 6.25 to 12.5. Path 1, the arrow body,
  // starts at x 15.625.
  expect_points(
      end_points(striped, 0),
      {{0, 25}, {3.125, 25}, {3.125, 75}, {0, 75}, {6.25, 25}, {12.5, 25}, {12.5, 75}, {6.25, 75}});
  expect_point(end_points(striped, 1).front(), {15.625, 25});
}

TEST(ArrowPresets, RightBracketMirrorsLeftBracket) {
  // Builds leftX and rightX for X in Bracket and Brace on 60 × 200. Each right end point must be
  // the left one mirrored (x → 60 − x), with the same element count in each path.
  for (std::string_view pair : {"Bracket", "Brace"}) {
    const BuiltGeometry left = build(std::string("left") + std::string(pair), 60, 200);
    const BuiltGeometry right = build(std::string("right") + std::string(pair), 60, 200);
    ASSERT_EQ(left.paths.size(), 2u);
    ASSERT_EQ(right.paths.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      const auto l = end_points(left, i);
      const auto r = end_points(right, i);
      ASSERT_EQ(l.size(), r.size());
      for (std::size_t k = 0; k < l.size(); ++k) expect_point(r[k], {60 - l[k].x, l[k].y}, 1e-9);
      EXPECT_EQ(left.paths[i].elements.size(), right.paths[i].elements.size());
    }
  }
}

TEST(ArrowPresets, BracePairFillIsARoundedRectangle) {
  const BuiltGeometry g = build("bracePair", 200, 100);
  // The fill must equal a rectangle with all four corners rounded at radius 8.333. Its text
  // rectangle is inset 9.9996 on every side.
  const CornerSpec c{CornerKind::Round, 8.333};
  EXPECT_EQ(g.paths[0].elements, rect_with_corners_path(200, 100, {c, c, c, c}));
  expect_rect(g.text_rect, {9.9996, 9.9996, 190.0004, 90.0004}, 1e-9);
}

TEST(ArrowPresets, BracketLineShape) {
  const BuiltGeometry g = build("leftBracket", 60, 200);
  // Path 1 runs from the bottom-right corner (60, 200) to the top-right corner (60, 0), while path
  // 0 ends with a Close.
  const auto pts = end_points(g, 1);
  expect_point(pts.front(), {60, 200});
  expect_point(pts.back(), {60, 0}, 1e-9);
  EXPECT_EQ(g.paths[0].elements.elements().back().verb, core::PathVerb::Close);
}

}  // namespace
}  // namespace vantrel::geom
