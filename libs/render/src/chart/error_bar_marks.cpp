// Error bars: the marks the bars and points collect while they are drawn,
// and their drawing as one stroked path after the trendlines. A mark's
// position runs along the category axis and its ends along the value axis;
// in a horizontal chart x and y are exchanged when the path is written.
#include "chart/cartesian.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {
namespace {

constexpr double ERROR_BAR_WIDTH = 0.75;

}  // namespace

void add_error_bar_mark(const CartesianLayout& layout, const model::ChartSeries& series,
                        const model::SeriesValueStats& stats, bool on_secondary, std::size_t index, double value,
                        double position, double cap_half_length, std::vector<ErrorBarMark>& marks) {
  if (!series.error_bars) return;
  const auto range = model::error_bar_range(*series.error_bars, stats, index, value);
  if (!range) return;
  marks.push_back({position, series_value_position(layout, on_secondary, range->first),
                   series_value_position(layout, on_secondary, range->second), cap_half_length,
                   series.error_bars->end_caps});
}

void draw_error_bars(ChartDrawContext& chart, const CartesianLayout& layout, const std::vector<ErrorBarMark>& marks) {
  if (marks.empty() || !charge_chart_marks(chart, marks.size())) return;
  // (along the category axis, along the value axis) to a frame point.
  const auto at = [&layout](double position, double value) {
    return layout.horizontal ? core::Point{value, position} : core::Point{position, value};
  };
  core::Path path;
  for (const ErrorBarMark& mark : marks) {
    path.move_to(at(mark.position, mark.low));
    path.line_to(at(mark.position, mark.high));
    if (!mark.end_caps) continue;
    for (const double end : {mark.low, mark.high}) {
      path.move_to(at(mark.position - mark.cap_half_length, end));
      path.line_to(at(mark.position + mark.cap_half_length, end));
    }
  }
  RasterContext& raster = chart.raster;
  raster.set_transform(chart.frame.transform);
  raster.set_paint(color_to_paint(chart.text_color, 1.0));
  raster.set_stroke(round_stroke(ERROR_BAR_WIDTH));
  raster.stroke_path(path);
}

}  // namespace vantrel::render
