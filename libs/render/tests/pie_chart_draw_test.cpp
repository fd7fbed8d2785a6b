// Pie and doughnut charts: wedge angles and radius, outlines, colours,
// labels with their formats and colours, the doughnut's disc and the mark
// budget.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "chart/legend.hpp"
#include "chart_kinds_fixture.hpp"
#include "slide/shape_draw.hpp"
#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/render/limits.hpp"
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
using testing::RecordedCall;
using Kind = model::PlotKind;

// A plot box of 200 x 100 points: centre (100, 50), R = 0.95 x 50.
constexpr core::Rect PLOT{0, 0, 200, 100};
// The radius is 0.95 x half the smaller side: 0.95 x 50 = 47.5.
constexpr core::Point CENTRE{100, 50};
constexpr double R = 47.5;

// Zero turns is straight up, at angle -pi/2. Because y grows downward, more turns run clockwise:
// rim(0.25) = (147.5, 50).
core::Point rim(double turns) {
  const double a = -std::numbers::pi / 2 + turns * 2 * std::numbers::pi;
  return {CENTRE.x + R * std::cos(a), CENTRE.y + R * std::sin(a)};
}

void draw(ChartKindsFixture& f, const model::Chart& chart) {
  ChartDrawContext context = f.context(chart, PLOT);
  draw_pie_chart(context);
}

// The first doughnut chart among the slide's shapes.
const model::Chart* doughnut_of(const model::Slide& slide) {
  // Returns a pointer into the slide, so the slide must outlive it. Returns nullptr if the slide
  // has no doughnut chart.
  for (const model::Shape& shape : slide.shapes)
    if (const auto* frame = std::get_if<model::shape_kind::Chart>(&shape.kind))
      if (frame->chart && frame->chart->plot_kind == Kind::Doughnut) return &*frame->chart;
  return nullptr;
}

TEST(PieChartDraw, WedgesRunClockwiseFromTwelveInProportion) {
  ChartKindsFixture f;
  const model::Chart chart = chart_of(Kind::Pie, {series_of({1, 1, 2})});
  draw(f, chart);
  const auto fills = f.recorder.of(DrawCall::FillPath);
  const auto strokes = f.recorder.of(DrawCall::StrokePath);
  ASSERT_EQ(fills.size(), 3u);
  ASSERT_EQ(strokes.size(), 3u);
  // The values 1, 1 and 2 total 4, so the wedges span 0 to 0.25, 0.25 to 0.5 and 0.5 to 1 turns.
  // Each path runs centre, rim start, arc, close.
  const double starts[] = {0, 0.25, 0.5};
  const double ends[] = {0.25, 0.5, 1.0};
  for (int i = 0; i < 3; ++i) {
    const std::vector<core::Point> points = path_points(*fills[i]->path);
    expect_near(points.front(), CENTRE);
    expect_near(points[1], rim(starts[i]));
    expect_near(points.back(), rim(ends[i]), 1e-9);
    EXPECT_EQ(fills[i]->path->elements().back().verb, core::PathVerb::Close);
    // The arc stays on the circle of radius 0.95 x half the smaller side.
    const core::Rect bounds = *fills[i]->path->bounding_box();
    EXPECT_NEAR(std::fmax(std::fabs(bounds.x0 - CENTRE.x), std::fabs(bounds.x1 - CENTRE.x)), R, 0.1);
    EXPECT_EQ(packed(*fills[i]), f.series_default(chart, static_cast<unsigned>(i)));
    // Each wedge is outlined in white right after its fill.
    EXPECT_EQ(*strokes[i]->path, *fills[i]->path);
    EXPECT_EQ(packed(*strokes[i]), model::OPAQUE_WHITE);
    EXPECT_EQ(strokes[i]->stroke.width, 1.0);
    EXPECT_EQ(strokes[i]->stroke.join, LineJoin::Round);
  }
  // The first two recorded calls show that the first wedge is filled before it is stroked.
  EXPECT_EQ(f.recorder.calls[0].call, DrawCall::FillPath);
  EXPECT_EQ(f.recorder.calls[1].call, DrawCall::StrokePath);
}

TEST(PieChartDraw, LegendSwatchesTakeTheirWedgesColours) {
  // The bundled sample's doughnut gives its three points navy, blue and red
  // fills: the legend squares show the same three colours, in order.
  std::ifstream in(std::filesystem::path(VANTREL_SOURCE_DIR) / "assets/decks/sample.pptx", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto read = pptx::read_presentation(bytes);
  ASSERT_TRUE(read.ok());
  const model::Presentation& presentation = read.value().presentation;
  const model::Slide& slide = *presentation.slides.at(2);
  const model::Chart* chart = doughnut_of(slide);
  ASSERT_NE(chart, nullptr);
  const model::StyleContext style = *model::style_context_for_slide(presentation, slide);

  RasterContext canvas(400, 300);
  testing::DrawRecorder recorder;
  recorder.attach(canvas);
  // Installs a do-nothing text callback for the lifetime of this object.
  const ScopedChartTextSeam no_text(
      [](std::string_view, const core::Rect&, const ChartTextStyle&, const core::Affine&) {});
  SlideRenderState state;
  render_chart(state, canvas, style, *chart, core::Affine{}, 400, 300);
  std::vector<model::PackedColor> swatches;
  for (const RecordedCall* call : recorder.of(DrawCall::FillRect)) swatches.push_back(packed(*call));
  // A wedge is the fill right before the white outline of the same path.
  std::vector<model::PackedColor> wedges;
  // Pairs are matched on the path pointer, so only a fill followed by a stroke of the very same
  // path counts as a wedge.
  for (std::size_t i = 0; i + 1 < recorder.calls.size(); ++i)
    if (recorder.calls[i].call == DrawCall::FillPath && recorder.calls[i + 1].call == DrawCall::StrokePath &&
        recorder.calls[i].path == recorder.calls[i + 1].path)
      wedges.push_back(packed(recorder.calls[i]));
  const std::vector<model::PackedColor> file_colours{model::pack_rgba(0x1F, 0x3A, 0x5F, 255),
                                                     model::pack_rgba(0x4F, 0x81, 0xBD, 255),
                                                     model::pack_rgba(0xC0, 0x50, 0x4D, 255)};
  EXPECT_EQ(wedges, file_colours);
  EXPECT_EQ(swatches, file_colours);

  // Categories without a solid point fill keep the default colour of their index.
  model::Chart partial = *chart;
  partial.series[0].data_points[1].fill = model::NoFill{};
  partial.series[0].data_points.pop_back();
  const std::vector<LegendEntry> entries = chart_legend_entries(style, partial);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(std::get<swatch::Solid>(entries[0].swatch).color, file_colours[0]);
  EXPECT_EQ(std::get<swatch::Solid>(entries[1].swatch).color, series_color(style, partial, 1));
  EXPECT_EQ(std::get<swatch::Solid>(entries[2].swatch).color, series_color(style, partial, 2));
}

TEST(PieChartDraw, EmptyWedgesAreWhiteRadiusLinesLabelledZero) {
  ChartKindsFixture f;
  // Negative and missing values count as zero. The first value covers half of the total of 2, so
  // each empty wedge is a two-point line from the centre to rim(0.5), and its label reads 0.
  model::Chart chart = chart_of(Kind::Pie, {series_of({1, -2, std::nullopt, 1})});
  chart.show_values = true;
  draw(f, chart);
  const auto fills = f.recorder.of(DrawCall::FillPath);
  ASSERT_EQ(fills.size(), 4u);
  for (int i : {1, 2}) {
    const std::vector<core::Point> points = path_points(*fills[i]->path);
    ASSERT_EQ(points.size(), 2u);
    expect_near(points[1], rim(0.5));
  }
  EXPECT_EQ(f.text_strings(), (std::vector<std::string>{"1", "0", "0", "1"}));
}

TEST(PieChartDraw, SingleValueIsAFullDiscClosedAtTwelve) {
  ChartKindsFixture f;
  // The missing first value gives an empty wedge, and the 5 takes the whole circle, starting and
  // ending at twelve.
  draw(f, chart_of(Kind::Pie, {series_of({std::nullopt, 5})}));
  const auto fills = f.recorder.of(DrawCall::FillPath);
  ASSERT_EQ(fills.size(), 2u);
  const std::vector<core::Point> disc = path_points(*fills[1]->path);
  expect_near(disc[1], rim(0));
  expect_near(disc.back(), rim(0), 1e-9);
  const core::Rect bounds = *fills[1]->path->bounding_box();
  EXPECT_NEAR(bounds.x0, CENTRE.x - R, 0.1);
  EXPECT_NEAR(bounds.y1, CENTRE.y + R, 0.1);
}

TEST(PieChartDraw, NothingWithoutAPositiveValue) {
  // No series, an empty series, and a series with no positive value each draw nothing, labels
  // included.
  for (const model::Chart& chart :
       {chart_of(Kind::Pie, {}), chart_of(Kind::Pie, {series_of({})}),
        chart_of(Kind::Doughnut, {series_of({0, -1, std::nullopt})})}) {
    ChartKindsFixture f;
    model::Chart labelled = chart;
    labelled.show_values = true;
    draw(f, labelled);
    EXPECT_TRUE(f.recorder.calls.empty());
    EXPECT_TRUE(f.texts.empty());
  }
}

TEST(PieChartDraw, DoughnutHoleIsClampedAndPaintedLast) {
  const struct {
    double hole;
    double radius;
  } cases[] = {{0.05, 0.1 * R}, {0.95, 0.9 * R}, {0.75, 0.75 * R}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hole);
    ChartKindsFixture f;
    model::Chart chart = chart_of(Kind::Doughnut, {series_of({1, 3})});
    chart.doughnut_hole_size = c.hole;
    chart.show_values = true;
    draw(f, chart);
    const RecordedCall& disc = f.recorder.calls.back();
    ASSERT_EQ(disc.call, DrawCall::FillPath);
    EXPECT_EQ(packed(disc), model::OPAQUE_WHITE);
    const core::Rect bounds = *disc.path->bounding_box();
    EXPECT_NEAR(bounds.x1 - CENTRE.x, c.radius, 0.1);
    EXPECT_NEAR(CENTRE.y - bounds.y0, c.radius, 0.1);
    // Clamping the hole does not drop labels: both values keep theirs.
    ASSERT_EQ(f.texts.size(), 2u);
  }
}

TEST(PieChartDraw, DoughnutDiscCoversLabelsAtTheLabelRadius) {
  ChartKindsFixture f;
  model::Chart chart = chart_of(Kind::Doughnut, {series_of({1, 1})});
  chart.doughnut_hole_size = 0.75;
  chart.show_values = true;
  draw(f, chart);
  // Label anchors lie at 0.65 R on the mid angles: (100 +- 30.875, 50),
  // inside the disc of 0.75 R that is painted after them.
  ASSERT_EQ(f.texts.size(), 2u);
  const core::Rect& first = f.texts[0].box;
  // The first wedge spans 0 to 0.5 turns, so its mid angle points right and the 60 x 20 label box
  // centres on (100 + 0.65 R, 50).
  EXPECT_NEAR((first.x0 + first.x1) / 2, CENTRE.x + 0.65 * R, 1e-9);
  EXPECT_NEAR((first.y0 + first.y1) / 2, CENTRE.y, 1e-9);
  EXPECT_NEAR(first.x1 - first.x0, 60, 1e-9);
  EXPECT_NEAR(first.y1 - first.y0, 20, 1e-9);
  const RecordedCall& disc = f.recorder.calls.back();
  // The disc's radius exceeds 0.65 R, so painting it last covers the labels.
  EXPECT_GT(disc.path->bounding_box()->x1 - CENTRE.x, 0.65 * R);
}

TEST(PieChartDraw, LabelColourAndFormat) {
  const model::PackedColor own = model::pack_rgba(10, 20, 30, 255);
  const struct {
    const char* name;
    std::optional<std::string> label_format;
    std::optional<std::string> axis_format;
    bool text_color;
    std::string text;
  } cases[] = {
      {"series format wins", "0.00", "0%", false, "2.00"},
      {"value-axis format", std::nullopt, "0.0", true, "2.0"},
      {"General", std::nullopt, std::nullopt, false, "2"},
  };
  // Precedence: the series format beats the axis format, the axis format is used when the series
  // has none, and with neither, General prints 2. Labels take the context's text colour only when
  // the chart sets a text colour and are white otherwise. parse_count of 1 means the format is
  // parsed once for the chart, not once per label.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChartKindsFixture f;
    model::ChartSeries series = series_of({2, 2});
    series.label_format = c.label_format;
    series.show_values_override = 1;
    model::Chart chart = chart_of(Kind::Pie, {series});
    chart.value_axis_format = c.axis_format;
    if (c.text_color) chart.text_color = model::rgb_color(own);
    ChartDrawContext context = f.context(chart, PLOT);
    context.text_color = own;
    draw_pie_chart(context);
    ASSERT_EQ(f.texts.size(), 2u);
    for (const chart_test::SeenText& t : f.texts) {
      EXPECT_EQ(t.text, c.text);
      EXPECT_EQ(t.style.color, c.text_color ? own : model::OPAQUE_WHITE);
      EXPECT_EQ(t.style.size, 10);
      EXPECT_EQ(t.style.align, 1);
      EXPECT_EQ(t.style.anchor, 1);
      EXPECT_FALSE(t.style.bold);
    }
    EXPECT_EQ(f.formats.parse_count, 1u);
  }
}

TEST(PieChartDraw, LabelsFollowTheSeriesShowSetting) {
  const struct {
    std::uint8_t override_flag;
    bool chart_shows;
    std::size_t labels;
  } cases[] = {{2, false, 0}, {2, true, 2}, {1, false, 2}, {0, true, 0}};
  for (const auto& c : cases) {
    ChartKindsFixture f;
    model::ChartSeries series = series_of({1, 2});
    series.show_values_override = c.override_flag;
    model::Chart chart = chart_of(Kind::Pie, {series});
    chart.show_values = c.chart_shows;
    draw(f, chart);
    EXPECT_EQ(f.texts.size(), c.labels);
  }
}

TEST(PieChartDraw, DataPointFillsAndFurtherSeries) {
  const model::PackedColor red = shape_test::RED;
  model::ChartSeries series = series_of({1, 1, 1});
  series.fill = solid_fill(shape_test::BLUE);  // never consulted
  // The expected colours show entries matched by their first member. Index 1 takes red from the
  // first matching entry, not the later green. Index 2's gradient is not solid and falls back to
  // the default, as does index 0, which has no entry.
  series.data_points = {{1, solid_fill(red)},
                        {2, model::GradientFill{}},
                        {1, solid_fill(shape_test::GREEN)}};
  model::Chart chart = chart_of(Kind::Pie, {series});
  ChartKindsFixture f;
  draw(f, chart);
  const auto fills = f.recorder.of(DrawCall::FillPath);
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(packed(*fills[0]), f.series_default(chart, 0));
  EXPECT_EQ(packed(*fills[1]), red);
  EXPECT_EQ(packed(*fills[2]), f.series_default(chart, 2));

  model::Chart two = chart;
  // The second series must change nothing: the calls, paths and colours match the one-series draw
  // exactly.
  two.series.push_back(series_of({100, 1}));
  ChartKindsFixture g;
  draw(g, two);
  ASSERT_EQ(g.recorder.calls.size(), f.recorder.calls.size());
  for (std::size_t i = 0; i < f.recorder.calls.size(); ++i) {
    EXPECT_EQ(g.recorder.calls[i].path, f.recorder.calls[i].path);
    EXPECT_EQ(packed(g.recorder.calls[i]), packed(f.recorder.calls[i]));
  }
}

TEST(PieChartDraw, WedgesAndLabelsChargeTheMarkBudget) {
  ChartKindsFixture f;
  model::Chart chart = chart_of(Kind::Doughnut, {series_of({1, 1, 1, 1})});
  chart.show_values = true;
  // Two wedges with their labels, then the third wedge is refused.
  f.state.chart_mark_budget.remaining = 2 * (1 + CHART_TEXT_MARKS);
  testsupport::LogCapture log;
  draw(f, chart);
  EXPECT_EQ(f.recorder.count(DrawCall::FillPath), 2u);
  EXPECT_EQ(f.texts.size(), 2u);
  EXPECT_EQ(log.messages().size(), 1u);
}

}  // namespace
}  // namespace vantrel::render
