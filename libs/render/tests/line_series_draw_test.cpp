// Line, area, scatter, bubble and surface series on a cartesian layout:
// points, gaps, stacking, colours, widths, smoothing, markers, scatter
// placement by x, reversed order and horizontal combination charts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "chart/cartesian.hpp"
#include "chart_kinds_fixture.hpp"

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

// Builds a draw context for the layout's plot rectangle and runs only the line-like series pass.
// Axes, gridlines and bars are not drawn, so the recorder holds just this pass's calls.
void draw(ChartKindsFixture& f, const model::Chart& chart, const CartesianLayout& layout) {
  ChartDrawContext context = f.context(chart, layout.plot);
  draw_line_like_series(context, layout);
}

// Sets a per-series plot kind so that one Combo chart can mix bars, lines, areas and stacking
// modes.
model::ChartSeries of_kind(Kind kind, std::vector<std::optional<double>> values) {
  model::ChartSeries series = series_of(std::move(values));
  series.plot_kind = kind;
  return series;
}

// Centres of the recorded marker circles.
std::vector<core::Point> marker_centres(const ChartKindsFixture& f) {
  // Treats every recorded FillPath as a marker, checks that its bounding box is 7 by 7, and
  // returns the box centre. Callers must make sure that no area fill is among the recorded calls.
  std::vector<core::Point> out;
  for (const RecordedCall* call : f.recorder.of(DrawCall::FillPath)) {
    const core::Rect box = *call->path->bounding_box();
    EXPECT_NEAR(box.x1 - box.x0, 7, 1e-3);
    EXPECT_NEAR(box.y1 - box.y0, 7, 1e-3);
    out.push_back({(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2});
  }
  return out;
}

// With four categories across a 100-wide plot and a 0..10 axis, category 0 sits at x 12.5 and
// category 2 at x 62.5. Values 1 and 3 land at y 90 and 70, and the missing middle value is
// skipped.
TEST(LineSeriesDraw, GapsAreBridgedByOneSegment) {
  ChartKindsFixture f;
  model::Chart chart = chart_of(Kind::Line, {series_of({1, std::nullopt, 3})});
  chart.show_values = true;
  draw(f, chart, cartesian_layout(4, 0, 10));
  // A single call: one stroke with no markers and no value labels, even though show_values is set.
  ASSERT_EQ(f.recorder.calls.size(), 1u);
  const RecordedCall& line = f.recorder.calls[0];
  ASSERT_EQ(line.call, DrawCall::StrokePath);
  // Move plus one Line means the gap is joined straight across, not split into two subpaths.
  ASSERT_EQ(line.path->elements().size(), 2u);
  EXPECT_EQ(line.path->elements()[1].verb, core::PathVerb::Line);
  const std::vector<core::Point> points = path_points(*line.path);
  expect_near(points[0], {12.5, 90});
  expect_near(points[1], {62.5, 70});
  // Default line style: width 2.25, round join, round cap and no dash pattern.
  EXPECT_EQ(line.stroke.width, 2.25);
  EXPECT_EQ(line.stroke.join, LineJoin::Round);
  EXPECT_EQ(line.stroke.start_cap, LineCap::Round);
  EXPECT_TRUE(line.stroke.dashes.empty());
  // With no line set, the colour is the chart's default for series index 0.
  EXPECT_EQ(packed(line), f.series_default(chart, 0));
  EXPECT_TRUE(f.texts.empty());  // no data labels on lines
}

// Expected stroke and marker counts per kind. Scatter draws markers without a line even when
// smoothed, Bubble draws both, and Area draws neither.
TEST(LineSeriesDraw, StrokesAndMarkersByKind) {
  const struct {
    Kind kind;
    std::size_t strokes;
    std::size_t markers;
  } cases[] = {
      {Kind::Line, 1, 0},   {Kind::LineMarkers, 1, 3}, {Kind::Scatter, 0, 3},
      {Kind::Bubble, 1, 3}, {Kind::Surface, 1, 0},     {Kind::Area, 0, 0},
  };
  for (const auto& c : cases) {
    // Tags failures with the kind's integer value, because the table loop would otherwise hide
    // which case failed.
    SCOPED_TRACE(static_cast<int>(c.kind));
    ChartKindsFixture f;
    model::ChartSeries series = series_of({1, 2, 3});
    series.smooth = true;
    // Bubble sizes, a triangle symbol and a value-label override are all set, yet marker_centres
    // still expects 7 by 7 boxes and no text is drawn.
    series.bubble_sizes = {1, 100, 5};
    series.marker_symbol = "triangle";
    series.show_values_override = 1;
    draw(f, chart_of(c.kind, {series}), cartesian_layout(3, 0, 10));
    EXPECT_EQ(f.recorder.count(DrawCall::StrokePath), c.strokes);
    const std::size_t fills = f.recorder.count(DrawCall::FillPath);
    // An Area series adds one fill for its own shape on top of any markers.
    EXPECT_EQ(fills, c.markers + (c.kind == Kind::Area ? 1 : 0));
    if (c.markers > 0) {
      const std::vector<core::Point> centres = marker_centres(f);
      // Three categories give a slot of 33.3, so the middle point is at x 50, and value 2 maps to
      // y 80.
      expect_near(centres[1], {50, 80}, 1e-3);
      // Markers come after their series' line.
      EXPECT_EQ(f.recorder.calls.back().call, DrawCall::FillPath);
    }
    if (c.strokes > 0) {
      // Smoothing and bubble sizes leave the default 2.25 width unchanged.
      EXPECT_EQ(f.recorder.of(DrawCall::StrokePath)[0]->stroke.width, 2.25);
    }
    EXPECT_TRUE(f.texts.empty());
  }
}

// A two-point series stays a straight Line even with smooth set. Three points become a move and
// two cubic segments.
TEST(LineSeriesDraw, SmoothingNeedsThreePoints) {
  ChartKindsFixture f;
  model::ChartSeries two = series_of({1, 2});
  two.smooth = true;
  model::ChartSeries three = series_of({1, 4, 2});
  three.smooth = true;
  draw(f, chart_of(Kind::Line, {two, three}), cartesian_layout(3, 0, 10));
  const auto strokes = f.recorder.of(DrawCall::StrokePath);
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_EQ(strokes[0]->path->elements()[1].verb, core::PathVerb::Line);
  const auto& curve = strokes[1]->path->elements();
  ASSERT_EQ(curve.size(), 3u);
  // P0 = (16.67, 90), P1 = (50, 60), P2 = (83.33, 80): the first control
  // point is P0 + (P1 - P0) / 6, the second P1 - (P2 - P0) / 6.
  EXPECT_EQ(curve[1].verb, core::PathVerb::Cubic);
  // From P0 (16.67, 90) and P1 (50, 60): x is 16.67 + 33.33 / 6, and y is 90 + (60 - 90) / 6 = 85.
  expect_near(curve[1].pts[0], {100.0 / 6 + (50 - 100.0 / 6) / 6, 90 - 5});
  // x is 50 - (83.33 - 16.67) / 6 = 38.89, and y is 60 - (80 - 90) / 6 = 61.67.
  expect_near(curve[1].pts[1], {50 - (500.0 / 6 - 100.0 / 6) / 6, 60 - (80 - 90) / 6.0});
  // The second cubic ends exactly on the third point.
  expect_near(curve[2].pts[2], {500.0 / 6, 80});
}

// Widths above 20 are cut to 20, widths below 0.25 are raised to 0.25, and a zero or missing width
// falls back to the 2.25 default.
TEST(LineSeriesDraw, LineWidthsAreDefaultedAndClamped) {
  const struct {
    std::optional<double> width;
    double drawn;
  } cases[] = {{40, 20}, {0, 2.25}, {std::nullopt, 2.25}, {0.1, 0.25}, {3, 3}};
  for (const auto& c : cases) {
    ChartKindsFixture f;
    model::ChartSeries series = series_of({1, 2});
    series.line = solid_line(shape_test::RED, c.width);
    draw(f, chart_of(Kind::Line, {series}), cartesian_layout(2, 0, 10));
    ASSERT_EQ(f.recorder.count(DrawCall::StrokePath), 1u);
    EXPECT_EQ(f.recorder.calls[0].stroke.width, c.drawn);
    // The stroke takes the colour of the series' line.
    EXPECT_EQ(packed(f.recorder.calls[0]), shape_test::RED);
  }
}

// Areas {2,1} and {3,1} stack, and the stacked line {1,1} continues on top of their sums, reaching
// 6 and 3 (y 40 and 70).
TEST(LineSeriesDraw, StackedAreasAndLinesShareTheirSums) {
  ChartKindsFixture f;
  model::Chart chart = chart_of(Kind::Combo, {of_kind(Kind::AreaStacked, {2, 1}), of_kind(Kind::AreaStacked, {3, 1}),
                                              of_kind(Kind::LineStacked, {1, 1})});
  draw(f, chart, cartesian_layout(2, 0, 10));
  const auto fills = f.recorder.of(DrawCall::FillPath);
  // Only the two areas fill; the stacked line is a stroke.
  ASSERT_EQ(fills.size(), 2u);
  // The first area closes along the baseline; the second fills the band
  // between its own top and the first one's.
  const std::vector<core::Point> first = path_points(*fills[0]->path);
  ASSERT_EQ(first.size(), 4u);
  // The first area's tops are at y 80 and 90, then the outline closes along the value-0 baseline
  // at y 100.
  expect_near(first[2], {75, 100});
  expect_near(first[3], {25, 100});
  const std::vector<core::Point> second = path_points(*fills[1]->path);
  ASSERT_EQ(second.size(), 4u);
  expect_near(second[0], {25, 50});  // 2 + 3
  expect_near(second[1], {75, 80});  // 1 + 1
  expect_near(second[2], {75, 90});  // back along the first area's top
  expect_near(second[3], {25, 80});
  EXPECT_EQ(fills[1]->path->elements().back().verb, core::PathVerb::Close);
  const std::vector<core::Point> line = path_points(*f.recorder.of(DrawCall::StrokePath)[0]->path);
  expect_near(line[0], {25, 40});
  expect_near(line[1], {75, 70});
}

TEST(LineSeriesDraw, StackedAreaBandsShowTheirOwnColours) {
  // Two stacked areas of 4 and 4: the lower band (values 0..4, y 60..100)
  // holds only the red series and the upper one (4..8, y 20..60) only the
  // blue one, each once at 85 % alpha.
  model::ChartSeries lower = series_of({4, 4});
  lower.fill = solid_fill(shape_test::RED);
  model::ChartSeries upper = series_of({4, 4});
  upper.fill = solid_fill(model::pack_rgba(0, 0, 255, 255));
  ChartKindsFixture f;
  draw(f, chart_of(Kind::AreaStacked, {lower, upper}), cartesian_layout(2, 0, 10));
  // Rasterizes the recorded drawing so the overlap of the bands can be checked by pixel colour.
  const SlidePixels pixels = f.finish();
  const std::array<int, 4> in_lower = shape_test::pixel(pixels, 50, 80);
  const std::array<int, 4> in_upper = shape_test::pixel(pixels, 50, 40);
  EXPECT_GT(in_lower[0], 150);
  // Red and blue swap between the bands while green and alpha match, so each band shows one series
  // blended at the same opacity.
  EXPECT_EQ(in_lower[2], in_upper[0]);
  EXPECT_EQ(in_lower[0], in_upper[2]);
  EXPECT_EQ(in_lower[1], in_upper[1]);
  EXPECT_EQ(in_lower[3], in_upper[3]);
}

TEST(LineSeriesDraw, PercentStackedSeriesStackShares) {
  // Values 1 | 3 and 3 | 1 (and a gap): each category's values as shares of
  // the sum of their magnitudes, so the top series ends at 100 %.
  CartesianLayout layout = cartesian_layout(3, 0, 1);
  ChartKindsFixture f;
  draw(f, chart_of(Kind::AreaPercentStacked, {series_of({1, -3, std::nullopt}), series_of({3, 1, 2})}), layout);
  const auto fills = f.recorder.of(DrawCall::FillPath);
  ASSERT_EQ(fills.size(), 2u);
  const std::vector<core::Point> first = path_points(*fills[0]->path);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_NEAR(first[0].y, 75, 1e-9);   // 0.25
  EXPECT_NEAR(first[1].y, 100, 1e-9);  // -0.75, clamped to the axis
  const std::vector<core::Point> second = path_points(*fills[1]->path);
  // The second series has three tops at its own three points, followed by its way back down, which
  // adds three more.
  ASSERT_EQ(second.size(), 6u);
  EXPECT_NEAR(second[0].y, 0, 1e-9);    // 0.25 + 0.75
  EXPECT_NEAR(second[1].y, 100, 1e-9);  // -0.75 + 0.25
  EXPECT_NEAR(second[2].y, 0, 1e-9);    // 1 alone
  EXPECT_NEAR(second[5].y, 75, 1e-9);   // down to the first series' top

  // Percent-stacked lines keep sums of their own, apart from stacked ones.
  ChartKindsFixture g;
  // The stacked line {5,5} and two percent-stacked lines {1,2} share one chart. Each percent
  // line's share per category is 0.5, and those shares are plotted on the 0..10 axis without
  // adding the stacked line's 5.
  draw(g, chart_of(Kind::Combo, {of_kind(Kind::LineStacked, {5, 5}), of_kind(Kind::LinePercentStacked, {1, 2}),
                                 of_kind(Kind::LinePercentStacked, {1, 2})}),
       cartesian_layout(2, 0, 10));
  const auto strokes = g.recorder.of(DrawCall::StrokePath);
  ASSERT_EQ(strokes.size(), 3u);
  // A share of 0.5 maps to y 100 - 10 × 0.5 = 95.
  EXPECT_NEAR(path_points(*strokes[1]->path)[0].y, 95, 1e-9);
  // 0.5 + 0.5 = 1 maps to y 90.
  EXPECT_NEAR(path_points(*strokes[2]->path)[1].y, 90, 1e-9);
}

TEST(LineSeriesDraw, PercentStackedAreaFillsTheWholeAxis) {
  // Through the cartesian drawing: the value axis runs 0 % to 100 % and the
  // top area reaches the top of the plot.
  model::Chart chart = chart_of(Kind::AreaPercentStacked, {series_of({10, 30}), series_of({30, 10})});
  chart.categories = {"a", "b"};
  ChartKindsFixture f;
  ChartDrawContext context = f.context(chart, {0, 0, 300, 200});
  draw_cartesian_chart(context);
  const std::vector<std::string> texts = f.text_strings();
  const auto top_label = std::find(texts.begin(), texts.end(), "100%");
  ASSERT_NE(top_label, texts.end());
  // No 120% label means the axis is not padded beyond 100 %.
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "120%"), texts.end());
  // texts and text_strings share indices, so the label's box is found by position.
  const core::Rect label_box = f.texts[static_cast<std::size_t>(top_label - texts.begin())].box;
  const auto fills = f.recorder.of(DrawCall::FillPath);
  ASSERT_EQ(fills.size(), 2u);
  const std::vector<core::Point> top = path_points(*fills[1]->path);
  // The top area's first point lies level with the middle of the 100% label, which marks the top
  // of the value axis.
  EXPECT_NEAR(top[0].y, (label_box.y0 + label_box.y1) / 2, 1e-9);
  EXPECT_NEAR(top[1].y, top[0].y, 1e-9);
}

// Area fills get 85 % of their alpha: 255 becomes 217 (216.75 rounded) and 100 becomes 85. A
// pattern fill draws in its foreground colour, green here.
TEST(LineSeriesDraw, AreaFillAlphaAndColours) {
  model::ChartSeries filled = series_of({1, 2});
  filled.fill = solid_fill(model::pack_rgba(0, 0, 255, 255));
  filled.line = solid_line(shape_test::RED);  // areas take their fill colour
  model::ChartSeries patterned = series_of({1, 2});
  patterned.fill = model::PatternFill{"pct50", model::rgb_color(shape_test::GREEN), model::rgb_color(shape_test::RED)};
  model::ChartSeries half = series_of({1, 2});
  half.fill = solid_fill(model::pack_rgba(0, 0, 0, 100));
  ChartKindsFixture f;
  draw(f, chart_of(Kind::Area, {filled, patterned, half}), cartesian_layout(2, 0, 10));
  const auto fills = f.recorder.of(DrawCall::FillPath);
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(packed(*fills[0]), model::pack_rgba(0, 0, 255, 217));
  EXPECT_EQ(packed(*fills[1]), model::pack_rgba(0, 255, 0, 217));
  EXPECT_EQ(packed(*fills[2]), model::pack_rgba(0, 0, 0, 85));
  EXPECT_EQ(fills[0]->fill_rule, FillRule::NonZero);
  // The red line on the first series is not stroked; areas draw no outline.
  EXPECT_EQ(f.recorder.count(DrawCall::StrokePath), 0u);
}

// Only the two Line series draw. The column, AsChart and Stock series draw no line, but they still
// take places in the default colour order, so the lines get indices 1 and 4.
TEST(LineSeriesDraw, DefaultColoursCountEverySeries) {
  ChartKindsFixture f;
  model::ChartSeries bars = of_kind(Kind::ColumnClustered, {1, 2});
  model::Chart chart = chart_of(Kind::Combo, {bars, of_kind(Kind::Line, {1, 2}), of_kind(Kind::AsChart, {3, 4}),
                                              of_kind(Kind::Stock, {1, 2}), of_kind(Kind::Line, {2, 2})});
  draw(f, chart, cartesian_layout(2, 0, 10));
  const auto strokes = f.recorder.of(DrawCall::StrokePath);
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_EQ(packed(*strokes[0]), f.series_default(chart, 1));
  EXPECT_EQ(packed(*strokes[1]), f.series_default(chart, 4));
}

TEST(LineSeriesDraw, ScatterPlacesPointsByX) {
  CartesianLayout layout = cartesian_layout(3, 0, 10);
  // The x values land on a 0..5 range across the 100-wide plot: x 4 goes to 80 and x 1 to 20.
  layout.x_scale = ScatterXScale{0, 5, 1, 5};
  model::ChartSeries with_x = series_of({1, 2, 3});
  with_x.x_values = {4, std::nullopt, 1};
  model::ChartSeries without_x = series_of({1, 1, 1});
  ChartKindsFixture f;
  draw(f, chart_of(Kind::Scatter, {with_x, without_x}), layout);
  const std::vector<core::Point> centres = marker_centres(f);
  // The first series' point with no x is dropped, leaving 2 markers. The series without x values
  // supplies 3 more.
  ASSERT_EQ(centres.size(), 2u + 3u);
  expect_near(centres[0], {80, 90}, 1e-3);
  expect_near(centres[1], {20, 70}, 1e-3);
  // A series without x values uses 1, 2 and 3 as its x, which gives centres at 20, 40 and 60.
  for (int i = 0; i < 3; ++i) expect_near(centres[2 + i], {20.0 * (i + 1), 90}, 1e-3);

  // Without an x scale a series with x values has no usable point, and one
  // without x values falls back to the category positions.
  ChartKindsFixture g;
  // The default layout has no x scale, so only the series without x values draws, at the category
  // centres.
  draw(g, chart_of(Kind::Scatter, {with_x, without_x}), cartesian_layout(3, 0, 10));
  const std::vector<core::Point> fallback = marker_centres(g);
  ASSERT_EQ(fallback.size(), 3u);
  // The first of three categories has its centre at 100 / 6.
  expect_near(fallback[0], {100.0 / 6, 90}, 1e-3);
}

TEST(LineSeriesDraw, ReversedOrderWithAForwardExtension) {
  CartesianLayout layout = cartesian_layout(3, 0, 10);
  layout.reversed = true;
  // Reversed order with a forward offset of 2 and a slot of 20 places category i at ((n - 1 - i) +
  // 2 + 0.5) × 20.
  layout.forward = 2;
  layout.slot = 100.0 / 5;
  ChartKindsFixture f;
  draw(f, chart_of(Kind::Line, {series_of({1, 2, 3})}), layout);
  const std::vector<core::Point> points = path_points(*f.recorder.calls.at(0).path);
  // i = 0 gives (2 + 2 + 0.5) × 20 = 90, and value 1 gives y 90.
  expect_near(points[0], {(3 - 1 + 2 + 0.5) * 20, 90});
  // i = 2 gives (0 + 2 + 0.5) × 20 = 50, and value 3 gives y 70.
  expect_near(points[2], {(0 + 2 + 0.5) * 20, 70});
}

TEST(LineSeriesDraw, SecondaryAxisSeriesOfCombinationCharts) {
  CartesianLayout layout = cartesian_layout(2, 0, 10);
  // The secondary scale runs 0..100, so 50 maps to half height.
  layout.secondary_scale = model::ValueAxisScale{0, 100, 20};
  layout.secondary = SecondaryAxisMapping{0, 100, 100, layout.plot};
  model::ChartSeries right = of_kind(Kind::Line, {50, 100});
  right.secondary_axis = true;
  ChartKindsFixture f;
  draw(f, chart_of(Kind::Combo, {of_kind(Kind::ColumnClustered, {1, 2}), right}), layout);
  // The column series draws nothing in this pass, so the line's stroke is the first recorded call.
  const std::vector<core::Point> points = path_points(*f.recorder.calls.at(0).path);
  expect_near(points[0], {25, 50});
  expect_near(points[1], {75, 0});
}

TEST(LineSeriesDraw, HorizontalCombinationPlacesValuesAlongX) {
  // Bars run sideways: the value axis (0..10) spans x, the two categories
  // stand at y = 25 and 75.
  CartesianLayout layout = cartesian_layout(2, 0, 10);
  layout.horizontal = true;
  layout.primary.horizontal = true;
  // The baseline is value 0 on the now-horizontal value axis, x 0, where the area closes.
  layout.baseline = layout.primary(0);
  model::Chart chart = chart_of(Kind::Combo, {of_kind(Kind::BarClustered, {1, 2}), of_kind(Kind::LineMarkers, {2, 4}),
                                              of_kind(Kind::Area, {5, 1})});
  ChartKindsFixture f;
  draw(f, chart, layout);
  const std::vector<core::Point> line = path_points(*f.recorder.of(DrawCall::StrokePath).at(0)->path);
  // Value 2 lands at x 20 in the first category row, y 25.
  expect_near(line[0], {20, 25});
  expect_near(line[1], {40, 75});
  const auto fills = f.recorder.of(DrawCall::FillPath);
  // Two line markers plus the one area fill.
  ASSERT_EQ(fills.size(), 2u + 1u);
  // fills[1] is the second marker, at value 4 in the second category.
  const core::Rect marker = *fills[1]->path->bounding_box();
  expect_near({(marker.x0 + marker.x1) / 2, (marker.y0 + marker.y1) / 2}, {40, 75}, 1e-3);
  const std::vector<core::Point> area = path_points(*fills[2]->path);
  ASSERT_EQ(area.size(), 4u);
  // The area's tops at values 5 and 1 are at x 50 and 10, and the outline returns along x 0.
  expect_near(area[0], {50, 25});
  expect_near(area[1], {10, 75});
  expect_near(area[2], {0, 75});
  expect_near(area[3], {0, 25});
}

TEST(LineSeriesDraw, HorizontalCombinationLinesMeetTheBarEnds) {
  // Through the whole cartesian drawing: a line of the same values as the
  // sideways bars passes through the middle of each bar's far end.
  const model::PackedColor bar_color = model::pack_rgba(10, 200, 10, 255);
  model::ChartSeries bars = of_kind(Kind::BarClustered, {2, 4, 3});
  bars.fill = solid_fill(bar_color);
  model::Chart chart = chart_of(Kind::Combo, {bars, of_kind(Kind::Line, {2, 4, 3})});
  chart.categories = {"a", "b", "c"};
  ChartKindsFixture f;
  ChartDrawContext context = f.context(chart, {0, 0, 300, 200});
  draw_cartesian_chart(context);
  std::vector<core::Rect> bar_rects;
  // The bars are picked out by their own fill colour, apart from any other rectangles in the
  // drawing.
  for (const RecordedCall* call : f.recorder.of(DrawCall::FillRect))
    if (packed(*call) == bar_color) bar_rects.push_back(call->rect);
  ASSERT_EQ(bar_rects.size(), 3u);
  const RecordedCall* line = nullptr;
  for (const RecordedCall* call : f.recorder.of(DrawCall::StrokePath))
    if (call->stroke.width == 2.25) line = call;
  ASSERT_NE(line, nullptr);
  const std::vector<core::Point> points = path_points(*line->path);
  ASSERT_EQ(points.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Each point sits at the bar's far x edge and its vertical middle.
    expect_near(points[i], {bar_rects[i].x1, (bar_rects[i].y0 + bar_rects[i].y1) / 2}, 1e-6);
  }
  EXPECT_GT(points[0].y, points[2].y);  // the first category at the bottom
}

TEST(LineSeriesDraw, PointsCollectTheirErrorBars) {
  // Error bars of 1 about each point after stacking, at the point's
  // category coordinate, with caps of 0.4 s; none without a list to fill.
  model::ChartSeries base = series_of({2, 3});
  model::ChartSeries top = series_of({1, std::nullopt});
  top.error_bars = model::default_error_bars();
  const model::Chart chart = chart_of(Kind::LineStacked, {base, top});
  ChartKindsFixture f;
  ChartDrawContext context = f.context(chart, {0, 0, 100, 100});
  std::vector<ErrorBarMark> marks;
  // The overload that also collects error-bar marks.
  draw_line_like_series(context, cartesian_layout(2, 0, 10), marks);
  // Only the top series has error bars, and its missing second point gives no mark.
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_NEAR(marks[0].position, 25, 1e-9);
  // Point 0 sits at 2 + 1 = 3 after stacking. Low is 3 - 1 = 2, which maps to y 80, and high is 4,
  // which maps to y 60.
  EXPECT_NEAR(marks[0].low, 100 - 10 * 2, 1e-9);
  EXPECT_NEAR(marks[0].high, 100 - 10 * 4, 1e-9);
  EXPECT_NEAR(marks[0].cap_half_length, 4, 1e-9);

  CartesianLayout sideways = cartesian_layout(2, 0, 10);
  sideways.horizontal = true;
  sideways.primary.horizontal = true;
  std::vector<ErrorBarMark> horizontal_marks;
  model::Chart combo = chart_of(Kind::Combo, {of_kind(Kind::BarClustered, {1, 1}), of_kind(Kind::Line, {5, 6})});
  combo.series[1].error_bars = model::default_error_bars();
  ChartDrawContext sideways_context = f.context(combo, {0, 0, 100, 100});
  draw_line_like_series(sideways_context, sideways, horizontal_marks);
  // Sideways, both line points carry marks.
  ASSERT_EQ(horizontal_marks.size(), 2u);
  EXPECT_NEAR(horizontal_marks[1].position, 75, 1e-9);
  // Value 6 ± 1 spans 5..7, which maps to x 50..70. The position 75 is the second category's y.
  EXPECT_NEAR(horizontal_marks[1].low, 50, 1e-9);
  EXPECT_NEAR(horizontal_marks[1].high, 70, 1e-9);
}

// An all-gap series, a column chart and a stock chart each record nothing in this pass.
TEST(LineSeriesDraw, SeriesWithoutValuesAndBarChartsDrawNothing) {
  ChartKindsFixture f;
  model::ChartSeries empty = series_of({std::nullopt, std::nullopt});
  draw(f, chart_of(Kind::LineMarkers, {empty}), cartesian_layout(2, 0, 10));
  draw(f, chart_of(Kind::ColumnClustered, {series_of({1, 2})}), cartesian_layout(2, 0, 10));
  draw(f, chart_of(Kind::Stock, {series_of({1, 2}), series_of({2, 3})}), cartesian_layout(2, 0, 10));
  EXPECT_TRUE(f.recorder.calls.empty());
}

TEST(LineSeriesDraw, PointsAndMarkersChargeTheMarkBudget) {
  ChartKindsFixture f;
  // Each point and each marker uses one unit of the budget.
  f.state.chart_mark_budget.remaining = 4;
  // Three points and one marker fit; the second marker is refused, and the
  // later series is not drawn.
  draw(f, chart_of(Kind::LineMarkers, {series_of({1, 2, 3}), series_of({1})}), cartesian_layout(3, 0, 10));
  EXPECT_EQ(f.recorder.count(DrawCall::StrokePath), 1u);
  EXPECT_EQ(f.recorder.count(DrawCall::FillPath), 1u);
  // Three points and one marker use all four units. The second series is not drawn.
  EXPECT_EQ(f.state.chart_mark_budget.remaining, 0u);
}

}  // namespace
}  // namespace vantrel::render
