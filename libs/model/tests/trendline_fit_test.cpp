/*
 * Checks fit_trendline, which takes a trendline's settings and paired xs and ys and returns a
 * TrendlineFit (curve, R², x range and kind) or nothing. The pairs it keeps are finite, sorted by
 * x and capped in number, and each kind may drop more of them. least_squares_line, polynomial_fit
 * and solve_linear_system are also called directly, and evaluate_trendline reads a fitted curve
 * back at a single x. Lines and polynomials both come back as fitted_curve::Polynomial with
 * coefficients listed constant first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "vantrel/model/trendline.hpp"

namespace vantrel::model {
namespace {

// A NaN y marks a missing point.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
using Doubles = std::vector<double>;

ChartTrendline trend(TrendlineKind kind) {
  ChartTrendline t;
  t.kind = kind;
  return t;
}

ChartTrendline with_intercept(TrendlineKind kind, double b) {
  ChartTrendline t = trend(kind);
  t.intercept = b;
  return t;
}

ChartTrendline polynomial(std::uint32_t order) {
  ChartTrendline t = trend(TrendlineKind::Polynomial);
  t.order = order;
  return t;
}

ChartTrendline moving_average(std::uint32_t period) {
  ChartTrendline t = trend(TrendlineKind::MovingAverage);
  t.period = period;
  return t;
}

// std::get throws bad_variant_access when the curve holds another alternative, so a fit of the
// wrong shape fails the test instead of being read.
Doubles coefficients(const TrendlineFit& fit) { return std::get<fitted_curve::Polynomial>(fit.curve).coefficients; }
std::vector<CurvePoint> averaged(const TrendlineFit& fit) {
  return std::get<fitted_curve::MovingAverage>(fit.curve).points;
}

Doubles one_to(int n) {
  Doubles xs;
  for (int i = 1; i <= n; ++i) xs.push_back(i);
  return xs;
}

// One finite pair, no finite pair and no pair at all each give no fit for every kind.
TEST(FitTrendline, TooFewPointsGiveNoFitOfAnyKind) {
  const TrendlineKind kinds[] = {TrendlineKind::Exponential, TrendlineKind::Linear, TrendlineKind::Logarithmic,
                                 TrendlineKind::MovingAverage, TrendlineKind::Polynomial, TrendlineKind::Power};
  for (TrendlineKind kind : kinds) {
    EXPECT_FALSE(fit_trendline(trend(kind), Doubles{1, 2, 3}, Doubles{NaN, 5, NaN})) << static_cast<int>(kind);
    EXPECT_FALSE(fit_trendline(trend(kind), Doubles{1, 2}, Doubles{NaN, NaN})) << static_cast<int>(kind);
    EXPECT_FALSE(fit_trendline(trend(kind), Doubles{}, Doubles{})) << static_cast<int>(kind);
  }
}

// The points lie on y = 2x, so the slope is 2, the constant is 0 up to rounding and R² is exactly
// 1.
TEST(FitTrendline, StraightLines) {
  const auto free = fit_trendline(trend(TrendlineKind::Linear), Doubles{1, 2, 3}, Doubles{2, 4, 6});
  ASSERT_TRUE(free);
  EXPECT_NEAR(coefficients(*free)[0], 0, 1e-12);
  EXPECT_DOUBLE_EQ(coefficients(*free)[1], 2);
  EXPECT_EQ(free->r_squared, 1);
  EXPECT_EQ(free->x_min, 1);
  EXPECT_EQ(free->x_max, 3);
  EXPECT_EQ(free->kind, TrendlineKind::Linear);

  // Through (0, 1): slope Σ(y - 1)·x / Σx² = 22 / 14.
  const auto through_one = fit_trendline(with_intercept(TrendlineKind::Linear, 1), Doubles{1, 2, 3}, Doubles{2, 4, 6});
  ASSERT_TRUE(through_one);
  EXPECT_EQ(coefficients(*through_one), (Doubles{1, 22.0 / 14.0}));
  EXPECT_LT(through_one->r_squared, 1);

  // A NaN or infinite intercept is ignored.
  for (double b : {NaN, std::numeric_limits<double>::infinity()}) {
    const auto ignored = fit_trendline(with_intercept(TrendlineKind::Linear, b), Doubles{1, 2, 3}, Doubles{2, 4, 6});
    ASSERT_TRUE(ignored);
    EXPECT_DOUBLE_EQ(coefficients(*ignored)[1], 2);
  }
}

TEST(FitTrendline, EqualXGivesNoLineAndNoPolynomial) {
  // With every x equal, a line or polynomial in x cannot be solved for.
  EXPECT_FALSE(fit_trendline(trend(TrendlineKind::Linear), Doubles{2, 2, 2}, Doubles{1, 2, 3}));
  EXPECT_FALSE(fit_trendline(trend(TrendlineKind::Polynomial), Doubles{2, 2, 2}, Doubles{1, 2, 3}));
  // Through a set intercept only x = 0 everywhere is hopeless.
  EXPECT_TRUE(least_squares_line(Doubles{2, 2}, Doubles{1, 2}, 0.0));
  EXPECT_FALSE(least_squares_line(Doubles{0, 0}, Doubles{1, 2}, 0.0));
  EXPECT_FALSE(least_squares_line(Doubles{1, 2}, Doubles{1}, std::nullopt));
}

TEST(FitTrendline, PolynomialOrders) {
  struct Case {
    std::optional<std::uint32_t> order;
    int points;
    std::optional<std::size_t> coefficient_count;  // none: no fit
  };
  // Order n needs n + 1 points and gives n + 1 coefficients. Order 0, order 1 or no order on 3
  // points all give 3 coefficients, the same as order 2. Order 9 behaves like 6. The sine values
  // keep the data from fitting any lower degree exactly.
  const Case cases[] = {
      {6, 7, 7}, {6, 6, std::nullopt}, {0, 3, 3}, {1, 3, 3}, {std::nullopt, 3, 3},
      {2, 2, std::nullopt}, {9, 7, 7}, {9, 6, std::nullopt}, {3, 4, 4},
  };
  for (const Case& c : cases) {
    ChartTrendline t = trend(TrendlineKind::Polynomial);
    t.order = c.order;
    Doubles ys;
    for (int i = 1; i <= c.points; ++i) ys.push_back(std::sin(i));
    const auto fit = fit_trendline(t, one_to(c.points), ys);
    ASSERT_EQ(fit.has_value(), c.coefficient_count.has_value()) << c.order.value_or(99) << " / " << c.points;
    if (fit) {
      EXPECT_EQ(coefficients(*fit).size(), *c.coefficient_count) << c.order.value_or(99);
    }
  }
}

// The tolerances widen toward the constant term because, at x near 100, a small error in a higher
// coefficient moves the constant most.
TEST(FitTrendline, PolynomialRecoversItsCoefficients) {
  // y = 1.5x² - 3x + 1 on x far from 0: the centred equations expand back
  // into powers of x.
  Doubles xs;
  Doubles ys;
  for (double x = 100; x <= 110; x += 1) {
    xs.push_back(x);
    ys.push_back(1.5 * x * x - 3 * x + 1);
  }
  const auto fit = fit_trendline(polynomial(2), xs, ys);
  ASSERT_TRUE(fit);
  const Doubles c = coefficients(*fit);
  EXPECT_NEAR(c[0], 1, 1e-4);
  EXPECT_NEAR(c[1], -3, 1e-6);
  EXPECT_NEAR(c[2], 1.5, 1e-9);
  EXPECT_NEAR(fit->r_squared, 1, 1e-12);

  // With the constant fixed at 1, the other two follow.
  const auto fixed = fit_trendline([] {
    ChartTrendline t = polynomial(2);
    t.intercept = 1;
    return t;
  }(), xs, ys);
  ASSERT_TRUE(fixed);
  // A fixed constant is copied into the result exactly, not refitted.
  EXPECT_EQ(coefficients(*fixed)[0], 1);
  EXPECT_NEAR(coefficients(*fixed)[1], -3, 1e-6);
  EXPECT_NEAR(coefficients(*fixed)[2], 1.5, 1e-9);

  // A cubic of order 3 exactly, evaluated where it was not fitted.
  Doubles cubic_ys;
  for (double x : one_to(6)) cubic_ys.push_back(2 * x * x * x - x + 4);
  const auto cubic = fit_trendline(polynomial(3), one_to(6), cubic_ys);
  ASSERT_TRUE(cubic);
  EXPECT_NEAR(*evaluate_trendline(*cubic, 10), 2000 - 10 + 4, 1e-6);

  // polynomial_fit itself refuses order 0, and order 7 even with 8 points, so the mapping of 0 to
  // 2 and the cap at 6 happen before it is called.
  EXPECT_FALSE(polynomial_fit(Doubles{1, 2, 3}, Doubles{1, 2, 3}, 0, std::nullopt));
  EXPECT_FALSE(polynomial_fit(Doubles{1, 2, 3, 4, 5, 6, 7, 8}, Doubles{1, 2, 3, 4, 5, 6, 7, 8}, 7, std::nullopt));
}

TEST(FitTrendline, MovingAverages) {
  // Period 3 on 3 points leaves one average, and a single point is no fit.
  EXPECT_FALSE(fit_trendline(moving_average(3), Doubles{1, 2, 3}, Doubles{3, 6, 9}));

  // Each average sits at the x of its window's last point: (3 + 6 + 9) / 3 = 6 at x = 3 and (6 + 9
  // + 12) / 3 = 9 at x = 4. The fit's x range is that of the averages, 3 to 4.
  const auto four = fit_trendline(moving_average(3), Doubles{1, 2, 3, 4}, Doubles{3, 6, 9, 12});
  ASSERT_TRUE(four);
  EXPECT_EQ(averaged(*four), (std::vector<CurvePoint>{{3, 6}, {4, 9}}));
  EXPECT_EQ(four->x_min, 3);
  EXPECT_EQ(four->x_max, 4);
  EXPECT_EQ(four->kind, TrendlineKind::MovingAverage);

  // A period of 1 (or none) averages 2 points, 1000 averages 255.
  for (std::optional<std::uint32_t> period : {std::optional<std::uint32_t>(1), std::optional<std::uint32_t>()}) {
    ChartTrendline t = trend(TrendlineKind::MovingAverage);
    t.period = period;
    const auto pairs = fit_trendline(t, Doubles{1, 2, 3}, Doubles{2, 4, 8});
    ASSERT_TRUE(pairs);
    EXPECT_EQ(averaged(*pairs), (std::vector<CurvePoint>{{2, 3}, {3, 6}}));
  }
  // 257 points with a period capped at 255 give three windows, ending at x = 255, 256 and 257.
  // Only the last window holds the 255, so it averages to 1.
  const Doubles xs = one_to(257);
  Doubles ys(257, 0.0);
  ys.back() = 255;
  const auto wide = fit_trendline(moving_average(1000), xs, ys);
  ASSERT_TRUE(wide);
  EXPECT_EQ(averaged(*wide), (std::vector<CurvePoint>{{255, 0}, {256, 0}, {257, 1}}));

  // Unsorted x: the windows follow the sorted order, not the series'.
  const auto sorted = fit_trendline(moving_average(2), Doubles{3, 1, 2}, Doubles{30, 10, 20});
  ASSERT_TRUE(sorted);
  EXPECT_EQ(averaged(*sorted), (std::vector<CurvePoint>{{2, 15}, {3, 25}}));

  // Windows whose sum overflows are left out; one point left is no fit.
  const double big = std::numeric_limits<double>::max();
  // The window (big, big) overflows and is dropped. (big, 1) still averages to a finite value, but
  // that one point alone is not a fit.
  EXPECT_FALSE(fit_trendline(moving_average(2), Doubles{1, 2, 3}, Doubles{big, big, 1}));
}

TEST(FitTrendline, LogarithmicIgnoresXAtOrBelowZeroButKeepsItsRange) {
  Doubles ys;
  for (double x : {1.0, 2.0, 3.0}) ys.push_back(2 * std::log(x) + 1);
  // The pair at x = -1 is left out of the fit but still counts for x_min. A fit on the remaining
  // points passes through them exactly.
  const auto fit =
      fit_trendline(trend(TrendlineKind::Logarithmic), Doubles{-1, 1, 2, 3}, Doubles{500, ys[0], ys[1], ys[2]});
  ASSERT_TRUE(fit);
  const auto& curve = std::get<fitted_curve::Logarithmic>(fit->curve);
  EXPECT_NEAR(curve.intercept, 1, 1e-12);
  EXPECT_NEAR(curve.slope, 2, 1e-12);
  EXPECT_NEAR(fit->r_squared, 1, 1e-12);  // the point at -1 is not measured either
  EXPECT_EQ(fit->x_min, -1);
  EXPECT_EQ(fit->x_max, 3);
  // Only x = 2 is positive here, which is too few points.
  EXPECT_FALSE(fit_trendline(trend(TrendlineKind::Logarithmic), Doubles{-1, 0, 2}, Doubles{1, 2, 3}));
}

TEST(FitTrendline, ExponentialAndPower) {
  // y = 3·e^(0.5x), with a point at y <= 0 that the fit passes over.
  Doubles xs{1, 2, 3, 4};
  Doubles ys;
  for (double x : xs) ys.push_back(3 * std::exp(0.5 * x));
  ys[1] = -7;
  // The pair with y = -7 is left out, yet x_min still counts it and R² stays 1.
  const auto exponential = fit_trendline(trend(TrendlineKind::Exponential), xs, ys);
  ASSERT_TRUE(exponential);
  const auto& e = std::get<fitted_curve::Exponential>(exponential->curve);
  EXPECT_NEAR(e.scale, 3, 1e-9);
  EXPECT_NEAR(e.rate, 0.5, 1e-12);
  EXPECT_NEAR(exponential->r_squared, 1, 1e-12);
  EXPECT_EQ(exponential->x_min, 1);

  // A set intercept of -5 is ignored; one of 5 fixes the scale.
  const auto negative = fit_trendline(with_intercept(TrendlineKind::Exponential, -5), xs, ys);
  ASSERT_TRUE(negative);
  EXPECT_NEAR(std::get<fitted_curve::Exponential>(negative->curve).scale, 3, 1e-9);
  const auto five = fit_trendline(with_intercept(TrendlineKind::Exponential, 5), xs, ys);
  ASSERT_TRUE(five);
  EXPECT_DOUBLE_EQ(std::get<fitted_curve::Exponential>(five->curve).scale, 5);
  // Only y = 1 is positive, which is one point.
  EXPECT_FALSE(fit_trendline(trend(TrendlineKind::Exponential), Doubles{1, 2, 3}, Doubles{1, 0, -1}));

  // y = 2·x^1.5; x <= 0 and y <= 0 are both passed over.
  const auto power = fit_trendline(trend(TrendlineKind::Power), Doubles{-1, 1, 4, 9, 2},
                                   Doubles{5, 2, 16, 54, 0});
  ASSERT_TRUE(power);
  const auto& p = std::get<fitted_curve::Power>(power->curve);
  EXPECT_NEAR(p.scale, 2, 1e-12);
  EXPECT_NEAR(p.exponent, 1.5, 1e-12);
  EXPECT_NEAR(*evaluate_trendline(*power, 16), 128, 1e-9);
  // Only (1, 1) has both x and y positive.
  EXPECT_FALSE(fit_trendline(trend(TrendlineKind::Power), Doubles{-1, 1, 2}, Doubles{1, 1, -2}));
}

TEST(FitTrendline, RSquaredOfConstantData) {
  // Fitted exactly: 1; missed (a forced intercept): 0.
  const auto exact = fit_trendline(trend(TrendlineKind::Linear), Doubles{1, 2, 3}, Doubles{4, 4, 4});
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->r_squared, 1);
  const auto missed = fit_trendline(with_intercept(TrendlineKind::Linear, 0), Doubles{1, 2, 3}, Doubles{4, 4, 4});
  ASSERT_TRUE(missed);
  EXPECT_EQ(missed->r_squared, 0);
  // A fit worse than the mean is negative, not clamped.
  const auto worse = fit_trendline(with_intercept(TrendlineKind::Linear, 100), Doubles{1, 2, 3}, Doubles{1, 2, 3});
  ASSERT_TRUE(worse);
  EXPECT_LT(worse->r_squared, 0);
}

TEST(FitTrendline, SortsByXAndKeepsTheFirstTenThousandFinitePairs) {
  const auto unsorted = fit_trendline(trend(TrendlineKind::Linear), Doubles{3, 1, 2}, Doubles{6, 2, 4});
  ASSERT_TRUE(unsorted);
  EXPECT_EQ(unsorted->x_min, 1);
  EXPECT_EQ(unsorted->x_max, 3);
  EXPECT_DOUBLE_EQ(coefficients(*unsorted)[1], 2);

  // 5,000 missing points, then 10,000 on y = x, then one far off the line.
  Doubles xs;
  Doubles ys;
  for (int i = 0; i < 5'000; ++i) {
    xs.push_back(i);
    ys.push_back(NaN);
  }
  for (int i = 0; i < 10'000; ++i) {
    xs.push_back(i);
    ys.push_back(i);
  }
  xs.push_back(20'000);
  ys.push_back(-1e9);
  const auto fit = fit_trendline(trend(TrendlineKind::Linear), xs, ys);
  ASSERT_TRUE(fit);
  EXPECT_EQ(fit->x_max, 9'999);
  EXPECT_NEAR(coefficients(*fit)[1], 1, 1e-12);
}

TEST(SolveLinearSystem, PivotsAndRefusals) {
  // A zero on the diagonal needs the row swap.
  const auto swapped = solve_linear_system({{0, 1}, {1, 0}}, {2, 3});
  ASSERT_TRUE(swapped);
  EXPECT_EQ(*swapped, (Doubles{3, 2}));
  const auto three = solve_linear_system({{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}}, {8, -11, -3});
  ASSERT_TRUE(three);
  EXPECT_NEAR((*three)[0], 2, 1e-12);
  EXPECT_NEAR((*three)[1], 3, 1e-12);
  EXPECT_NEAR((*three)[2], -1, 1e-12);

  EXPECT_FALSE(solve_linear_system({{1, 2}, {2, 4}}, {1, 2}));          // singular
  EXPECT_FALSE(solve_linear_system({{1e-13}}, {1}));                    // below 1e-12
  EXPECT_FALSE(solve_linear_system({}, {}));                            // no equation
  EXPECT_FALSE(solve_linear_system({{1, 0}}, {1, 1}));                  // too few rows
  EXPECT_FALSE(solve_linear_system({{1, 0}, {1}}, {1, 1}));             // a short row
  EXPECT_FALSE(solve_linear_system({{1e-10}}, {1e300}));                // not finite
  // An identity system of 9 equations is refused for its size alone, while the 8 × 8 one below is
  // solved.
  std::vector<std::vector<double>> nine(9, Doubles(9, 0.0));
  for (std::size_t i = 0; i < 9; ++i) nine[i][i] = 1;
  EXPECT_FALSE(solve_linear_system(nine, Doubles(9, 1.0)));             // above 8 equations
  nine.resize(8);
  for (auto& row : nine) row.resize(8);
  EXPECT_TRUE(solve_linear_system(nine, Doubles(8, 1.0)));
}

TEST(EvaluateTrendline, DomainsAndOverflow) {
  // Only the curve is set; the fit's other fields keep their defaults.
  const auto at = [](FittedCurve curve, double x) { return evaluate_trendline(TrendlineFit{std::move(curve)}, x); };
  // 1 + 2·2 + 3·4 = 17, and a polynomial with no coefficients is 0.
  EXPECT_EQ(at(fitted_curve::Polynomial{{1, 2, 3}}, 2), 17);
  EXPECT_EQ(at(fitted_curve::Polynomial{}, 2), 0);
  EXPECT_FALSE(at(fitted_curve::Polynomial{{1, 1}}, NaN));
  EXPECT_FALSE(at(fitted_curve::Polynomial{{0, 0, 1}}, 1e200));  // the partial sum overflows
  // ln(0) and a power of a negative x have no value. ln(1) = 0 leaves the intercept 1, and 2·3² =
  // 18.
  EXPECT_FALSE(at(fitted_curve::Logarithmic{1, 1}, 0));
  EXPECT_EQ(at(fitted_curve::Logarithmic{1, 1}, 1), 1);
  EXPECT_FALSE(at(fitted_curve::Power{1, 2}, -1));
  EXPECT_EQ(at(fitted_curve::Power{2, 2}, 3), 18);
  // A rate of 0 leaves the scale 2, while e^5000 overflows and gives nothing.
  EXPECT_EQ(at(fitted_curve::Exponential{2, 0}, 5), 2);
  EXPECT_FALSE(at(fitted_curve::Exponential{1, 1000}, 5));
  // A moving average is a list of points, not a function, so it has no value at a single x.
  EXPECT_FALSE(at(fitted_curve::MovingAverage{{{1, 1}, {2, 2}}}, 1));
}

}  // namespace
}  // namespace vantrel::model
