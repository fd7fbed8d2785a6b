// Radar charts: spokes, rings and their radial scale, category names and
// value labels, series polygons (stroked with markers, or filled), data
// labels and the mark budget.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "chart_kinds_fixture.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::render {
namespace {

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

// A plot box of 200 x 200 points and s = 10: centre (100, 100),
// R = 100 - 1.9 x 10 = 81.
constexpr core::Rect PLOT{0, 0, 200, 200};
constexpr core::Point CENTRE{100, 100};
constexpr double R = 81;
// Grid strokes are picked out by this colour together with the 0.75 width; see grid_strokes.
constexpr model::PackedColor GRID = model::pack_rgba(217, 217, 217, 255);

// A fixed scale of 0 to 10 by 2 gives five rings (2 to 10) and six value labels (0 to 10). Spokes
// are named C0, C1 and so on, four by default.
model::Chart radar(Kind kind, std::vector<model::ChartSeries> series, std::size_t categories = 4) {
  model::Chart chart = chart_of(kind, std::move(series));
  for (std::size_t i = 0; i < categories; ++i) chart.categories.push_back("C" + std::to_string(i));
  chart.value_axis_min = 0;
  chart.value_axis_max = 10;
  chart.value_axis_major_unit = 2;
  return chart;
}

void draw(ChartKindsFixture& f, const model::Chart& chart) {
  ChartDrawContext context = f.context(chart, PLOT);
  draw_radar_chart(context);
}

// Strokes in the grid colour and width, in order.
std::vector<const RecordedCall*> grid_strokes(const ChartKindsFixture& f) {
  std::vector<const RecordedCall*> out;
  // Keeps the recorder's order, so the indexes used below follow drawing order.
  for (const RecordedCall* call : f.recorder.of(DrawCall::StrokePath))
    if (packed(*call) == GRID && call->stroke.width == 0.75) out.push_back(call);
  return out;
}

TEST(RadarChartDraw, RingsThenSpokesClockwiseFromTheTop) {
  ChartKindsFixture f;
  draw(f, radar(Kind::Radar, {}));
  const auto grid = grid_strokes(f);
  // Five rings come first, then the four spokes.
  ASSERT_EQ(grid.size(), 5u + 4u);
  // Ring k has radius R * k / 5 and one vertex per spoke. The vertices start at the top and go
  // next to the right, which is clockwise because y points down.
  for (int k = 1; k <= 5; ++k) {
    const std::vector<core::Point> ring = path_points(*grid[k - 1]->path);
    ASSERT_EQ(ring.size(), 4u);
    expect_near(ring[0], {CENTRE.x, CENTRE.y - R * k / 5});
    expect_near(ring[1], {CENTRE.x + R * k / 5, CENTRE.y});
    EXPECT_EQ(grid[k - 1]->path->elements().back().verb, core::PathVerb::Close);
  }
  // The spoke tips run top, right, bottom, left.
  const core::Point tips[] = {{100, 100 - R}, {100 + R, 100}, {100, 100 + R}, {100 - R, 100}};
  for (int i = 0; i < 4; ++i) {
    const std::vector<core::Point> spoke = path_points(*grid[5 + i]->path);
    ASSERT_EQ(spoke.size(), 2u);
    expect_near(spoke[0], CENTRE);
    expect_near(spoke[1], tips[i]);
  }
  EXPECT_EQ(grid[0]->stroke.join, LineJoin::Round);
}

// Names sit at R + 1.3 s = 94 from the centre. Top and bottom names are centred (align 1), the
// right one is left-aligned (0) and the left one right-aligned (2). A box is 0.55 s per character
// plus s wide, so "Top" is 26.5 wide, spanning 86.75 to 113.25. The right box starts 0.3 s inside
// the reach, at 191, and every box is 1.4 s high about its anchor.
TEST(RadarChartDraw, CategoryNamesAlignBySide) {
  ChartKindsFixture f;
  model::Chart chart = radar(Kind::Radar, {});
  chart.value_axis_labels_hidden = true;
  chart.categories = {"Top", "Right", "Bottom", "Left"};
  draw(f, chart);
  ASSERT_EQ(f.texts.size(), 4u);
  const double s = 10;
  const double reach = R + 1.3 * s;
  const struct {
    std::uint8_t align;
    double x0;
    double x1;
    double ay;
  } expected[] = {
      {1, 100 - (3 * s * 0.55 + s) / 2, 100 + (3 * s * 0.55 + s) / 2, 100 - reach},
      {0, 100 + reach - 0.3 * s, 100 + reach - 0.3 * s + 5 * s * 0.55 + s, 100},
      {1, 100 - (6 * s * 0.55 + s) / 2, 100 + (6 * s * 0.55 + s) / 2, 100 + reach},
      {2, 100 - reach - (4 * s * 0.55 + s) + 0.3 * s, 100 - reach + 0.3 * s, 100},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const chart_test::SeenText& t = f.texts[i];
    EXPECT_EQ(t.style.align, expected[i].align);
    EXPECT_EQ(t.style.anchor, 1);
    EXPECT_EQ(t.style.size, s);
    EXPECT_NEAR(t.box.x0, expected[i].x0, 1e-9);
    EXPECT_NEAR(t.box.x1, expected[i].x1, 1e-9);
    EXPECT_NEAR(t.box.y0, expected[i].ay - 0.7 * s, 1e-9);
    EXPECT_NEAR(t.box.y1, expected[i].ay + 0.7 * s, 1e-9);
  }
}

// Empty category names leave only the value labels with text, on three spokes. Label j reads 2j,
// ends 3 left of the centre and is centred on ring j's height. "10" is 2 x 5.5 + 4 = 15 wide, and
// every box is 12 high, at size 9.
TEST(RadarChartDraw, ValueLabelsClimbTheTopSpoke) {
  ChartKindsFixture f;
  model::Chart chart = radar(Kind::Radar, {});
  chart.categories = {"", "", ""};
  draw(f, chart);
  std::vector<chart_test::SeenText> labels;
  for (const auto& t : f.texts)
    if (!t.text.empty()) labels.push_back(t);
  ASSERT_EQ(labels.size(), 6u);
  const double s = 10;
  for (int j = 0; j <= 5; ++j) {
    const chart_test::SeenText& t = labels[j];
    EXPECT_EQ(t.text, std::to_string(2 * j));
    EXPECT_NEAR(t.box.x1, CENTRE.x - 0.3 * s, 1e-9);
    EXPECT_NEAR(t.box.x1 - t.box.x0, t.text.size() * s * 0.55 + 0.4 * s, 1e-9);
    EXPECT_NEAR((t.box.y0 + t.box.y1) / 2, CENTRE.y - R * j / 5, 1e-9);
    EXPECT_NEAR(t.box.y1 - t.box.y0, 1.2 * s, 1e-9);
    EXPECT_EQ(t.style.size, 0.9 * s);
    EXPECT_EQ(t.style.align, 2);
    EXPECT_EQ(t.style.anchor, 1);
  }
}

TEST(RadarChartDraw, GridlinesAndLabelsSwitchOffSeparately) {
  {
    ChartKindsFixture f;
    model::Chart chart = radar(Kind::Radar, {});
    // Without gridlines the five rings go but the four spokes stay, and the 4 names and 6 value
    // labels are still written.
    chart.major_gridlines = false;
    draw(f, chart);
    EXPECT_EQ(grid_strokes(f).size(), 4u);  // spokes only
    EXPECT_EQ(f.texts.size(), 4u + 6u);
  }
  {
    ChartKindsFixture f;
    model::Chart chart = radar(Kind::Radar, {});
    // Hidden value labels leave all nine grid strokes and only the category names.
    chart.value_axis_labels_hidden = true;
    draw(f, chart);
    EXPECT_EQ(grid_strokes(f).size(), 9u);
    EXPECT_EQ(f.text_strings(), (std::vector<std::string>{"C0", "C1", "C2", "C3"}));
  }
}

TEST(RadarChartDraw, RingCountFollowsTheScale) {
  // Values 0..10, padded: the scale of budget 5 is 0..15 by 5; with the
  // maximum set to 10 it is 0..10 by 2.
  ChartKindsFixture e;
  // No set scale and three values give three spokes, and the automatic scale 0, 5, 10, 15 gives
  // three rings. The chart is reused, so each later setting adds to the one before.
  model::Chart chart = chart_of(Kind::Radar, {series_of({0, 10, 4})});
  chart.value_axis_labels_hidden = true;
  draw(e, chart);
  EXPECT_EQ(grid_strokes(e).size(), 3u + 3u);
  ChartKindsFixture f;
  chart.value_axis_max = 10;
  draw(f, chart);
  EXPECT_EQ(grid_strokes(f).size(), 5u + 3u);
  // A major unit of 0.25 over 0..10 would make 40 rings: at most 20.
  ChartKindsFixture g;
  chart.value_axis_major_unit = 0.25;
  draw(g, chart);
  // Each count is the rings plus the three spokes.
  EXPECT_EQ(grid_strokes(g).size(), 20u + 3u);
}

TEST(RadarChartDraw, SeriesPointsClampToTheScale) {
  const model::ChartSeries series = series_of({15, -5, std::nullopt, 5});
  // Asks for five spokes for four values, with a scale of 0 to 10 and radius R. The value 15 stops
  // at 1.2 R rather than 1.5 R, and -5 and the missing value go to the centre. The value 5 lands
  // at half radius on the spoke at 3 x 72 - 90 = 126 degrees.
  const std::vector<core::Point> points = radar_series_points(series, 5, CENTRE, R, 0, 10);
  ASSERT_EQ(points.size(), 5u);
  expect_near(points[0], {100, 100 - 1.2 * R});
  expect_near(points[1], CENTRE);
  expect_near(points[2], CENTRE);
  const double a3 = 3 * 2 * std::numbers::pi / 5 - std::numbers::pi / 2;
  expect_near(points[3], {100 + 0.5 * R * std::cos(a3), 100 + 0.5 * R * std::sin(a3)});
  expect_near(points[4], CENTRE);  // beyond the values: the minimum
}

TEST(RadarChartDraw, StrokedSeriesWithMarkersAndLabels) {
  const model::PackedColor line_color = model::pack_rgba(200, 10, 10, 128);
  model::ChartSeries marked = series_of({5, std::nullopt, 10, 15});
  // Drawn 20 wide, half the width given to solid_line.
  marked.line = solid_line(line_color, 40);
  marked.marker_symbol = "square";
  marked.show_values_override = 1;
  model::ChartSeries plain = series_of({1, 1, 1, 1});
  model::Chart chart = radar(Kind::Radar, {marked, plain});
  // Turning gridlines off removes the rings, so the strokes are the four spokes, then one polygon
  // per series.
  chart.major_gridlines = false;
  chart.value_axis_labels_hidden = true;
  chart.categories.clear();
  ChartKindsFixture f;
  draw(f, chart);

  const auto strokes = f.recorder.of(DrawCall::StrokePath);
  ASSERT_EQ(strokes.size(), 4u + 2u);
  const RecordedCall& polygon = *strokes[4];
  EXPECT_EQ(packed(polygon), line_color);
  EXPECT_EQ(polygon.stroke.width, 20);
  const std::vector<core::Point> corners = path_points(*polygon.path);
  ASSERT_EQ(corners.size(), 4u);
  // The missing value sits at the centre, and 15 stops at 1.2 R on the left spoke, at x = 100 -
  // 97.2.
  expect_near(corners[1], CENTRE);
  expect_near(corners[3], {100 - 1.2 * R, 100});
  const RecordedCall& second = *strokes[5];
  // The plain series takes its default colour and a width of 2.25.
  EXPECT_EQ(packed(second), f.series_default(chart, 1));
  EXPECT_EQ(second.stroke.width, 2.25);

  // Markers on all four points (the missing one at the centre); none for
  // the series without a marker symbol.
  const auto fills = f.recorder.of(DrawCall::FillPath);
  // Square markers are 7 wide, centred on each corner and drawn in the line colour with its alpha
  // of 128.
  ASSERT_EQ(fills.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const core::Rect box = *fills[i]->path->bounding_box();
    EXPECT_NEAR(box.x1 - box.x0, 7, 1e-3);
    expect_near({(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2}, corners[i], 1e-3);
    EXPECT_EQ(packed(*fills[i]), line_color);
  }

  // Labels at the spokes with a value, above their points.
  ASSERT_EQ(f.text_strings(), (std::vector<std::string>{"5", "10", "15"}));
  // The label of 5 belongs to the point at 100 - 0.5 R = 59.5 on the top spoke. Its box is 80
  // wide, centred on x 100, with its bottom 2 above the point and 12 high; it is centred (align 1)
  // with anchor 2.
  const chart_test::SeenText& top = f.texts[0];
  EXPECT_NEAR(top.box.x0, 60, 1e-9);
  EXPECT_NEAR(top.box.x1, 140, 1e-9);
  EXPECT_NEAR(top.box.y1, 100 - 0.5 * R - 2, 1e-9);
  EXPECT_NEAR(top.box.y0, 100 - 0.5 * R - 14, 1e-9);
  EXPECT_EQ(top.style.align, 1);
  EXPECT_EQ(top.style.anchor, 2);
  EXPECT_EQ(top.style.size, 9);
}

TEST(RadarChartDraw, FilledSeriesHaveThreeQuartersAlphaAndNoMarks) {
  model::ChartSeries series = series_of({1, 2, 3});
  series.marker_symbol = "circle";
  series.fill = solid_fill(shape_test::RED);
  model::ChartSeries patterned = series_of({3, 2, 1});
  patterned.fill = model::PatternFill{"pct50", model::rgb_color(shape_test::GREEN), model::rgb_color(shape_test::BLUE)};
  model::Chart chart = radar(Kind::RadarFilled, {series, patterned, series_of({2, 2, 2})}, 3);
  chart.major_gridlines = false;
  ChartKindsFixture f;
  draw(f, chart);
  const auto fills = f.recorder.of(DrawCall::FillPath);
  // Three fills, one per series: the circle marker draws nothing on a filled radar.
  ASSERT_EQ(fills.size(), 3u);
  // 191 is 0.75 x 255 = 191.25, rounded down. The pattern gives its foreground green, and the
  // series without a fill takes its default colour at that alpha.
  EXPECT_EQ(packed(*fills[0]), model::pack_rgba(255, 0, 0, 191));
  EXPECT_EQ(packed(*fills[1]), model::pack_rgba(0, 255, 0, 191));
  const model::Rgba8 fallback = model::unpack_rgba(f.series_default(chart, 2));
  EXPECT_EQ(packed(*fills[2]), model::pack_rgba(fallback.r, fallback.g, fallback.b, 191));
  EXPECT_EQ(fills[0]->fill_rule, FillRule::NonZero);
  // Every stroke is a grid stroke, so filled polygons get no outline; with gridlines off, these
  // strokes are the three spokes.
  EXPECT_EQ(grid_strokes(f).size(), f.recorder.count(DrawCall::StrokePath));
}

TEST(RadarChartDraw, SeriesWithoutValuesDrawNothing) {
  // With no values at all there is no polygon, marker or label, even though markers and labels are
  // asked for.
  model::ChartSeries empty = series_of({std::nullopt, std::nullopt, std::nullopt});
  empty.marker_symbol = "circle";
  empty.show_values_override = 1;
  ChartKindsFixture f;
  model::Chart chart = radar(Kind::Radar, {empty});
  chart.major_gridlines = false;
  chart.value_axis_labels_hidden = true;
  draw(f, chart);
  EXPECT_EQ(f.recorder.count(DrawCall::FillPath), 0u);
  EXPECT_EQ(f.recorder.count(DrawCall::StrokePath), 4u);  // the spokes
}

TEST(RadarChartDraw, FewerThanThreeSpokesDrawNothing) {
  ChartKindsFixture f;
  // Two categories give two spokes, so the chart draws no grid, text or series.
  model::Chart chart = radar(Kind::Radar, {series_of({1, 2})}, 2);
  draw(f, chart);
  EXPECT_TRUE(f.recorder.calls.empty());
  EXPECT_TRUE(f.texts.empty());
}

TEST(RadarChartDraw, RingVerticesChargeTheMarkBudget) {
  // 1,000 spokes: the first ring alone costs 1,000 marks.
  ChartKindsFixture f;
  model::Chart chart = radar(Kind::Radar, {series_of({1})}, 1000);
  // 1,000 spokes against 999 remaining marks: the first ring cannot be paid for, so nothing is
  // drawn and one log line reports the spent budget.
  f.state.chart_mark_budget.remaining = 999;
  testsupport::LogCapture log;
  draw(f, chart);
  EXPECT_TRUE(f.recorder.calls.empty());
  EXPECT_TRUE(f.texts.empty());
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{"chart: mark budget spent; the rest of this slide's charts is skipped"}));
}

}  // namespace
}  // namespace vantrel::render
