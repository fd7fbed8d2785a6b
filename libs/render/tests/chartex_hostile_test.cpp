// A hostile category tree drawn in bounded work: one level whose first
// label is 10 MB long, carried over 100,000 leaves, as a grouped treemap
// and a levelled sunburst on one slide, with the tree's legend entries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/legend.hpp"
#include "shape_draw_test_support.hpp"
#include "vantrel/model/category_tree.hpp"

namespace vantrel::render {
namespace {

// Each of the 100,000 leaves gets one category and one value of 1.0, so the single top node ends
// up with a value of 100,000.
constexpr std::size_t LEAVES = 100'000;
// The loop below adds "word " while the label still has room for five more bytes. Since 10,000,000
// is a multiple of 5, the label ends at exactly this length after 2,000,000 repeats.
constexpr std::size_t LABEL_BYTES = 10'000'000;

// Only the level's first entry is non-empty. The test expects category_tree to make this one label
// the parent of all 100,000 leaves.
model::Chart hostile_treemap() {
  model::Chart chart = model::default_chart();
  chart.plot_kind = model::PlotKind::Treemap;
  chart.legend_position.reset();
  model::ChartSeries series;
  series.values.assign(LEAVES, 1.0);
  chart.series.push_back(std::move(series));
  std::vector<std::string> level(LEAVES);
  std::string label;
  label.reserve(LABEL_BYTES);
  while (label.size() + 5 <= LABEL_BYTES) label += "word ";
  level[0] = std::move(label);
  chart.category_levels.push_back(std::move(level));
  for (std::size_t i = 0; i < LEAVES; ++i) chart.categories.push_back("c" + std::to_string(i));
  return chart;
}

TEST(ChartexHostile, LongLabelOverManyLeavesDrawsInBoundedWork) {
  const model::Chart treemap = hostile_treemap();
  const std::vector<model::CategoryTreeNode> tree = model::category_tree(treemap);
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(tree[0].children.size(), LEAVES);
  EXPECT_EQ(tree[0].value, static_cast<double>(LEAVES));
  shape_test::CanvasFixture f;
  const std::vector<LegendEntry> legend = tree_legend_entries(f.style, treemap, tree);
  ASSERT_EQ(legend.size(), 1u);
  // The legend entry keeps the whole 10 MB label, not a shortened one.
  EXPECT_EQ(legend[0].label.size(), tree[0].label.size());

  testsupport::SlideSetup setup;
  setup.slide_background = shape_test::solid_background(model::OPAQUE_WHITE);
  std::uint32_t id = 1;
  // Both plot kinds are drawn from the same hostile data, each in its own chart frame.
  for (model::PlotKind kind : {model::PlotKind::Treemap, model::PlotKind::Sunburst}) {
    model::Chart chart = treemap;
    chart.plot_kind = kind;
    model::Shape frame = testsupport::shape_with_id(id);
    // Frame 1 starts at x 0 and frame 2 at x 480. Each is 480 x 540, so together they fill the 960
    // x 540 deck.
    frame.transform = model::Transform2D{static_cast<double>(id - 1) * 480, 0, 480, 540};
    frame.kind = model::shape_kind::Chart{std::make_shared<const model::Chart>(std::move(chart))};
    setup.slide_shapes.push_back(std::move(frame));
    ++id;
  }
  const SlidePixels pixels = shape_test::render(shape_test::deck(std::move(setup), 960, 540));
  // Only a rendered width is checked. The point is that rendering both charts finishes.
  EXPECT_GT(pixels.width, 0u);
}

}  // namespace
}  // namespace vantrel::render
