// Pie and doughnut charts: the first series' values as wedges clockwise from
// twelve o'clock, each filled, outlined in white and optionally labelled at
// 0.65 of the radius; a doughnut's centre is then covered by a white disc.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "chart/cartesian.hpp"
#include "chart/series_marks.hpp"

namespace vantrel::render {
namespace {

// The radius is 0.95 of half the plot's smaller side: a 200 × 100 plot gives 47.5.
constexpr double OUTER_RADIUS_FRACTION = 0.95;
constexpr double LABEL_RADIUS_FRACTION = 0.65;
constexpr double MIN_HOLE_FRACTION = 0.1;
constexpr double MAX_HOLE_FRACTION = 0.9;
constexpr double WEDGE_OUTLINE_WIDTH = 1;
// Label boxes are 60 by 20 frame points around the anchor, whatever the text size.
constexpr double LABEL_HALF_WIDTH = 30;
constexpr double LABEL_HALF_HEIGHT = 10;

}  // namespace

void draw_pie_chart(ChartDrawContext& chart) {
  const model::Chart& model_chart = chart.chart;
  if (model_chart.series.empty()) return;
  const model::ChartSeries& series = model_chart.series.front();
  if (series.values.empty()) return;

  std::vector<double> wedges;
  wedges.reserve(series.values.size());
  double total = -0.0;
  for (const auto& v : series.values) {
    // Missing, zero and negative values become zero-width wedges that still keep their index, so
    // colours and points stay aligned with the categories.
    const double w = v && *v > 0 ? *v : 0.0;
    wedges.push_back(w);
    total += w;
  }
  // All-zero input draws nothing; the negated test also rejects a NaN total.
  if (!(total > 0)) return;

  const core::Rect& plot = chart.plot;
  const core::Point centre{(plot.x0 + plot.x1) / 2, (plot.y0 + plot.y1) / 2};
  const double radius = OUTER_RADIUS_FRACTION * 0.5 * std::fmin(plot.width(), plot.height());
  const double s = chart.text_size;
  const bool labels = series_shows_values(model_chart, series);
  // The format code comes from the series, else the value axis, else "General".
  const std::string code = series.label_format    ? *series.label_format
                           : model_chart.value_axis_format ? *model_chart.value_axis_format
                                                           : std::string("General");
  // Labels use the chart's text colour only when the chart sets one; otherwise white.
  const ChartTextStyle label_style{s, model_chart.text_color ? chart.text_color : model::OPAQUE_WHITE, 1, 1, false};
  const std::vector<const model::ChartDataPoint*> points = first_points_by_index(series, series.values.size());

  // Starts at twelve o'clock; with values 1 and 3 the total is 4 and the sweeps are π/2 and 3π/2.
  double angle = -std::numbers::pi / 2;
  for (std::size_t i = 0; i < wedges.size(); ++i) {
    // One mark per wedge; a refused charge leaves the remaining wedges and the doughnut hole
    // undrawn.
    if (!charge_chart_marks(chart, 1)) return;
    const double sweep = wedges[i] / total * 2 * std::numbers::pi;
    core::Path path;
    path.move_to(centre);
    path.line_to({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    core::append_arc_cubics(path, core::Arc{centre, radius, radius, angle, sweep, 0}, CHART_ARC_ACCURACY);
    path.close();

    set_chart_paint(chart, wedge_color(chart.style, model_chart, points[i], i));
    chart.raster.fill_path(path);
    set_chart_stroke(chart, model::OPAQUE_WHITE, WEDGE_OUTLINE_WIDTH);
    chart.raster.stroke_path(path);

    if (labels) {
      const double mid = angle + sweep / 2;
      const core::Point anchor{centre.x + LABEL_RADIUS_FRACTION * radius * std::cos(mid),
                               centre.y + LABEL_RADIUS_FRACTION * radius * std::sin(mid)};
      const core::Rect box{anchor.x - LABEL_HALF_WIDTH, anchor.y - LABEL_HALF_HEIGHT, anchor.x + LABEL_HALF_WIDTH,
                           anchor.y + LABEL_HALF_HEIGHT};
      // The label shows the clamped wedge value, so a negative input is labelled 0.
      draw_chart_text(chart, chart.frame.transform, format_chart_number(chart, code, wedges[i]), box, label_style);
    }
    angle += sweep;
  }

  if (model_chart.plot_kind == model::PlotKind::Doughnut) {
    if (!charge_chart_marks(chart, 1)) return;
    // The hole radius is clamped to 0.1..0.9 of the pie's: 0.5 on a 100 radius gives a white disc
    // of radius 50 drawn over the wedges.
    const double hole = std::clamp(model_chart.doughnut_hole_size, MIN_HOLE_FRACTION, MAX_HOLE_FRACTION);
    set_chart_paint(chart, model::OPAQUE_WHITE);
    chart.raster.fill_path(core::circle_path(centre, radius * hole, CHART_ARC_ACCURACY));
  }
}

}  // namespace vantrel::render
