// Trendline curves: the pairs a series offers its trendlines, the x range a
// trendline covers, its sampled curve, and the curve values that widen a
// value axis.
#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>
#include <vector>

#include "vantrel/model/limits.hpp"
#include "vantrel/model/trendline.hpp"

namespace vantrel::model {
namespace {

// A forward or backward extension in x units: positive, finite, at most 24.
double extension(std::optional<double> v) {
  if (v && std::isfinite(*v) && *v > 0) return std::min(*v, MAX_TRENDLINE_EXTENSION);
  return 0;
}

}  // namespace

TrendlineInput trendline_input(const ChartSeries& series, bool scatter, std::size_t max_indices) {
  TrendlineInput input;
  const std::size_t end = std::min(series.values.size(), max_indices);
  for (std::size_t j = 0; j < end; ++j) {
    const auto& v = series.values[j];
    if (!v || !std::isfinite(*v)) continue;
    double x = static_cast<double>(j + 1);
    if (scatter) {
      if (j >= series.x_values.size()) continue;
      const auto& sx = series.x_values[j];
      if (!sx || !std::isfinite(*sx)) continue;
      x = *sx;
    }
    input.xs.push_back(x);
    input.ys.push_back(*v);
  }
  return input;
}

std::pair<double, double> trendline_x_range(const ChartTrendline& trendline, const TrendlineFit& fit) {
  if (trendline.kind == TrendlineKind::MovingAverage) return {fit.x_min, fit.x_max};
  return {fit.x_min - extension(trendline.backward), fit.x_max + extension(trendline.forward)};
}

std::vector<CurvePoint> sample_trendline_curve(const TrendlineFit& fit, double a, double b) {
  std::vector<CurvePoint> curve;
  if (!std::isfinite(a) || !std::isfinite(b)) return curve;
  const double lo = std::min(a, b);
  const double hi = std::max(a, b);
  if (const auto* average = std::get_if<fitted_curve::MovingAverage>(&fit.curve)) {
    // The averaged points themselves, not cut to the range.
    for (const auto& [x, y] : average->points) {
      if (curve.size() == MAX_MOVING_AVERAGE_POINTS) break;
      if (std::isfinite(x) && std::isfinite(y)) curve.emplace_back(x, y);
    }
    return curve;
  }
  if (fit.kind == TrendlineKind::Linear) {
    for (double x : {lo, hi})
      if (const auto y = evaluate_trendline(fit, x)) curve.emplace_back(x, *y);
    return curve;
  }
  constexpr std::size_t intervals = TRENDLINE_CURVE_SAMPLES - 1;
  for (std::size_t i = 0; i < TRENDLINE_CURVE_SAMPLES; ++i) {
    const double x = lo + (static_cast<double>(i) * (hi - lo)) / static_cast<double>(intervals);
    if (!std::isfinite(x)) continue;
    if (const auto y = evaluate_trendline(fit, x)) curve.emplace_back(x, *y);
  }
  return curve;
}

std::vector<double> series_trendline_points(const ChartSeries& series, bool scatter) {
  std::vector<double> out;
  if (series.trendlines.empty()) return out;
  const TrendlineInput input = trendline_input(series, scatter, MAX_TRENDLINE_AXIS_INDICES);
  if (input.ys.empty()) return out;
  const auto [low, high] = std::minmax_element(input.ys.begin(), input.ys.end());
  // A curve that runs far away from the data (a steep polynomial at an
  // extended end) must not squash the data into a corner of the axis:
  // only values within 8 data spans of the middle count.
  const double mid = (*high + *low) * 0.5;
  const double limit = 8 * std::fmax(std::fabs(*high - *low), 1.0);
  const std::size_t count = std::min(series.trendlines.size(), MAX_SERIES_TRENDLINES);
  for (std::size_t t = 0; t < count; ++t) {
    const ChartTrendline& trendline = series.trendlines[t];
    const auto fit = fit_trendline(trendline, input.xs, input.ys);
    if (!fit) continue;
    const auto [from, to] = trendline_x_range(trendline, *fit);
    for (const auto& [x, y] : sample_trendline_curve(*fit, from, to))
      if (std::fabs(y - mid) <= limit) out.push_back(y);
  }
  return out;
}

}  // namespace vantrel::model
