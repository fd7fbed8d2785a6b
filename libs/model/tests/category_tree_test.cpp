/*
 * Checks how category_paths turns a treemap's stacked category levels into one label path per
 * leaf, and how category_tree folds those paths into nested groups that sum their leaves' values.
 * Levels are given innermost first, while paths read outermost first and end with the leaf's
 * category. The cases cover blank cells carrying the label above, trimming, runs, leaves past the
 * category list, bad values, the level limit, empty charts and a large label that must be viewed,
 * not copied per leaf.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vantrel/model/category_tree.hpp"
#include "vantrel/model/chart.hpp"

namespace vantrel::model {
namespace {

using Labels = std::vector<std::string>;
using Path = std::vector<std::string_view>;

// Every chart built here is a treemap with exactly one series, so a leaf's value is the value at
// its index in that series.
Chart tree_chart(std::vector<Labels> levels, Labels categories, std::vector<std::optional<double>> values) {
  Chart chart = default_chart();
  chart.plot_kind = PlotKind::Treemap;
  chart.category_levels = std::move(levels);
  chart.categories = std::move(categories);
  ChartSeries series;
  series.values = std::move(values);
  chart.series.push_back(std::move(series));
  return chart;
}

// Collects each leaf's path as views so whole results compare with EXPECT_EQ; the views point into
// the chart's own strings, so the chart must outlive the result, as a temporary does within one
// full expression.
std::vector<Path> all_paths(const Chart& chart) {
  const CategoryPaths paths = category_paths(chart);
  std::vector<Path> out;
  for (std::size_t j = 0; j < paths.leaf_count(); ++j) {
    const auto path = paths.path(j);
    out.emplace_back(path.begin(), path.end());
  }
  return out;
}

// A leaf keeps its item index and category label, has no children and carries its own value.
CategoryTreeNode leaf(std::size_t index, std::string label, double value) {
  return CategoryTreeNode{index, std::move(label), {}, value};
}

// A group has no item index; the tests pass the sum of its children as its value, e.g. 1 + 2 = 3
// for P over a and b.
CategoryTreeNode group(std::string label, std::vector<CategoryTreeNode> children, double value) {
  return CategoryTreeNode{std::nullopt, std::move(label), std::move(children), value};
}

// In "one level" b's cell is blank, so it takes P from a. A new outer label, as B at c, resets the
// carried inner label to empty instead of keeping x; a no-break space counts as blank, and a short
// level carries its last label to every later leaf.
TEST(CategoryPaths, BlankCellsCarryTheLevelsLabel) {
  struct Case {
    const char* what;
    std::vector<Labels> levels;  // inner level first, outermost last
    std::vector<Path> paths;
  };
  const Case cases[] = {
      {"one level", {{"P", "", "Q"}}, {{"P", "a"}, {"P", "b"}, {"Q", "c"}}},
      {"two levels", {{"x", "", "y"}, {"A", "", "B"}}, {{"A", "x", "a"}, {"A", "x", "b"}, {"B", "y", "c"}}},
      {"a new outer label empties the inner one",
       {{"x", "", ""}, {"A", "", "B"}},
       {{"A", "x", "a"}, {"A", "x", "b"}, {"B", "", "c"}}},
      {"white space is blank and trimmed", {{" P ", "\u00A0", "Q"}}, {{"P", "a"}, {"P", "b"}, {"Q", "c"}}},
      {"short levels carry to the end", {{"x"}, {"A"}}, {{"A", "x", "a"}, {"A", "x", "b"}, {"A", "x", "c"}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(all_paths(tree_chart(c.levels, {"a", "b", "c"}, {1, 2, 3})), c.paths) << c.what;
}

TEST(CategoryTree, GroupsAdjacentRuns) {
  EXPECT_EQ(category_tree(tree_chart({{"P", "", "Q"}}, {"a", "b", "c"}, {1, 2, 3})),
            (std::vector{group("P", {leaf(0, "a", 1), leaf(1, "b", 2)}, 3), group("Q", {leaf(2, "c", 3)}, 3)}));

  // B's new label empties the inner level at c, so under B sits a group named with the empty
  // string.
  EXPECT_EQ(category_tree(tree_chart({{"x", "", ""}, {"A", "", "B"}}, {"a", "b", "c"}, {1, 2, 3})),
            (std::vector{group("A", {group("x", {leaf(0, "a", 1), leaf(1, "b", 2)}, 3)}, 3),
                         group("B", {group("", {leaf(2, "c", 3)}, 3)}, 3)}));

  // Equal labels in separate runs are separate nodes, in item order.
  const auto runs = category_tree(tree_chart({{"A", "B", "A"}}, {"a", "b", "c"}, {1, 2, 3}));
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].label, "A");
  EXPECT_EQ(runs[1].label, "B");
  EXPECT_EQ(runs[2].label, "A");

  // Levels are trimmed, categories are compared (and kept) as stored.
  const auto trimmed = category_tree(tree_chart({{"  P", "P"}}, {" a", "a"}, {1, 2}));
  // Both items land in one P group worth 1 + 2 = 3.
  EXPECT_EQ(trimmed, (std::vector{group("P", {leaf(0, " a", 1), leaf(1, "a", 2)}, 3)}));
}

TEST(CategoryTree, LeavesAndValues) {
  // More values than categories: the extra leaves have empty names.
  const auto five = category_tree(tree_chart({{"P"}}, {"a", "b", "c"}, {1, 2, 3, 4, 5}));
  ASSERT_EQ(five.size(), 1u);
  ASSERT_EQ(five[0].children.size(), 5u);
  EXPECT_EQ(five[0].children[3], leaf(3, "", 4));
  EXPECT_EQ(five[0].children[4], leaf(4, "", 5));
  // Leaves 3 and 4 come from values with no category, and the group sums all five: 1 + 2 + 3 + 4 +
  // 5 = 15.
  EXPECT_EQ(five[0].value, 15);

  // Negative, NaN, infinite and missing values add 0; a node of zeros is +0.
  const auto zeros = category_tree(tree_chart({{"P", "Q"}}, {"a", "b"}, {-4, NAN}));
  EXPECT_EQ(zeros, (std::vector{group("P", {leaf(0, "a", 0)}, 0), group("Q", {leaf(1, "b", 0)}, 0)}));
  EXPECT_FALSE(std::signbit(zeros[0].value));
  const auto mixed = category_tree(tree_chart({{"P"}}, {"a", "b", "c", "d"}, {2, INFINITY, std::nullopt, -1}));
  // Only the 2 counts; infinity, the missing value and -1 each add 0.
  EXPECT_EQ(mixed[0].value, 2);

  // More categories than values: the leaves beyond the values are worth 0.
  EXPECT_EQ(category_tree(tree_chart({{"P"}}, {"a", "b"}, {7}))[0].children[1], leaf(1, "b", 0));
}

// Seventeen one-cell levels give 17 path entries, the first L15 and the 16th L0, so the outermost
// level, L16, is dropped and sixteen levels precede the leaf.
TEST(CategoryTree, LevelLimitAndEmptyCharts) {
  std::vector<Labels> seventeen;
  for (int k = 0; k < 17; ++k) seventeen.push_back({"L" + std::to_string(k)});
  const Chart deep = tree_chart(seventeen, {"a"}, {1});
  const auto paths = all_paths(deep);
  ASSERT_EQ(paths.size(), 1u);
  ASSERT_EQ(paths[0].size(), 17u);
  EXPECT_EQ(paths[0].front(), "L15");
  EXPECT_EQ(paths[0][15], "L0");
  const auto tree = category_tree(deep);
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(tree[0].label, "L15");

  // A chart with no series, or with neither categories nor values, yields no nodes.
  Chart no_series = tree_chart({{"P"}}, {"a"}, {1});
  no_series.series.clear();
  EXPECT_TRUE(category_tree(no_series).empty());
  EXPECT_TRUE(category_tree(tree_chart({{"P"}}, {}, {})).empty());
}

TEST(CategoryTree, ALongCarriedLabelIsNotCopiedPerLeaf) {
  // A 10 MB label at the first leaf, carried over 100,000 leaves: the paths
  // only view it and the one group node copies it once.
  constexpr std::size_t leaves = 100'000;
  std::vector<std::optional<double>> values(leaves, 1.0);
  Labels categories(leaves, "c");
  Chart chart = tree_chart({{std::string(10'000'000, 'L')}}, std::move(categories), std::move(values));
  const auto tree = category_tree(chart);
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(tree[0].label.size(), 10'000'000u);
  EXPECT_EQ(tree[0].children.size(), leaves);
  EXPECT_EQ(tree[0].value, static_cast<double>(leaves));
  const CategoryPaths paths = category_paths(chart);
  // Equal data pointers show the last leaf's outer label is a view of the stored level string.
  EXPECT_EQ(paths.path(leaves - 1)[0].data(), chart.category_levels[0][0].data());
}

}  // namespace
}  // namespace vantrel::model
