// Rounded value-axis scales: a linear scale whose major unit is 1, 2 or 5
// times a power of ten and fits a tick budget, and a logarithmic scale in
// exponents of the chart's log base.
#include <algorithm>
#include <cmath>
#include <optional>

#include "vantrel/model/chart.hpp"
#include "vantrel/model/limits.hpp"

namespace vantrel::model {
namespace {

double clamp_axis_value(double v) {
  return std::clamp(v, -MAX_AXIS_VALUE_MAGNITUDE, MAX_AXIS_VALUE_MAGNITUDE);
}

// A set minimum, maximum or major unit counts only when present and finite.
std::optional<double> usable(std::optional<double> v) {
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return clamp_axis_value(*v);
}

bool is_positive_finite(std::optional<double> v) { return v && *v > 0 && std::isfinite(*v); }

// Major intervals from lower to upper on the grid of `unit`.
double interval_count(double lower, double upper, double unit) {
  return std::ceil(upper / unit) - std::floor(lower / unit);
}

// The first unit of the 1-2-5 sequence from 10^floor(log10(span / n)) that
// gives at most n intervals; past the last try, the last unit tried.
double choose_major_unit(double lower, double upper, unsigned budget, double fallback) {
  const double n = budget;
  double unit = std::pow(10.0, std::floor(std::log10((upper - lower) / n)));
  if (unit == 0 || !std::isfinite(unit)) unit = fallback;
  if (interval_count(lower, upper, unit) <= n) return unit;
  for (unsigned attempt = 1; attempt <= MAX_MAJOR_UNIT_TRIES; ++attempt) {
    unit *= attempt % 3 == 2 ? 2.5 : 2.0;
    if (interval_count(lower, upper, unit) <= n) return unit;
  }
  return unit;
}

// Whether `value` is not a whole multiple of `unit`.
bool off_unit_grid(double value, double unit) {
  const double units = value / unit;
  return std::fabs(units - std::round(units)) > 1e-9;
}

}  // namespace

ValueAxisScale nice_axis_scale(double low, double high, std::optional<double> set_min,
                               std::optional<double> set_max, std::optional<double> set_major_unit,
                               unsigned tick_budget, bool pad) {
  const auto min_used = usable(set_min);
  const auto max_used = usable(set_max);
  const auto unit_set = usable(set_major_unit);

  double lo = 0;
  double hi = 1;
  if (std::isfinite(low) && std::isfinite(high)) {
    lo = clamp_axis_value(std::fmin(low, high));
    hi = clamp_axis_value(std::fmax(low, high));
  }
  const bool flat = hi - lo <= 1e-12 * std::fmax(std::fabs(lo), std::fabs(hi));
  const double margin = !pad ? 0.0 : flat ? std::fabs(hi) / 20 : (hi - lo) / 20;

  // Positive data well away from zero keeps its own range; other positive
  // data starts at zero, and negative data likewise ends at zero.
  double lower = lo >= 0 && (flat || lo < 5 * hi / 6) ? 0.0 : lo - margin;
  double upper = hi <= 0 && (flat || hi > 5 * lo / 6) ? 0.0 : hi + margin;
  if (min_used) lower = *min_used;
  if (max_used) upper = *max_used;

  const double magnitude = std::fmax(std::fabs(lower), std::fabs(upper));
  const double span_unit = magnitude == 0 ? 1.0 : magnitude;
  if (magnitude * 1e-12 >= upper - lower) {
    if (min_used) {
      upper = *min_used >= 0 || max_used ? lower + span_unit : 0.0;
    } else if (max_used) {
      lower = *max_used > 0 ? 0.0 : *max_used - span_unit;
    } else {
      upper = lower + span_unit;
    }
  }

  const unsigned budget = tick_budget == 0 ? 1u : std::min(tick_budget, MAX_AXIS_TICK_BUDGET);
  double unit = 0;
  if (unit_set && *unit_set > 0 && (upper - lower) / *unit_set <= MAX_SET_MAJOR_UNIT_TICKS)
    unit = *unit_set;
  else
    unit = choose_major_unit(lower, upper, budget, span_unit);

  ValueAxisScale scale;
  scale.major_unit = unit;
  scale.minimum = min_used ? *min_used : std::floor(lower / unit + 1e-9) * unit;
  if (max_used)
    scale.maximum = *max_used;
  else if (min_used && off_unit_grid(*min_used, unit))
    // Ticks start at the set minimum, so the maximum lies a whole number of
    // units above it: every label then stands at the value it states.
    scale.maximum = *min_used + std::ceil((upper - *min_used) / unit - 1e-9) * unit;
  else
    scale.maximum = std::ceil(upper / unit - 1e-9) * unit;
  scale.maximum = std::fmax(scale.maximum, scale.minimum + unit);
  return scale;
}

std::optional<LogAxisScale> log_axis_scale(const Chart& chart, unsigned tick_budget) {
  const auto base = chart.value_axis_log_base;
  if (!base || !std::isfinite(*base) || *base < 2 || chart.series.empty()) return std::nullopt;
  const bool combo = chart.plot_kind == PlotKind::Combo;
  std::optional<double> vmin;
  std::optional<double> vmax;
  for (const ChartSeries& s : chart.series) {
    if (combo && s.secondary_axis) continue;
    for (const auto& v : s.values) {
      if (!is_positive_finite(v)) continue;
      vmin = vmin ? std::fmin(*vmin, *v) : *v;
      vmax = vmax ? std::fmax(*vmax, *v) : *v;
    }
  }
  if (!vmin) return std::nullopt;

  const double ln_base = std::log(*base);
  LogAxisScale scale;
  scale.first = std::floor(std::log(*vmin) / ln_base);
  if (is_positive_finite(chart.value_axis_min)) scale.first = std::log(*chart.value_axis_min) / ln_base;
  scale.last = std::ceil(std::log(*vmax) / ln_base);
  if (is_positive_finite(chart.value_axis_max)) scale.last = std::log(*chart.value_axis_max) / ln_base;
  scale.last = std::fmax(scale.last, scale.first + 1);
  const double ticks = std::max(tick_budget, 1u);
  scale.step = std::fmax(std::ceil((scale.last - scale.first) / ticks), 1.0);
  scale.last = scale.first + std::ceil((scale.last - scale.first) / scale.step) * scale.step;
  return scale;
}

}  // namespace vantrel::model
