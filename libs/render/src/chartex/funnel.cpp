// Funnels: one bar per value, top to bottom, centred on a common axis and
// as wide as the value against the largest; category names stand in a
// column at the left, each value in white on its bar.
#include <algorithm>
#include <cmath>

#include "chartex/chartex.hpp"
#include "vantrel/core/utf.hpp"

namespace vantrel::render {
namespace {

// The label column: at most this fraction of the plot width, else the
// longest name at this width per character plus one text size.
constexpr double LABEL_COLUMN_FRACTION = 0.4;
constexpr double LABEL_CHAR_WIDTH = 0.55;
// Gap between a name and the bars, in text sizes.
constexpr double LABEL_GAP = 0.4;
// A bar leaves this fraction of its row free above and below.
constexpr double BAR_INSET = 0.05;
// Half the width of a value text's box, points.
constexpr double VALUE_HALF_WIDTH = 60;
// The scale value when every value is 0.
constexpr double MIN_SCALE = 1e-9;

}  // namespace

void draw_funnel(ChartDrawContext& chart, std::span<const double> values) {
  const model::Chart& data = chart.chart;
  const model::ChartSeries& series = data.series.front();
  const core::Rect& plot = chart.plot;
  const double s = chart.text_size;

  std::size_t widest = 0;
  for (const std::string& name : data.categories) widest = std::max(widest, core::utf8_length(name));
  const double label_right =
      plot.x0 + std::fmin(LABEL_COLUMN_FRACTION * plot.width(),
                          static_cast<double>(widest) * s * LABEL_CHAR_WIDTH + s);
  const double row = plot.height() / static_cast<double>(values.size());
  const double axis = (plot.x1 + label_right) / 2;
  const double room = plot.x1 - label_right;
  double scale = MIN_SCALE;
  for (double v : values) scale = std::fmax(scale, v);

  const model::PackedColor bar_color = series_color(chart.style, data, 0);
  const std::string code = chartex_number_code(data, series);
  const ChartTextStyle name_style{s, chart.text_color, 2, 1, false};
  const ChartTextStyle value_style{s, model::OPAQUE_WHITE, 1, 1, false};
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!charge_chart_marks(chart, 1)) return;
    const double top = plot.y0 + static_cast<double>(i) * row;
    const double half = values[i] / scale * room * 0.5;
    fill_chartex_rect(chart, {axis - half, top + BAR_INSET * row, axis + half, top + (1 - BAR_INSET) * row},
                      bar_color);
    if (i < data.categories.size())
      draw_chartex_text(chart, data.categories[i], {plot.x0, top, label_right - LABEL_GAP * s, top + row},
                        name_style);
    draw_chartex_text(chart, format_chart_number(chart, code, values[i]),
                      {axis - VALUE_HALF_WIDTH, top, axis + VALUE_HALF_WIDTH, top + row}, value_style);
  }
}

}  // namespace vantrel::render
