// Line, area, scatter, bubble and surface series, and every series of those
// kinds in a combination chart: one point per present value, one path per
// series stroked as a line or filled down to the baseline as an area, then
// round markers for the marker kinds. Stacked lines and areas stand on sums
// shared by every stacked series of the chart; percent-stacked ones stack
// each category's values as shares of the sum of their magnitudes, on sums
// of their own. A stacked area fills only the band between the stacked top
// below it and its own, so each band shows its own series' colour. Points
// of series with error bars add their error bars to the chart's list when
// one is handed in.
//
// In a horizontal chart (a combination whose bars run sideways) the value
// axis runs along x: points take the value coordinate as x and the category
// position as y, and areas close along the vertical baseline.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "chart/cartesian.hpp"
#include "chart/series_marks.hpp"

namespace vantrel::render {
namespace {

constexpr double AREA_ALPHA_FACTOR = 0.85;
constexpr std::size_t MIN_SMOOTHED_POINTS = 3;
// Half the length of an error bar's end cap on a point, in base text sizes.
constexpr double ERROR_BAR_CAP_SIZES = 0.4;

// The kind a series is drawn as, or none when this stage does not draw it.
std::optional<model::PlotKind> drawn_kind(const model::Chart& chart, const model::ChartSeries& series) {
  model::PlotKind kind = chart.plot_kind;
  if (kind == model::PlotKind::Combo) {
    kind = series.plot_kind;
    if (kind == model::PlotKind::Combo || kind == model::PlotKind::AsChart) return std::nullopt;
  }
  if (model::is_bar_like_or_stock_kind(kind)) return std::nullopt;
  return kind;
}

bool has_present_x(const model::ChartSeries& series) {
  return std::any_of(series.x_values.begin(), series.x_values.end(), [](const auto& v) { return v.has_value(); });
}

core::Path series_path(const std::vector<core::Point>& points, bool smoothed) {
  core::Path path;
  path.move_to(points.front());
  const std::size_t m = points.size();
  for (std::size_t i = 0; i + 1 < m; ++i) {
    if (!smoothed) {
      path.line_to(points[i + 1]);
      continue;
    }
    const core::Point before = points[i == 0 ? 0 : i - 1];
    const core::Point after = points[std::min(i + 2, m - 1)];
    path.cubic_to(points[i] + (points[i + 1] - before) * (1.0 / 6), points[i + 1] - (after - points[i]) * (1.0 / 6),
                  points[i + 1]);
  }
  return path;
}

// The running sums a stacked series stands on: one set for the summed
// kinds, one for the percent-stacked kinds.
struct StackSums {
  std::vector<double> sums;
  std::vector<double> totals;  // percent-stacked only: what each category's values are divided by
  bool started = false;        // an earlier series stands on these sums: the next area fills a band
};

// Each category's percent-stacked total over the percent-stacked series of
// this stage.
std::vector<double> percent_totals(const model::Chart& chart, std::size_t count) {
  std::vector<double> sums(count, 0.0);
  for (const model::ChartSeries& series : chart.series) {
    const std::optional<model::PlotKind> kind = drawn_kind(chart, series);
    if (!kind || !model::is_percent_stacked_kind(*kind)) continue;
    const std::size_t end = std::min(series.values.size(), count);
    for (std::size_t i = 0; i < end; ++i)
      if (series.values[i]) sums[i] += std::fabs(*series.values[i]);
  }
  for (double& sum : sums) sum = percent_stack_total(sum);
  return sums;
}

// The points of one series, in value order; false once the mark budget is
// spent. A stacked series adds its values to `stack`; with `floor`, the
// point of each one on the sum below it is added there too. With `marks`,
// the error bar of every point is added to them.
bool place_series_points(ChartDrawContext& chart, const CartesianLayout& layout, const model::ChartSeries& series,
                         model::PlotKind kind, StackSums* stack, std::vector<core::Point>& points,
                         std::vector<core::Point>* floor, std::vector<ErrorBarMark>* marks) {
  const bool by_x = kind == model::PlotKind::Scatter || kind == model::PlotKind::Bubble;
  const bool x_values_given = by_x && has_present_x(series);
  const bool on_secondary = chart.chart.plot_kind == model::PlotKind::Combo && series.secondary_axis;
  const core::Rect& plot = layout.plot;
  const bool with_error_bars = marks != nullptr && series.error_bars.has_value();
  const model::SeriesValueStats stats = with_error_bars ? model::series_value_stats(series) : model::SeriesValueStats{};
  const double cap_half_length = ERROR_BAR_CAP_SIZES * chart.text_size;
  const auto point_at = [&](double along, std::size_t i, double value) -> core::Point {
    const double value_at = series_value_position(layout, on_secondary, value);
    if (layout.horizontal) return {value_at, plot.y0 + layout.category_centre(i)};
    return {along, value_at};
  };
  const std::size_t count = std::min(series.values.size(), layout.category_count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!series.values[i]) continue;
    double along = plot.x0 + layout.category_centre(i);
    if (x_values_given) {
      const bool has_x = i < series.x_values.size() && series.x_values[i];
      if (!has_x || !layout.x_scale) continue;
      along = plot.x0 + plot.width() * (*series.x_values[i] - layout.x_scale->minimum) / layout.x_scale->range;
    } else if (by_x && layout.x_scale) {
      along = plot.x0 + plot.width() * (static_cast<double>(i) + 1 - layout.x_scale->minimum) / layout.x_scale->range;
    }
    double v = *series.values[i];
    double below = 0;
    if (stack != nullptr) {
      if (!stack->totals.empty()) v /= stack->totals[i];
      below = stack->sums[i];
      stack->sums[i] += v;
      v = stack->sums[i];
    }
    if (!charge_chart_marks(chart, 1)) return false;
    points.push_back(point_at(along, i, v));
    if (floor != nullptr) floor->push_back(point_at(along, i, below));
    if (with_error_bars) {
      const double position = layout.horizontal ? points.back().y : points.back().x;
      add_error_bar_mark(layout, series, stats, on_secondary, i, v, position, cap_half_length, *marks);
    }
  }
  return true;
}

// Strokes or fills the series path and puts its markers; false once the
// mark budget is spent. An area with `floor` points fills the band between them and its own.
bool draw_series(ChartDrawContext& chart, const CartesianLayout& layout, const model::ChartSeries& series,
                 model::PlotKind kind, unsigned index, const std::vector<core::Point>& points,
                 const std::vector<core::Point>& floor) {
  const bool filled = model::is_filled_area_kind(kind);
  const model::PackedColor color =
      filled ? series_fill_color(chart, series, index) : series_line_color(chart, series, index);
  core::Path path = series_path(points, series.smooth && !filled && points.size() >= MIN_SMOOTHED_POINTS);
  if (filled) {
    const core::Point first = points.front();
    const core::Point last = points.back();
    if (!floor.empty()) {
      for (auto p = floor.rbegin(); p != floor.rend(); ++p) path.line_to(*p);
    } else if (layout.horizontal) {
      path.line_to({layout.baseline, last.y});
      path.line_to({layout.baseline, first.y});
    } else {
      path.line_to({last.x, layout.baseline});
      path.line_to({first.x, layout.baseline});
    }
    path.close();
    set_chart_paint(chart, scale_alpha(color, AREA_ALPHA_FACTOR));
    chart.raster.fill_path(path);
  } else if (kind != model::PlotKind::Scatter) {
    set_chart_stroke(chart, color, series_line_width(series));
    chart.raster.stroke_path(path);
  }
  if (!model::is_kind_with_markers(kind)) return true;
  std::optional<model::PackedColor> marker = series_marker_color(chart, series, color);
  // A scatter series draws no connecting line: one whose file hides the
  // markers but shows the line keeps its points as markers of the line's
  // colour rather than vanishing.
  if (!marker && kind == model::PlotKind::Scatter && series_hides_markers(series) && !series_hides_line(series))
    marker = color;
  if (!marker) return true;
  for (const core::Point& p : points) {
    if (!charge_chart_marks(chart, 1)) return false;
    fill_series_marker(chart, p, *marker);
  }
  return true;
}

// Draws every series of these kinds; with `marks`, collects their error bars.
void draw_series_of_chart(ChartDrawContext& chart, const CartesianLayout& layout, std::vector<ErrorBarMark>* marks) {
  const model::Chart& model_chart = chart.chart;
  StackSums summed;
  StackSums percent;
  std::vector<core::Point> points;
  std::vector<core::Point> floor;
  for (std::size_t k = 0; k < model_chart.series.size(); ++k) {
    const model::ChartSeries& series = model_chart.series[k];
    const std::optional<model::PlotKind> kind = drawn_kind(model_chart, series);
    if (!kind) continue;
    StackSums* stack = model::is_summed_stacked_kind(*kind)    ? &summed
                       : model::is_percent_stacked_kind(*kind) ? &percent
                                                               : nullptr;
    if (stack != nullptr && stack->sums.empty()) {
      stack->sums.assign(layout.category_count, 0.0);
      if (stack == &percent) stack->totals = percent_totals(model_chart, layout.category_count);
    }
    const bool on_band = stack != nullptr && stack->started && model::is_filled_area_kind(*kind);
    points.clear();
    floor.clear();
    if (!place_series_points(chart, layout, series, *kind, stack, points, on_band ? &floor : nullptr, marks)) return;
    if (points.empty()) continue;
    if (stack != nullptr) stack->started = true;
    if (!draw_series(chart, layout, series, *kind, static_cast<unsigned>(k), points, floor)) return;
  }
}

}  // namespace

void draw_line_like_series(ChartDrawContext& chart, const CartesianLayout& layout) {
  draw_series_of_chart(chart, layout, nullptr);
}

void draw_line_like_series(ChartDrawContext& chart, const CartesianLayout& layout, std::vector<ErrorBarMark>& marks) {
  draw_series_of_chart(chart, layout, &marks);
}

}  // namespace vantrel::render
