// Value axes: mapping values to plot coordinates, tick lists, the label
// format of each axis and the width of its label column.
#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/cartesian.hpp"
#include "vantrel/core/utf.hpp"

namespace vantrel::render {
namespace {

// Major steps of a value axis drawn at most.
constexpr double MAX_VALUE_AXIS_STEPS = 50;

}  // namespace

// Counts the whole major steps from minimum to maximum and clamps the count to 1..50. The 1e-9
// absorbs rounding: with minimum 0, maximum 0.3 and unit 0.1, the quotient is 2.9999999999999996,
// which floors to 3 instead of 2.
std::int64_t value_axis_steps(double minimum, double maximum, double unit) {
  // The negated comparison also sends a NaN unit to the single step.
  if (!(unit > 0)) return 1;
  const double whole = std::floor((maximum - minimum) / unit + 1e-9);
  // A range shorter than one unit floors to 0 and becomes 1; minimum 0, maximum 1000 and unit 10
  // give 100, which is capped at 50.
  return static_cast<std::int64_t>(std::fmin(std::fmax(whole, 1.0), MAX_VALUE_AXIS_STEPS));
}

double ValueAxisMapping::operator()(double value) const {
  double v = value;
  if (logarithmic) {
    // On a logarithmic axis, minimum and maximum are exponents of log_base. A zero or negative
    // value is raised to the smallest normal double first, so the logarithm stays finite.
    v = std::log(std::fmax(value, std::numeric_limits<double>::min())) / std::log(log_base);
    v = std::fmax(v, minimum - 1);
  }
  const double c = std::fmin(std::fmax(v, minimum), maximum);
  // t is the value's fraction of `range` once it is clamped into minimum..maximum, so every point
  // stays on the plot's span.
  const double t = (c - minimum) / range;
  if (horizontal) return plot.x0 + (plot.x1 - plot.x0) * t;
  // Vertical axes grow upwards from y1. With y0 10, y1 110, minimum 0, range 100 and value 25, the
  // result is 110 - 100 * 0.25 = 85.
  return plot.y1 - (plot.y1 - plot.y0) * t;
}

double SecondaryAxisMapping::operator()(double value) const {
  // The secondary axis is linear and always vertical, mapped like the primary one.
  const double c = std::fmin(std::fmax(value, minimum), maximum);
  return plot.y1 - (plot.y1 - plot.y0) * (c - minimum) / range;
}

double CategoryPosition::operator()(double index) const {
  return reversed ? (count - 1 - index) + reversed_offset : index + forward_offset;
}

double CartesianLayout::category_centre(std::size_t index) const {
  const double n = static_cast<double>(category_count);
  const double i = static_cast<double>(index);
  // Reversed, the index is mirrored and can go no lower than 0. With n 4, i 0 and forward 0, the
  // position is 3 and the centre is 3.5 slots.
  const double position = reversed ? std::fmax(n - (i + 1), 0.0) + forward : i + backward;
  return (position + 0.5) * slot;
}

double series_value_position(const CartesianLayout& layout, bool on_secondary, double value) {
  // The primary mapping also serves secondary series when the layout has no secondary scale.
  if (on_secondary && layout.secondary_scale) return layout.secondary(value);
  return layout.primary(value);
}

// Ticks first..last inclusive, each computed from its index rather than by repeated addition, so
// rounding does not pile up; empty when last < first.
std::vector<double> collect_linear_ticks(double start, double step, std::int64_t first, std::int64_t last) {
  std::vector<double> ticks;
  if (last < first) return ticks;
  ticks.reserve(static_cast<std::size_t>(last - first) + 1);
  for (std::int64_t i = first; i <= last; ++i) ticks.push_back(start + static_cast<double>(i) * step);
  return ticks;
}

std::vector<double> collect_axis_tick_values(bool logarithmic, double log_base, double minimum, double major,
                                             std::int64_t first, std::int64_t last) {
  std::vector<double> ticks = collect_linear_ticks(minimum, major, first, last);
  if (logarithmic)
    for (double& tick : ticks) tick = std::pow(log_base, tick);
  return ticks;
}

std::string value_axis_label_format(const model::Chart& chart, bool secondary) {
  if (secondary) return chart.secondary_axis_format.value_or("General");
  // Percent-stacked charts whose primary format is missing or "General" get "0%".
  if (model::is_percent_stacked_kind(chart.plot_kind) &&
      (!chart.value_axis_format || *chart.value_axis_format == "General"))
    return "0%";
  return chart.value_axis_format.value_or("General");
}

std::size_t widest_label_chars(ChartDrawContext& chart, const std::vector<double>& values, bool secondary,
                               std::size_t start) {
  const std::string code = value_axis_label_format(chart.chart, secondary);
  std::size_t widest = start;
  // `start` sets a floor for the result, and each label is formatted with the axis code before its
  // length is taken.
  for (double value : values) widest = std::max(widest, core::utf8_length(format_chart_number(chart, code, value)));
  return widest;
}

std::pair<double, double> value_axis_label_width(ChartDrawContext& chart, const std::vector<double>& primary_ticks,
                                                 double text_size, bool secondary,
                                                 const std::optional<model::ValueAxisScale>& secondary_scale) {
  std::vector<double> values;
  if (!secondary) {
    values = primary_ticks;
  } else if (secondary_scale) {
    const auto& scale = *secondary_scale;
    // Indices 0..steps give steps + 1 ticks, the minimum included.
    values = collect_linear_ticks(scale.minimum, scale.major_unit, 0,
                                  value_axis_steps(scale.minimum, scale.maximum, scale.major_unit));
  }
  // Each character is estimated at 0.55 text sizes. The pair is the column width (0.6 text sizes
  // of padding plus the labels) and the label width alone; text size 10 with 4 characters gives 28
  // and 22.
  double label = 0.55 * text_size;
  if (!values.empty()) label = static_cast<double>(widest_label_chars(chart, values, secondary, 0)) * text_size * 0.55;
  return {0.6 * text_size + label, label};
}

std::optional<std::pair<double, double>> scatter_x_extent(const std::vector<model::ChartSeries>& series) {
  std::optional<std::pair<double, double>> extent;
  for (const auto& one : series)
    for (const auto& x : one.x_values) {
      // Missing and non-finite x values are skipped; with none left the extent stays empty.
      if (!x || !std::isfinite(*x)) continue;
      if (!extent)
        extent = std::pair{*x, *x};
      else
        extent = std::pair{std::fmin(extent->first, *x), std::fmax(extent->second, *x)};
    }
  return extent;
}

}  // namespace vantrel::render
