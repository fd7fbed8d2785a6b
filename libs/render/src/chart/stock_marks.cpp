// Stock charts: per category a high-low line over the present values, then
// an up-down bar between the first and last series (with at least four
// series and up-down bars on) or a close tick at the last series' value.
//
// The spread of every category comes from one pass over the series' values,
// so the work follows the values the chart holds, not categories x series.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart/cartesian.hpp"
#include "chart/series_marks.hpp"

namespace vantrel::render {
namespace {

constexpr model::PackedColor MARK_COLOR = model::pack_rgba(64, 64, 64, 255);
constexpr double HIGH_LOW_WIDTH = 1;
constexpr double TICK_WIDTH = 2.5;
constexpr double BAR_HALF_SLOTS = 0.2;
constexpr double TICK_HALF_SLOTS = 0.12;
constexpr std::size_t MIN_SERIES_FOR_BARS = 4;

// The present values at one category: how many, the highest and the lowest.
struct CategoryPoints {
  std::uint64_t count = 0;
  double high = 0;
  double low = 0;
};

// The present values at each of the first `n` categories over every series,
// gathered in one pass over the series' values (series order changes none
// of the counts, highs or lows).
std::vector<CategoryPoints> collect_points_at_category(const std::vector<model::ChartSeries>& series, std::size_t n) {
  std::vector<CategoryPoints> categories(n);
  for (const model::ChartSeries& s : series) {
    const std::size_t count = std::min(s.values.size(), n);
    for (std::size_t i = 0; i < count; ++i) {
      if (!s.values[i]) continue;
      const double v = *s.values[i];
      CategoryPoints& c = categories[i];
      c.high = c.count == 0 ? v : std::fmax(c.high, v);
      c.low = c.count == 0 ? v : std::fmin(c.low, v);
      ++c.count;
    }
  }
  return categories;
}

std::optional<double> value_at(const model::ChartSeries& series, std::size_t i) {
  return i < series.values.size() ? series.values[i] : std::nullopt;
}

void stroke_segment(ChartDrawContext& chart, core::Point from, core::Point to, model::PackedColor color, double width) {
  core::Path path;
  path.move_to(from);
  path.line_to(to);
  set_chart_stroke(chart, color, width);
  chart.raster.stroke_path(path);
}

}  // namespace

void draw_stock_marks(ChartDrawContext& chart, const CartesianLayout& layout) {
  const model::Chart& model_chart = chart.chart;
  if (model_chart.plot_kind != model::PlotKind::Stock || model_chart.series.empty()) return;
  const std::vector<model::ChartSeries>& series = model_chart.series;
  const model::ChartSeries& first = series.front();
  const model::ChartSeries& last = series.back();
  const bool bars = model_chart.up_down_bars && series.size() >= MIN_SERIES_FOR_BARS;
  const model::PackedColor tick_color =
      series_line_color(chart, last, static_cast<unsigned>(series.size() - 1));
  const std::vector<CategoryPoints> categories = collect_points_at_category(series, layout.category_count);
  const double slot = layout.slot;

  for (std::size_t i = 0; i < categories.size(); ++i) {
    const CategoryPoints& at = categories[i];
    if (at.count < 2) continue;
    if (!charge_chart_marks(chart, 1)) return;
    const double x = layout.plot.x0 + layout.category_centre(i);
    stroke_segment(chart, {x, layout.primary(at.high)}, {x, layout.primary(at.low)}, MARK_COLOR, HIGH_LOW_WIDTH);

    const std::optional<double> close = value_at(last, i);
    if (bars) {
      const std::optional<double> open = value_at(first, i);
      if (!open || !close) continue;
      if (!charge_chart_marks(chart, 1)) return;
      const double top = layout.primary(std::fmax(*open, *close));
      const double bottom = std::fmax(layout.primary(std::fmin(*open, *close)), top + 1);
      const core::Rect bar{x - BAR_HALF_SLOTS * slot, top, x + BAR_HALF_SLOTS * slot, bottom};
      set_chart_paint(chart, *close >= *open ? model::OPAQUE_WHITE : MARK_COLOR);
      chart.raster.fill_rect(bar);
      set_chart_stroke(chart, MARK_COLOR, HIGH_LOW_WIDTH);
      chart.raster.stroke_path(core::rect_path(bar));
    } else if (close) {
      if (!charge_chart_marks(chart, 1)) return;
      const double y = layout.primary(*close);
      stroke_segment(chart, {x - TICK_HALF_SLOTS * slot, y}, {x + TICK_HALF_SLOTS * slot, y}, tick_color, TICK_WIDTH);
    }
  }
}

}  // namespace vantrel::render
