/*
 * Checks several preset families, both through build and by calling the family builders directly.
 * It covers where a wedge callout's wedge joins the rectangle, action button icons, and math
 * shapes, the sun and the cloud against fixed reference coordinates. It also covers cloud-callout
 * bubbles, the visual angles of path_arc_to_visual, ribbon mirroring and scroll text rectangles.
 * Expected points are absolute coordinates for a fixed box, usually 200 × 100. Values derived from
 * trigonometry are compared within a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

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
using testing::vertex_points;

TEST(WedgeCallout, DefaultWedgeOnTheBottomEdge) {
  const double w = 120;
  const double h = 60;
  const BuiltGeometry g = build("wedgeRectCallout", w, h);
  // The default adjusts (−20833, 62500) are offsets from the centre in hundred-thousandths of w
  // and h. On 120 × 60 the tip is 120·−0.20833 + 60 ≈ 35 across and 60·0.625 + 30 = 67.5 down,
  // below the box.
  const Point tip{w * -20833 / 100000 + w / 2, h * 62500 / 100000 + h / 2};
  // The wedge's base lies on the bottom edge between 5w/12 = 50 and 2w/12 = 20, drawn right to
  // left around the tip.
  expect_points(end_points(g),
                {{0, 0}, {w, 0}, {w, h}, {5 * w / 12, h}, tip, {2 * w / 12, h}, {0, h}, {0, 0}});
  ASSERT_EQ(g.handles.size(), 1u);
  expect_point(g.handles[0].position, tip);
  EXPECT_EQ(g.handles[0].min, -1e6);
}

TEST(WedgeCallout, WhereTheWedgeGoes) {
  struct Case {
    double adj1, adj2;
    std::size_t points;  // 5 without a wedge, 8 with one
    Point first_base;    // the first base point drawn, when there is a wedge
  };
  const double w = 120;
  const double h = 60;
  // A tip strictly inside the box draws no wedge (5 points). A tip on an edge or beyond adds base,
  // tip and base (8 points). The edge the wedge lands on follows the larger of |ox| and |oy|, and
  // a tie goes to the top or bottom edge.
  const Case cases[] = {
      {10000, 20000, 5, {}},                 // strictly inside: no wedge
      {0, 0, 5, {}},                         // at the centre
      {0, -50000, 8, {7 * w / 12, 0}},       // exactly on the top edge
      {0, -70000, 8, {7 * w / 12, 0}},       // above, adj1 = 0: 7w/12 and 10w/12
      {0, 70000, 8, {10 * w / 12, h}},       // below
      {70000, 70000, 8, {10 * w / 12, h}},   // |ox| = |oy|: bottom
      {-70000, -70000, 8, {2 * w / 12, 0}},  // |ox| = |oy|: top
      {80000, 10000, 8, {w, 7 * h / 12}},    // right
      {-80000, -10000, 8, {0, 5 * h / 12}},  // left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.adj1) + " " + ::testing::PrintToString(c.adj2));
    const auto pts = end_points(build_wedge_rect_callout(w, h, c.adj1, c.adj2, 0));
    ASSERT_EQ(pts.size(), c.points);
    if (c.points == 8) {
      const Point tip{w * c.adj1 / 100000 + w / 2, h * c.adj2 / 100000 + h / 2};
      bool found = false;
      // Finds the tip among the end points and checks that the point drawn just before it is the
      // expected first base point.
      for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        if (std::hypot(pts[i + 1].x - tip.x, pts[i + 1].y - tip.y) < 1e-9) {
          expect_point(pts[i], c.first_base);
          found = true;
        }
      }
      EXPECT_TRUE(found);
    }
  }
}

TEST(WedgeCallout, RoundCornersTakeTheShortSide) {
  // The third adjust 50000 of the short side 20 gives a corner radius of 10. The outline therefore
  // starts at (10, 0), and the text is inset 10·(1 − √½) ≈ 2.9289.
  const BuiltGeometry g = build("wedgeRoundRectCallout", 100, 20, {-20833, 62500, 50000});
  expect_rect(g.text_rect, {2.9289, 2.9289, 97.0711, 17.0711}, 1e-9);
  expect_point(end_points(g).front(), {10, 0});
}

TEST(ActionButtons, Icons) {
  // actionButtonBlank still has an icon path, but that path has no elements.
  const BuiltGeometry blank = build("actionButtonBlank", 200, 100);
  ASSERT_EQ(blank.paths.size(), 2u);
  EXPECT_EQ(blank.paths[1].elements.size(), 0u);
  EXPECT_EQ(build("actionButtonHelp", 200, 100), build("actionButtonInformation", 200, 100));
  const BuiltGeometry end = build("actionButtonEnd", 200, 100);
  const auto pts = end_points(end, 1);
  ASSERT_EQ(pts.size(), 7u);
  expect_points({pts.begin() + 3, pts.end()}, {{121, 20}, {130, 20}, {130, 80}, {121, 80}});
  expect_rect(end.text_rect, {0, 0, 200, 100});
  // A zero-width box collapses every icon point onto the centre (0, 50).
  for (const Point& p : end_points(build("actionButtonHome", 0, 100), 1)) {
    expect_point(p, {0, 50});
  }
}

// Published definitions at the default adjust values on 200 x 100: on-curve
// points and text rectangles.
TEST(MathShapes, AsPublished) {
  struct Case {
    std::string_view name;
    std::vector<Point> vertices;
    Rect text;
  };
  const Case cases[] = {
      {"mathPlus",
       {{26.51, 38.24},
        {88.24, 38.24},
        {88.24, 13.255},
        {111.76, 13.255},
        {111.76, 38.24},
        {173.49, 38.24},
        {173.49, 61.76},
        {111.76, 61.76},
        {111.76, 86.745},
        {88.24, 86.745},
        {88.24, 61.76},
        {26.51, 61.76}},
       {26.51, 38.24, 173.49, 61.76}},
      {"mathMinus",
       {{26.51, 38.24}, {173.49, 38.24}, {173.49, 61.76}, {26.51, 61.76}},
       {26.51, 38.24, 173.49, 61.76}},
      {"mathMultiply",
       {{42.775768, 34.535964},
        {53.294232, 13.499036},
        {100, 36.851920},
        {146.705768, 13.499036},
        {157.224232, 34.535964},
        {126.296159, 50},
        {157.224232, 65.464036},
        {146.705768, 86.500964},
        {100, 63.148080},
        {53.294232, 86.500964},
        {42.775768, 65.464036},
        {73.703841, 50}},
       {42.775768, 13.499036, 157.224232, 86.500964}},
      {"mathEqual",
       {{26.51, 20.6},
        {173.49, 20.6},
        {173.49, 44.12},
        {26.51, 44.12},
        {26.51, 55.88},
        {173.49, 55.88},
        {173.49, 79.4},
        {26.51, 79.4}},
       {26.51, 20.6, 173.49, 79.4}},
      {"mathNotEqual",
       {{26.51, 20.6},       {98.185994, 20.6},      {105.683781, 0},    {127.785352, 8.044314},
        {123.215455, 20.6},  {173.49, 20.6},         {173.49, 44.12},    {114.654876, 44.12},
        {110.374586, 55.88}, {173.49, 55.88},        {173.49, 79.4},     {101.814006, 79.4},
        {94.316219, 100},    {72.214648, 91.955686}, {76.784545, 79.4},  {26.51, 79.4},
        {26.51, 55.88},      {85.345124, 55.88},     {89.625414, 44.12}, {26.51, 44.12}},
       {26.51, 20.6, 173.49, 79.4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BuiltGeometry g = build(c.name, 200, 100);
    // The 1e-5 tolerance absorbs the six-decimal rounding of the reference numbers.
    expect_points(vertex_points(g), c.vertices, 1e-5);
    expect_rect(g.text_rect, c.text, 1e-5);
    EXPECT_TRUE(g.handles.empty());
  }
  // mathDivide: dots of radius 11.76 centred (100, 23.55) and (100, 76.45), then the bar.
  const BuiltGeometry divide = build("mathDivide", 200, 100);
  const auto v = vertex_points(divide);
  // Each dot starts on its right side (x 100 + 11.76), followed by the bar's four corners.
  expect_points(v,
                {{111.76, 23.55},
                 {111.76, 76.45},
                 {26.51, 38.24},
                 {173.49, 38.24},
                 {173.49, 61.76},
                 {26.51, 61.76}},
                1e-9);
  // The bounds reach the dots' outer edges: 23.55 − 11.76 = 11.79 and 76.45 + 11.76 = 88.21.
  expect_rect(testing::bounds(divide), {26.51, 11.79, 173.49, 88.21}, 1e-9);
  expect_rect(divide.text_rect, {26.51, 38.24, 173.49, 61.76}, 1e-9);
}

TEST(MathShapes, DegenerateBoxesStayFinite) {
  // At zero height every end point of these three shapes must still be finite.
  for (const BuiltGeometry& g : {build("mathMultiply", 100, 0), build("mathNotEqual", 100, 0),
                                 build("mathDivide", 100, 0)}) {
    for (const Point& p : end_points(g)) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
}

TEST(Cloud, OutlineAsPublished) {
  const BuiltGeometry g = build("cloud", 200, 100);
  ASSERT_EQ(g.paths.size(), 2u);
  // Path 1 holds the unfilled inner arcs.
  EXPECT_EQ(g.paths[1].fill_mode, PathFillMode::none);
  const auto pts = end_points(g, 0);
  // The move and each arc's end point.
  const std::vector<Point> arc_ends = {
      {18.055556, 33.263889},  {64.838567, 12.041780},  {103.962994, 7.944643},
      {138.115450, 5.742763},  {177.398526, 12.907406}, {193.603635, 35.786410},
      {173.168257, 69.914465}, {132.203745, 85.215944}, {76.298475, 90.889318},
      {26.874718, 82.106542},  {9.784912, 59.139463},   {17.887087, 33.575358}};
  expect_point(pts.front(), arc_ends.front(), 1e-5);
  std::size_t found = 0;
  // This counts matches rather than checking order: each expected arc end must appear within 1e-5
  // among the end points. One point can match several times, so the check is a lower bound.
  for (const Point& want : arc_ends) {
    for (const Point& p : pts) found += std::hypot(p.x - want.x, p.y - want.y) < 1e-5;
  }
  EXPECT_GE(found, arc_ends.size());
  expect_rect(g.text_rect, {27.564815, 15.101852, 158.212963, 80.263889}, 1e-5);
  // The inner arcs: eleven moves, each followed by its arc.
  const std::vector<Point> inner = {
      {21.726852, 60.594907},  {9.999475, 58.749992},   {32.074074, 80.784722},
      {26.943099, 81.667703},  {76.287037, 90.486111},  {73.195436, 86.458288},
      {133.458333, 80.442130}, {132.223853, 84.861732}, {158.004630, 53.134259},
      {173.057492, 69.651923}, {193.509259, 35.541667}, {186.806564, 41.735394},
      {177.425926, 12.560185}, {177.779795, 15.485320}, {134.620370, 9.148148},
      {138.054062, 5.417715},  {102.504630, 10.925926}, {104.167700, 7.708697},
      {64.814815, 12.018519},  {70.832724, 15.139779},  {19.106481, 36.548611},
      {18.056260, 33.264689}};
  std::vector<Point> got;
  const auto& els = g.paths[1].elements.elements();
  // For each Move in path 1, records its point and the end of the last cubic in the run that
  // follows, which is where that inner arc ends.
  for (std::size_t i = 0; i < els.size(); ++i) {
    if (els[i].verb != core::PathVerb::Move) continue;
    got.push_back(els[i].pts[0]);
    std::size_t j = i + 1;
    while (j + 1 < els.size() && els[j + 1].verb == core::PathVerb::Cubic) ++j;
    got.push_back(els[j].pts[2]);
  }
  expect_points(got, inner, 1e-5);
}

TEST(Cloud, CalloutBubbles) {
  // A tip near the centre: only the last bubble (t = 0.95) is drawn.
  const BuiltGeometry near = build("cloudCallout", 200, 100, {1000, 1000});
  // With a tip near the centre, the one remaining bubble is 12 wide on this box.
  EXPECT_EQ(testing::bounds(near, 1).x1 - testing::bounds(near, 1).x0, 12);
  const BuiltGeometry far = build("cloudCallout", 200, 100, {-20833, 62500});
  ASSERT_EQ(far.paths.size(), 2u);
  std::size_t moves = 0;
  for (const auto& el : far.paths[1].elements.elements()) moves += el.verb == core::PathVerb::Move;
  EXPECT_EQ(moves, 2u);  // the bubble at t = 0.55 hides inside the cloud
  ASSERT_EQ(far.handles.size(), 1u);
}

TEST(PathArcToVisual, VisualAngles) {
  // A quarter from the visual 45 degrees on radii (20, 10).
  PathBuilder b;
  path_move_to(b, 0, 0);
  path_arc_to_visual(b, 20, 10, 45, 90);
  // Converts visual 45° to the parametric angle with atan2(rx·sin, ry·cos). The centre is found by
  // stepping back from the start (0, 0) by the radius vector at that angle; the end uses 45 + 90 =
  // 135°.
  const double ts =
      std::atan2(std::sin(std::numbers::pi / 4) * 20, std::cos(std::numbers::pi / 4) * 10);
  const Point centre{-20 * std::cos(ts), -10 * std::sin(ts)};
  const double te =
      std::atan2(std::sin(3 * std::numbers::pi / 4) * 20, std::cos(3 * std::numbers::pi / 4) * 10);
  expect_point(b.current, {centre.x + 20 * std::cos(te), centre.y + 10 * std::sin(te)}, 1e-9);
  // A full turn returns to the start.
  PathBuilder full;
  path_move_to(full, 5, 5);
  // A −400° sweep still ends at (5, 5). Wrapping it to −40° would not return to the start, so the
  // sweep must be limited to a whole turn.
  path_arc_to_visual(full, 20, 10, 30, -400);
  expect_point(full.current, {5, 5}, 1e-9);
}

TEST(Ribbons, Ribbon2MirrorsRibbon) {
  const BuiltGeometry down = build("ribbon", 200, 100);
  const BuiltGeometry up = build("ribbon2", 200, 100);
  ASSERT_EQ(down.paths.size(), 3u);
  ASSERT_EQ(up.paths.size(), 3u);
  // ribbon2 is ribbon flipped top to bottom. Flipping ribbon's y and sorting both point sets by x,
  // then y, makes the comparison independent of drawing order.
  for (std::size_t i = 0; i < 3; ++i) {
    auto a = end_points(down, i);
    auto b = end_points(up, i);
    for (Point& p : a) p.y = 100 - p.y;
    auto less = [](Point p, Point q) { return p.x != q.x ? p.x < q.x : p.y < q.y; };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    expect_points(a, b, 1e-9);
  }
  const Rect t = down.text_rect;
  expect_rect(up.text_rect, {t.x0, 100 - t.y1, t.x1, 100 - t.y0});
  expect_rect(t, {50, 16.667, 150, 100});
}

TEST(Scrolls, ZeroRollsGiveTheWholeBox) {
  for (std::string_view name : {"verticalScroll", "horizontalScroll"}) {
    // A roll adjust of 0 removes the rolls: the body starts as the plain box and the text fills
    // it.
    const BuiltGeometry g = build(name, 200, 100, {0});
    expect_rect(g.text_rect, {0, 0, 200, 100});
    const auto body = end_points(g, 0);
    expect_points({body.begin(), body.begin() + 4}, {{0, 0}, {200, 0}, {200, 100}, {0, 100}});
  }
  // At the default, the larger insets are 12.5, which is 12.5 % of the short side 100, and the
  // others are 6.25, half of that.
  expect_rect(build("verticalScroll", 200, 100).text_rect, {6.25, 12.5, 193.75, 93.75});
  expect_rect(build("horizontalScroll", 200, 100).text_rect, {12.5, 6.25, 193.75, 93.75});
}

}  // namespace
}  // namespace vantrel::geom
