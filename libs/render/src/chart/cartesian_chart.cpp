// Cartesian charts: the axes are set up, then bars, stock marks and
// line-like series are drawn on them, then the trendlines and the error bars
// the bars collected, and the category axis line last.
#include "chart/cartesian.hpp"
#include "chartex/box_whisker_draw.hpp"

namespace vantrel::render {

void draw_cartesian_chart(ChartDrawContext& chart) {
  // A spent mark budget skips the chart before any work that grows with its data.
  if (chart_marks_spent(chart)) return;
  const CartesianLayout layout = set_up_cartesian_axes(chart);
  if (chart_marks_spent(chart)) return;
  // A box-and-whisker chart draws its boxes on the axes and nothing else.
  if (chart.frame.box_statistics != nullptr) {
    draw_box_whisker_series(chart, layout, *chart.frame.box_statistics);
    return;
  }
  // The error bars of the whole chart (bars first, then line-like points), drawn after the trendlines.
  std::vector<ErrorBarMark> marks;
  draw_bar_series(chart, layout, marks);
  if (chart_marks_spent(chart)) return;
  draw_stock_marks(chart, layout);
  if (chart_marks_spent(chart)) return;
  draw_line_like_series(chart, layout, marks);
  if (chart_marks_spent(chart)) return;
  draw_trendlines(chart, layout);
  if (chart_marks_spent(chart)) return;
  draw_error_bars(chart, layout, marks);
  if (chart_marks_spent(chart)) return;
  draw_category_axis_line(chart, layout);
}

}  // namespace vantrel::render
