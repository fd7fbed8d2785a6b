// The value labels of bars and columns: which series show them, the number
// format they use, and where each label stands against its bar.
#include "chart/cartesian.hpp"

namespace vantrel::render {

// An override of 0 hides the value labels and 1 shows them; any other value defers to the
// chart-wide show_values flag.
bool series_shows_values(const model::Chart& chart, const model::ChartSeries& series) {
  switch (series.show_values_override) {
    case 0:
      return false;
    case 1:
      return true;
    default:
      return chart.show_values;
  }
}

// The series' own format wins; otherwise the format of the axis it is plotted against is used (the
// secondary axis only for a secondary series of a Combo chart), and "General" when that axis sets
// none.
std::string bar_label_format(const model::Chart& chart, const model::ChartSeries& series) {
  if (series.label_format) return *series.label_format;
  const bool secondary = chart.plot_kind == model::PlotKind::Combo && series.secondary_axis;
  const auto& axis_format = secondary ? chart.secondary_axis_format : chart.value_axis_format;
  return axis_format.value_or("General");
}

void draw_bar_value_label(ChartDrawContext& chart, const CartesianLayout& layout, const std::string& code,
                          double value, const core::Rect& bar) {
  const double s = chart.text_size;
  const std::string text = format_chart_number(chart, code, value);
  // Horizontal bars get a box from 2 to 40 points past their x1 end, spanning the bar's height;
  // columns get a box 1.4 × s tall above their y0 edge, 10 points wider on each side.
  if (layout.horizontal)
    draw_chart_text(chart, chart.frame.transform, text, {bar.x1 + 2, bar.y0, bar.x1 + 40, bar.y1},
                    ChartTextStyle{0.9 * s, chart.text_color, 0, 1, false});
  else
    draw_chart_text(chart, chart.frame.transform, text, {bar.x0 - 10, bar.y0 - 1.4 * s, bar.x1 + 10, bar.y0},
                    ChartTextStyle{0.9 * s, chart.text_color, 1, 2, false});
}

}  // namespace vantrel::render
