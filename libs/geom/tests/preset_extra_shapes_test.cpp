// The extra set's straight-edged presets: the name checks of its step,
// the callouts and their leaders, tabs, the trapezoid's handles, the arrow
// callouts' clamps and the funnel's hole.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "preset/builders.hpp"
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

// Calls only the extra-set step, with no adjusts. A name outside the set gives an empty optional
// instead of reaching other steps.
std::optional<BuiltGeometry> extra(std::string_view name, double w = 100, double h = 50) {
  return build_preset_extra(PresetRequest{name, {}, {}, w, h});
}

// Matching is exact. Case changes, a trailing space, a suffix, prefixes of real names, names of
// other steps and the empty string all give nothing.
TEST(PresetExtraDispatch, NamesOutsideTheSetGiveNothing) {
  for (std::string_view name :
       {"line", "gear", "accentBorderCallout1Xxxx", "borderCallout1", "Gear6", "CALLOUT1",
        "lineinv", "funnel ", "leftrightribbon", "rect", ""}) {
    EXPECT_FALSE(extra(name).has_value()) << name;
  }
  EXPECT_TRUE(extra("gear6").has_value());
  EXPECT_TRUE(extra("flowChartOfflineStorage").has_value());  // 23 bytes, the longest
}

TEST(PresetExtraCallouts, Callout2LeaderAtTheDefaults) {
  // At 100 x 50 the leader's points lie left of and below the box, while the text rectangle stays
  // the whole box.
  const BuiltGeometry g = build("callout2", 100, 50);
  ASSERT_EQ(g.paths.size(), 2u);
  EXPECT_FALSE(g.paths[0].stroke);
  EXPECT_EQ(g.paths[0].fill_mode, PathFillMode::norm);
  EXPECT_EQ(g.paths[1].fill_mode, PathFillMode::none);
  EXPECT_TRUE(g.paths[1].stroke);
  expect_points(end_points(g, 1), {{-8.333, 9.375}, {-16.667, 9.375}, {-46.667, 56.25}}, 1e-9);
  expect_rect(g.text_rect, {0, 0, 100, 50});
}

TEST(PresetExtraCallouts, FlagsAndLeaderLengthsOfTheFamily) {
  struct Case {
    std::string_view name;
    bool box_stroked;
    bool accent;
    std::size_t leader_points;
  };
  // Accent variants add a bar sub-path, giving three paths. Border variants stroke the box. The
  // digit in each name is the number of leader segments, so the leader has that many plus one
  // points.
  const Case cases[] = {
      {"callout1", false, false, 2},           {"callout3", false, false, 4},
      {"accentCallout1", false, true, 2},      {"accentCallout2", false, true, 3},
      {"accentCallout3", false, true, 4},      {"borderCallout2", true, false, 3},
      {"borderCallout3", true, false, 4},      {"accentBorderCallout1", true, true, 2},
      {"accentBorderCallout2", true, true, 3}, {"accentBorderCallout3", true, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BuiltGeometry g = build(c.name, 100, 50);
    ASSERT_EQ(g.paths.size(), c.accent ? 3u : 2u);
    EXPECT_EQ(g.paths[0].stroke, c.box_stroked);
    // The leader is the last sub-path, after the accent bar when there is one.
    const std::vector<Point> leader = end_points(g, g.paths.size() - 1);
    EXPECT_EQ(leader.size(), c.leader_points);
    if (c.accent) {
      // The bar stands at the first leader point's x, over the box's height.
      expect_points(end_points(g, 1), {{leader[0].x, 0}, {leader[0].x, 50}});
    }
  }
}

TEST(PresetExtraCallouts, AccentBorderCallout1BarAtAdjust1) {
  const BuiltGeometry g = build("accentBorderCallout1", 100, 50);
  // The bar stands at x = -8.333, the same x as the leader's first point, and spans the box's
  // height.
  expect_points(end_points(g, 1), {{-8.333, 0}, {-8.333, 50}}, 1e-9);
  expect_points(end_points(g, 2), {{-8.333, 9.375}, {-38.333, 56.25}}, 1e-9);
}

TEST(PresetExtraCallouts, LeaderAdjustsAreLimitedToAHundredBoxes) {
  // Huge adjusts are pinned to a hundred box sizes with their signs kept: 100 x 100 = 10000
  // across, 100 x 50 = 5000 down. The first adjust of each pair goes to y and the second to x, so
  // 2e8 and -2e8 give (-10000, 5000).
  const BuiltGeometry g = build("callout1", 100, 50, {2e8, -2e8, -1e12, 5e9});
  expect_points(end_points(g, 1), {{-10000, 5000}, {10000, -5000}});
}

TEST(PresetExtraTabs, SizesAndTheEmptyPlaque) {
  // At zero width the plaque collapses to a Move at the origin and a Close.
  const BuiltGeometry plaque = build("plaqueTabs", 0, 100);
  const auto& els = plaque.paths[0].elements.elements();
  ASSERT_EQ(els.size(), 2u);
  EXPECT_EQ(els[0].verb, core::PathVerb::Move);
  expect_point(els[0].pts[0], {0, 0});
  EXPECT_EQ(els[1].verb, core::PathVerb::Close);

  // At 100 x 10 the tab leg is 5, and the text rectangle shrinks to zero height at y = 5.
  const BuiltGeometry corner = build("cornerTabs", 100, 10);
  const std::vector<Point> pts = end_points(corner);
  ASSERT_EQ(pts.size(), 12u);
  expect_points({pts[0], pts[1], pts[2]}, {{0, 0}, {5, 0}, {0, 5}});
  expect_rect(corner.text_rect, {5, 5, 95, 5});

  const BuiltGeometry square = build("squareTabs", 200, 100);
  // The square tab is the diagonal over 20, about 11.18 at 200 x 100. The text rectangle is inset
  // by that amount on every side.
  const double t = std::hypot(200.0, 100.0) / 20;
  expect_points({end_points(square)[2]}, {{t, t}});
  expect_rect(square.text_rect, {t, t, 200 - t, 100 - t});
}

TEST(PresetExtraTrapezoid, HandlesAndClampsAtWidthZero) {
  // At zero width both handles get min and max of zero, and all four corners fall on x = 0.
  const BuiltGeometry g = build("nonIsoscelesTrapezoid", 0, 100, {30000, 40000});
  ASSERT_EQ(g.handles.size(), 2u);
  for (const AdjustHandle& h : g.handles) {
    EXPECT_EQ(h.max, 0);
    EXPECT_EQ(h.min, 0);
  }
  expect_points(end_points(g), {{0, 100}, {0, 0}, {0, 0}, {0, 100}});

  const BuiltGeometry wide = build("nonIsoscelesTrapezoid", 200, 100, {30000, 400000});
  // maxAdj = 100000; a2 is pinned to it, so x3 = 200 - 100.
  expect_points(end_points(wide), {{0, 100}, {30, 0}, {100, 0}, {200, 100}});
  // The second handle starts from the right corner (200, 0). Each adjust unit moves it 0.001 left,
  // so 100000 units reach x = 100.
  EXPECT_EQ(wide.handles[1].adjust_index, 1u);
  expect_point(wide.handles[1].position, {100, 0});
  expect_point(wide.handles[1].origin, {200, 0});
  EXPECT_DOUBLE_EQ(wide.handles[1].dx_per_unit, -0.001);
  EXPECT_DOUBLE_EQ(wide.handles[0].max, 100000);
  expect_rect(wide.text_rect, {19.8, 20, 200 - 66, 100});
}

TEST(PresetExtraArrowCallouts, ClampsAndTextRectangles) {
  // At the defaults the tips sit at mid-height, x = 0 and x = 200, and the text spans 51.877 to
  // 148.123 between the heads.
  const BuiltGeometry lr = build("leftRightArrowCallout", 200, 100);
  expect_rect(lr.text_rect, {51.877, 0, 148.123, 100}, 1e-9);
  const std::vector<Point> pts = end_points(lr);
  ASSERT_EQ(pts.size(), 18u);
  expect_points({pts[0], pts[1], pts[2], pts[4], pts[9]},
                {{0, 50}, {25, 25}, {25, 37.5}, {51.877, 0}, {200, 50}}, 1e-9);

  // The vertical form mirrors this: the text spans 51.877 to 148.123 in y, and the lower tip is at
  // (50, 200).
  const BuiltGeometry ud = build("upDownArrowCallout", 100, 200);
  expect_rect(ud.text_rect, {0, 51.877, 100, 148.123}, 1e-9);
  expect_point(end_points(ud)[9], {50, 200});

  // With these adjusts on a 100 square, the text box is a square of half side 9.2575 about the
  // centre.
  const BuiltGeometry quad = build("quadArrowCallout", 100, 100, {18515, 18515, 60000, 48123});
  expect_rect(quad.text_rect, {50 - 9.2575, 50 - 9.2575, 50 + 9.2575, 50 + 9.2575}, 1e-9);
  const std::vector<Point> q = end_points(quad);
  ASSERT_EQ(q.size(), 32u);
  expect_points({q[1], q[8], q[14]}, {{50, 50 - 18.515}, {50, 0}, {50, 50 - 9.2575}}, 1e-9);
}

// Crossings of a horizontal ray from p to the right with the flattened path.
int crossings_right(const core::Path& path, Point p) {
  // Odd crossings mean inside under even-odd. A Close adds the edge back to the sub-path's start.
  int n = 0;
  Point last{};
  Point start{};
  core::flatten(path, 0.01, [&](const core::PathElement& el) {
    auto edge = [&](Point a, Point b) {
      // The half-open y test counts a shared vertex once and skips horizontal edges, which would
      // divide by zero.
      if ((a.y > p.y) != (b.y > p.y)) {
        const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x > p.x) ++n;
      }
    };
    switch (el.verb) {
      case core::PathVerb::Move:
        // A new sub-path resets both the pen and the start point that a Close returns to.
        start = last = el.pts[0];
        break;
      case core::PathVerb::Close:
        edge(last, start);
        last = start;
        break;
      // After flattening at tolerance 0.01, each remaining verb is treated as a straight edge to
      // its first point.
      default:
        edge(last, el.pts[0]);
        last = el.pts[0];
        break;
    }
  });
  return n;
}

TEST(PresetExtraFunnel, MouthIsAHoleUnderEvenOdd) {
  const BuiltGeometry g = build("funnel", 200, 100);
  ASSERT_EQ(g.paths.size(), 1u);
  EXPECT_EQ(g.paths[0].fill_rule, FillRule::evenodd);
  // The mouth's centre lies inside rim and mouth: an even count, unfilled;
  // a point of the body below the mouth lies inside the rim only.
  EXPECT_EQ(crossings_right(g.paths[0].elements, {100, 25}) % 2, 0);
  EXPECT_EQ(crossings_right(g.paths[0].elements, {100, 70}) % 2, 1);
  // The text bottom is 100 - 100/15, about 93.33.
  expect_rect(g.text_rect, {50, 50, 150, 100 - 100.0 / 15});
}

TEST(PresetExtraSimple, LineInvWedgeOfflineStorageAndChartMarkers) {
  const BuiltGeometry inv = build("lineInv", 200, 100);
  EXPECT_EQ(inv.paths[0].fill_mode, PathFillMode::none);
  // lineInv runs from bottom-left to top-right, unfilled, and its two ends are its sites.
  expect_points(end_points(inv), {{0, 100}, {200, 0}});
  expect_points(inv.sites, {{0, 100}, {200, 0}});

  const BuiltGeometry wedge = build("pieWedge", 200, 100);
  expect_point(end_points(wedge).back(), {200, 100});
  // The wedge's second-to-last end point is (200, 0) and its last is the bottom-right corner. The
  // text rectangle is inset by 0.29289 of each side, from the top and left.
  expect_point(end_points(wedge)[end_points(wedge).size() - 2], {200, 0}, 1e-9);
  expect_rect(wedge.text_rect, {0.29289 * 200, 0.29289 * 100, 200, 100});

  const BuiltGeometry off = build("flowChartOfflineStorage", 200, 100);
  ASSERT_EQ(off.paths.size(), 2u);
  // The second sub-path is a single 40-wide horizontal stroke at y = 80.
  expect_points(end_points(off, 1), {{80, 80}, {120, 80}});
  expect_points(off.sites, {{100, 0}, {50, 50}, {100, 100}, {150, 50}});

  const struct {
    std::string_view name;
    std::vector<Point> lines;
  } markers[] = {
      {"chartX", {{0, 0}, {200, 100}, {0, 100}, {200, 0}}},
      {"chartStar", {{0, 0}, {200, 100}, {0, 100}, {200, 0}, {100, 0}, {100, 100}}},
      {"chartPlus", {{100, 0}, {100, 100}, {0, 50}, {200, 50}}},
  };
  // Each marker has an unstroked fill sub-path followed by an unfilled stroke sub-path holding its
  // line end points.
  for (const auto& m : markers) {
    SCOPED_TRACE(m.name);
    const BuiltGeometry g = build(m.name, 200, 100);
    ASSERT_EQ(g.paths.size(), 2u);
    EXPECT_FALSE(g.paths[0].stroke);
    EXPECT_EQ(g.paths[1].fill_mode, PathFillMode::none);
    expect_points(end_points(g, 1), m.lines);
  }
}

}  // namespace
}  // namespace vantrel::geom
