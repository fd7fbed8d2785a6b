// The legend of treemaps and sunbursts: the top-level nodes of the
// category tree, coloured as their top-level tiles and segments are.
#include "chart/legend.hpp"
#include "vantrel/core/numbers.hpp"

namespace vantrel::render {

std::vector<LegendEntry> tree_legend_entries(const model::StyleContext& style, const model::Chart& chart,
                                             const std::vector<model::CategoryTreeNode>& nodes) {
  std::vector<LegendEntry> entries;
  entries.reserve(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i)
    entries.push_back(LegendEntry{nodes[i].label,
                                  swatch::Solid{series_color(style, chart, core::saturating_int_cast<unsigned>(i))},
                                  std::nullopt});
  return entries;
}

}  // namespace vantrel::render
