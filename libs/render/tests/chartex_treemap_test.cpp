// Treemaps: the squarified layout, flat tiles with their colours, outlines
// and labels, grouped tiles with header bands and lightened children, and
// the legend of the category tree's top-level nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "chart/legend.hpp"
#include "chart_kinds_fixture.hpp"
#include "chartex/chartex.hpp"

namespace vantrel::render {
namespace {

using chart_test::chart_of;
using chart_test::ChartKindsFixture;
using chart_test::packed;
using chart_test::SeenText;
using chart_test::series_of;
using testing::RecordedCall;
using Kind = model::PlotKind;

// Compares all four edges within the tolerance. The default of 1e-9 suits layouts that should be
// exact up to rounding.
void expect_rect(const core::Rect& actual, const core::Rect& expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x0, expected.x0, tolerance);
  EXPECT_NEAR(actual.y0, expected.y0, tolerance);
  EXPECT_NEAR(actual.x1, expected.x1, tolerance);
  EXPECT_NEAR(actual.y1, expected.y1, tolerance);
}

// Builds a tree node that carries a category index and a value and has no children.
model::CategoryTreeNode leaf(std::string label, double value, std::size_t index = 0) {
  return {index, std::move(label), {}, value};
}

// A group has no category index, and its value is the sum of its children's values.
model::CategoryTreeNode group(std::string label, std::vector<model::CategoryTreeNode> children) {
  // Starting the sum at -0.0 adds nothing to any sum, since -0.0 is the identity for addition. A
  // group with no children keeps -0.0.
  double sum = -0.0;
  for (const model::CategoryTreeNode& child : children) sum += child.value;
  return {std::nullopt, std::move(label), std::move(children), sum};
}

TEST(ChartexTreemap, SquarifiedRowsAlongTheShorterSide) {
  // The values sum to 24 and the rectangle is 6 x 4, so one unit of value is one unit of area.
  const std::vector<double> values{6, 6, 4, 3, 2, 2, 1};
  const std::vector<core::Rect> tiles = squarify_treemap(values, {0, 0, 6, 4});
  // Along the shorter side (height 4), 6 and 6 fill a column 3 wide as two 3 x 2 tiles. Adding 4
  // would make the tiles worse (4 x 1). The 3 x 4 rest lays 4 and 3 in a row 7/3 high across its
  // width 3, with widths 12/7 and 9/7. The 3 x 5/3 rest then takes 2, 2 and 1 one at a time, at
  // widths 1.2, 1.2 and 0.6.
  const std::vector<core::Rect> expected{{0, 0, 3, 2},          {0, 2, 3, 4},        {3, 0, 33.0 / 7, 7.0 / 3},
                                         {33.0 / 7, 0, 6, 7.0 / 3}, {3, 7.0 / 3, 4.2, 4}, {4.2, 7.0 / 3, 5.4, 4},
                                         {5.4, 7.0 / 3, 6, 4}};
  ASSERT_EQ(tiles.size(), expected.size());
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    SCOPED_TRACE(i);
    expect_rect(tiles[i], expected[i], 1e-12);
  }
}

TEST(ChartexTreemap, LayoutEdgeCases) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    std::vector<double> values;
    core::Rect rect;
    std::vector<core::Rect> tiles;
  } cases[] = {
      {"equal values keep input order", {1, 1}, {0, 0, 2, 1}, {{0, 0, 1, 1}, {1, 0, 2, 1}}},
      {"a zero value gets no tile", {0, 3}, {0, 0, 3, 1}, {{}, {0, 0, 3, 1}}},
      {"a single value fills the rectangle", {5}, {1, 2, 4, 6}, {{1, 2, 4, 6}}},
      {"no area", {1, 2}, {0, 0, 0, 5}, {{}, {}}},
      {"nothing positive", {0, -2}, {0, 0, 4, 4}, {{}, {}}},
      {"not a number", {nan, 1}, {0, 0, 4, 4}, {{}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<core::Rect> tiles = squarify_treemap(c.values, c.rect);
    ASSERT_EQ(tiles.size(), c.tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) expect_rect(tiles[i], c.tiles[i]);
  }
  const std::vector<double> values{1, 0, nan, 2, -3, 4};
  // The range is half-open. Zero, NaN and negative values are all skipped.
  EXPECT_EQ(collect_positive_value_indices(values, 0, values.size()), (std::vector<std::size_t>{0, 3, 5}));
  // The range [1, 4) covers 0, NaN and 2, so only index 3 is kept.
  EXPECT_EQ(collect_positive_value_indices(values, 1, 4), (std::vector<std::size_t>{3}));
}

TEST(ChartexTreemap, FlatTilesColouredByPositionOutlinedAndLabelled) {
  ChartKindsFixture f;
  // The null value takes no area. Of the 60,000 area, 2 of 3 goes to "a": a full-height tile 200
  // wide along the shorter side. "c" gets the remaining 100 x 200.
  model::Chart chart = chart_of(Kind::Treemap, {series_of({2, std::nullopt, 1})});
  chart.categories = {"a", "b", "c"};
  ChartDrawContext context = f.context(chart, {0, 0, 300, 200});
  draw_chartex(context);
  // The zero value draws nothing but keeps its colour position.
  const auto fills = f.recorder.of(DrawCall::FillRect);
  const auto strokes = f.recorder.of(DrawCall::StrokePath);
  ASSERT_EQ(fills.size(), 2u);
  ASSERT_EQ(strokes.size(), 2u);
  expect_rect(fills[0]->rect, {0, 0, 200, 200});
  expect_rect(fills[1]->rect, {200, 0, 300, 200});
  EXPECT_EQ(packed(*fills[0]), f.series_default(chart, 0));
  // Colour follows the category's position, so "c" takes series colour 2 even though "b" draws
  // nothing.
  EXPECT_EQ(packed(*fills[1]), f.series_default(chart, 2));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(*strokes[i]->path, core::rect_path(fills[i]->rect));
    EXPECT_EQ(packed(*strokes[i]), model::OPAQUE_WHITE);
    EXPECT_EQ(strokes[i]->stroke.width, 1.5);
    EXPECT_EQ(strokes[i]->stroke.join, LineJoin::Round);
  }
  // Each tile's outline comes straight after its own fill, not after all the fills.
  EXPECT_EQ(f.recorder.calls[1].call, DrawCall::StrokePath);
  EXPECT_EQ(f.recorder.count(DrawCall::PushLayer), 0u);
  ASSERT_EQ(f.text_strings(), (std::vector<std::string>{"a", "c"}));
  const SeenText& label = f.texts[1];
  // The label box is the tile {200, 0, 300, 200} inset by 3 on every side.
  expect_rect(label.box, {203, 3, 297, 197});
  EXPECT_EQ(label.style.size, 10);
  EXPECT_EQ(label.style.color, model::OPAQUE_WHITE);
  EXPECT_EQ(label.style.align, 0);
  EXPECT_EQ(label.style.anchor, 0);
  EXPECT_FALSE(label.style.bold);

  // Shown values add a second line; a tile too small for s keeps no label.
  chart.show_values = true;
  // A fourth value of 0.01 gets a tile, the third fill, but is too small for a label. Shown values
  // add the number as a second text line.
  chart.series[0].values.push_back(0.01);
  ChartKindsFixture g;
  ChartDrawContext shown = g.context(chart, {0, 0, 300, 200});
  draw_chartex(shown);
  EXPECT_EQ(g.recorder.count(DrawCall::FillRect), 3u);
  EXPECT_EQ(g.text_strings(), (std::vector<std::string>{"a\n2", "c\n1"}));
}

// Two top-level groups P (leaf a) and Q (leaf b), side by side in `plot`.
model::Chart grouped_chart() {
  model::Chart chart = chart_of(Kind::Treemap, {series_of({1, 1})});
  chart.categories = {"a", "b"};
  // One level over the two categories: "P" is the parent of "a" and "Q" the parent of "b".
  chart.category_levels = {{"P", "Q"}};
  return chart;
}

TEST(ChartexTreemap, GroupsCarryAHeaderBandAroundTheirChildren) {
  ChartKindsFixture f;
  const model::Chart chart = grouped_chart();
  ChartDrawContext context = f.context(chart, {0, 0, 200, 100});
  draw_chartex(context);
  // Group fill, header text, child fill and outline, then the group outline.
  const std::vector<RecordedCall>& calls = f.recorder.calls;
  // There are four calls per group: group fill, child fill, child outline, group outline. Header
  // text is not among the recorded calls.
  ASSERT_EQ(calls.size(), 8u);
  expect_rect(calls[0].rect, {0, 0, 100, 100});
  EXPECT_EQ(packed(calls[0]), f.series_default(chart, 0));
  // The child lies inset by 1 from the group's sides and bottom, below a 15-high header band. Its
  // colour is the group's, lightened by 0.12 for depth 1.
  expect_rect(calls[1].rect, {1, 15, 99, 99});
  EXPECT_EQ(packed(calls[1]), lighten_color(f.series_default(chart, 0), 0.12));
  EXPECT_EQ(calls[2].stroke.width, 1);
  EXPECT_EQ(calls[3].call, DrawCall::StrokePath);
  EXPECT_EQ(*calls[3].path, core::rect_path({0, 0, 100, 100}));
  // The group outline is 2 wide, twice the child's width of 1.
  EXPECT_EQ(calls[3].stroke.width, 2);
  EXPECT_EQ(packed(calls[4]), f.series_default(chart, 1));

  ASSERT_EQ(f.text_strings(), (std::vector<std::string>{"P", "a", "Q", "b"}));
  const SeenText& header = f.texts[0];
  // The header text spans the band's full height, inset by 3 across, in bold.
  expect_rect(header.box, {3, 0, 97, 15});
  EXPECT_EQ(header.style.size, 10);
  EXPECT_EQ(header.style.anchor, 1);
  EXPECT_TRUE(header.style.bold);
  const SeenText& leaf_label = f.texts[1];
  // The leaf label is the child rectangle {1, 15, 99, 99} inset by 3, one point smaller than a
  // flat tile's label.
  expect_rect(leaf_label.box, {4, 18, 96, 96});
  EXPECT_EQ(leaf_label.style.size, 9);
  EXPECT_EQ(leaf_label.style.anchor, 0);
  EXPECT_FALSE(leaf_label.style.bold);
}

TEST(ChartexTreemap, ShortGroupKeepsItsBandWithoutText) {
  ChartKindsFixture f;
  const model::Chart chart = grouped_chart();
  // 0.3 x 20 = 6 < 0.8 s: the band is 6 high and stays empty.
  ChartDrawContext context = f.context(chart, {0, 0, 200, 20});
  draw_chartex(context);
  const auto fills = f.recorder.of(DrawCall::FillRect);
  ASSERT_EQ(fills.size(), 4u);
  // With a 6-high band, the child runs from y 6 down to 19, one above the group's bottom.
  expect_rect(fills[1]->rect, {1, 6, 99, 19});
  EXPECT_TRUE(f.texts.empty());
}

TEST(ChartexTreemap, ShownValuesGiveTwoLineLeafLabels) {
  ChartKindsFixture f;
  model::Chart chart = grouped_chart();
  // The series override turns on the value line although the chart's show_values is left unset.
  // The "0.0" format writes 1 as "1.0".
  chart.series[0].show_values_override = 1;
  chart.value_axis_format = "0.0";
  ChartDrawContext context = f.context(chart, {0, 0, 200, 100});
  draw_chartex(context);
  EXPECT_EQ(f.text_strings(), (std::vector<std::string>{"P", "a\n1.0", "Q", "b\n1.0"}));
}

TEST(ChartexTreemap, DeeperChildrenAreLightenedMoreUpToEightyPercent) {
  model::CategoryTreeNode node = leaf("leaf", 1);
  // Nine nested groups wrap one leaf, so there is one fill per depth, from 0 to 9.
  for (int level = 0; level < 9; ++level) node = group("g" + std::to_string(level), {node});
  ChartKindsFixture f;
  const model::Chart chart = chart_of(Kind::Treemap, {series_of({1})});
  ChartDrawContext context = f.context(chart, {0, 0, 400, 400}, 1);
  ASSERT_TRUE(draw_treemap_levels(context, {node}, {0, 0, 400, 400}, series_color_source(f.style, chart),
                                  std::nullopt, 0));
  const auto fills = f.recorder.of(DrawCall::FillRect);
  ASSERT_EQ(fills.size(), 10u);
  model::PackedColor expected = f.series_default(chart, 0);
  EXPECT_EQ(packed(*fills[0]), expected);
  for (std::size_t depth = 1; depth < fills.size(); ++depth) {
    SCOPED_TRACE(depth);
    // Each depth lightens its parent's colour again, so the amounts add up. From depth 7 on, 0.12
    // x 7 = 0.84 is capped at 0.8.
    const double m = std::fmin(static_cast<double>(depth) * 0.12, 0.8);
    if (depth == 3) {
      EXPECT_DOUBLE_EQ(m, 0.36);
    }
    expected = lighten_color(expected, m);
    EXPECT_EQ(packed(*fills[depth]), expected);
  }
}

TEST(ChartexTreemap, ZeroNodesKeepTheirColourPosition) {
  ChartKindsFixture f;
  const model::Chart chart = chart_of(Kind::Treemap, {series_of({1})});
  ChartDrawContext context = f.context(chart, {0, 0, 200, 100});
  const model::PackedColor fixed = model::pack_rgba(9, 8, 7, 128);
  for (const ChartColorSource& source : {series_color_source(f.style, chart), fixed_color_source(fixed)}) {
    // Clearing the recorded calls lets each colour source's fills be counted on their own.
    f.recorder.calls.clear();
    draw_treemap_levels(context, {leaf("x", 1), leaf("y", 0), leaf("z", 1)}, {0, 0, 200, 100}, source,
                        std::nullopt, 0);
    const auto fills = f.recorder.of(DrawCall::FillRect);
    ASSERT_EQ(fills.size(), 2u);
    // The zero leaf "y" has no fill, but "z" still takes colour index 2 from either source.
    EXPECT_EQ(packed(*fills[0]), source_color(source, 0));
    EXPECT_EQ(packed(*fills[1]), source_color(source, 2));
  }
}

TEST(ChartexTreemap, LegendListsTheTopLevelNodes) {
  ChartKindsFixture f;
  model::Chart chart = chart_of(Kind::Treemap, {series_of({1, 2, 3})});
  chart.categories = {"a", "b", "c"};
  // The empty middle entry puts "b" under "P" with "a", so "c" alone falls under "Q".
  chart.category_levels = {{"P", "", "Q"}};
  const std::vector<LegendEntry> entries = tree_legend_entries(f.style, chart, model::category_tree(chart));
  ASSERT_EQ(entries.size(), 2u);
  const char* labels[] = {"P", "Q"};
  for (unsigned i = 0; i < 2; ++i) {
    EXPECT_EQ(entries[i].label, labels[i]);
    const auto* solid = std::get_if<swatch::Solid>(&entries[i].swatch);
    ASSERT_NE(solid, nullptr);
    // Legend colours follow the top-level node's position, so "Q" takes series colour 1 even
    // though its only category sits at index 2.
    EXPECT_EQ(solid->color, f.series_default(chart, i));
    EXPECT_FALSE(entries[i].outline);
  }
  // With no series and no categories, the tree is empty, and so is its legend.
  const model::Chart empty = chart_of(Kind::Sunburst, {});
  EXPECT_TRUE(tree_legend_entries(f.style, empty, model::category_tree(empty)).empty());
}

}  // namespace
}  // namespace vantrel::render
