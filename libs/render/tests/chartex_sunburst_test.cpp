// Sunbursts: flat rings clockwise from twelve o'clock with their labels,
// levelled rings from the category tree (radii, angles inside the parent,
// lighter children, zero nodes), the segment path and the tree depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "chart_kinds_fixture.hpp"
#include "chartex/chartex.hpp"

namespace vantrel::render {
namespace {

using chart_test::chart_of;
using chart_test::ChartKindsFixture;
using chart_test::expect_near;
using chart_test::packed;
using chart_test::path_points;
using chart_test::SeenText;
using chart_test::series_of;
using testing::RecordedCall;
using Kind = model::PlotKind;

constexpr double PI = std::numbers::pi;
// A plot box of 300 x 200: centre (150, 100), R = 0.95 x 100.
constexpr core::Rect PLOT{0, 0, 300, 200};
constexpr core::Point CENTRE{150, 100};
constexpr double R = 95;

core::Point at(double radius, double angle) {
  return {CENTRE.x + radius * std::cos(angle), CENTRE.y + radius * std::sin(angle)};
}

// Inner and outer radius and start and end angle of a recorded segment:
// it starts on the inner radius, runs out at its start angle and comes back
// in at its end angle.
struct Segment {
  double inner;
  double outer;
  double start;
  double end;
};

Segment segment_of(const core::Path& path) {
  const std::vector<core::Point> points = path_points(path);
  auto radius = [](core::Point p) { return std::hypot(p.x - CENTRE.x, p.y - CENTRE.y); };
  auto angle = [](core::Point p) { return std::atan2(p.y - CENTRE.y, p.x - CENTRE.x); };
  // The point where the outer arc ends: the last one before the line in.
  std::size_t back_in = 0;
  for (std::size_t i = 2; i < points.size(); ++i)
    if (path.elements()[i].verb == core::PathVerb::Line) back_in = i;
  return {radius(points[0]), radius(points[1]), angle(points[1]), angle(points[back_in])};
}

// An angle brought into (-pi, pi].
double wrapped(double a) { return std::remainder(a, 2 * PI); }

void draw(ChartKindsFixture& f, const model::Chart& chart) {
  ChartDrawContext context = f.context(chart, PLOT);
  draw_chartex(context);
}

TEST(ChartexSunburst, FlatWedgesClockwiseFromTwelveWithLabels) {
  ChartKindsFixture f;
  model::Chart chart = chart_of(Kind::Sunburst, {series_of({1, 1, 2})});
  chart.categories = {"a", "b", "c"};
  draw(f, chart);
  const auto fills = f.recorder.of(DrawCall::FillPath);
  const auto strokes = f.recorder.of(DrawCall::StrokePath);
  ASSERT_EQ(fills.size(), 3u);
  ASSERT_EQ(strokes.size(), 3u);
  const double starts[] = {-PI / 2, 0, PI / 2};
  const double ends[] = {0, PI / 2, 3 * PI / 2};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Segment s = segment_of(*fills[i]->path);
    EXPECT_NEAR(s.inner, 0.35 * R, 1e-9);
    EXPECT_NEAR(s.outer, R, 1e-9);
    EXPECT_NEAR(wrapped(s.start - starts[i]), 0, 1e-9);
    EXPECT_NEAR(wrapped(s.end - ends[i]), 0, 1e-9);
    EXPECT_EQ(packed(*fills[i]), f.series_default(chart, static_cast<unsigned>(i)));
    EXPECT_EQ(*strokes[i]->path, *fills[i]->path);
    EXPECT_EQ(packed(*strokes[i]), model::OPAQUE_WHITE);
    EXPECT_EQ(strokes[i]->stroke.width, 1.5);
  }
  // Labels at the middle of the ring and of each wedge's angle.
  ASSERT_EQ(f.text_strings(), (std::vector<std::string>{"a", "b", "c"}));
  const double m = (R + 0.35 * R) / 2;
  const core::Point mid = at(m, PI);
  const SeenText& c = f.texts[2];
  EXPECT_NEAR(c.box.x0, mid.x - 50, 1e-9);
  EXPECT_NEAR(c.box.y0, mid.y - 10, 1e-9);
  EXPECT_NEAR(c.box.x1, mid.x + 50, 1e-9);
  EXPECT_EQ(c.style.size, 10);
  EXPECT_EQ(c.style.color, model::OPAQUE_WHITE);
  EXPECT_EQ(c.style.align, 1);
  EXPECT_EQ(c.style.anchor, 1);
}

TEST(ChartexSunburst, NarrowFlatWedgeKeepsNoLabel) {
  ChartKindsFixture f;
  // 14 / 360 of a turn is 0.244 radians, under 0.25.
  model::Chart chart = chart_of(Kind::Sunburst, {series_of({14, std::nullopt, 346})});
  chart.categories = {"narrow", "skipped", "wide"};
  draw(f, chart);
  EXPECT_EQ(f.recorder.count(DrawCall::FillPath), 2u);
  EXPECT_EQ(f.text_strings(), (std::vector<std::string>{"wide"}));
  EXPECT_EQ(packed(*f.recorder.of(DrawCall::FillPath)[1]), f.series_default(chart, 2));
}

TEST(ChartexSunburst, WedgeArcsAreCubicsWithinTheAccuracy) {
  const core::Path path = sunburst_wedge_path(CENTRE, 20, 90, -PI / 2, PI);
  // Outer arc: n = ceil(max((90 / 0.1 x 1.1163)^(1/6), 3.999999) x 0.5) = 2
  // cubics; the inner one too.
  std::vector<core::PathVerb> verbs;
  for (const core::PathElement& e : path.elements()) verbs.push_back(e.verb);
  using V = core::PathVerb;
  EXPECT_EQ(verbs, (std::vector<V>{V::Move, V::Line, V::Cubic, V::Cubic, V::Line, V::Cubic, V::Cubic, V::Close}));
  const std::vector<core::Point> points = path_points(path);
  expect_near(points[0], at(20, -PI / 2));
  expect_near(points[3], at(90, PI / 2));
  expect_near(points[4], at(20, PI / 2));
  expect_near(points[6], at(20, -PI / 2));
  const core::Rect bounds = *path.bounding_box();
  EXPECT_NEAR(bounds.x1, CENTRE.x + 90, 0.1);
}

// Two levels and the categories: outer groups A (x: a, b; y: c) and B
// (z: d), so the depth is 3.
model::Chart levelled_chart(std::vector<std::optional<double>> values) {
  model::Chart chart = chart_of(Kind::Sunburst, {series_of(std::move(values))});
  chart.categories = {"a", "b", "c", "d"};
  chart.category_levels = {{"x", "", "y", "z"}, {"A", "", "", "B"}};
  return chart;
}

TEST(ChartexSunburst, LevelledRingsShareOutTheirParentsAngle) {
  ChartKindsFixture f;
  const model::Chart chart = levelled_chart({1, 1, 2, 4});
  draw(f, chart);
  const auto fills = f.recorder.of(DrawCall::FillPath);
  // A, x, a, b, y, c, B, z, d: each node before its children.
  ASSERT_EQ(fills.size(), 9u);
  const double edges[] = {0.2 * R, 0.2 * R + 0.8 * R / 3, 0.2 * R + 1.6 * R / 3, R};
  EXPECT_NEAR(edges[1] / R, 0.4667, 1e-4);
  EXPECT_NEAR(edges[2] / R, 0.7333, 1e-4);
  const struct {
    int ring;
    double start;
    double end;
  } expected[] = {{0, -PI / 2, PI / 2},   {1, -PI / 2, 0},     {2, -PI / 2, -PI / 4}, {2, -PI / 4, 0},
                  {1, 0, PI / 2},         {2, 0, PI / 2},      {0, PI / 2, 3 * PI / 2},
                  {1, PI / 2, 3 * PI / 2}, {2, PI / 2, 3 * PI / 2}};
  for (std::size_t i = 0; i < fills.size(); ++i) {
    SCOPED_TRACE(i);
    const Segment s = segment_of(*fills[i]->path);
    EXPECT_NEAR(s.inner, edges[expected[i].ring], 1e-9);
    EXPECT_NEAR(s.outer, edges[expected[i].ring + 1], 1e-9);
    EXPECT_NEAR(wrapped(s.start - expected[i].start), 0, 1e-9);
    EXPECT_NEAR(wrapped(s.end - expected[i].end), 0, 1e-9);
  }
  // Top level by position, each ring outwards 15 % lighter than its parent.
  const model::PackedColor a = f.series_default(chart, 0);
  const model::PackedColor b = f.series_default(chart, 1);
  EXPECT_EQ(packed(*fills[0]), a);
  EXPECT_EQ(packed(*fills[1]), lighten_color(a, 0.15));
  EXPECT_EQ(packed(*fills[2]), lighten_color(lighten_color(a, 0.15), 0.15));
  EXPECT_EQ(packed(*fills[4]), lighten_color(a, 0.15));
  EXPECT_EQ(packed(*fills[6]), b);
  EXPECT_EQ(packed(*fills[8]), lighten_color(lighten_color(b, 0.15), 0.15));
}

TEST(ChartexSunburst, RingLabelsNeedArcLength) {
  ChartKindsFixture f;
  const model::Chart chart = levelled_chart({1, 1, 2, 60});
  draw(f, chart);
  // Ring 2 (c, d) has its label radius at 0.2 R + 2.5 x 0.8 R / 3; "a" and
  // "b" each span 1/64 of a turn there, under 2.5 s.
  const std::vector<std::string> texts = f.text_strings();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "a"), 0);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "d"), 1);
  const SeenText& outer = f.texts.back();
  EXPECT_EQ(outer.text, "d");
  const double ring = 0.8 * R / 3;
  EXPECT_NEAR(outer.box.x1 - outer.box.x0, 2 * std::fmax(0.48 * ring, 10), 1e-9);
  EXPECT_NEAR(outer.box.y1 - outer.box.y0, 20, 1e-9);
  EXPECT_EQ(outer.style.size, 9);
}

TEST(ChartexSunburst, ZeroNodesLeaveNoWedgeAndNoRing) {
  ChartKindsFixture f;
  // Group x holds a and b, both empty: no x, a or b; y keeps its angles.
  const model::Chart chart = levelled_chart({0, std::nullopt, 2, 2});
  draw(f, chart);
  const auto fills = f.recorder.of(DrawCall::FillPath);
  ASSERT_EQ(fills.size(), 6u);  // A, y, c, B, z, d
  const Segment y = segment_of(*fills[1]->path);
  EXPECT_NEAR(wrapped(y.start + PI / 2), 0, 1e-9);
  EXPECT_NEAR(wrapped(y.end - PI / 2), 0, 1e-9);
  // y is the second sibling: its colour is its parent's, lightened.
  EXPECT_EQ(packed(*fills[1]), lighten_color(f.series_default(chart, 0), 0.15));
}

TEST(ChartexSunburst, TreeDepth) {
  using Node = model::CategoryTreeNode;
  const Node leaf{0, "a", {}, 1};
  const Node inner{std::nullopt, "x", {leaf, leaf}, 2};
  const Node outer{std::nullopt, "A", {inner}, 2};
  EXPECT_EQ(category_tree_depth({}), 0u);
  EXPECT_EQ(category_tree_depth({leaf}), 1u);
  EXPECT_EQ(category_tree_depth({leaf, outer}), 3u);
  EXPECT_EQ(category_tree_depth(model::category_tree(levelled_chart({1, 1, 1, 1}))), 3u);
}

}  // namespace
}  // namespace vantrel::render
