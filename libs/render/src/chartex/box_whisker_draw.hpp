// Box-and-whisker charts on the cartesian machinery: box_whisker_chart turns
// the chart into a clustered column chart whose categories are the box
// groups and whose values are the tops of the boxes (so the axes, labels
// and legend cover every box and outlier), with the box statistics beside
// it; draw_box_whisker_series draws the boxes, whiskers, medians, means
// and outliers in place of the columns.
#pragma once
#include <optional>
#include <vector>

#include "chart/cartesian.hpp"
#include "vantrel/model/box_whisker.hpp"

namespace vantrel::render {

struct BoxChart {
  model::Chart chart;  // the derived clustered column chart
  BoxStats stats;
};

// The derived chart of a box-and-whisker chart and its statistics. The
// derived value-axis minimum is the lowest whisker or outlier rounded down
// to one significant digit, when that is negative and the chart sets none.
BoxChart box_whisker_chart(const model::Chart& chart);

// The boxes of every series, series by series and group by group, in the
// plot rectangle of `layout`; each box, whisker path, mean cross and
// outlier charges one mark, and drawing stops once the budget is spent.
void draw_box_whisker_series(ChartDrawContext& chart, const CartesianLayout& layout, const BoxStats& stats);

}  // namespace vantrel::render
