// The category tree of a chart with category levels (treemaps and
// sunbursts): each leaf is a category with the first series' value, and
// each level groups adjacent leaves under their label. The tree is built
// from the Chart on demand and owned by the caller.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/model/chart.hpp"

namespace vantrel::model {

struct CategoryTreeNode {
  std::optional<std::size_t> leaf_index;   // leaves only: the category index whose value it carries
  std::string label;                       // possibly empty
  std::vector<CategoryTreeNode> children;  // in order; empty on leaves
  // Leaf: the first series' value at leaf_index, a negative one raised to
  // 0, 0 when missing or not finite. Inner node: the sum of its children.
  double value = 0;
  friend bool operator==(const CategoryTreeNode&, const CategoryTreeNode&) = default;
};

// The label paths of all leaves: for every leaf, the carried label of each
// level from the outermost (the last stored level) in, then the category
// name. Labels are views into the chart's level texts (trimmed) and
// categories, so a label carried over many leaves is never copied; an
// empty view is an empty label. The views live as long as the chart.
struct CategoryPaths {
  std::size_t width = 1;                 // labels per path: the levels used, plus the category
  std::vector<std::string_view> labels;  // leaf j's path is labels[j * width, (j + 1) * width)
  std::size_t leaf_count() const { return labels.size() / width; }
  // leaf < leaf_count()
  std::span<const std::string_view> path(std::size_t leaf) const {
    return std::span<const std::string_view>(labels).subspan(leaf * width, width);
  }
};

// The top-level nodes; empty for a chart without series. At most the first
// 16 category levels are used.
std::vector<CategoryTreeNode> category_tree(const Chart& chart);
// The label path of every leaf position 0 .. N - 1, N being the larger of
// the category count and the first series' value count.
CategoryPaths category_paths(const Chart& chart);
// The nodes of one level for the leaves first .. last - 1, whose paths have
// their first `depth` labels already grouped: adjacent leaves whose next
// label is byte-for-byte equal form one node.
std::vector<CategoryTreeNode> group_category_level(const CategoryPaths& paths, std::size_t first, std::size_t last,
                                                   std::size_t depth, const ChartSeries& first_series);

}  // namespace vantrel::model
