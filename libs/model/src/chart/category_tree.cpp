// The category tree of treemaps and sunbursts: label paths that carry a
// level's last label over its blank cells, grouped level by level into
// runs of adjacent leaves.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/core/text.hpp"
#include "vantrel/model/category_tree.hpp"
#include "vantrel/model/limits.hpp"

namespace vantrel::model {
namespace {

// The labels of a leaf's path not yet grouped.
std::span<const std::string_view> ungrouped(const CategoryPaths& paths, std::size_t leaf, std::size_t depth) {
  const auto path = paths.path(leaf);
  if (depth >= path.size()) return {};
  return path.subspan(depth);
}

// Byte-for-byte equality. Carried labels are views of one level cell, so
// the same view seen again is equal without reading a long label through.
bool same_label(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.data() == b.data() || a == b);
}

double leaf_value(const ChartSeries& series, std::size_t leaf) {
  if (leaf >= series.values.size()) return 0;
  const auto& v = series.values[leaf];
  if (!v || !std::isfinite(*v)) return 0;
  return *v < 0 ? 0 : *v;
}

}  // namespace

CategoryPaths category_paths(const Chart& chart) {
  const std::size_t levels = std::min(chart.category_levels.size(), MAX_CATEGORY_TREE_LEVELS);
  std::size_t leaves = chart.categories.size();
  if (!chart.series.empty()) leaves = std::max(leaves, chart.series.front().values.size());
  CategoryPaths paths;
  paths.width = levels + 1;
  paths.labels.reserve(leaves * paths.width);
  // The carried label of every level lives across all leaves.
  std::vector<std::string_view> carried(levels);
  for (std::size_t j = 0; j < leaves; ++j) {
    // A level that starts a new label empties the carried labels of the
    // levels inside it, which are visited after it.
    bool started = false;
    for (std::size_t k = levels; k-- > 0;) {
      if (started) carried[k] = {};
      const auto& level = chart.category_levels[k];
      if (j < level.size()) {
        const std::string_view label = core::trim_unicode_white_space(level[j]);
        if (!label.empty()) {
          carried[k] = label;
          started = true;
        }
      }
      paths.labels.push_back(carried[k]);
    }
    paths.labels.push_back(j < chart.categories.size() ? std::string_view(chart.categories[j]) : std::string_view());
  }
  return paths;
}

std::vector<CategoryTreeNode> group_category_level(const CategoryPaths& paths, std::size_t first, std::size_t last,
                                                   std::size_t depth, const ChartSeries& first_series) {
  std::vector<CategoryTreeNode> nodes;
  last = std::min(last, paths.leaf_count());
  std::size_t i = first;
  while (i < last) {
    const auto path = ungrouped(paths, i, depth);
    CategoryTreeNode node;
    if (path.size() > 1) {
      // A run of adjacent leaves with the same next label; equal labels in
      // separate runs make separate nodes. Each leaf is compared with the one
      // before it, so a long label is read through only where a new view
      // of it starts.
      std::size_t end = i + 1;
      std::string_view previous = path.front();
      while (end < last) {
        const auto next = ungrouped(paths, end, depth);
        if (next.size() <= 1 || !same_label(next.front(), previous)) break;
        previous = next.front();
        ++end;
      }
      node.label = std::string(path.front());
      node.children = group_category_level(paths, i, end, depth + 1, first_series);
      node.value = -0.0;
      for (const CategoryTreeNode& child : node.children) node.value += child.value;
      i = end;
    } else {
      node.leaf_index = i;
      if (!path.empty()) node.label = std::string(path.front());
      node.value = leaf_value(first_series, i);
      ++i;
    }
    nodes.push_back(std::move(node));
  }
  return nodes;
}

std::vector<CategoryTreeNode> category_tree(const Chart& chart) {
  if (chart.series.empty()) return {};
  const CategoryPaths paths = category_paths(chart);
  return group_category_level(paths, 0, paths.leaf_count(), 0, chart.series.front());
}

}  // namespace vantrel::model
