// Fitting a trendline to a series' points: the finite pairs sorted by x,
// the fit of the trendline's kind, and R² measured in the units of y.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "vantrel/model/limits.hpp"
#include "vantrel/model/trendline.hpp"

namespace vantrel::model {
namespace {

// Machine epsilon of f64: the line fit refuses x values that differ only by
// rounding around their mean.
constexpr double EPSILON = 2.220446049250313e-16;

// A set but non-finite intercept becomes none, so fit_trendline treats it as if no intercept were
// set.
std::optional<double> usable(std::optional<double> v) {
  if (v && std::isfinite(*v)) return v;
  return std::nullopt;
}

// ln b for a set intercept above 0: the exponential and power fits are
// lines in logarithms.
std::optional<double> log_intercept(std::optional<double> b) {
  // A set intercept at or below 0, or one that is not finite, has no logarithm, so it leaves the
  // fit free instead of failing it.
  if (b && std::isfinite(*b) && *b > 0) return std::log(*b);
  return std::nullopt;
}

// Σ c_j·x^j from the constant term up; none once a partial sum is not finite.
std::optional<double> evaluate_polynomial(const std::vector<double>& coefficients, double x) {
  // Example: coefficients {1, 2, 3} at x = 2 give s = 1, then 5, then 17. If the power w
  // overflows, c·w becomes infinite or NaN, and the next check returns none.
  double s = 0;
  double w = 1;
  for (double c : coefficients) {
    s = c * w + s;
    if (!std::isfinite(s)) return std::nullopt;
    w = w * x;
  }
  return s;
}

// Empty or mismatched inputs give 0. The result can fall far below 0 when the curve fits worse
// than the plain mean does.
double r_squared(const std::vector<double>& observed, const std::vector<double>& fitted) {
  if (observed.empty() || observed.size() != fitted.size()) return 0;
  double sum = 0;
  for (double y : observed) sum += y;
  const double mean = sum / static_cast<double>(observed.size());
  double total = 0;
  double residual = 0;
  for (std::size_t i = 0; i < observed.size(); ++i) {
    total += (observed[i] - mean) * (observed[i] - mean);
    residual += (observed[i] - fitted[i]) * (observed[i] - fitted[i]);
  }
  // All observed values equal: the curve either hits them or it does not.
  if (total < 1e-18) return residual < 1e-12 ? 1 : 0;
  // Example: observed {1, 2, 3} against fitted {1, 2, 4} gives total 2 and residual 1, so R² =
  // 0.5.
  const double r = 1 - residual / total;
  return std::isfinite(r) ? r : 0;
}

// Splits the pairs into separate x and y vectors, in the same order, for the fits that need them
// apart.
std::vector<double> firsts(std::span<const CurvePoint> pairs) {
  std::vector<double> out;
  out.reserve(pairs.size());
  for (const auto& p : pairs) out.push_back(p.first);
  return out;
}

std::vector<double> seconds(std::span<const CurvePoint> pairs) {
  std::vector<double> out;
  out.reserve(pairs.size());
  for (const auto& p : pairs) out.push_back(p.second);
  return out;
}

// Coefficients are stored constant first, as {intercept, slope}, so evaluate_polynomial handles
// the line as a degree-1 polynomial. Fitted values follow the sorted x order of the pairs.
std::optional<CurveFit> linear_fit(std::span<const CurvePoint> pairs, std::optional<double> b) {
  const std::vector<double> xs = firsts(pairs);
  const std::vector<double> ys = seconds(pairs);
  const auto line = least_squares_line(xs, ys, b);
  if (!line) return std::nullopt;
  const auto [intercept, slope] = *line;
  CurveFit fit{fitted_curve::Polynomial{{intercept, slope}}, ys, {}};
  for (double x : xs) fit.fitted.push_back(x * slope + intercept);
  return fit;
}

// Only points with x above 0 are kept, both for the fit and for R², and fewer than two such points
// give none. Because the line is fitted in ln x, the intercept is the value of y at x = 1.
std::optional<CurveFit> logarithmic_fit(std::span<const CurvePoint> pairs, std::optional<double> b) {
  std::vector<double> log_xs;
  std::vector<double> ys;
  for (const auto& [x, y] : pairs)
    if (x > 0) {
      log_xs.push_back(std::log(x));
      ys.push_back(y);
    }
  if (log_xs.size() < 2) return std::nullopt;
  const auto line = least_squares_line(log_xs, ys, b);
  if (!line) return std::nullopt;
  const auto [intercept, slope] = *line;
  CurveFit fit{fitted_curve::Logarithmic{intercept, slope}, ys, {}};
  for (double lx : log_xs) fit.fitted.push_back(lx * slope + intercept);
  return fit;
}

// Orders below 3, including 1 and unset, become 2, and orders above MAX_TRENDLINE_POLYNOMIAL_ORDER
// are cut down to it. Order m needs at least m + 1 pairs, so order 2 needs 3.
std::optional<CurveFit> polynomial_curve_fit(std::span<const CurvePoint> pairs, std::optional<std::uint32_t> order,
                                             std::optional<double> b) {
  unsigned m = order.value_or(2);
  if (m < 3) m = 2;
  if (m > MAX_TRENDLINE_POLYNOMIAL_ORDER) m = MAX_TRENDLINE_POLYNOMIAL_ORDER;
  if (pairs.size() < m + 1) return std::nullopt;
  const std::vector<double> xs = firsts(pairs);
  const std::vector<double> ys = seconds(pairs);
  auto coefficients = polynomial_fit(xs, ys, static_cast<int>(m), b);
  if (!coefficients) return std::nullopt;
  std::vector<double> fitted;
  // A coefficient set that overflows at some data x leaves NaN here, which makes fit_trendline
  // reject the whole fit.
  constexpr double no_value = std::numeric_limits<double>::quiet_NaN();
  for (double x : xs) fitted.push_back(evaluate_polynomial(*coefficients, x).value_or(no_value));
  return CurveFit{fitted_curve::Polynomial{std::move(*coefficients)}, ys, std::move(fitted)};
}

}  // namespace

// Returns {intercept, slope}, with the intercept first. When an intercept is set, the slope
// minimises squared error for the line through (0, b), computed as Σ(y − b)x / Σx².
std::optional<std::pair<double, double>> least_squares_line(std::span<const double> xs, std::span<const double> ys,
                                                            std::optional<double> intercept) {
  const std::size_t n = xs.size();
  if (n != ys.size() || n < 2) return std::nullopt;
  if (intercept) {
    // The line through (0, b).
    const double b = *intercept;
    double sxy = 0;
    double sxx = 0;
    for (std::size_t i = 0; i < n; ++i) {
      sxy += (ys[i] - b) * xs[i];
      sxx += xs[i] * xs[i];
    }
    // Σx² is 0 only when every x is 0, and then no slope exists.
    if (sxx == 0 || !std::isfinite(sxx)) return std::nullopt;
    const double slope = sxy / sxx;
    if (!std::isfinite(slope)) return std::nullopt;
    return std::pair{b, slope};
  }
  // Example: xs {1, 2, 3} with ys {2, 4, 6} give means 2 and 4, sxy = 4 and sxx = 2, so the slope
  // is 2 and the intercept is 4 − 2·2 = 0.
  double sum_x = 0;
  double sum_y = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sum_x += xs[i];
    sum_y += ys[i];
  }
  const double count = static_cast<double>(n);
  const double mean_x = sum_x / count;
  const double mean_y = sum_y / count;
  double sxy = 0;
  double sxx = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sxy += (xs[i] - mean_x) * (ys[i] - mean_y);
    sxx += (xs[i] - mean_x) * (xs[i] - mean_x);
  }
  const double noise = EPSILON * std::fabs(mean_x);
  // An sxx at or under 4n(ε·|x̄|)² means the x values differ from their mean only by rounding, as
  // with many copies of one large x. A slope computed from them would be noise, so none is
  // returned.
  if (!std::isfinite(sxx) || sxx <= 4 * count * noise * noise) return std::nullopt;
  const double slope = sxy / sxx;
  const double b = mean_y - mean_x * slope;
  if (!std::isfinite(slope) || !std::isfinite(b)) return std::nullopt;
  return std::pair{b, slope};
}

// Coefficients come back constant first, m + 1 of them. The order must lie between 1 and
// MAX_TRENDLINE_POLYNOMIAL_ORDER, and there must be more points than the order.
std::optional<std::vector<double>> polynomial_fit(std::span<const double> xs, std::span<const double> ys, int order,
                                                  std::optional<double> intercept) {
  const std::size_t n = xs.size();
  if (n != ys.size() || order < 1 || order > static_cast<int>(MAX_TRENDLINE_POLYNOMIAL_ORDER) ||
      n <= static_cast<std::size_t>(order))
    return std::nullopt;
  const auto m = static_cast<std::size_t>(order);
  if (intercept) {
    // The constant term is fixed: m unknowns c_1..c_m over the powers x^1..x^m.
    const double b = *intercept;
    // These are the normal equations A·c = r, with A[p][q] = Σ x^(p+1)·x^(q+1) and r[p] = Σ (y −
    // b)·x^(p+1).
    std::vector<std::vector<double>> a(m, std::vector<double>(m, 0.0));
    std::vector<double> r(m, 0.0);
    std::vector<double> powers(m);
    for (std::size_t i = 0; i < n; ++i) {
      double w = xs[i];
      // powers[p] holds x^(p+1), because the fixed constant term leaves no x^0 column.
      for (std::size_t p = 0; p < m; ++p, w *= xs[i]) powers[p] = w;
      for (std::size_t p = 0; p < m; ++p) {
        // Only the upper triangle is summed here, and the loop below mirrors it, since A is
        // symmetric.
        for (std::size_t q = p; q < m; ++q) a[p][q] += powers[p] * powers[q];
        r[p] += (ys[i] - b) * powers[p];
      }
    }
    for (std::size_t p = 0; p < m; ++p)
      for (std::size_t q = 0; q < p; ++q) a[p][q] = a[q][p];
    auto solution = solve_linear_system(std::move(a), std::move(r));
    if (!solution) return std::nullopt;
    // The fixed b is put back in front of the solved c_1..c_m.
    std::vector<double> coefficients{b};
    coefficients.insert(coefficients.end(), solution->begin(), solution->end());
    for (double c : coefficients)
      if (!std::isfinite(c)) return std::nullopt;
    return coefficients;
  }

  // x is centred on its mean (u = x - x̄) to keep the normal equations well
  // conditioned; the solution is then expanded back into powers of x.
  double sum_x = 0;
  for (double x : xs) sum_x += x;
  const double mean_x = sum_x / static_cast<double>(n);
  const std::size_t size = m + 1;
  // These are the same normal equations over the powers u^0..u^m, which is why the size is m + 1.
  std::vector<std::vector<double>> a(size, std::vector<double>(size, 0.0));
  std::vector<double> r(size, 0.0);
  std::vector<double> powers(size);
  for (std::size_t i = 0; i < n; ++i) {
    const double u = xs[i] - mean_x;
    double w = 1;
    for (std::size_t p = 0; p < size; ++p, w *= u) powers[p] = w;
    for (std::size_t p = 0; p < size; ++p) {
      for (std::size_t q = p; q < size; ++q) a[p][q] += powers[p] * powers[q];
      r[p] += ys[i] * powers[p];
    }
  }
  for (std::size_t p = 0; p < size; ++p)
    for (std::size_t q = 0; q < p; ++q) a[p][q] = a[q][p];
  const auto centred = solve_linear_system(std::move(a), std::move(r));
  if (!centred) return std::nullopt;

  // c_k = Σ_{l=k..m} a_l·C(l, k)·(-x̄)^(l-k), with C from Pascal's triangle.
  std::vector<std::vector<double>> binomial(size, std::vector<double>(size, 0.0));
  // binomial[l][k] holds C(l, k). On the diagonal k = l only the upper-left term counts, and it is
  // 1 by induction, so C(l, l) = 1.
  for (std::size_t l = 0; l < size; ++l) {
    binomial[l][0] = 1;
    for (std::size_t k = 1; k <= l; ++k) binomial[l][k] = binomial[l - 1][k - 1] + (k < l ? binomial[l - 1][k] : 0);
  }
  std::vector<double> coefficients(size, 0.0);
  for (std::size_t k = 0; k < size; ++k) {
    double shift = 1;
    double c = 0;
    // shift starts at 1 and gains a factor of −x̄ at each step, which gives (−x̄)^(l−k). Example:
    // for m = 1, x̄ = 2 and centred {4, 2}, c_0 = 4 + 2·(−2) = 0 and c_1 = 2, which is y = 2x.
    for (std::size_t l = k; l < size; ++l, shift *= -mean_x) c += (*centred)[l] * binomial[l][k] * shift;
    if (!std::isfinite(c)) return std::nullopt;
    coefficients[k] = c;
  }
  return coefficients;
}

// Fits ln y = ln scale + rate·x using only the points with y above 0. Points with y at or below 0
// are dropped from both the fit and R².
std::optional<CurveFit> exponential_fit(std::span<const CurvePoint> pairs, std::optional<double> intercept) {
  std::vector<double> xs;
  std::vector<double> log_ys;
  std::vector<double> ys;
  for (const auto& [x, y] : pairs)
    if (y > 0) {
      xs.push_back(x);
      log_ys.push_back(std::log(y));
      ys.push_back(y);
    }
  if (xs.size() < 2) return std::nullopt;
  const auto line = least_squares_line(xs, log_ys, log_intercept(intercept));
  if (!line) return std::nullopt;
  // exp of a very negative intercept can underflow to 0, which the check below rejects.
  const double scale = std::exp(line->first);
  const double rate = line->second;
  if (scale == 0 || !std::isfinite(scale)) return std::nullopt;
  CurveFit fit{fitted_curve::Exponential{scale, rate}, std::move(ys), {}};
  for (double x : xs) fit.fitted.push_back(std::exp(rate * x) * scale);
  return fit;
}

// Fits ln y = ln scale + exponent·ln x, so a point counts only when both its x and its y are above
// 0.
std::optional<CurveFit> power_fit(std::span<const CurvePoint> pairs, std::optional<double> intercept) {
  std::vector<double> xs;
  std::vector<double> log_xs;
  std::vector<double> log_ys;
  std::vector<double> ys;
  for (const auto& [x, y] : pairs)
    if (x > 0 && y > 0) {
      xs.push_back(x);
      log_xs.push_back(std::log(x));
      log_ys.push_back(std::log(y));
      ys.push_back(y);
    }
  if (xs.size() < 2) return std::nullopt;
  const auto line = least_squares_line(log_xs, log_ys, log_intercept(intercept));
  if (!line) return std::nullopt;
  const double scale = std::exp(line->first);
  const double exponent = line->second;
  if (scale == 0 || !std::isfinite(scale)) return std::nullopt;
  CurveFit fit{fitted_curve::Power{scale, exponent}, std::move(ys), {}};
  for (double x : xs) fit.fitted.push_back(std::pow(x, exponent) * scale);
  return fit;
}

// Needs more points than the period. With period 2 and y {1, 3, 5} at x {1, 2, 3}, the points are
// (2, 2) and (3, 4), each placed at the x of its window's last point.
std::optional<CurveFit> moving_average_points(std::span<const CurvePoint> pairs, unsigned period) {
  if (period == 0 || pairs.size() <= period) return std::nullopt;
  fitted_curve::MovingAverage curve;
  std::vector<double> observed;
  std::vector<double> fitted;
  for (std::size_t i = period - 1; i < pairs.size(); ++i) {
    // Each window is summed afresh, in order, so every average is the same
    // whatever came before it.
    double sum = 0;
    for (std::size_t k = i + 1 - period; k <= i; ++k) sum += pairs[k].second;
    const double average = sum / period;
    if (!std::isfinite(average)) continue;
    curve.points.emplace_back(pairs[i].first, average);
    // Each average is compared with the y of the point it sits on, for R².
    observed.push_back(pairs[i].second);
    fitted.push_back(average);
  }
  // Non-finite averages are skipped, so fewer than two points may remain even when there were
  // enough inputs.
  if (curve.points.size() < 2) return std::nullopt;
  return CurveFit{std::move(curve), std::move(observed), std::move(fitted)};
}

std::optional<TrendlineFit> fit_trendline(const ChartTrendline& trendline, std::span<const double> xs,
                                          std::span<const double> ys) {
  // The first finite pairs, however many non-finite ones come between them.
  std::vector<CurvePoint> pairs;
  const std::size_t n = std::min(xs.size(), ys.size());
  // At most MAX_TRENDLINE_FIT_PAIRS pairs are taken, counting only finite ones, and any extra
  // entries in the longer span are ignored.
  for (std::size_t i = 0; i < n && pairs.size() < MAX_TRENDLINE_FIT_PAIRS; ++i)
    if (std::isfinite(xs[i]) && std::isfinite(ys[i])) pairs.emplace_back(xs[i], ys[i]);
  if (pairs.size() < 2) return std::nullopt;
  // The sort is stable, so points with the same x keep their input order. The moving average and
  // the x range both depend on this order.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const CurvePoint& a, const CurvePoint& b) { return a.first < b.first; });
  double x_min = pairs.front().first;
  double x_max = pairs.back().first;

  // A non-finite intercept counts as unset.
  const std::optional<double> b = usable(trendline.intercept);
  std::optional<CurveFit> fit;
  switch (trendline.kind) {
    case TrendlineKind::Linear:
      fit = linear_fit(pairs, b);
      break;
    case TrendlineKind::Logarithmic:
      fit = logarithmic_fit(pairs, b);
      break;
    case TrendlineKind::Exponential:
      fit = exponential_fit(pairs, b);
      break;
    case TrendlineKind::Power:
      fit = power_fit(pairs, b);
      break;
    case TrendlineKind::Polynomial:
      fit = polynomial_curve_fit(pairs, trendline.order, b);
      break;
    case TrendlineKind::MovingAverage: {
      // The period defaults to 2. Values below 3 become 2, and values above
      // MAX_MOVING_AVERAGE_PERIOD are cut down to it.
      unsigned period = trendline.period.value_or(2);
      if (period < 3) period = 2;
      if (period > MAX_MOVING_AVERAGE_PERIOD) period = MAX_MOVING_AVERAGE_PERIOD;
      fit = moving_average_points(pairs, period);
      if (fit) {
        const auto& points = std::get<fitted_curve::MovingAverage>(fit->curve).points;
        // The range starts at the first average, not at the first point, so with period 3 the
        // curve begins at the third x.
        x_min = points.front().first;
        x_max = points.back().first;
      }
      break;
    }
  }
  if (!fit) return std::nullopt;
  // Any non-finite fitted value rejects the fit, so R² below is always computed over finite
  // values.
  for (double f : fit->fitted)
    if (!std::isfinite(f)) return std::nullopt;
  const double r2 = r_squared(fit->observed, fit->fitted);
  // x_min and x_max are the data range before any forward or backward extension is applied.
  return TrendlineFit{std::move(fit->curve), r2, x_min, x_max, trendline.kind};
}

std::optional<double> evaluate_trendline(const TrendlineFit& fit, double x) {
  if (!std::isfinite(x)) return std::nullopt;
  // The moving average has no formula and falls through to the last branch, which gives none. Its
  // curve is taken from its points instead.
  const std::optional<double> value = std::visit(
      [x](const auto& curve) -> std::optional<double> {
        using T = std::decay_t<decltype(curve)>;
        if constexpr (std::is_same_v<T, fitted_curve::Polynomial>) {
          return evaluate_polynomial(curve.coefficients, x);
        } else if constexpr (std::is_same_v<T, fitted_curve::Exponential>) {
          // This line has no guard: a large rate·x overflows to infinity, and the check after the
          // visit turns that into none.
          return std::exp(curve.rate * x) * curve.scale;
        } else if constexpr (std::is_same_v<T, fitted_curve::Logarithmic>) {
          // ln and x^p are only taken for x above 0, so 0 and negative x give none.
          if (x <= 0) return std::nullopt;
          return std::log(x) * curve.slope + curve.intercept;
        } else if constexpr (std::is_same_v<T, fitted_curve::Power>) {
          if (x <= 0) return std::nullopt;
          return std::pow(x, curve.exponent) * curve.scale;
        } else {
          return std::nullopt;
        }
      },
      fit.curve);
  if (value && !std::isfinite(*value)) return std::nullopt;
  return value;
}

}  // namespace vantrel::model
