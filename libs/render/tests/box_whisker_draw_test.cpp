// Box-and-whisker charts: the derived column chart (groups as categories,
// box tops as values, the rounded value-axis minimum) and the boxes drawn on
// a fixed layout: band geometry, whiskers, caps, median, mean cross,
// outliers, line style, the horizontal mirror and the mark budget.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "chart_kinds_fixture.hpp"
#include "chartex/box_whisker_draw.hpp"
#include "vantrel/render/limits.hpp"

namespace vantrel::render {
namespace {

using chart_test::chart_of;
using chart_test::ChartKindsFixture;
using chart_test::expect_near;
using chart_test::packed;
using chart_test::path_points;
using chart_test::series_of;
using testing::RecordedCall;
using Kind = model::PlotKind;
using Stats = model::BoxWhiskerStats;

// Whiskers -4..6, quartiles -2..2, median 1, mean 0.5, outliers 8 and 9.
const Stats SAMPLE{{8, 9}, -4, -2, 1, 2, 6, 0.5};

// A plot `along` points long on the category axis and 100 on the value axis
// (-10..10: vertical y = 50 - 5 v, horizontal x = 50 + 5 v).
CartesianLayout layout_of(double slot, std::size_t n, bool horizontal = false) {
  CartesianLayout layout;
  layout.horizontal = horizontal;
  const double along = slot * static_cast<double>(n);
  layout.plot = horizontal ? core::Rect{0, 0, 100, along} : core::Rect{0, 0, along, 100};
  layout.primary = ValueAxisMapping{false, 10, -10, 10, 20, layout.plot, horizontal};
  layout.category_count = n;
  layout.slot = slot;
  layout.baseline = layout.primary(0);
  return layout;
}

model::Chart box_chart(double gap_width) {
  model::Chart chart = chart_of(Kind::ColumnClustered, {});
  chart.gap_width = gap_width;
  return chart;
}

void draw(ChartKindsFixture& f, const model::Chart& chart, const CartesianLayout& layout, const BoxStats& stats) {
  ChartDrawContext context = f.context(chart, layout.plot);
  draw_box_whisker_series(context, layout, stats);
}

void expect_rect(const core::Rect& actual, const core::Rect& expected) {
  EXPECT_NEAR(actual.x0, expected.x0, 1e-9);
  EXPECT_NEAR(actual.y0, expected.y0, 1e-9);
  EXPECT_NEAR(actual.x1, expected.x1, 1e-9);
  EXPECT_NEAR(actual.y1, expected.y1, 1e-9);
}

void expect_points(const std::vector<core::Point>& actual, const std::vector<core::Point>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) expect_near(actual[i], expected[i], 1e-9);
}

std::vector<core::Point> mirrored(std::vector<core::Point> points) {
  for (core::Point& p : points) std::swap(p.x, p.y);
  return points;
}

TEST(BoxWhiskerChart, DerivedChartHasGroupsAsCategoriesAndBoxTopsAsValues) {
  model::Chart chart = chart_of(Kind::BoxWhisker, {series_of({1, 5, 2, 3, 30}), series_of({4, std::nullopt, 6})});
  chart.categories = {"a", "b", "a", "c", "b"};
  chart.part_text = std::make_shared<const std::string>("<part/>");
  chart.gap_width = 3;
  chart.series[0].name = "first";
  const model::BoxWhiskerGroups groups = model::box_whisker_groups(chart);

  const BoxChart derived = box_whisker_chart(chart);
  EXPECT_EQ(derived.chart.plot_kind, Kind::ColumnClustered);
  EXPECT_EQ(derived.chart.categories, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(derived.chart.part_text);
  EXPECT_EQ(derived.chart.gap_width, 3);
  EXPECT_EQ(derived.chart.series[0].name, "first");
  EXPECT_EQ(derived.stats, groups.series_stats);
  // The tops: a = {1, 2}, b = {5, 30}, c = {3}; the second series has no
  // value in b (and none at all in c).
  ASSERT_EQ(derived.chart.series.size(), 2u);
  EXPECT_EQ(derived.chart.series[0].values, (std::vector<std::optional<double>>{2, 30, 3}));
  EXPECT_EQ(derived.chart.series[1].values, (std::vector<std::optional<double>>{6, std::nullopt, std::nullopt}));
  // The source chart is untouched.
  EXPECT_EQ(chart.plot_kind, Kind::BoxWhisker);
  EXPECT_EQ(chart.series[0].values.size(), 5u);

  // A chart without categories shows one group named "".
  const BoxChart single = box_whisker_chart(chart_of(Kind::BoxWhisker, {series_of({1, 2})}));
  EXPECT_EQ(single.chart.categories, (std::vector<std::string>{""}));
  EXPECT_EQ(single.chart.series[0].values, (std::vector<std::optional<double>>{2}));
}

TEST(BoxWhiskerChart, TopIsTheHighestOutlierAboveTheWhisker) {
  // 1..8 and 30: 30 lies beyond the upper fence.
  const BoxChart derived = box_whisker_chart(chart_of(Kind::BoxWhisker, {series_of({1, 2, 3, 4, 5, 6, 7, 8, 30})}));
  ASSERT_TRUE(derived.stats[0][0]);
  EXPECT_LT(derived.stats[0][0]->upper_whisker, 30);
  EXPECT_EQ(derived.chart.series[0].values, (std::vector<std::optional<double>>{30}));
}

TEST(BoxWhiskerChart, AxisMinimumIsTheLowestPointRoundedDownToOneDigit) {
  struct Case {
    std::vector<std::optional<double>> values;
    std::optional<double> set_minimum;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {{-37}, std::nullopt, -40},
      {{-0.37}, std::nullopt, -0.4},
      {{-5}, std::nullopt, -5},
      {{-100}, std::nullopt, -100},
      {{-1.7e308}, std::nullopt, -1.7e308},  // rounding would leave the finite range
      {{-37}, 3, 3},                         // a set minimum is never replaced
      {{0, 4}, std::nullopt, std::nullopt},  // nothing below zero: ordinary scaling
      {{2, 4}, std::nullopt, std::nullopt},
      {{}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    model::Chart chart = chart_of(Kind::BoxWhisker, {series_of(c.values)});
    chart.value_axis_min = c.set_minimum;
    const BoxChart derived = box_whisker_chart(chart);
    ASSERT_EQ(derived.chart.value_axis_min.has_value(), c.expected.has_value());
    if (c.expected) {
      EXPECT_DOUBLE_EQ(*derived.chart.value_axis_min, *c.expected);
    }
  }
  // The lowest point counts outliers: 1..8 and -30 give -30, so -30.
  model::Chart outlier = chart_of(Kind::BoxWhisker, {series_of({1, 2, 3, 4, 5, 6, 7, 8, -30})});
  EXPECT_DOUBLE_EQ(*box_whisker_chart(outlier).chart.value_axis_min, -30);
}

TEST(BoxWhiskerDraw, WorkedLayoutOfTwoSeries) {
  // Slot 100, gap 1.5: group 40, lead 30, band 20; the second series has no
  // box in the second group.
  const BoxStats stats{{SAMPLE, SAMPLE}, {SAMPLE, std::nullopt}};
  const model::Chart chart = box_chart(1.5);
  ChartKindsFixture f;
  draw(f, chart, layout_of(100, 2), stats);

  EXPECT_EQ(f.recorder.count(DrawCall::PushLayer), 0u);
  const auto boxes = f.recorder.of(DrawCall::FillRect);
  ASSERT_EQ(boxes.size(), 3u);
  expect_rect(boxes[0]->rect, {32, 40, 48, 60});
  expect_rect(boxes[1]->rect, {132, 40, 148, 60});
  expect_rect(boxes[2]->rect, {52, 40, 68, 60});
  EXPECT_EQ(packed(*boxes[0]), f.series_default(chart, 0));
  EXPECT_EQ(packed(*boxes[1]), f.series_default(chart, 0));
  EXPECT_EQ(packed(*boxes[2]), f.series_default(chart, 1));

  // Per box: whiskers with median, outline, mean cross, then two outlier
  // circles (filled, then stroked).
  const auto strokes = f.recorder.of(DrawCall::StrokePath);
  ASSERT_EQ(strokes.size(), 3u * 5u);
  expect_points(path_points(*strokes[0]->path), {{40, 40}, {40, 20}, {36, 20}, {44, 20},   // upper whisker, cap
                                                 {40, 60}, {40, 70}, {36, 70}, {44, 70},   // lower whisker, cap
                                                 {32, 45}, {48, 45}});                     // median
  EXPECT_EQ(strokes[1]->path->elements().size(), 5u);
  expect_rect(*strokes[1]->path->bounding_box(), {32, 40, 48, 60});
  expect_points(path_points(*strokes[2]->path), {{38.4, 45.9}, {41.6, 49.1}, {38.4, 49.1}, {41.6, 45.9}});
  expect_rect(*strokes[3]->path->bounding_box(), {38.4, 8.4, 41.6, 11.6});
  expect_rect(*strokes[4]->path->bounding_box(), {38.4, 3.4, 41.6, 6.6});
  expect_points(path_points(*strokes[10]->path), {{60, 40}, {60, 20}, {56, 20}, {64, 20},
                                                  {60, 60}, {60, 70}, {56, 70}, {64, 70}, {52, 45}, {68, 45}});

  // Outliers are filled in the series colour under the same circle.
  const auto circles = f.recorder.of(DrawCall::FillPath);
  ASSERT_EQ(circles.size(), 6u);
  EXPECT_EQ(*circles[0]->path, *strokes[3]->path);
  EXPECT_EQ(packed(*circles[4]), f.series_default(chart, 1));

  for (const RecordedCall* stroke : strokes) {
    EXPECT_EQ(packed(*stroke), model::pack_rgba(64, 64, 64, 255));
    EXPECT_EQ(stroke->stroke.width, 1.25);
    EXPECT_EQ(stroke->stroke.join, LineJoin::Round);
    EXPECT_EQ(stroke->stroke.start_cap, LineCap::Round);
    EXPECT_EQ(stroke->stroke.end_cap, LineCap::Round);
    EXPECT_EQ(stroke->stroke.miter_limit, 4);
    EXPECT_TRUE(stroke->stroke.dashes.empty());
  }
  // Box, whiskers, mean and two outliers: five marks a box.
  EXPECT_EQ(f.state.chart_mark_budget.remaining, CHART_MARK_BUDGET - 15);
}

TEST(BoxWhiskerDraw, GapAndMarkerSizeAreClamped) {
  struct Case {
    double slot;
    double gap;
    std::size_t series;
    double left, right;  // the first box along the category axis
    double r;            // half-size of the mean cross
  };
  const Case cases[] = {
      {60, 9, 1, 26, 34, 1.5},                    // gap 9 acts as 5: band 10, r 0.8 raised
      {100, 0, 1, 10, 90, 5},                     // gap 0: 80 % of the band; r 8 lowered
      {100, -2, 2, 5, 45, 4},                     // a negative gap acts as 0: band 50
      {10, 0, 4, 0.25, 2.25, 1.5},                // band 2.5: r would be 0.2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    std::vector<std::optional<Stats>> one{SAMPLE};
    ChartKindsFixture f;
    draw(f, box_chart(c.gap), layout_of(c.slot, 1), BoxStats(c.series, one));
    const auto boxes = f.recorder.of(DrawCall::FillRect);
    ASSERT_EQ(boxes.size(), c.series);
    EXPECT_NEAR(boxes[0]->rect.x0, c.left, 1e-9);
    EXPECT_NEAR(boxes[0]->rect.x1, c.right, 1e-9);
    const core::Rect cross = *f.recorder.of(DrawCall::StrokePath)[2]->path->bounding_box();
    EXPECT_NEAR(cross.width(), 2 * c.r, 1e-9);
    EXPECT_NEAR(cross.height(), 2 * c.r, 1e-9);
  }
}

TEST(BoxWhiskerDraw, HorizontalValueAxisMirrorsTheDrawing) {
  // Two series, the second without boxes: bands of 20.
  const BoxStats stats{{std::nullopt, SAMPLE}, {}};
  ChartKindsFixture f;
  CartesianLayout layout = layout_of(100, 2, true);
  layout.plot = core::Rect{0, 10, 100, 210};
  layout.primary.plot = layout.plot;
  draw(f, box_chart(1.5), layout, stats);
  // Values along x = 50 + 5 v; the bands start at y0 = 10: the box of group
  // 1 spans 142..158 of its band 140..160.
  const auto boxes = f.recorder.of(DrawCall::FillRect);
  ASSERT_EQ(boxes.size(), 1u);
  expect_rect(boxes[0]->rect, {40, 142, 60, 158});
  const auto strokes = f.recorder.of(DrawCall::StrokePath);
  ASSERT_EQ(strokes.size(), 5u);
  expect_points(path_points(*strokes[0]->path),
                mirrored({{150, 60}, {150, 80}, {146, 80}, {154, 80}, {150, 40}, {150, 30}, {146, 30}, {154, 30},
                          {142, 55}, {158, 55}}));
  expect_rect(*strokes[1]->path->bounding_box(), {40, 142, 60, 158});
  expect_points(path_points(*strokes[2]->path), {{50.9, 148.4}, {54.1, 151.6}, {54.1, 148.4}, {50.9, 151.6}});
  expect_rect(*strokes[3]->path->bounding_box(), {88.4, 148.4, 91.6, 151.6});
}

TEST(BoxWhiskerDraw, StopsWhenTheMarkBudgetIsSpent) {
  const BoxStats stats{{SAMPLE, SAMPLE}};
  ChartKindsFixture f;
  f.state.chart_mark_budget.remaining = 7;
  draw(f, box_chart(1.5), layout_of(100, 2), stats);
  // The first box takes five marks; the second gets its box and whiskers.
  EXPECT_EQ(f.recorder.count(DrawCall::FillRect), 2u);
  EXPECT_EQ(f.recorder.count(DrawCall::StrokePath), 5u + 2u);
  EXPECT_TRUE(f.state.chart_mark_budget_warned);
}

TEST(BoxWhiskerDraw, ManyGroupsArePreparedAndDrawnInOnePassEach) {
  // 100,000 distinct categories and ten series of 100,000 values: one box
  // per series and group, a million boxes of three marks each, drawn on a
  // real canvas until the slide's mark budget is spent.
  constexpr std::size_t GROUPS = 100'000;
  std::vector<model::ChartSeries> series;
  for (std::size_t s = 0; s < 10; ++s) {
    std::vector<std::optional<double>> values(GROUPS);
    for (std::size_t i = 0; i < GROUPS; ++i) values[i] = static_cast<double>((i + s) % 17) - 8;
    series.push_back(series_of(std::move(values)));
  }
  model::Chart chart = chart_of(Kind::BoxWhisker, std::move(series));
  for (std::size_t i = 0; i < GROUPS; ++i) chart.categories.push_back("c" + std::to_string(i));

  const BoxChart derived = box_whisker_chart(chart);
  ASSERT_EQ(derived.chart.categories.size(), GROUPS);
  ASSERT_EQ(derived.stats.size(), 10u);
  EXPECT_EQ(derived.stats[9].size(), GROUPS);
  EXPECT_DOUBLE_EQ(*derived.chart.value_axis_min, -8);

  shape_test::CanvasFixture f;
  ChartNumberFormats formats;
  const ChartFrame frame{core::Affine{}, 100, 100};
  const CartesianLayout layout = layout_of(100.0 / GROUPS, GROUPS);
  ChartDrawContext context{f.state, f.canvas.context, f.style, derived.chart, frame, slide_text_resources(f.state),
                           formats};
  context.plot = layout.plot;
  draw_box_whisker_series(context, layout, derived.stats);
  EXPECT_TRUE(f.state.chart_mark_budget_warned);
  EXPECT_EQ(f.state.chart_mark_budget.remaining, 0u);
}

}  // namespace
}  // namespace vantrel::render
