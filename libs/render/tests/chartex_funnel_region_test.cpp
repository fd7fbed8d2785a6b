// Funnels and region maps, and what every chart-extension kind draws (or
// leaves out) before its layout: rows, bars and texts of funnels; the tile
// grid, colours, labels, colour scale and note of region maps; the mark
// budget.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "chart_kinds_fixture.hpp"
#include "chartex/chartex.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::render {
namespace {

using chart_test::chart_of;
using chart_test::ChartKindsFixture;
using chart_test::packed;
using chart_test::SeenText;
using chart_test::series_of;
using testing::RecordedCall;
using Kind = model::PlotKind;

// Compares all four edges to within 1e-9.
void expect_rect(const core::Rect& actual, const core::Rect& expected) {
  EXPECT_NEAR(actual.x0, expected.x0, 1e-9);
  EXPECT_NEAR(actual.y0, expected.y0, 1e-9);
  EXPECT_NEAR(actual.x1, expected.x1, 1e-9);
  EXPECT_NEAR(actual.y1, expected.y1, 1e-9);
}

// s defaults to 10, the value the expected sizes and columns below are worked out from.
void draw(ChartKindsFixture& f, const model::Chart& chart, core::Rect plot, double s = 10) {
  ChartDrawContext context = f.context(chart, plot, s);
  draw_chartex(context);
}

// Returns the first recorded text that matches exactly, or nullptr when there is none.
const SeenText* find_text(const ChartKindsFixture& f, const std::string& text) {
  for (const SeenText& t : f.texts)
    if (t.text == text) return &t;
  return nullptr;
}

TEST(ChartexFunnel, RowsBarsNamesAndValues) {
  ChartKindsFixture f;
  model::Chart chart = chart_of(Kind::Funnel, {series_of({10, std::nullopt, -5, 20})});
  chart.categories = {"a", "b", "c", "d", "beyond the values"};
  // The longest name sets the column: min(0.4 x 200, 17 x 10 x 0.55 + 10).
  draw(f, chart, {0, 0, 200, 100});
  const double label_right = 80;
  const double axis = (200 + label_right) / 2;
  const double room = 200 - label_right;
  const auto bars = f.recorder.of(DrawCall::FillRect);
  ASSERT_EQ(bars.size(), 4u);
  // The largest value, 20, takes the whole room (a half width of 60) and 10 takes half of that
  // (30); the empty value and the negative -5 each get a bar of zero width that is still drawn.
  // Each of the four rows is 100 / 4 = 25 high, and every bar is inset by 1.25 at the top and
  // bottom.
  const double half[] = {0.25 * room, 0, 0, 0.5 * room};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    expect_rect(bars[i]->rect, {axis - half[i], 25.0 * i + 1.25, axis + half[i], 25.0 * i + 23.75});
    EXPECT_EQ(packed(*bars[i]), f.series_default(chart, 0));
  }
  EXPECT_NEAR(bars[3]->rect.x0, label_right, 1e-9);
  EXPECT_NEAR(bars[3]->rect.x1, 200, 1e-9);
  EXPECT_EQ(f.recorder.count(DrawCall::PushLayer), 0u);
  EXPECT_EQ(f.recorder.count(DrawCall::StrokePath), 0u);

  // Name then value per row; the fifth name has no row.
  EXPECT_EQ(f.text_strings(), (std::vector<std::string>{"a", "10", "b", "0", "c", "0", "d", "20"}));
  const SeenText& name = f.texts[2];
  // The name box stops 4 short of the label column and is right-aligned (align 2) in the chart's
  // text colour.
  expect_rect(name.box, {0, 25, label_right - 4, 50});
  EXPECT_EQ(name.style.align, 2);
  EXPECT_EQ(name.style.color, f.context(chart, {}).text_color);
  const SeenText& value = f.texts[3];
  // The value box is as wide as the room (140 ± 60), centred both ways, white and at size s.
  expect_rect(value.box, {axis - 60, 25, axis + 60, 50});
  EXPECT_EQ(value.style.align, 1);
  EXPECT_EQ(value.style.anchor, 1);
  EXPECT_EQ(value.style.color, model::OPAQUE_WHITE);
  EXPECT_EQ(value.style.size, 10);
}

TEST(ChartexFunnel, LabelColumnWithoutNames) {
  // min(0.4 x width, s): the text size in a wide box, 40 % in a narrow one.
  const struct {
    double width;
    double column;
  } cases[] = {{200, 10}, {20, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    ChartKindsFixture f;
    draw(f, chart_of(Kind::Funnel, {series_of({5})}), {0, 0, c.width, 50});
    const auto bars = f.recorder.of(DrawCall::FillRect);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_NEAR(bars[0]->rect.x0, c.column, 1e-9);
    EXPECT_NEAR(bars[0]->rect.x1, c.width, 1e-9);
  }
}

TEST(ChartexFunnel, ValuesUseTheSeriesFormat) {
  ChartKindsFixture f;
  model::ChartSeries series = series_of({1.5, 2});
  series.label_format = "0.00";
  model::Chart chart = chart_of(Kind::Funnel, {series});
  chart.value_axis_format = "0%";
  // The series label format 0.00 wins over the chart's value axis format.
  draw(f, chart, {0, 0, 200, 100});
  EXPECT_EQ(f.text_strings(), (std::vector<std::string>{"1.50", "2.00"}));
  // After the reset, the axis format "0%" applies, so 1.5 becomes 150%; a new fixture is used
  // because f still holds the earlier texts.
  chart.series[0].label_format.reset();
  ChartKindsFixture g;
  draw(g, chart, {0, 0, 200, 100});
  EXPECT_EQ(g.text_strings(), (std::vector<std::string>{"150%", "200%"}));
}

TEST(ChartexDispatch, NothingWithoutSeriesOrPositiveValues) {
  for (Kind kind : {Kind::Funnel, Kind::Treemap, Kind::Sunburst}) {
    for (const model::Chart& base :
         {chart_of(kind, {}), chart_of(kind, {series_of({})}), chart_of(kind, {series_of({0, -1, std::nullopt})})}) {
      SCOPED_TRACE(static_cast<int>(kind));
      ChartKindsFixture f;
      model::Chart chart = base;
      chart.categories = {"a", "b", "c"};
      chart.show_values = true;
      draw(f, chart, {0, 0, 200, 100});
      EXPECT_TRUE(f.recorder.calls.empty());
      EXPECT_TRUE(f.texts.empty());
    }
  }
  // Only the first series counts.
  ChartKindsFixture f;
  // The second series' 5 is ignored; the first series holds only 0, so nothing is drawn.
  draw(f, chart_of(Kind::Funnel, {series_of({0}), series_of({5})}), {0, 0, 200, 100});
  EXPECT_TRUE(f.recorder.calls.empty());
}

TEST(ChartexRegionMap, LabelItemsSkipEmptyNamesAndKeepTheirIndex) {
  const model::ChartSeries series = series_of({1, 2, std::nullopt, -4});
  // Empty names are dropped together with their value (B's 2); an empty value stays empty,
  // negatives are kept, and the name E, which has no value, gets std::nullopt.
  const std::vector<ChartexLabelItem> items =
      collect_chartex_label_items({"A", "", "C", "D", "E"}, series);
  EXPECT_EQ(items, (std::vector<ChartexLabelItem>{{"A", 1}, {"C", std::nullopt}, {"D", -4}, {"E", std::nullopt}}));
}

// A plot whose tile area is `w` x 100 with s = 10 (4 s below the tiles).
core::Rect region_plot(double w) { return {0, 0, w, 140}; }

// One series of the given values under the given names, as a region map.
model::Chart region_chart(std::vector<std::string> names, std::vector<std::optional<double>> values) {
  model::Chart chart = chart_of(Kind::RegionMap, {series_of(std::move(values))});
  chart.categories = std::move(names);
  return chart;
}

TEST(ChartexRegionMap, GridColumnsAndRows) {
  const struct {
    std::size_t items;
    double width;
    double tile_w;
    double tile_h;
  } cases[] = {{6, 300, 100, 50}, {5, 400, 100, 50}, {1, 300, 300, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    ChartKindsFixture f;
    std::vector<std::string> names;
    std::vector<std::optional<double>> values;
    for (std::size_t i = 0; i < c.items; ++i) {
      names.push_back("R" + std::to_string(i));
      values.emplace_back(static_cast<double>(i));
    }
    const core::Rect plot = region_plot(c.width);
    draw(f, region_chart(names, values), plot);
    const auto fills = f.recorder.of(DrawCall::FillRect);
    ASSERT_EQ(fills.size(), c.items + 48);
    // Columns are recovered from width / tile width, and each tile is inset by 1.5 on every side.
    const std::size_t columns = static_cast<std::size_t>(std::lround(c.width / c.tile_w));
    for (std::size_t j = 0; j < c.items; ++j) {
      const double col = static_cast<double>(j % columns);
      const double row = static_cast<double>(j / columns);
      expect_rect(fills[j]->rect, {col * c.tile_w + 1.5, row * c.tile_h + 1.5, (col + 1) * c.tile_w - 1.5,
                                   (row + 1) * c.tile_h - 1.5});
    }
  }
}

TEST(ChartexRegionMap, TileColoursAndLabelColours) {
  ChartKindsFixture f;
  // The range is 0 to 100 over the four named tiles; Low (0) gets the light end, Top (100) gets
  // the series colour made opaque, and Mid (40) lies 0.4 of the way from light to base.
  const model::Chart chart = region_chart({"Low", "", "Mid", "High", "Top"}, {0, 99, 40, 60, 100});
  draw(f, chart, region_plot(400));
  const model::PackedColor base = f.series_default(chart, 0);
  const model::PackedColor light = lighten_color(base, 0.85);
  const auto fills = f.recorder.of(DrawCall::FillRect);
  ASSERT_EQ(fills.size(), 4u + 48);
  // The empty name's value (99) is neither a tile nor part of the range.
  EXPECT_EQ(packed(*fills[0]), light);
  EXPECT_EQ(packed(*fills[3]), model::pack_rgba(model::unpack_rgba(base).r, model::unpack_rgba(base).g,
                                                 model::unpack_rgba(base).b, 255));
  const model::Rgba8 l = model::unpack_rgba(light);
  const model::Rgba8 b = model::unpack_rgba(base);
  auto mix = [](std::uint8_t from, std::uint8_t to, double t) {
    return static_cast<std::uint8_t>(std::round(from + t * (to - from)));
  };
  // Each channel is mixed separately and rounded, here at t = 0.4.
  EXPECT_EQ(packed(*fills[1]), model::pack_rgba(mix(l.r, b.r, 0.4), mix(l.g, b.g, 0.4), mix(l.b, b.b, 0.4), 255));
  // White labels above 0.55 of the range, the text colour below.
  const model::PackedColor text_color = f.context(chart, {}).text_color;
  // Mid (0.4) stays below 0.55 of the range and keeps the text colour; High (0.6) and Top (1.0)
  // are above it and turn white. All labels are size 9 and centred.
  const std::pair<const char*, model::PackedColor> labels[] = {
      {"Low", text_color}, {"Mid", text_color}, {"High", model::OPAQUE_WHITE}, {"Top", model::OPAQUE_WHITE}};
  for (const auto& [name, color] : labels) {
    const SeenText* t = find_text(f, name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_EQ(t->style.color, color) << name;
    EXPECT_EQ(t->style.size, 9);
    EXPECT_EQ(t->style.align, 1);
  }
}

TEST(ChartexRegionMap, EqualValuesTakeTheLightColour) {
  ChartKindsFixture f;
  // With every value equal the range is zero, so all tiles take the light colour and every label
  // keeps the text colour.
  const model::Chart chart = region_chart({"A", "B", "C"}, {7, 7, 7});
  draw(f, chart, region_plot(300));
  const auto fills = f.recorder.of(DrawCall::FillRect);
  ASSERT_EQ(fills.size(), 3u + 48);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(packed(*fills[j]), lighten_color(f.series_default(chart, 0), 0.85));
  for (const char* name : {"A", "B", "C"}) EXPECT_EQ(find_text(f, name)->style.color, f.context(chart, {}).text_color);
}

TEST(ChartexRegionMap, ColourScaleStepsAndEndValues) {
  ChartKindsFixture f;
  const model::Chart chart = region_chart({"A", "B"}, {-2, 8});
  // Tile area 0..400 x 0..100; the bar is 2 x min(0.5 x 200, 240) = 200
  // long, centred at 200, from y 106 to 114.
  draw(f, chart, {0, 0, 400, 140});
  const auto fills = f.recorder.of(DrawCall::FillRect);
  ASSERT_EQ(fills.size(), 2u + 48);
  const model::PackedColor base = f.series_default(chart, 0);
  for (int m = 0; m < 48; ++m) {
    SCOPED_TRACE(m);
    const RecordedCall& step = *fills[2 + m];
    const double from = 100 + 200.0 * m / 48;
    // The bar runs from x 100 to 300 in 48 steps of 200 / 48; each step reaches 0.5 past where the
    // next one starts, but never past 300.
    expect_rect(step.rect, {from, 106, std::fmin(100 + 200.0 * (m + 1) / 48 + 0.5, 300), 114});
  }
  // The first step has the light colour and the last step has the opaque series colour, matching
  // the tile ends.
  EXPECT_EQ(packed(*fills[2]), lighten_color(base, 0.85));
  EXPECT_EQ(packed(*fills[49]), model::pack_rgba(model::unpack_rgba(base).r, model::unpack_rgba(base).g,
                                                  model::unpack_rgba(base).b, 255));
  const SeenText* low = find_text(f, "-2");
  const SeenText* high = find_text(f, "8");
  ASSERT_TRUE(low && high);
  // The low end label sits left of the bar in a box from 20 to 96, right-aligned; the high end
  // label sits right of the bar from 304 to 380, left-aligned, both spanning y 104 to 116.
  expect_rect(low->box, {20, 104, 96, 116});
  EXPECT_EQ(low->style.align, 2);
  expect_rect(high->box, {304, 104, 380, 116});
  EXPECT_EQ(high->style.align, 0);
}

TEST(ChartexRegionMap, NoValuesGiveGreyTilesNoScaleAndTheNote) {
  ChartKindsFixture f;
  model::Chart chart = region_chart({"A", "B"}, {});
  chart.text_color.reset();
  ChartDrawContext context = f.context(chart, region_plot(300));
  // The text colour is set on the context itself, so the note colour below can be worked out from
  // (0, 100, 200).
  context.text_color = model::pack_rgba(0, 100, 200, 255);
  draw_chartex(context);
  const auto fills = f.recorder.of(DrawCall::FillRect);
  ASSERT_EQ(fills.size(), 2u);
  // Without values, tiles are drawn in grey (217, 217, 217) and no scale is drawn; the texts are
  // the two names and the note.
  for (const RecordedCall* tile : fills) EXPECT_EQ(packed(*tile), model::pack_rgba(217, 217, 217, 255));
  ASSERT_EQ(f.texts.size(), 3u);
  const SeenText& note = f.texts.back();
  EXPECT_EQ(note.text, "Map preview unavailable: regions shown as tiles");
  expect_rect(note.box, {0, 126, 300, 140});
  EXPECT_EQ(note.style.size, 8.5);
  EXPECT_EQ(note.style.align, 1);
  // 0.4 of the way to white, opaque.
  EXPECT_EQ(note.style.color, model::pack_rgba(102, 162, 222, 255));
}

TEST(ChartexRegionMap, OnlyTheNoteWithoutItemsOrTileArea) {
  // No names at all; then names in a plot 4 s high, whose scale still shows.
  ChartKindsFixture f;
  // With every name empty, no tile or scale is drawn and the note is the only output.
  draw(f, region_chart({"", ""}, {1, 2}), region_plot(300));
  EXPECT_TRUE(f.recorder.calls.empty());
  EXPECT_EQ(f.text_strings(), (std::vector<std::string>{"Map preview unavailable: regions shown as tiles"}));

  ChartKindsFixture g;
  // A plot 40 high is exactly 4 s: there is no room for tiles, yet the 48 scale steps are drawn,
  // along with three texts.
  draw(g, region_chart({"A", "B"}, {1, 2}), {0, 0, 300, 40});
  EXPECT_EQ(g.recorder.count(DrawCall::FillRect), 48u);
  EXPECT_EQ(g.texts.size(), 3u);
}

TEST(ChartexRegionMap, ShownValuesFollowTheName) {
  ChartKindsFixture f;
  model::ChartSeries series = series_of({1.26, std::nullopt});
  series.show_values_override = 1;
  series.label_format = "0.0";
  model::Chart chart = chart_of(Kind::RegionMap, {series});
  chart.categories = {"North", "South"};
  draw(f, chart, region_plot(300));
  // The value goes on a new line after the name in the series format (1.26 becomes 1.3); a name
  // with no value is shown alone.
  EXPECT_NE(find_text(f, "North\n1.3"), nullptr);
  EXPECT_NE(find_text(f, "South"), nullptr);
}

TEST(ChartexDispatch, EveryKindStopsWhenTheMarkBudgetIsSpent) {
  model::Chart funnel = chart_of(Kind::Funnel, {series_of({1, 2, 3, 4})});
  model::Chart region = region_chart({"A", "B", "C", "D"}, {1, 2, 3, 4});
  model::Chart treemap = chart_of(Kind::Treemap, {series_of({1, 2, 3, 4})});
  model::Chart sunburst = chart_of(Kind::Sunburst, {series_of({1, 2, 3, 4})});
  model::Chart levels = chart_of(Kind::Sunburst, {series_of({1, 2, 3, 4})});
  // Levels are set on a sunburst and on a copy of the treemap, so both the flat and the grouped
  // paths are covered.
  levels.category_levels = {{"P", "", "Q", ""}};
  model::Chart grouped = treemap;
  grouped.category_levels = levels.category_levels;
  for (const model::Chart* chart : {&funnel, &region, &treemap, &sunburst, &levels, &grouped}) {
    SCOPED_TRACE(static_cast<int>(chart->plot_kind));
    ChartKindsFixture f;
    // One mark: the first fill, then the next charge (text or mark) fails.
    f.state.chart_mark_budget.remaining = 1;
    testsupport::LogCapture log;
    draw(f, *chart, {0, 0, 400, 400});
    // Whichever kind it is, exactly one fill (a rect or a path) is drawn, then nothing more, with
    // no text and a single log message.
    EXPECT_EQ(f.recorder.count(DrawCall::FillRect) + f.recorder.count(DrawCall::FillPath), 1u);
    EXPECT_TRUE(f.texts.empty());
    EXPECT_EQ(log.messages().size(), 1u);
  }
}

}  // namespace
}  // namespace vantrel::render
