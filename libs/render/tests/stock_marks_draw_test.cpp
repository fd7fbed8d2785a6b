// Stock charts on a cartesian layout: high-low lines, up-down bars and
// close ticks, with their sizes, colours and order, and a chart of many
// short series drawn frame after frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chart/cartesian.hpp"
#include "chart_kinds_fixture.hpp"
#include "vantrel/render/limits.hpp"

namespace vantrel::render {
namespace {

using chart_test::cartesian_layout;
using chart_test::chart_of;
using chart_test::ChartKindsFixture;
using chart_test::expect_near;
using chart_test::packed;
using chart_test::path_points;
using chart_test::series_of;
using chart_test::solid_fill;
using chart_test::solid_line;
using testing::RecordedCall;
using Kind = model::PlotKind;

// The colour the tests expect for high-low lines, for the fill of falling bars and for every bar
// outline.
constexpr model::PackedColor DARK = model::pack_rgba(64, 64, 64, 255);

// Both passes share one context over the layout's plot rectangle. The recorder thus also catches
// anything the line-like pass adds, which these tests expect to be nothing for a stock chart.
void draw(ChartKindsFixture& f, const model::Chart& chart, const CartesianLayout& layout) {
  ChartDrawContext context = f.context(chart, layout.plot);
  draw_stock_marks(context, layout);
  draw_line_like_series(context, layout);
}

TEST(StockMarksDraw, HighLowLinesAndCloseTicksWithoutEnoughSeriesForBars) {
  model::ChartSeries close = series_of({5, 6});
  close.line = solid_line(shape_test::RED);
  close.marker_symbol = "circle";
  close.show_values_override = 1;
  model::Chart chart = chart_of(Kind::Stock, {series_of({8, 9}), series_of({2, std::nullopt}), close});
  chart.up_down_bars = true;
  chart.show_values = true;
  ChartKindsFixture f;
  draw(f, chart, cartesian_layout(2, 0, 10));
  // Three series mean high, low and close with no open, so `up_down_bars` yields no bars. The
  // marker and the value labels asked for on the close series do not appear either.
  EXPECT_EQ(f.recorder.count(DrawCall::FillRect), 0u);
  EXPECT_EQ(f.recorder.count(DrawCall::FillPath), 0u);  // no markers
  EXPECT_TRUE(f.texts.empty());                          // no labels
  const auto strokes = f.recorder.of(DrawCall::StrokePath);
  ASSERT_EQ(strokes.size(), 4u);
  // Category 0: high 8, low 2; category 1: high 9, low 6.
  const std::vector<core::Point> high_low = path_points(*strokes[0]->path);
  // The plot is 100 high for values 0 to 10, so y = 100 - 10 * value: high 8 gives 20 and low 2
  // gives 80. Two categories make slots 50 wide, centred at 25 and 75.
  expect_near(high_low[0], {25, 20});
  expect_near(high_low[1], {25, 80});
  EXPECT_EQ(packed(*strokes[0]), DARK);
  EXPECT_EQ(strokes[0]->stroke.width, 1);
  EXPECT_EQ(strokes[0]->stroke.join, LineJoin::Round);
  const std::vector<core::Point> tick = path_points(*strokes[1]->path);
  // The close tick reaches 0.12 of a slot, 6 here, to each side of the centre. It is drawn 2.5
  // wide in the close series' line colour, against 1 for the high-low line.
  expect_near(tick[0], {25 - 0.12 * 50, 50});
  expect_near(tick[1], {25 + 0.12 * 50, 50});
  EXPECT_EQ(packed(*strokes[1]), shape_test::RED);
  EXPECT_EQ(strokes[1]->stroke.width, 2.5);
  EXPECT_EQ(strokes[1]->stroke.start_cap, LineCap::Round);
  // Category 1 has no low, so its line ends at the close 6, y 40.
  expect_near(path_points(*strokes[2]->path)[1], {75, 40});
  expect_near(path_points(*strokes[3]->path)[0], {75 - 6, 40});
}

TEST(StockMarksDraw, CloseTickColourRules) {
  const model::PackedColor red = shape_test::RED;
  model::ChartSeries filled = series_of({1});
  filled.fill = solid_fill(red);
  model::ChartSeries patterned = series_of({1});
  patterned.fill = model::PatternFill{"pct5", model::rgb_color(shape_test::GREEN), model::rgb_color(red)};
  model::ChartSeries plain = series_of({1});
  const model::Chart base = chart_of(Kind::Stock, {series_of({3})});
  const struct {
    model::ChartSeries last;
    std::optional<model::PackedColor> color;  // none: series colour 1
  } cases[] = {{filled, red}, {patterned, shape_test::GREEN}, {plain, std::nullopt}};
  // Each chart has two one-value series, giving one high-low line and then one tick. A solid fill
  // gives the tick its colour, a pattern its first colour, and no fill the default colour of
  // series 1.
  for (const auto& c : cases) {
    model::Chart chart = base;
    chart.series.push_back(c.last);
    ChartKindsFixture f;
    draw(f, chart, cartesian_layout(1, 0, 10));
    const auto strokes = f.recorder.of(DrawCall::StrokePath);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(packed(*strokes[1]), c.color.value_or(f.series_default(chart, 1)));
  }
}

TEST(StockMarksDraw, UpDownBarsWithFourSeries) {
  // Open, high, low, close at three categories: rising, falling, flat.
  model::Chart chart = chart_of(Kind::Stock, {series_of({3, 7, 5}), series_of({9, 9, 6}), series_of({1, 1, 4}),
                                              series_of({7, 3, 5})});
  chart.up_down_bars = true;
  ChartKindsFixture f;
  draw(f, chart, cartesian_layout(4, 0, 10));
  const auto rects = f.recorder.of(DrawCall::FillRect);
  ASSERT_EQ(rects.size(), 3u);
  // Four slots over the width of 100 are 25 each, so bars centre at 12.5, 37.5 and 62.5 and are
  // 0.4 of a slot, 10, wide.
  const double slot = 25;
  const struct {
    double top;
    double bottom;
    model::PackedColor fill;
  } bars[] = {{30, 70, model::OPAQUE_WHITE}, {30, 70, DARK}, {50, 51, model::OPAQUE_WHITE}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const double x = (i + 0.5) * slot;
    EXPECT_NEAR(rects[i]->rect.x0, x - 0.2 * slot, 1e-9);
    EXPECT_NEAR(rects[i]->rect.x1, x + 0.2 * slot, 1e-9);
    EXPECT_NEAR(rects[i]->rect.y0, bars[i].top, 1e-9);
    EXPECT_NEAR(rects[i]->rect.y1, bars[i].bottom, 1e-9);
    EXPECT_EQ(packed(*rects[i]), bars[i].fill);
  }
  // Per category: the high-low line, the bar, its dark outline; no tick.
  ASSERT_EQ(f.recorder.calls.size(), 9u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f.recorder.calls[3 * i].call, DrawCall::StrokePath);
    EXPECT_EQ(f.recorder.calls[3 * i + 1].call, DrawCall::FillRect);
    const RecordedCall& outline = f.recorder.calls[3 * i + 2];
    EXPECT_EQ(outline.call, DrawCall::StrokePath);
    EXPECT_EQ(packed(outline), DARK);
    EXPECT_EQ(outline.stroke.width, 1);
    EXPECT_EQ(outline.path->bounding_box(), rects[i]->rect);
  }
}

TEST(StockMarksDraw, CategoriesWithOneValueOrAMissingEndShowNoBar) {
  // Category 0: one value only; category 1: the open is missing.
  model::Chart chart = chart_of(Kind::Stock, {series_of({std::nullopt, std::nullopt}), series_of({5, 9}),
                                              series_of({std::nullopt, 1}), series_of({std::nullopt, 3})});
  chart.up_down_bars = true;
  ChartKindsFixture f;
  draw(f, chart, cartesian_layout(2, 0, 10));
  // Category 0 holds only a high and draws nothing. Category 1 lacks an open, so it gets its
  // high-low line from high 9 (y 10) but no bar and no tick.
  ASSERT_EQ(f.recorder.calls.size(), 1u);
  expect_near(path_points(*f.recorder.calls[0].path)[0], {75, 10});
}

TEST(StockMarksDraw, ReversedOrderPutsTheFirstCategoryRight) {
  CartesianLayout layout = cartesian_layout(2, 0, 10);
  layout.reversed = true;
  ChartKindsFixture f;
  draw(f, chart_of(Kind::Stock, {series_of({8, std::nullopt}), series_of({2, std::nullopt})}), layout);
  ASSERT_EQ(f.recorder.calls.size(), 2u);
  // Reversed, category 0 takes the right-hand slot centred at 75; its high 8 is at y 20.
  expect_near(path_points(*f.recorder.calls[0].path)[0], {75, 20});
}

TEST(StockMarksDraw, OnlyStockChartsDrawMarks) {
  model::ChartSeries a = series_of({1, 2});
  a.plot_kind = Kind::Stock;
  model::ChartSeries b = series_of({3, 4});
  b.plot_kind = Kind::Stock;
  ChartKindsFixture f;
  const model::Chart combo = chart_of(Kind::Combo, {a, b});
  // The series are marked Stock, but the chart kind is Combo, and nothing is drawn.
  ChartDrawContext context = f.context(combo, {0, 0, 100, 100});
  draw_stock_marks(context, cartesian_layout(2, 0, 10));
  EXPECT_TRUE(f.recorder.calls.empty());
}

TEST(StockMarksDraw, ManyShortSeriesCostTheirValues) {
  // One series of 100,000 values and 9,999 series of one value each, drawn
  // 100 times as one slide shown for 100 frames: only category 0 holds two
  // values, so each drawing strokes one high-low line and one close tick.
  std::vector<model::ChartSeries> series;
  std::vector<std::optional<double>> long_values(100'000, 1.0);
  series.push_back(series_of(std::move(long_values)));
  for (int i = 0; i < 9'999; ++i) series.push_back(series_of({static_cast<double>(i % 10)}));
  const model::Chart chart = chart_of(Kind::Stock, std::move(series));
  CartesianLayout layout = cartesian_layout(100'000, 0, 10);
  ChartKindsFixture f;
  for (int frame = 0; frame < 100; ++frame) {
    ChartDrawContext context = f.context(chart, layout.plot);
    draw_stock_marks(context, layout);
  }
  // Category 0 holds the long series' 1.0 and the short series' values 0 to 9, so its line runs
  // from 9 to 0. The budget lives in the fixture's state across all 100 contexts and drops by one
  // per stroke: 100 frames of 2 strokes spend 200 marks.
  EXPECT_EQ(f.recorder.count(DrawCall::StrokePath), 200u);
  EXPECT_EQ(f.state.chart_mark_budget.remaining, CHART_MARK_BUDGET - 200);
  const std::vector<core::Point> high_low = path_points(*f.recorder.calls[0].path);
  // A slot is 100 / 100,000 = 0.001 wide, centred at 0.0005; high 9 maps to y 10 and low 0 to y
  // 100.
  expect_near(high_low[0], {0.0005, 100 - 90});
  expect_near(high_low[1], {0.0005, 100});
}

}  // namespace
}  // namespace vantrel::render
