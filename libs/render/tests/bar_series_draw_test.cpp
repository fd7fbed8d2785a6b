// Bars and columns on a fixed layout: geometry, stacking, percent stacking,
// waterfall bars, paints, outlines, connectors and value labels, series
// without values, and the number formats of the labels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chart/cartesian.hpp"
#include "chart_kinds_fixture.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::render {
namespace {

using chart_test::chart_of;
using chart_test::ChartKindsFixture;
using chart_test::packed;
using chart_test::path_points;
using chart_test::series_of;
using chart_test::solid_fill;
using chart_test::solid_line;
using testing::RecordedCall;
using Kind = model::PlotKind;

// A 100 x 100 plot with a value axis of -10..10 (vertical: v at y = 50 - 5 v;
// horizontal: at x = 50 + 5 v) and n category slots of 100 / n.
CartesianLayout layout_of(std::size_t n, bool horizontal = false) {
  CartesianLayout layout = chart_test::cartesian_layout(n, -10, 10, horizontal);
  layout.reversed = horizontal;
  return layout;
}

std::vector<core::Rect> bars(const ChartKindsFixture& f) {
  std::vector<core::Rect> out;
  // Bars are taken from FillRect calls in draw order. A pattern-filled bar is drawn another way
  // and is missing from this list, as the pattern case below shows.
  for (const RecordedCall* call : f.recorder.of(DrawCall::FillRect)) out.push_back(call->rect);
  return out;
}

std::vector<model::PackedColor> bar_colors(const ChartKindsFixture& f) {
  std::vector<model::PackedColor> out;
  for (const RecordedCall* call : f.recorder.of(DrawCall::FillRect)) out.push_back(packed(*call));
  return out;
}

void draw(ChartKindsFixture& f, const model::Chart& chart, const CartesianLayout& layout) {
  ChartDrawContext context = f.context(chart, layout.plot);
  std::vector<ErrorBarMark> marks;
  // Error-bar marks are collected into a local list that these tests never inspect.
  draw_bar_series(context, layout, marks);
}

void expect_rect(const core::Rect& actual, const core::Rect& expected) {
  EXPECT_NEAR(actual.x0, expected.x0, 1e-9);
  EXPECT_NEAR(actual.y0, expected.y0, 1e-9);
  EXPECT_NEAR(actual.x1, expected.x1, 1e-9);
  EXPECT_NEAR(actual.y1, expected.y1, 1e-9);
}

TEST(BarSeriesDraw, ClusteredGeometryWithTheDefaultOverlapAndGap) {
  // With a slot of 100, a gap of 2.19 and an overlap of -0.27, the expected numbers fit w (1 + 2 ×
  // 1.27 + 2.19) = 5.73 w = 100. That gives w = 17.452, a step of 1.27 w = 22.164 and a lead of
  // half the gap, 2.19 w / 2 = 19.110.
  const BarGeometry g = bar_geometry(100, 3, false, -0.27, 2.19);
  EXPECT_NEAR(g.width, 17.452, 1e-3);
  EXPECT_NEAR(g.step, 22.164, 1e-3);
  EXPECT_NEAR(g.lead, 19.110, 1e-3);
  // Stacked bars overlap fully; out-of-range settings are clamped.
  const BarGeometry stacked = bar_geometry(100, 3, true, -0.27, 9);
  // The expected width fits a gap held at 5: one bar plus five bar widths of gap fill the slot,
  // 100 / 6.
  EXPECT_DOUBLE_EQ(stacked.width, 100.0 / 6);
  EXPECT_DOUBLE_EQ(stacked.step, 0);

  model::Chart chart = chart_of(Kind::ColumnClustered, {series_of({2}), series_of({-4}), series_of({6})});
  ChartKindsFixture f;
  draw(f, chart, layout_of(1));
  const auto drawn = bars(f);
  ASSERT_EQ(drawn.size(), 3u);
  // Values 2, -4 and 6 map through y = 50 - 5v to 40, 70 and 20. Each bar runs between its value
  // and the baseline at 50, whichever is higher.
  expect_rect(drawn[0], {g.lead, 40, g.lead + g.width, 50});
  expect_rect(drawn[1], {g.lead + g.step, 50, g.lead + g.step + g.width, 70});
  expect_rect(drawn[2], {g.lead + 2 * g.step, 20, g.lead + 2 * g.step + g.width, 50});
}

TEST(BarSeriesDraw, StackedSeriesShareOnePositionAndNegativesStackDown) {
  model::Chart chart = chart_of(Kind::ColumnStacked, {series_of({2, -1}), series_of({-3, 4}), series_of({1, -2})});
  ChartKindsFixture f;
  draw(f, chart, layout_of(2));
  const auto drawn = bars(f);
  ASSERT_EQ(drawn.size(), 6u);
  // All three series of category 0 start at the x of its first bar.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(drawn[i].x0, drawn[0].x0);
  // Category 0: 0..2, -3..0, 2..3.
  EXPECT_DOUBLE_EQ(drawn[0].y0, 40);
  EXPECT_DOUBLE_EQ(drawn[0].y1, 50);
  EXPECT_DOUBLE_EQ(drawn[1].y0, 50);
  EXPECT_DOUBLE_EQ(drawn[1].y1, 65);
  EXPECT_DOUBLE_EQ(drawn[2].y0, 35);
  EXPECT_DOUBLE_EQ(drawn[2].y1, 40);
  // Category 1: -1..0, 0..4, -3..-1.
  EXPECT_DOUBLE_EQ(drawn[3].y1, 55);
  EXPECT_DOUBLE_EQ(drawn[4].y0, 30);
  EXPECT_DOUBLE_EQ(drawn[5].y0, 55);
  EXPECT_DOUBLE_EQ(drawn[5].y1, 65);
}

TEST(BarSeriesDraw, PercentStackedBarsSpanTheirShareAndEmptyCategoriesDrawFlatBars) {
  model::Chart chart =
      chart_of(Kind::ColumnPercentStacked, {series_of({0, 1, 30}), series_of({std::nullopt, -3, 90})});
  chart.show_values = true;
  CartesianLayout layout = layout_of(3);
  // This axis takes shares 0..1 to the plot's height, with a share s at y = 100 - 100 s. So the
  // first segment of category 1, 1 of 4, has its top at 75.
  layout.primary = ValueAxisMapping{false, 10, 0, 1, 1, layout.plot, false};
  ChartKindsFixture f;
  draw(f, chart, layout);
  const auto drawn = bars(f);
  ASSERT_EQ(drawn.size(), 6u);
  // Category 0 holds 0 and a missing value, a total of 0, so both of its bars are flat.
  EXPECT_DOUBLE_EQ(drawn[0].height(), 0);
  EXPECT_DOUBLE_EQ(drawn[1].height(), 0);
  EXPECT_DOUBLE_EQ(drawn[2].y0, 75);   // 1 of |1| + |-3|
  EXPECT_DOUBLE_EQ(drawn[3].y0, 100);  // below the axis: clamped to its start
  EXPECT_DOUBLE_EQ(drawn[4].y0, 75);   // 30 of 120
  EXPECT_DOUBLE_EQ(drawn[5].y0, 0);
  // Labels show the stored values; the missing value has none.
  EXPECT_EQ(f.text_strings(), (std::vector<std::string>{"0", "1", "-3", "30", "90"}));
}

TEST(BarSeriesDraw, MissingValuesDrawFlatBarsWithoutLabels) {
  model::Chart chart = chart_of(Kind::ColumnClustered, {series_of({1, std::nullopt, 3})});
  chart.show_values = true;
  ChartKindsFixture f;
  draw(f, chart, layout_of(4));
  const auto drawn = bars(f);
  // Every category gets a bar, beyond the end of the values too.
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_DOUBLE_EQ(drawn[1].y0, 50);
  EXPECT_DOUBLE_EQ(drawn[1].y1, 50);
  // The missing value and the fourth category, past the end of the values, get no label.
  EXPECT_EQ(f.text_strings(), (std::vector<std::string>{"1", "3"}));
}

TEST(BarSeriesDraw, SeriesWithoutValuesDrawNothingButKeepTheirPlace) {
  model::ChartSeries empty = series_of({std::nullopt, std::nullopt});
  // Forcing labels on still gives no label to a series whose values are all missing.
  empty.show_values_override = 1;
  // The fourth series has no values at all; like the second, it keeps its place in the cluster.
  model::Chart chart = chart_of(Kind::ColumnClustered, {series_of({1, 2}), empty, series_of({3, 4}), model::ChartSeries{}});
  chart.show_values = true;
  ChartKindsFixture f;
  draw(f, chart, layout_of(2));
  const auto drawn = bars(f);
  ASSERT_EQ(drawn.size(), 4u);
  // Four series share a 50-wide slot, so the third series' bar starts two steps after the lead.
  const BarGeometry g = bar_geometry(50, 4, false, chart.overlap, chart.gap_width);
  EXPECT_NEAR(drawn[0].x0, g.lead, 1e-9);
  EXPECT_NEAR(drawn[1].x0, g.lead + 2 * g.step, 1e-9);
  // Bars and labels are emitted category by category: 1 and 3 for category 0, then 2 and 4 for
  // category 1.
  EXPECT_EQ(f.text_strings(), (std::vector<std::string>{"1", "3", "2", "4"}));
  // Its colour stays its own: the third series keeps series colour 2.
  EXPECT_EQ(bar_colors(f)[1], f.series_default(chart, 2));
}

TEST(BarSeriesDraw, PaintsOfSeriesAndDataPoints) {
  const model::PackedColor green = model::pack_rgba(0, 200, 0, 255);
  const model::PackedColor blue = model::pack_rgba(0, 0, 200, 255);
  // Vary colours with one unfilled series: one colour per category.
  model::Chart varied = chart_of(Kind::ColumnClustered, {series_of({1, 2, 3})});
  // One series with vary_colors set gives each category its own default colour, 0, 1 and 2.
  varied.vary_colors = true;
  ChartKindsFixture f;
  draw(f, varied, layout_of(3));
  EXPECT_EQ(bar_colors(f), (std::vector<model::PackedColor>{f.series_default(varied, 0), f.series_default(varied, 1),
                                                            f.series_default(varied, 2)}));
  // With a series fill every column shares it.
  varied.series[0].fill = solid_fill(green);
  ChartKindsFixture g;
  draw(g, varied, layout_of(3));
  EXPECT_EQ(bar_colors(g), (std::vector<model::PackedColor>(3, green)));

  // Data points: a gradient takes the series' default colour (its solid
  // fill), a solid point its colour, a point without fill hides the bar.
  model::ChartSeries series = series_of({1, 2, 3, 4});
  series.fill = solid_fill(green);
  // Index 2 appears twice. The expected blue bar shows that the first entry is used and the later
  // NoFill is ignored.
  series.data_points = {{1, model::GradientFill{}}, {2, solid_fill(blue)}, {3, model::NoFill{}}, {2, model::NoFill{}}};
  model::Chart points = chart_of(Kind::ColumnClustered, {series});
  ChartKindsFixture h;
  draw(h, points, layout_of(4));
  EXPECT_EQ(bar_colors(h), (std::vector<model::PackedColor>{green, green, blue}));
  // A gradient point of a series without fill takes the series colour.
  points.series[0].fill.reset();
  ChartKindsFixture k;
  draw(k, points, layout_of(4));
  // Bar 1 carries the gradient point; without a series fill it falls back to series default 0.
  EXPECT_EQ(bar_colors(k)[1], k.series_default(points, 0));
  // A pattern point is painted as a pattern.
  points.series[0].data_points = {{0, model::PatternFill{"pct50", model::rgb_color(blue), model::rgb_color(green)}}};
  ChartKindsFixture m;
  draw(m, points, layout_of(4));
  // Only three of the four bars are FillRects; the pattern bar at index 0 is filled as a path.
  EXPECT_EQ(m.recorder.count(DrawCall::FillRect), 3u);
  EXPECT_GE(m.recorder.count(DrawCall::FillPath), 1u);
}

TEST(BarSeriesDraw, OutlinesFollowTheSeriesLine) {
  struct Case {
    std::optional<double> width;
    double drawn;  // 0: no outline
  };
  // No width draws 0.75, 3 draws 3, 40 is capped at 20, and a width of 0 draws no outline.
  const Case cases[] = {{std::nullopt, 0.75}, {3, 3}, {40, 20}, {0, 0}};
  for (const Case& c : cases) {
    model::ChartSeries series = series_of({2});
    series.line = solid_line(model::pack_rgba(9, 9, 9, 255), c.width);
    ChartKindsFixture f;
    draw(f, chart_of(Kind::ColumnClustered, {series}), layout_of(1));
    const auto strokes = f.recorder.of(DrawCall::StrokePath);
    ASSERT_EQ(strokes.size(), c.drawn > 0 ? 1u : 0u);
    if (c.drawn > 0) {
      EXPECT_DOUBLE_EQ(strokes[0]->stroke.width, c.drawn);
      EXPECT_EQ(packed(*strokes[0]), model::pack_rgba(9, 9, 9, 255));
      EXPECT_EQ(strokes[0]->stroke.join, LineJoin::Round);
    }
  }
}

TEST(BarSeriesDraw, WaterfallBarsFloatAndJoinWithConnectors) {
  model::Chart chart = chart_of(Kind::Waterfall, {series_of({6, -2, -9, 5})});
  // Index 70000 lies past the four categories; the test still expects exactly four bars.
  chart.subtotal_indices = {2, 70000};
  chart.series[0].line = solid_line(model::pack_rgba(9, 9, 9, 255));
  ChartKindsFixture f;
  const CartesianLayout layout = layout_of(4);
  draw(f, chart, layout);
  const auto drawn = bars(f);
  // waterfall_bars gives each bar's two ends in value units. Each drawn rectangle spans their
  // mapped y values in either order.
  const auto bars_expected = model::waterfall_bars(chart);
  ASSERT_EQ(drawn.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(drawn[i].y0, std::fmin(layout.primary(bars_expected[i].first), layout.primary(bars_expected[i].second)));
    EXPECT_DOUBLE_EQ(drawn[i].y1, std::fmax(layout.primary(bars_expected[i].first), layout.primary(bars_expected[i].second)));
  }
  // Increase, decrease, the subtotal (whatever its direction), increase.
  EXPECT_EQ(bar_colors(f), (std::vector<model::PackedColor>{f.series_default(chart, 0), f.series_default(chart, 1),
                                                            f.series_default(chart, 2), f.series_default(chart, 0)}));
  // No outlines; a connector from each bar's right edge to the next bar.
  const auto strokes = f.recorder.of(DrawCall::StrokePath);
  ASSERT_EQ(strokes.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // Connectors are drawn in grey A6A6A6, 0.75 wide. Each one starts at the level of the
    // preceding bar's second value.
    EXPECT_EQ(packed(*strokes[i]), model::pack_rgba(0xA6, 0xA6, 0xA6, 0xFF));
    EXPECT_DOUBLE_EQ(strokes[i]->stroke.width, 0.75);
    const auto points = path_points(*strokes[i]->path);
    EXPECT_NEAR(points[0].x, drawn[i].x1, 1e-9);
    EXPECT_NEAR(points[1].x, drawn[i + 1].x0, 1e-9);
    EXPECT_DOUBLE_EQ(points[0].y, layout.primary(bars_expected[i].second));
  }
}

TEST(BarSeriesDraw, ValueLabelsShowPerSeriesFlag) {
  struct Case {
    std::uint8_t override_flag;
    bool chart_flag;
    bool shown;
  };
  // Override 2 follows the chart flag, 1 forces the label on and 0 forces it off.
  const Case cases[] = {{2, false, false}, {2, true, true}, {1, false, true}, {0, true, false}};
  for (const Case& c : cases) {
    model::ChartSeries series = series_of({2});
    series.show_values_override = c.override_flag;
    model::Chart chart = chart_of(Kind::ColumnClustered, {series});
    chart.show_values = c.chart_flag;
    ChartKindsFixture f;
    draw(f, chart, layout_of(1));
    EXPECT_EQ(f.texts.size(), c.shown ? 1u : 0u) << int{c.override_flag};
  }
}

TEST(BarSeriesDraw, ValueLabelBoxesOfColumnsAndBars) {
  model::Chart columns = chart_of(Kind::ColumnClustered, {series_of({-4})});
  columns.show_values = true;
  ChartKindsFixture f;
  draw(f, columns, layout_of(1));
  const core::Rect bar = bars(f).at(0);
  ASSERT_EQ(f.texts.size(), 1u);
  // A negative column's label stands above its upper edge, at the baseline.
  EXPECT_EQ(f.texts[0].box, (core::Rect{bar.x0 - 10, 50 - 14, bar.x1 + 10, 50}));
  EXPECT_DOUBLE_EQ(f.texts[0].style.size, 9);
  EXPECT_EQ(f.texts[0].style.align, 1);
  EXPECT_EQ(f.texts[0].style.anchor, 2);
  EXPECT_FALSE(f.texts[0].style.bold);
  EXPECT_EQ(f.texts[0].style.color, model::pack_rgba(1, 2, 3, 255));

  model::Chart horizontal = chart_of(Kind::BarClustered, {series_of({3})});
  horizontal.show_values = true;
  ChartKindsFixture g;
  draw(g, horizontal, layout_of(1, true));
  const core::Rect across = bars(g).at(0);
  EXPECT_DOUBLE_EQ(across.x0, 50);
  // On the horizontal layout x = 50 + 5v, so the value 3 ends at 65.
  EXPECT_DOUBLE_EQ(across.x1, 65);
  ASSERT_EQ(g.texts.size(), 1u);
  // The label box starts 2 past the bar's end and is 38 wide. It spans the bar's height and is
  // left-aligned.
  EXPECT_EQ(g.texts[0].box, (core::Rect{67, across.y0, 105, across.y1}));
  EXPECT_DOUBLE_EQ(g.texts[0].style.size, 9);
  EXPECT_EQ(g.texts[0].style.align, 0);
  EXPECT_EQ(g.texts[0].style.anchor, 1);
}

TEST(BarSeriesDraw, LabelFormatsComeFromTheSeriesOrItsAxis) {
  model::ChartSeries own = series_of({1});
  own.plot_kind = Kind::ColumnClustered;
  own.label_format = "0.00";
  model::ChartSeries secondary = series_of({2});
  secondary.plot_kind = Kind::ColumnClustered;
  secondary.secondary_axis = true;
  model::ChartSeries primary = series_of({3});
  primary.plot_kind = Kind::ColumnClustered;
  model::Chart chart = chart_of(Kind::Combo, {own, secondary, primary});
  chart.show_values = true;
  chart.value_axis_format = "0.0";
  chart.secondary_axis_format = "0%";
  ChartKindsFixture f;
  draw(f, chart, layout_of(1));
  // The own format gives "1.00", the secondary axis' "0%" turns 2 into "200%", and the primary
  // axis' "0.0" gives "3.0".
  EXPECT_EQ(f.text_strings(), (std::vector<std::string>{"1.00", "200%", "3.0"}));
  // Percent-stacked charts label with "General", not the axis' "0%".
  EXPECT_EQ(bar_label_format(chart_of(Kind::ColumnPercentStacked, {}), primary), "General");
}

TEST(BarSeriesDraw, EachLabelCodeIsParsedOncePerDrawing) {
  model::ChartSeries a = series_of({1, 2, 3});
  a.label_format = "0.0";
  model::ChartSeries b = series_of({4, 5, 6});
  model::Chart chart = chart_of(Kind::ColumnClustered, {a, b});
  chart.show_values = true;
  chart.value_axis_format = "0.0";
  ChartKindsFixture f;
  ChartDrawContext context = f.context(chart, {0, 0, 200, 200});
  draw_cartesian_chart(context);
  EXPECT_GE(f.texts.size(), 6u);
  // Series a's own code and the axis code are the same text "0.0". A parse count of 1 shows that
  // one parse serves every label of both series.
  EXPECT_EQ(f.formats.parse_count, 1u);
}

TEST(BarSeriesDraw, AnOverlongAxisFormatReadsAsGeneralWithOneWarning) {
  model::Chart chart = chart_of(Kind::ColumnClustered, {series_of({1, 2}), series_of({3, 4})});
  // A 2000-byte code of zeros is read as General for every label that uses it.
  chart.value_axis_format = std::string(2000, '0');
  chart.show_values = true;
  testsupport::LogCapture log;
  ChartKindsFixture f;
  ChartDrawContext context = f.context(chart, {0, 0, 200, 200});
  draw_cartesian_chart(context);
  EXPECT_EQ(f.texts.front().text, "0");
  EXPECT_EQ(f.texts.back().text, "4");
  // The warning is logged once, although several labels meet the same code.
  EXPECT_EQ(std::count(log.messages().begin(), log.messages().end(),
                       "chart: number format code of 2000 bytes read as General"),
            1);
}

TEST(BarSeriesDraw, EachBarChargesOneMarkAndASpentBudgetEndsTheChart) {
  model::Chart chart = chart_of(Kind::ColumnClustered, {series_of({1, 2, 3})});
  ChartKindsFixture f;
  // Only two marks are left, so the third bar is refused, a warning flag is set and one message is
  // logged.
  f.state.chart_mark_budget.remaining = 2;
  testsupport::LogCapture log;
  draw(f, chart, layout_of(3));
  EXPECT_EQ(bars(f).size(), 2u);
  EXPECT_TRUE(f.state.chart_mark_budget_warned);
  EXPECT_EQ(log.messages().size(), 1u);
  // Nothing more of the slide's charts is drawn.
  f.recorder.calls.clear();
  ChartDrawContext context = f.context(chart, {0, 0, 100, 100});
  draw_cartesian_chart(context);
  EXPECT_TRUE(f.recorder.calls.empty());
  EXPECT_TRUE(f.texts.empty());
}

}  // namespace
}  // namespace vantrel::render
