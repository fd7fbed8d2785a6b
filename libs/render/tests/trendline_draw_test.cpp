// Trendlines and error bars on a fixed layout: trendline colours and dashes,
// extensions, clipping to the plot rectangle, label boxes and their corners,
// horizontal charts, and the error bars the bars collect, drawn as one stroke.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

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
using testing::RecordedCall;
using Kind = model::PlotKind;

CartesianLayout scatter_layout(double xmin, double xmax, double lo, double hi, std::size_t n) {
  CartesianLayout layout = cartesian_layout(n, lo, hi);
  layout.x_scale = ScatterXScale{xmin, xmax, 1, xmax - xmin};
  return layout;
}

model::ChartTrendline trendline_of(model::TrendlineKind kind, bool equation = false) {
  model::ChartTrendline t;
  t.kind = kind;
  t.display_equation = equation;
  return t;
}

model::ChartSeries scatter_series(std::vector<std::optional<double>> xs, std::vector<std::optional<double>> ys) {
  model::ChartSeries series = series_of(std::move(ys));
  series.x_values = std::move(xs);
  return series;
}

std::vector<const RecordedCall*> strokes(const ChartKindsFixture& f) { return f.recorder.of(DrawCall::StrokePath); }

std::size_t moves(const core::Path& path) {
  std::size_t n = 0;
  for (const core::PathElement& e : path.elements()) n += e.verb == core::PathVerb::Move ? 1 : 0;
  return n;
}

void draw_trends(ChartKindsFixture& f, const model::Chart& chart, const CartesianLayout& layout, double s = 10) {
  ChartDrawContext context = f.context(chart, layout.plot, s);
  draw_trendlines(context, layout);
}

TEST(TrendlineDraw, ColoursCycleByPositionAndStrokesAreDashed) {
  model::ChartSeries series = series_of({1, 2, 3, 4});
  series.trendlines.assign(5, trendline_of(model::TrendlineKind::Linear));
  // The second cannot be fitted: it keeps its place in the colour cycle.
  series.trendlines[1].kind = model::TrendlineKind::MovingAverage;
  series.trendlines[1].period = 200;
  const model::Chart chart = chart_of(Kind::Line, {series});
  ChartKindsFixture f;
  draw_trends(f, chart, cartesian_layout(4, 0, 5));
  const auto drawn = strokes(f);
  ASSERT_EQ(drawn.size(), 4u);
  const std::vector<model::PackedColor> expected = {
      model::pack_rgba(0x22, 0x22, 0x22, 0xFF), model::pack_rgba(0x1A, 0x5C, 0x7A, 0xFF),
      model::pack_rgba(0xA0, 0x68, 0x00, 0xFF), model::pack_rgba(0x22, 0x22, 0x22, 0xFF)};
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(packed(*drawn[i]), expected[i]);
    EXPECT_DOUBLE_EQ(drawn[i]->stroke.width, 1.6);
    EXPECT_EQ(drawn[i]->stroke.dashes, (std::vector<double>{6, 3.5}));
    EXPECT_DOUBLE_EQ(drawn[i]->stroke.dash_offset, 0);
    EXPECT_EQ(drawn[i]->stroke.join, LineJoin::Round);
    EXPECT_EQ(drawn[i]->stroke.end_cap, LineCap::Round);
  }
  // Category placement: x = 1..4 at the slot centres, y = 100 - 20 v.
  const auto points = path_points(*drawn[0]->path);
  ASSERT_EQ(points.size(), 2u);
  expect_near(points[0], {12.5, 80});
  expect_near(points[1], {87.5, 20});
  EXPECT_EQ(f.recorder.count(DrawCall::FillRect), 0u);
  EXPECT_TRUE(f.texts.empty());
}

TEST(TrendlineDraw, TheRedColourIsTheSecondAndTheNinthTrendlineIsIgnored) {
  model::ChartSeries series = series_of({1, 2, 3, 4});
  series.trendlines.assign(9, trendline_of(model::TrendlineKind::Linear));
  ChartKindsFixture f;
  draw_trends(f, chart_of(Kind::Line, {series}), cartesian_layout(4, 0, 5));
  const auto drawn = strokes(f);
  ASSERT_EQ(drawn.size(), 8u);
  EXPECT_EQ(packed(*drawn[1]), model::pack_rgba(0xB0, 0x30, 0x30, 0xFF));
}

TEST(TrendlineDraw, ExtensionsReachTwentyFourUnitsAndMovingAveragesIgnoreThem) {
  struct Case {
    model::TrendlineKind kind;
    double last_x;  // frame x of the curve's end
  };
  // x scale 0..40 over 100 points: x units of 2.5.
  const Case cases[] = {{model::TrendlineKind::Linear, 28 * 2.5}, {model::TrendlineKind::MovingAverage, 4 * 2.5}};
  for (const Case& c : cases) {
    model::ChartTrendline t = trendline_of(c.kind);
    t.forward = 100;
    t.backward = -3;
    t.period = 2;
    model::ChartSeries series = scatter_series({1, 2, 3, 4}, {1, 2, 3, 4});
    series.trendlines = {t};
    ChartKindsFixture f;
    draw_trends(f, chart_of(Kind::Scatter, {series}), scatter_layout(0, 40, 0, 40, 4));
    const auto drawn = strokes(f);
    ASSERT_EQ(drawn.size(), 1u);
    const auto points = path_points(*drawn[0]->path);
    EXPECT_NEAR(points.front().x, c.kind == model::TrendlineKind::Linear ? 2.5 : 5.0, 1e-9);
    EXPECT_NEAR(points.back().x, c.last_x, 1e-9);
  }
}

TEST(TrendlineDraw, CurvesAreClippedToThePlotRectangle) {
  // A straight line leaving through the right edge stops there.
  model::ChartSeries rising = scatter_series({2, 4, 6}, {1, 2, 3});
  model::ChartTrendline forward = trendline_of(model::TrendlineKind::Linear);
  forward.forward = 10;
  rising.trendlines = {forward};
  ChartKindsFixture f;
  draw_trends(f, chart_of(Kind::Scatter, {rising}), scatter_layout(0, 10, -10, 10, 3));
  ASSERT_EQ(strokes(f).size(), 1u);
  const auto line = path_points(*strokes(f)[0]->path);
  ASSERT_EQ(line.size(), 2u);
  expect_near(line[0], {20, 45});
  expect_near(line[1], {100, 25});  // v = 5 at x = 10

  // A curve wholly outside draws nothing and gets no label.
  model::ChartSeries high = scatter_series({20, 30, 40}, {1, 2, 3});
  high.trendlines = {trendline_of(model::TrendlineKind::Linear, true)};
  ChartKindsFixture h;
  draw_trends(h, chart_of(Kind::Scatter, {high}), scatter_layout(0, 10, -10, 10, 3));
  EXPECT_EQ(h.recorder.calls.size(), 0u);
  EXPECT_TRUE(h.texts.empty());
}

TEST(TrendlineDraw, ClippingBreaksAndJoinsPieces) {
  using Points = std::vector<std::optional<core::Point>>;
  const core::Rect plot{0, 0, 100, 100};
  // Out through the top edge and back in: two pieces meeting the edge.
  ClippedCurve arch = clip_trendline_curve(Points{core::Point{10, 50}, core::Point{50, -50}, core::Point{90, 50}}, plot);
  EXPECT_EQ(arch.segments, 2u);
  EXPECT_EQ(moves(arch.path), 2u);
  const auto pieces = path_points(arch.path);
  ASSERT_EQ(pieces.size(), 4u);
  expect_near(pieces[1], {30, 0});
  expect_near(pieces[2], {70, 0});
  // A missing point breaks the line; a segment outside the rectangle is
  // dropped, one along its edge is kept; consecutive kept segments join.
  ClippedCurve broken = clip_trendline_curve(
      Points{core::Point{0, 10}, core::Point{10, 10}, core::Point{20, 10}, std::nullopt, core::Point{30, 10},
             core::Point{40, 10}, core::Point{40, -5}, core::Point{60, -5}, core::Point{60, 0}, core::Point{80, 0}},
      plot);
  EXPECT_EQ(broken.segments, 6u);
  EXPECT_EQ(moves(broken.path), 3u);
  EXPECT_EQ(broken.kept.size(), 12u);
  // A segment leaving through the top edge and the next coming back in:
  // they join when the re-entry lies within 0.6 of the exit in x and y.
  struct Case {
    double back_x;  // the next segment runs from (50, -10) to (back_x, 10)
    std::size_t pieces;
  };
  for (const Case& c : {Case{50.5, 1}, Case{51, 1}, Case{52, 2}}) {
    const ClippedCurve curve = clip_trendline_curve(
        Points{core::Point{50, 10}, core::Point{50, -10}, core::Point{c.back_x, 10}}, plot);
    EXPECT_EQ(curve.segments, 2u);
    EXPECT_EQ(moves(curve.path), c.pieces) << c.back_x;
  }
  // At most 64 kept points however long the curve.
  Points many;
  for (int i = 0; i < 100; ++i) many.push_back(core::Point{static_cast<double>(i), 50});
  EXPECT_EQ(clip_trendline_curve(many, plot).kept.size(), 64u);
}

TEST(TrendlineDraw, LabelsTakeTheCornerFarthestFromTheCurve) {
  struct Case {
    std::vector<std::optional<double>> ys;  // at x = -10, 0, 10 over a -10..10 square
    core::Point corner;                     // top-left of the chosen box (w 48, h 15)
  };
  const Case cases[] = {
      // Bottom-left to top-right: top-left and bottom-right are equally far.
      {{-10, 0, 10}, {4, 4}},
      // Top-left to bottom-right: top-right wins its tie with bottom-left.
      {{10, 0, -10}, {48, 4}},
      // Flat along the top: a bottom box, the left one on a tie.
      {{9, 9, 9}, {4, 81}},
  };
  for (const Case& c : cases) {
    model::ChartSeries series = scatter_series({-10, 0, 10}, c.ys);
    series.trendlines = {trendline_of(model::TrendlineKind::Linear, true)};
    ChartKindsFixture f;
    draw_trends(f, chart_of(Kind::Scatter, {series}), scatter_layout(-10, 10, -10, 10, 3));
    ASSERT_EQ(f.texts.size(), 1u);
    const core::Rect& box = f.texts[0].box;
    EXPECT_DOUBLE_EQ(box.x0, c.corner.x) << f.texts[0].text;
    EXPECT_DOUBLE_EQ(box.y0, c.corner.y) << f.texts[0].text;
    EXPECT_DOUBLE_EQ(box.width(), 48);
    EXPECT_DOUBLE_EQ(box.height(), 15);
    // White behind the text, after the line.
    const auto fills = f.recorder.of(DrawCall::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->rect, box);
    EXPECT_EQ(packed(*fills[0]), model::pack_rgba(255, 255, 255, 255));
    EXPECT_EQ(f.recorder.calls.back().call, DrawCall::FillRect);
    EXPECT_DOUBLE_EQ(f.texts[0].style.size, 9);
    EXPECT_EQ(f.texts[0].style.color, model::pack_rgba(1, 2, 3, 255));
    EXPECT_EQ(f.texts[0].style.align, 0);
    EXPECT_EQ(f.texts[0].style.anchor, 0);
  }
}

TEST(TrendlineDraw, LabelSizesAndStacking) {
  // y = 2x + 10: 11 characters; with R² a second line.
  model::ChartSeries series = series_of({12, 14, 16});
  model::ChartTrendline both = trendline_of(model::TrendlineKind::Linear, true);
  both.display_r_squared = true;
  model::ChartTrendline hidden = trendline_of(model::TrendlineKind::Linear);
  series.trendlines = {trendline_of(model::TrendlineKind::Linear, true), hidden,
                       trendline_of(model::TrendlineKind::Linear, true)};
  ChartKindsFixture f;
  // A wide plot: 0.72 of it does not cut the width.
  draw_trends(f, chart_of(Kind::Line, {series}), cartesian_layout(3, 0, 20, false, 200), 12);
  ASSERT_EQ(f.texts.size(), 2u);
  EXPECT_EQ(f.texts[0].text, "y = 2x + 10");
  const double h = 1.3 * 12 + 2;
  EXPECT_NEAR(f.texts[0].box.width(), 81.84, 1e-9);
  EXPECT_NEAR(f.texts[0].box.height(), h, 1e-9);
  // Both in the same corner, the second h + 2 further in.
  EXPECT_DOUBLE_EQ(f.texts[0].box.x0, f.texts[1].box.x0);
  EXPECT_NEAR(std::fabs(f.texts[1].box.y0 - f.texts[0].box.y0), h + 2, 1e-9);
  EXPECT_DOUBLE_EQ(f.texts[0].style.size, 10.8);
  EXPECT_EQ(f.recorder.count(DrawCall::FillRect), 2u);
  EXPECT_EQ(f.recorder.count(DrawCall::StrokePath), 3u);

  // A narrow plot caps the width at 0.72 of it; R² adds a line.
  series.trendlines = {both};
  ChartKindsFixture g;
  draw_trends(g, chart_of(Kind::Line, {series}), cartesian_layout(3, 0, 20, false, 100), 12);
  ASSERT_EQ(g.texts.size(), 1u);
  EXPECT_EQ(g.texts[0].text, "y = 2x + 10\nR\u00b2 = 1");
  EXPECT_NEAR(g.texts[0].box.width(), 72, 1e-9);
  EXPECT_NEAR(g.texts[0].box.height(), 2 * 1.3 * 12 + 2, 1e-9);

  // A one-line label after a two-line one in the same corner stacks past
  // the taller box rather than onto its second line.
  series.trendlines = {both, trendline_of(model::TrendlineKind::Linear, true)};
  ChartKindsFixture m;
  draw_trends(m, chart_of(Kind::Line, {series}), cartesian_layout(3, 0, 20, false, 200), 12);
  ASSERT_EQ(m.texts.size(), 2u);
  const core::Rect& tall = m.texts[0].box;
  const core::Rect& short_box = m.texts[1].box;
  EXPECT_NEAR(std::fmin(std::fabs(short_box.y0 - tall.y1), std::fabs(tall.y0 - short_box.y1)), 2, 1e-9);
}

TEST(TrendlineDraw, LineCharacterCounts) {
  EXPECT_EQ(max_line_char_count(""), 0u);
  EXPECT_EQ(max_line_char_count("y = x"), 5u);
  EXPECT_EQ(max_line_char_count("ab\r\nR\u00b2 = 1"), 6u);  // "R²" is two characters
  EXPECT_EQ(max_line_char_count("abc\r\nd"), 3u);
  EXPECT_EQ(max_line_char_count("a\rbc"), 4u);  // a lone carriage return counts
}

TEST(TrendlineDraw, HorizontalBarChartsPutValuesAlongX) {
  model::ChartSeries series = series_of({2, 4, 6});
  series.trendlines = {trendline_of(model::TrendlineKind::Linear)};
  CartesianLayout layout = cartesian_layout(3, -10, 10, true);  // x = 50 + 5 v
  layout.reversed = true;
  ChartKindsFixture f;
  draw_trends(f, chart_of(Kind::BarClustered, {series}), layout);
  ASSERT_EQ(strokes(f).size(), 1u);
  const auto points = path_points(*strokes(f)[0]->path);
  ASSERT_EQ(points.size(), 2u);
  // The first category sits at the far end of a reversed axis.
  expect_near(points[0], {60, 2.5 * 100 / 3});
  expect_near(points[1], {80, 0.5 * 100 / 3});
}

// Error bars of one column of 50 on a 0..100 axis (v at y = 100 - v), s = 10.
struct ErrorBarCase {
  const char* name;
  bool horizontal;
  bool caps;
};

TEST(ErrorBarDraw, BarsCollectTheirMarksAndAllAreOneStroke) {
  const ErrorBarCase cases[] = {{"column", false, true}, {"no caps", false, false}, {"bar", true, true}};
  for (const ErrorBarCase& c : cases) {
    SCOPED_TRACE(c.name);
    model::ErrorBars bars = model::default_error_bars();
    bars.value_type = "percentage";
    bars.value = 10;
    bars.end_caps = c.caps;
    model::ChartSeries series = series_of({50});
    series.error_bars = bars;
    model::ChartSeries plain = series_of({30});
    const model::Chart chart =
        chart_of(c.horizontal ? Kind::BarClustered : Kind::ColumnClustered, {series, plain, series});
    const CartesianLayout layout = cartesian_layout(1, 0, 100, c.horizontal);
    ChartKindsFixture f;
    ChartDrawContext context = f.context(chart, layout.plot, 10);
    std::vector<ErrorBarMark> marks;
    draw_bar_series(context, layout, marks);
    ASSERT_EQ(marks.size(), 2u);
    const auto rects = f.recorder.of(DrawCall::FillRect);
    ASSERT_EQ(rects.size(), 3u);
    const core::Rect& bar = rects[0]->rect;
    const double width = c.horizontal ? bar.height() : bar.width();
    const double centre = c.horizontal ? (bar.y0 + bar.y1) / 2 : (bar.x0 + bar.x1) / 2;
    const double cap = std::fmin(width, 8) / 2;
    EXPECT_DOUBLE_EQ(marks[0].position, centre);
    EXPECT_DOUBLE_EQ(marks[0].cap_half_length, cap);
    EXPECT_DOUBLE_EQ(marks[0].low, c.horizontal ? 45 : 55);
    EXPECT_DOUBLE_EQ(marks[0].high, c.horizontal ? 55 : 45);

    f.recorder.calls.clear();
    draw_error_bars(context, layout, marks);
    ASSERT_EQ(f.recorder.calls.size(), 1u);
    const RecordedCall& stroke = f.recorder.calls[0];
    EXPECT_EQ(stroke.call, DrawCall::StrokePath);
    EXPECT_DOUBLE_EQ(stroke.stroke.width, 0.75);
    EXPECT_TRUE(stroke.stroke.dashes.empty());
    EXPECT_EQ(packed(stroke), model::pack_rgba(1, 2, 3, 255));
    const auto points = path_points(*stroke.path);
    ASSERT_EQ(points.size(), c.caps ? 12u : 4u);
    EXPECT_EQ(moves(*stroke.path), c.caps ? 6u : 2u);
    // (along the categories, along the values) as a frame point.
    const auto at = [&c](double p, double v) { return c.horizontal ? core::Point{v, p} : core::Point{p, v}; };
    expect_near(points[0], at(centre, marks[0].low));
    expect_near(points[1], at(centre, marks[0].high));
    if (c.caps) {
      expect_near(points[2], at(centre - cap, marks[0].low));
      expect_near(points[3], at(centre + cap, marks[0].low));
      expect_near(points[4], at(centre - cap, marks[0].high));
      expect_near(points[5], at(centre + cap, marks[0].high));
    }
  }
}

TEST(ErrorBarDraw, NegativeBarsMeasureFromTheirStartAndStackedBarsFromTheirSums) {
  model::ErrorBars bars = model::default_error_bars();  // fixed value 1
  model::ChartSeries low = series_of({-4});
  low.error_bars = bars;
  model::ChartSeries top = series_of({3});
  top.error_bars = bars;
  const CartesianLayout layout = cartesian_layout(1, -10, 10);  // y = 50 - 5 v
  ChartKindsFixture f;
  const model::Chart stacked = chart_of(Kind::ColumnStacked, {top, low, top});
  ChartDrawContext context = f.context(stacked, layout.plot, 10);
  std::vector<ErrorBarMark> marks;
  draw_bar_series(context, layout, marks);
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_DOUBLE_EQ(marks[0].high, 50 - 5 * 4);  // 3 ± 1
  EXPECT_DOUBLE_EQ(marks[1].low, 50 + 5 * 5);   // -4 ± 1
  EXPECT_DOUBLE_EQ(marks[2].high, 50 - 5 * 7);  // 6 ± 1 on the stack
}

TEST(ErrorBarDraw, CartesianChartsDrawTrendlinesThenErrorBarsThenTheAxisLine) {
  model::ChartSeries first = series_of({3, 5, 4});
  first.error_bars = model::default_error_bars();
  first.trendlines = {trendline_of(model::TrendlineKind::Linear, true)};
  model::ChartSeries second = series_of({2, 6, 1});
  second.error_bars = model::default_error_bars();
  const model::Chart chart = chart_of(Kind::ColumnClustered, {first, second});
  ChartKindsFixture f;
  ChartDrawContext context = f.context(chart, core::Rect{0, 0, 100, 100});
  draw_cartesian_chart(context);
  std::size_t trend = 0;
  std::size_t bars = 0;
  std::size_t last_fill = 0;
  const auto& calls = f.recorder.calls;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].call == DrawCall::StrokePath && !calls[i].stroke.dashes.empty()) trend = i;
    if (calls[i].call == DrawCall::StrokePath && calls[i].stroke.width == 0.75 &&
        packed(calls[i]) == model::pack_rgba(1, 2, 3, 255))
      bars = i;
    if (calls[i].call == DrawCall::FillRect && packed(calls[i]) != model::pack_rgba(255, 255, 255, 255))
      last_fill = i;
  }
  ASSERT_GT(trend, last_fill);
  ASSERT_GT(bars, trend + 1);  // the label's white box comes between
  EXPECT_EQ(calls[trend + 1].call, DrawCall::FillRect);
  // One error-bar stroke for the six bars: a bar and two caps each.
  EXPECT_EQ(moves(*calls[bars].path), 18u);
  // The category axis line is the last call.
  EXPECT_EQ(bars + 1, calls.size() - 1);
  EXPECT_EQ(calls.back().call, DrawCall::StrokePath);
}

}  // namespace
}  // namespace vantrel::render
