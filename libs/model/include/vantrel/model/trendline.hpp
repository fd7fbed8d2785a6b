// Trendlines and error bars of chart series: fitting a trendline to a
// series' points (straight lines, polynomials, exponential, logarithmic and
// power curves, moving averages), sampling the fitted curve, its equation
// and R² label, the curve values that widen a value axis, and the low and
// high ends of a series' error bars. Everything is computed from the Chart
// each time it is asked for; nothing is kept between calls.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "vantrel/model/chart.hpp"

namespace vantrel::model {

// One point of a curve: (x, y).
using CurvePoint = std::pair<double, double>;

namespace fitted_curve {
// Σ coefficients[j]·x^j, constant term first; a straight line has
// (intercept, slope).
struct Polynomial {
  std::vector<double> coefficients;
  friend bool operator==(const Polynomial&, const Polynomial&) = default;
};
// scale·e^(rate·x).
struct Exponential {
  double scale = 1;
  double rate = 0;
  friend bool operator==(const Exponential&, const Exponential&) = default;
};
// intercept + slope·ln x, for x > 0.
struct Logarithmic {
  double intercept = 0;
  double slope = 0;
  friend bool operator==(const Logarithmic&, const Logarithmic&) = default;
};
// scale·x^exponent, for x > 0.
struct Power {
  double scale = 1;
  double exponent = 1;
  friend bool operator==(const Power&, const Power&) = default;
};
// No formula: the curve is its averaged points, in ascending x.
struct MovingAverage {
  std::vector<CurvePoint> points;
  friend bool operator==(const MovingAverage&, const MovingAverage&) = default;
};
}  // namespace fitted_curve

using FittedCurve = std::variant<fitted_curve::Polynomial, fitted_curve::Exponential, fitted_curve::Logarithmic,
                                 fitted_curve::Power, fitted_curve::MovingAverage>;

// One fitted trendline.
struct TrendlineFit {
  FittedCurve curve;
  double r_squared = 0;  // not clamped; 0 when it cannot be computed
  double x_min = 0;      // smallest x that entered the fit; first averaged x of a moving average
  double x_max = 0;      // largest such x; last averaged x of a moving average
  TrendlineKind kind = TrendlineKind::Linear;
};

// A fitted curve with the observed values it was fitted to and its own
// values at the same points, from which R² is measured.
struct CurveFit {
  FittedCurve curve;
  std::vector<double> observed;
  std::vector<double> fitted;
};

// Fitting.

// Fits the trendline to the pairs (xs[i], ys[i]); none when it cannot be fitted.
std::optional<TrendlineFit> fit_trendline(const ChartTrendline& trendline, std::span<const double> xs,
                                          std::span<const double> ys);
// (intercept, slope) of the least-squares line, or of the line through
// (0, intercept) when one is set.
std::optional<std::pair<double, double>> least_squares_line(std::span<const double> xs, std::span<const double> ys,
                                                            std::optional<double> intercept);
// Coefficients of the least-squares polynomial of the given order (1..6),
// constant term first; a set intercept fixes the constant term.
std::optional<std::vector<double>> polynomial_fit(std::span<const double> xs, std::span<const double> ys, int order,
                                                  std::optional<double> intercept);
// scale·e^(rate·x) over the pairs with y > 0; a set intercept above 0 fixes the scale.
std::optional<CurveFit> exponential_fit(std::span<const CurvePoint> pairs, std::optional<double> intercept);
// scale·x^exponent over the pairs with x > 0 and y > 0; a set intercept above 0 fixes the scale.
std::optional<CurveFit> power_fit(std::span<const CurvePoint> pairs, std::optional<double> intercept);
// The averages of `period` consecutive pairs (sorted by x), each at the x of its last pair.
std::optional<CurveFit> moving_average_points(std::span<const CurvePoint> pairs, unsigned period);
// The solution of A·x = r (1 to 8 equations, Gauss–Jordan with partial
// pivoting); none when singular or not finite.
std::optional<std::vector<double>> solve_linear_system(std::vector<std::vector<double>> a, std::vector<double> r);
// The fitted curve's value at x; none outside its domain, for a moving
// average, or when not finite.
std::optional<double> evaluate_trendline(const TrendlineFit& fit, double x);

// Curves, equations and labels.

// The pairs a series offers a trendline: the 1-based point number (the
// x value for scatter and bubble series) and the value of every point
// with a finite value, over the first `max_indices` point indices.
struct TrendlineInput {
  std::vector<double> xs;
  std::vector<double> ys;
};
TrendlineInput trendline_input(const ChartSeries& series, bool scatter, std::size_t max_indices);

// The x range a trendline is drawn over: the fitted range, extended by the
// trendline's forward and backward units (at most 24 each).
std::pair<double, double> trendline_x_range(const ChartTrendline& trendline, const TrendlineFit& fit);
// The curve between a and b (either order): 2 points for a straight line,
// 49 for a curve, the averaged points of a moving average.
std::vector<CurvePoint> sample_trendline_curve(const TrendlineFit& fit, double a, double b);
// The y values of the trendline curves of one series (its first 8
// trendlines), near enough to its data to widen its value axis; `scatter`
// is set for scatter and bubble series.
std::vector<double> series_trendline_points(const ChartSeries& series, bool scatter);
// "y = ..." for the fitted curve; none for a moving average.
std::optional<std::string> trendline_equation_text(const TrendlineFit& fit);
// The equation and R² lines the trendline asks for, joined by a line feed;
// empty when there is nothing to show.
std::string trendline_label(const ChartTrendline& trendline, const TrendlineFit& fit);
// "y = 1.5x² - 3x + 1" from the coefficients, constant term first.
std::string polynomial_text(std::span<const double> coefficients);
// The magnitude of v as an equation prints it: 12.35, 0.5, 2.50e6.
std::string format_coefficient(double v);
// "x", "x²", "x³" or "x^" followed by the exponent.
std::string x_power_text(double p);

// Error bars.

// Summary of a series' present, finite values.
struct SeriesValueStats {
  double count = 0;
  double mean = 0;     // 0 without values
  double std_dev = 0;  // sample standard deviation; 0 below two values
  friend bool operator==(const SeriesValueStats&, const SeriesValueStats&) = default;
};
SeriesValueStats series_value_stats(const ChartSeries& series);
// The (low, high) ends of the error bar of the point at `index` with value
// v; none when an end is not finite.
std::optional<std::pair<double, double>> error_bar_range(const ErrorBars& bars, const SeriesValueStats& stats,
                                                         std::size_t index, double v);

}  // namespace vantrel::model
