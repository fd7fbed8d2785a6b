// The chart frame: base text size and text colour, the chart-space fill,
// the title, legend entries by kind, the legend's layout and drawing, the
// plot box, and which kinds render_chart draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart/chart_draw.hpp"
#include "chart/legend.hpp"
#include "chartex/box_whisker_draw.hpp"
#include "draw_recorder.hpp"
#include "shape_draw_test_support.hpp"
#include "slide/shape_draw.hpp"
#include "vantrel/model/histogram.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {
namespace {

using testing::DrawRecorder;
using testing::RecordedCall;
using Kind = model::ColorTransformKind;

// One call of the chart text seam: the string, the box it was given and its style. The transform
// is dropped.
struct SeenText {
  std::string text;
  core::Rect box;
  ChartTextStyle style;
};

// The two values 1 and 2 give the series data to draw. With no fill, the series falls back to its
// default colour.
model::ChartSeries named_series(std::string name, std::optional<model::Fill> fill = std::nullopt) {
  model::ChartSeries series;
  series.name = std::move(name);
  series.values = {1.0, 2.0};
  series.fill = std::move(fill);
  return series;
}

model::Line solid_line(model::PackedColor color, std::optional<double> width = std::nullopt) {
  model::Line line;
  line.fill = shape_test::solid(color);
  line.width = width;
  return line;
}

// Every raster call on the canvas is recorded, and chart text goes to the seam instead of being
// drawn. The seam is held in an optional so a test can reset it and let text rasterise for real.
struct FrameFixture : shape_test::CanvasFixture {
  DrawRecorder recorder;
  std::vector<SeenText> texts;
  std::optional<ScopedChartTextSeam> seam;
  FrameFixture() {
    recorder.attach(canvas.context);
    seam.emplace(
        [this](std::string_view text, const core::Rect& box, const ChartTextStyle& style, const core::Affine&) {
          texts.push_back({std::string(text), box, style});
        });
  }

  // The frame is w x h in its own coordinates, and the transform places it on the canvas.
  void render(const model::Chart& chart, double w, double h, core::Affine transform = {}) {
    render_chart(state, canvas.context, style, chart, transform, w, h);
  }
  // Resolves scheme colour 4 + i through the style. The tests use accent(0) as the accent1 colour
  // and accent(1) as accent2.
  model::PackedColor accent(unsigned i) const {
    return model::resolve_color(style, model::scheme_color(static_cast<model::SchemeColor>(4 + i)), std::nullopt);
  }
};

// Keeps the default title but drops the legend, so a chart with no data shows exactly one text:
// its title.
model::Chart titled_chart(model::PlotKind kind) {
  model::Chart chart = model::default_chart();
  chart.plot_kind = kind;
  chart.legend_position.reset();
  return chart;
}

// The unset cases fit height / 22 held within 7..18: 50 / 22 rises to 7, 400 / 22 ≈ 18.2 falls to
// 18, and 200 / 22 stays. An explicit size of 5 is used as given, even though it is below 7.
TEST(ChartFrame, BaseTextSizeFromTheFrameUnlessSet) {
  const struct {
    double w, h;
    std::optional<double> text_size;
    double expected;
  } cases[] = {
      {100, 50, std::nullopt, 7.0},
      {600, 400, std::nullopt, 18.0},
      {300, 200, std::nullopt, 200.0 / 22.0},
      {600, 400, 5.0, 5.0},
  };
  for (const auto& c : cases) {
    FrameFixture f;
    model::Chart chart = titled_chart(model::PlotKind::Funnel);
    chart.text_size = c.text_size;
    f.render(chart, c.w, c.h);
    ASSERT_EQ(f.texts.size(), 1u);
    // The title is drawn at 1.4 times the base size.
    EXPECT_DOUBLE_EQ(f.texts[0].style.size, 1.4 * c.expected) << c.w << " x " << c.h;
  }
}

// tx1 is mapped to accent2, so the default text colour is accent2 with lumMod 65000 and lumOff
// 35000 applied.
TEST(ChartFrame, DefaultTextColourIsLightenedTx1ThroughTheColourMap) {
  FrameFixture f;
  f.style.color_map = testsupport::color_map({{"tx1", "accent2"}});
  model::Chart chart = titled_chart(model::PlotKind::Funnel);
  // A right legend on a pie with one category adds a legend label after the title.
  chart.legend_position = "r";
  chart.plot_kind = model::PlotKind::Pie;
  chart.categories = {"A"};
  f.render(chart, 300, 200);
  const model::PackedColor expected =
      model::apply_color_transforms(f.accent(1), {{Kind::lumMod, 65000}, {Kind::lumOff, 35000}});
  // Guard: the expected colour must differ from the result through dk1, or the test could not tell
  // whether the colour map was applied.
  ASSERT_NE(expected, model::apply_color_transforms(
                          model::resolve_color(f.style, model::scheme_color(model::SchemeColor::dk1), std::nullopt),
                          {{Kind::lumMod, 65000}, {Kind::lumOff, 35000}}));
  ASSERT_GE(f.texts.size(), 2u);
  EXPECT_EQ(f.texts[0].style.color, expected);  // title
  EXPECT_EQ(f.texts[1].style.color, expected);  // legend label

  // An explicit text colour is used exactly, with no lightening applied.
  FrameFixture g;
  chart.text_color = model::rgb_color(shape_test::GREEN);
  g.render(chart, 300, 200);
  EXPECT_EQ(g.texts[0].style.color, shape_test::GREEN);
}

TEST(ChartFrame, ChartSpaceFillCoversTheFrameWithTheNonZeroRule) {
  FrameFixture f;
  model::Chart chart = titled_chart(model::PlotKind::Funnel);
  chart.chart_space_fill = shape_test::solid(shape_test::RED);
  const core::Affine placed = core::Affine::translate(10, 20);
  // The context is set to EvenOdd beforehand, so the assertion shows render_chart sets NonZero
  // itself rather than inheriting the rule.
  f.canvas.context.set_fill_rule(FillRule::EvenOdd);
  f.render(chart, 60, 40, placed);
  ASSERT_FALSE(f.recorder.calls.empty());
  const RecordedCall& fill = f.recorder.calls[0];
  EXPECT_EQ(fill.call, DrawCall::FillPath);
  EXPECT_EQ(fill.fill_rule, FillRule::NonZero);
  EXPECT_EQ(fill.transform, placed);
  // The path stays in frame coordinates, 0..60 by 0..40. The translation travels only in the
  // transform.
  EXPECT_EQ(fill.path->bounding_box(), (core::Rect{0, 0, 60, 40}));
  EXPECT_FLOAT_EQ(fill.color().r, 1.0f);
  EXPECT_EQ(f.texts.size(), 1u);  // the title, drawn after the fill
}

// Drawing a Histogram or Pareto chart must match, rect for rect and text for text, drawing its
// histogram_chart directly.
TEST(ChartFrame, HistogramsDrawTheirDerivedChartAndBoxesNoBars) {
  model::ChartSeries values = named_series("Scores");
  // The values include a negative one and a wide spread, so the derived chart has several bins.
  for (const double v : {1.0, 2.0, 2.5, 3.0, 7.0, 9.0, -4.0}) values.values.push_back(v);
  for (const model::PlotKind kind : {model::PlotKind::Histogram, model::PlotKind::Pareto}) {
    model::Chart chart = titled_chart(kind);
    chart.series = {values};
    FrameFixture source;
    source.render(chart, 300, 200);
    FrameFixture derived;
    derived.render(model::histogram_chart(chart), 300, 200);
    ASSERT_EQ(source.recorder.calls.size(), derived.recorder.calls.size());
    for (std::size_t i = 0; i < source.recorder.calls.size(); ++i)
      EXPECT_EQ(source.recorder.calls[i].rect, derived.recorder.calls[i].rect);
    ASSERT_EQ(source.texts.size(), derived.texts.size());
    for (std::size_t i = 0; i < source.texts.size(); ++i) EXPECT_EQ(source.texts[i].text, derived.texts[i].text);
  }
  // A box-and-whisker chart draws its boxes (outlined 1.25 wide) in place of
  // the columns of the chart it derives.
  const auto box_strokes = [](const FrameFixture& f) {
    // Only strokes exactly 1.25 wide are counted as box outlines.
    return std::count_if(f.recorder.calls.begin(), f.recorder.calls.end(), [](const RecordedCall& call) {
      return call.call == DrawCall::StrokePath && call.stroke.width == 1.25;
    });
  };
  model::Chart box = titled_chart(model::PlotKind::BoxWhisker);
  box.series = {values};
  FrameFixture boxes;
  boxes.render(box, 300, 200);
  FrameFixture columns;
  // box_whisker_chart yields the derived column chart. Drawn by itself, it has no box outlines.
  columns.render(box_whisker_chart(box).chart, 300, 200);
  EXPECT_GT(box_strokes(boxes), 0);
  EXPECT_EQ(box_strokes(columns), 0);
}

// With the budget already marked as spent, not even the fill or the title is drawn.
TEST(ChartFrame, SpentBudgetDrawsNothing) {
  FrameFixture f;
  f.state.chart_mark_budget_warned = true;
  model::Chart chart = titled_chart(model::PlotKind::ColumnClustered);
  chart.chart_space_fill = shape_test::solid(shape_test::RED);
  f.render(chart, 200, 100);
  EXPECT_TRUE(f.recorder.calls.empty());
  EXPECT_TRUE(f.texts.empty());
}

// A chart with no series still draws its fill first, then its title and its axes.
TEST(ChartFrame, ChartWithoutSeriesStillDrawsFillAndTitle) {
  FrameFixture f;
  model::Chart chart = titled_chart(model::PlotKind::ColumnClustered);
  chart.chart_space_fill = shape_test::solid(shape_test::RED);
  chart.legend_position = "r";
  f.render(chart, 200, 100);
  ASSERT_FALSE(f.recorder.calls.empty());
  EXPECT_EQ(f.recorder.calls[0].call, DrawCall::FillPath);
  ASSERT_FALSE(f.texts.empty());
  EXPECT_EQ(f.texts[0].text, "Chart Title");
  EXPECT_GT(f.recorder.count(DrawCall::StrokePath), 0u);  // the axes
}

// The seam is reset so text really rasterises. The test clips to the left half before rendering,
// and the wide title at size 20 reaches into the right half.
TEST(ChartFrame, ClipLayerOfTheWalkClipsSwatchesAndText) {
  FrameFixture f;
  f.seam.reset();
  model::Chart chart = titled_chart(model::PlotKind::ColumnClustered);
  chart.title = "WWWWWWWWWWWWWWWW";
  chart.text_size = 20;
  chart.legend_position = "r";
  model::ChartSeries empty;
  empty.name = "Series";
  chart.series = {empty};
  LayerSettings clip;
  clip.clip = core::rect_path(core::Rect{0, 0, 50, 100});
  f.canvas.context.push_layer(std::move(clip));
  f.render(chart, 100, 100);
  f.canvas.context.pop_layer();
  // The one recorded layer is the test's own, so render_chart pushes no layer of its own.
  EXPECT_EQ(f.recorder.count(DrawCall::PushLayer), 1u);
  const std::vector<const RecordedCall*> rects = f.recorder.of(DrawCall::FillRect);
  ASSERT_FALSE(rects.empty());
  EXPECT_GE(rects[0]->rect.x0, 50);  // the legend swatch lies outside the clip
  const SlidePixels pixels = f.finish();
  int inside = 0, outside = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) (x < 50 ? inside : outside) += shape_test::pixel(pixels, x, y)[3] > 0;
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
}

// With no title size, the title is 1.4 × 10 = 14. The returned top is 0.04 h + 1.7 t; for t = 20
// that is 8 + 34 = 42. The box starts at 0.04 h = 8, spans the full width and is 1.3 t tall.
TEST(ChartTitle, BoxAndRoomFollowTheTitleSize) {
  const struct {
    std::optional<double> title_size;
    double t;
  } cases[] = {{20.0, 20.0}, {std::nullopt, 14.0}};
  for (const auto& c : cases) {
    FrameFixture f;
    model::Chart chart = titled_chart(model::PlotKind::Funnel);
    chart.title_size = c.title_size;
    const ChartFrame frame{core::Affine{}, 300, 200};
    ChartNumberFormats formats;
    ChartDrawContext draw{f.state, f.canvas.context, f.style, chart, frame, slide_text_resources(f.state), formats};
    draw.text_size = 10;
    draw.text_color = shape_test::BLUE;
    const double top = draw_chart_title(draw);
    EXPECT_DOUBLE_EQ(top, 0.04 * 200 + 1.7 * c.t);
    ASSERT_EQ(f.texts.size(), 1u);
    EXPECT_EQ(f.texts[0].box, (core::Rect{0, 8, 300, 8 + 1.3 * c.t}));
    EXPECT_EQ(f.texts[0].style.align, 1);
    EXPECT_EQ(f.texts[0].style.anchor, 0);
    EXPECT_FALSE(f.texts[0].style.bold);
    EXPECT_EQ(f.texts[0].style.color, shape_test::BLUE);
  }
  // With no title, the top is just the 0.04 h margin and no text is drawn.
  FrameFixture f;
  model::Chart chart = titled_chart(model::PlotKind::Funnel);
  chart.title.reset();
  const ChartFrame frame{core::Affine{}, 300, 200};
  ChartNumberFormats formats;
  ChartDrawContext draw{f.state, f.canvas.context, f.style, chart, frame, slide_text_resources(f.state), formats};
  EXPECT_DOUBLE_EQ(draw_chart_title(draw), 8.0);
  EXPECT_TRUE(f.texts.empty());
}

// A single bar series with vary_colors gets an accent1 swatch and no outline.
TEST(ChartLegendEntries, SwatchesByKind) {
  FrameFixture f;
  model::Chart bars = titled_chart(model::PlotKind::ColumnClustered);
  bars.vary_colors = true;
  bars.series = {named_series("Only")};
  std::vector<LegendEntry> entries = series_legend_entries(f.style, bars);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(std::get<swatch::Solid>(entries[0].swatch).color, f.accent(0));
  EXPECT_FALSE(entries[0].outline);

  // With a fill (or a second series) the fill swatch is taken; a solid line
  // outlines it, 0.75 wide unless set, at most 20.
  bars.series = {named_series("Red", shape_test::solid(shape_test::RED)), named_series("Plain")};
  // A width of 35 is capped to 20.
  bars.series[0].line = solid_line(shape_test::BLUE, 35.0);
  // With no width set, the outline is 0.75 wide.
  bars.series[1].line = solid_line(shape_test::GREEN);
  entries = series_legend_entries(f.style, bars);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].label, "Red");
  EXPECT_EQ(std::get<swatch::Solid>(entries[0].swatch).color, shape_test::RED);
  EXPECT_EQ(entries[0].outline->color, shape_test::BLUE);
  EXPECT_EQ(entries[0].outline->width, 20.0);
  // The second series has no fill, so it takes the second accent colour.
  EXPECT_EQ(std::get<swatch::Solid>(entries[1].swatch).color, f.accent(1));
  EXPECT_EQ(entries[1].outline->width, 0.75);

  // A line series shows its solid line colour without outline; otherwise the
  // fill colour, a pattern's foreground, or the series colour.
  model::Chart lines = titled_chart(model::PlotKind::Line);
  lines.series = {named_series("L", shape_test::solid(shape_test::RED)), named_series("P"), named_series("D")};
  lines.series[0].line = solid_line(shape_test::BLUE);
  // Only the pattern's foreground, GREEN, is shown for a line series.
  lines.series[1].fill =
      model::Fill{model::PatternFill{"cross", model::rgb_color(shape_test::GREEN), model::rgb_color(shape_test::RED)}};
  entries = series_legend_entries(f.style, lines);
  EXPECT_EQ(std::get<swatch::Solid>(entries[0].swatch).color, shape_test::BLUE);
  EXPECT_FALSE(entries[0].outline);
  EXPECT_EQ(std::get<swatch::Solid>(entries[1].swatch).color, shape_test::GREEN);
  // Neither fill nor line: the third series colour.
  EXPECT_EQ(std::get<swatch::Solid>(entries[2].swatch).color, f.accent(2));

  // Areas ignore the line; Combo series go by their own kind, AsChart and
  // Combo counting as bars.
  model::Chart combo = titled_chart(model::PlotKind::Combo);
  // The Area series shows its RED fill and ignores its BLUE line.
  combo.series = {named_series("Area", shape_test::solid(shape_test::RED)), named_series("Bar"), named_series("Line")};
  combo.series[0].plot_kind = model::PlotKind::Area;
  combo.series[0].line = solid_line(shape_test::BLUE);
  combo.series[1].fill =
      model::Fill{model::PatternFill{"cross", model::rgb_color(shape_test::GREEN), model::rgb_color(shape_test::RED)}};
  combo.series[2].plot_kind = model::PlotKind::Line;
  combo.series[2].line = solid_line(shape_test::GREEN);
  entries = series_legend_entries(f.style, combo);
  EXPECT_EQ(std::get<swatch::Solid>(entries[0].swatch).color, shape_test::RED);
  EXPECT_FALSE(entries[0].outline);
  // The second series keeps the chart's Combo kind, so it is treated as a bar and shows the
  // pattern itself rather than its foreground.
  EXPECT_EQ(std::get<swatch::Pattern>(entries[1].swatch).preset, "cross");
  EXPECT_EQ(std::get<swatch::Solid>(entries[2].swatch).color, shape_test::GREEN);
}

// A waterfall's three fixed entries take accents 0, 1 and 2, whatever its categories.
TEST(ChartLegendEntries, WaterfallPieAndChartExtensionKinds) {
  FrameFixture f;
  model::Chart chart = titled_chart(model::PlotKind::Waterfall);
  chart.series = {named_series("Flow")};
  chart.categories = {"North", "South"};
  std::vector<LegendEntry> entries = chart_legend_entries(f.style, chart);
  ASSERT_EQ(entries.size(), 3u);
  const char* labels[] = {"Increase", "Decrease", "Total"};
  for (unsigned i = 0; i < 3; ++i) {
    EXPECT_EQ(entries[i].label, labels[i]);
    EXPECT_EQ(std::get<swatch::Solid>(entries[i].swatch).color, f.accent(i));
  }
  // A doughnut lists one entry per category, coloured by category index even though the series has
  // a RED fill.
  chart.plot_kind = model::PlotKind::Doughnut;
  chart.series[0].fill = shape_test::solid(shape_test::RED);
  entries = chart_legend_entries(f.style, chart);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].label, "South");
  EXPECT_EQ(std::get<swatch::Solid>(entries[1].swatch).color, f.accent(1));
  // Funnel and region-map charts have no legend.
  for (const model::PlotKind kind : {model::PlotKind::Funnel, model::PlotKind::RegionMap}) {
    chart.plot_kind = kind;
    EXPECT_TRUE(chart_legend_entries(f.style, chart).empty());
  }
  // Treemaps and sunbursts list the top of their category tree; an empty
  // tree gives no legend.
  for (const model::PlotKind kind : {model::PlotKind::Treemap, model::PlotKind::Sunburst}) {
    // The category tree here comes from the two categories, so the top level has two entries.
    chart.plot_kind = kind;
    entries = chart_legend_entries(f.style, chart);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].label, "South");
    EXPECT_EQ(std::get<swatch::Solid>(entries[1].swatch).color, f.accent(1));
    model::Chart empty = chart;
    empty.series.clear();
    EXPECT_TRUE(chart_legend_entries(f.style, empty).empty());
  }
}

// Each entry is 1.6 s wide plus 0.55 s per character. "Zoë" is 3 characters but 4 UTF-8 bytes, so
// its width is 16 + 16.5 = 32.5. An empty label is 16.
TEST(ChartLegendEntries, WidthsCountCharactersNotBytes) {
  const std::vector<LegendEntry> entries{{"", swatch::NoFill{}, std::nullopt}, {"Zoë", swatch::NoFill{}, std::nullopt}};
  EXPECT_EQ(legend_entry_widths(entries, 10), (std::vector<double>{16.0, 16.0 + 3 * 5.5}));
}

std::vector<LegendEntry> labelled(std::vector<std::string> labels) {
  std::vector<LegendEntry> entries;
  for (std::string& label : labels) entries.push_back({std::move(label), swatch::NoFill{}, std::nullopt});
  return entries;
}

// inner is the frame less a 0.04 w margin at the sides and the top margin at top and bottom:
// 16..384 by 8..192.
TEST(ChartLegendLayout, PositionsAndThePlotBoxTheyLeave) {
  // Frame 400 x 200, top 8, s 10; two entries of 2 characters: 27 wide each.
  const std::vector<LegendEntry> two = labelled({"ab", "cd"});
  const double w = 400, h = 200, top = 8, s = 10;
  const core::Rect inner{16, 8, 384, 192};
  const struct {
    std::string position;
    bool vertical;
    core::Point start;
    double width, height;
    core::Rect plot;
  } cases[] = {
      {"r", true, {357, 85}, 27, 30, {16, 8, 352, 192}},   {"tr", true, {357, 8}, 27, 30, {16, 8, 352, 192}},
      {"l", true, {16, 85}, 27, 30, {48, 8, 384, 192}},    {"t", false, {173, 8}, 54, 14, {16, 27, 384, 192}},
      {"b", false, {173, 178}, 54, 14, {16, 8, 384, 173}}, {"side", false, {330, 93}, 54, 14, {16, 8, 325, 192}},
  };
  for (const auto& c : cases) {
    const LegendLayout layout = layout_chart_legend(two, c.position, false, w, h, top, s);
    EXPECT_TRUE(layout.shown) << c.position;
    EXPECT_EQ(layout.vertical, c.vertical) << c.position;
    EXPECT_DOUBLE_EQ(layout.start.x, c.start.x) << c.position;
    EXPECT_DOUBLE_EQ(layout.start.y, c.start.y) << c.position;
    EXPECT_DOUBLE_EQ(layout.width, c.width) << c.position;
    EXPECT_DOUBLE_EQ(layout.height, c.height) << c.position;
    EXPECT_EQ(layout.plot, c.plot) << c.position;
    // An overlaid legend stands at the same place and leaves the box whole.
    const LegendLayout overlaid = layout_chart_legend(two, c.position, true, w, h, top, s);
    EXPECT_EQ(overlaid.start, layout.start) << c.position;
    EXPECT_EQ(overlaid.plot, inner) << c.position;
  }
  // No position or no entries: no legend and no room taken.
  EXPECT_FALSE(layout_chart_legend(two, std::nullopt, false, w, h, top, s).shown);
  // An unshown legend leaves the plot at the inner box.
  EXPECT_EQ(layout_chart_legend(two, std::nullopt, false, w, h, top, s).plot, inner);
  EXPECT_FALSE(layout_chart_legend({}, "r", false, w, h, top, s).shown);
}

// Twenty entries of 100 characters. The vertical list would be 20 × 15 = 300 tall, more than the
// frame, so it starts at the top margin instead of being centred. The row is capped at 0.9 w and
// centred: (400 − 360) / 2 = 20.
TEST(ChartLegendLayout, WidthsCappedAndTallListsStartAtTheTop) {
  const std::vector<LegendEntry> many = labelled(std::vector<std::string>(20, std::string(100, 'x')));
  const LegendLayout vertical = layout_chart_legend(many, "r", false, 400, 200, 8, 10);
  EXPECT_DOUBLE_EQ(vertical.width, 160);  // 0.4 w
  EXPECT_DOUBLE_EQ(vertical.height, 300);
  EXPECT_DOUBLE_EQ(vertical.start.y, 8);
  const LegendLayout row = layout_chart_legend(many, "b", false, 400, 200, 8, 10);
  EXPECT_DOUBLE_EQ(row.width, 360);  // 0.9 w
  EXPECT_DOUBLE_EQ(row.start.x, 20);
}

TEST(ChartLegend, DrawsSwatchesOutlinesAndLabelsInOrder) {
  FrameFixture f;
  model::Chart chart = titled_chart(model::PlotKind::ColumnClustered);
  const ChartFrame frame{core::Affine::translate(3, 4), 400, 200};
  ChartNumberFormats formats;
  ChartDrawContext draw{f.state, f.canvas.context, f.style, chart, frame, slide_text_resources(f.state), formats};
  draw.text_size = 10;
  draw.text_color = shape_test::BLUE;
  const std::vector<LegendEntry> entries{
      {"ab", swatch::Solid{shape_test::RED}, LegendOutline{shape_test::GREEN, 5}},
      {"cde", swatch::Pattern{"dkVert", shape_test::GREEN, shape_test::BLUE}, LegendOutline{shape_test::RED, 0}},
      {"f", swatch::NoFill{}, std::nullopt},
  };
  LegendLayout layout;
  layout.shown = true;
  layout.start = {50, 60};
  draw_chart_legend(draw, entries, layout);

  // Only the solid swatch is a FillRect, and the NoFill entry draws no swatch.
  const std::vector<const RecordedCall*> rects = f.recorder.of(DrawCall::FillRect);
  ASSERT_EQ(rects.size(), 1u);
  // The swatch sits 0.3 s below the start and is 0.7 s square: 50..57 by 63..70.
  EXPECT_EQ(rects[0]->rect, (core::Rect{50, 63, 57, 70}));
  EXPECT_EQ(rects[0]->transform, frame.transform);
  EXPECT_FLOAT_EQ(rects[0]->color().r, 1.0f);
  const std::vector<const RecordedCall*> strokes = f.recorder.of(DrawCall::StrokePath);
  ASSERT_EQ(strokes.size(), 1u);  // the zero-width outline is not stroked
  EXPECT_EQ(strokes[0]->path->bounding_box(), (core::Rect{50, 63, 57, 70}));
  // The entry's outline is 5 wide, yet the stroke is 2.
  EXPECT_DOUBLE_EQ(strokes[0]->stroke.width, 2.0);  // 0.2 s
  EXPECT_EQ(strokes[0]->stroke.join, LineJoin::Round);
  EXPECT_EQ(strokes[0]->stroke.start_cap, LineCap::Round);
  EXPECT_FLOAT_EQ(strokes[0]->color().g, 1.0f);
  // The pattern swatch fills its square's path at the next entry (27 on).
  const std::vector<const RecordedCall*> paths = f.recorder.of(DrawCall::FillPath);
  ASSERT_EQ(paths.size(), 1u);
  // The second entry starts at 50 + 27 = 77, because "ab" is 16 + 2 × 5.5 = 27 wide.
  EXPECT_EQ(paths[0]->path->bounding_box(), (core::Rect{77, 63, 84, 70}));
  EXPECT_EQ(f.recorder.count(DrawCall::PushLayer), 0u);

  ASSERT_EQ(f.texts.size(), 3u);
  // Entries start at 50, 77 and 109.5 (77 + 32.5). Each label box begins s = 10 after its entry's
  // start and is 1.3 s = 13 tall.
  EXPECT_EQ(f.texts[0].box, (core::Rect{60, 60, 81, 73}));
  EXPECT_EQ(f.texts[1].box, (core::Rect{87, 60, 113.5, 73}));
  EXPECT_EQ(f.texts[2].box, (core::Rect{119.5, 60, 135, 73}));
  for (const SeenText& text : f.texts) {
    EXPECT_EQ(text.style.size, 10);
    EXPECT_EQ(text.style.color, shape_test::BLUE);
    EXPECT_EQ(text.style.align, 0);
    EXPECT_EQ(text.style.anchor, 1);
  }

  f.texts.clear();
  // Vertical entries stack 15 apart from y = 60, so the third is at 90. All labels share x = 60.
  layout.vertical = true;
  draw_chart_legend(draw, entries, layout);
  ASSERT_EQ(f.texts.size(), 3u);
  EXPECT_DOUBLE_EQ(f.texts[2].box.y0, 90);
  EXPECT_DOUBLE_EQ(f.texts[2].box.x0, 60);
  // The last FillRect is again the first entry's solid swatch, at the same place as in the row.
  EXPECT_EQ(f.recorder.of(DrawCall::FillRect).back()->rect, (core::Rect{50, 63, 57, 70}));
}

// The title is removed, so the first text is the legend label.
TEST(ChartLegend, SingleSeriesVaryColoursBarChartShowsAccent1OnTheSlide) {
  FrameFixture f;
  model::Chart chart = titled_chart(model::PlotKind::ColumnClustered);
  chart.title.reset();
  chart.vary_colors = true;
  chart.legend_position = "r";
  chart.series = {named_series("Only")};
  f.render(chart, 300, 200);
  ASSERT_FALSE(f.texts.empty());
  EXPECT_EQ(f.texts[0].text, "Only");
  const std::vector<const RecordedCall*> rects = f.recorder.of(DrawCall::FillRect);
  ASSERT_FALSE(rects.empty());
  const model::Rgba8 accent1 = model::unpack_rgba(f.accent(0));
  EXPECT_FLOAT_EQ(rects[0]->color().r, accent1.r / 255.0f);
  EXPECT_FLOAT_EQ(rects[0]->color().b, accent1.b / 255.0f);
  // s = 200 / 22; the swatch stands at the right edge, vertically centred.
  const double s = 200.0 / 22.0;
  // W is the width of the entry "Only": 1.6 s plus 0.55 s for each of its 4 characters.
  const double W = 1.6 * s + 0.55 * s * 4;
  // The legend ends at the 0.04 w right margin: 288 − W.
  EXPECT_NEAR(rects[0]->rect.x0, 0.96 * 300 - W, 1e-9);
  // The entry is centred on the inner box 8..192, at 100 − 0.75 s, and the swatch sits 0.3 s below
  // that.
  EXPECT_NEAR(rects[0]->rect.y0, (8 + 192) / 2.0 - 0.75 * s + 0.3 * s, 1e-9);
}

}  // namespace
}  // namespace vantrel::render
