/*
 * Checks the steps that turn a chart series into trendline points and text: trendline_input picks
 * the (x, y) pairs, trendline_x_range and sample_trendline_curve turn a fit into points over an
 * extended x range, series_trendline_points and value_axis_extent decide how far those points
 * widen the value axis, and format_coefficient, x_power_text, trendline_equation_text and
 * trendline_label build the label. The helpers below fill only the fields each test needs and
 * leave the rest at their defaults.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/model/chart.hpp"
#include "vantrel/model/trendline.hpp"

namespace vantrel::model {
namespace {

using Doubles = std::vector<double>;
using Values = std::vector<std::optional<double>>;

ChartTrendline trend(TrendlineKind kind) {
  ChartTrendline t;
  t.kind = kind;
  return t;
}

// The fit defaults to the x range 0 to 1 and an R² of 0, so tests of sampling or text need give
// only the curve; the initializer order follows TrendlineFit's fields: curve, r², x_min, x_max,
// kind.
TrendlineFit fit_of(FittedCurve curve, TrendlineKind kind, double x_min = 0, double x_max = 1, double r2 = 0) {
  return TrendlineFit{std::move(curve), r2, x_min, x_max, kind};
}

ChartSeries series_of(Values values, std::vector<ChartTrendline> trendlines) {
  ChartSeries s;
  s.values = std::move(values);
  s.trendlines = std::move(trendlines);
  return s;
}

// Without x values a point's x is its 1-based position, so the missing first value and the NaN
// fourth are dropped and 3 and 5 sit at x = 2 and 3. The last argument limits the positions
// scanned, not the points kept: with 2 only the missing value and 3 are read, leaving x = 2 alone.
TEST(TrendlineInput, PointNumbersOrXValues) {
  ChartSeries line = series_of({std::nullopt, 3, 5, NAN}, {});
  const TrendlineInput by_number = trendline_input(line, false, 10'000);
  EXPECT_EQ(by_number.xs, (Doubles{2, 3}));
  EXPECT_EQ(by_number.ys, (Doubles{3, 5}));
  EXPECT_EQ(trendline_input(line, false, 2).xs, (Doubles{2}));

  // Scatter: the x value, and no point without one.
  line.x_values = {10, std::nullopt, 30};
  // Position 1 has an x but no y, position 2 a y but no x, and position 4 a NaN y, so only (30, 5)
  // is left.
  const TrendlineInput by_x = trendline_input(line, true, 10'000);
  EXPECT_EQ(by_x.xs, (Doubles{30}));
  EXPECT_EQ(by_x.ys, (Doubles{5}));
}

TEST(TrendlineXRange, ExtensionsAreCapped) {
  struct Case {
    TrendlineKind kind;
    std::optional<double> backward, forward;
    std::pair<double, double> range;
  };
  // The data spans x = 1 to 10. A backward extension of 2 gives -1, and a forward one of 100 stops
  // at 34, 24 past the data. A negative or NaN extension is ignored and 0.5 is kept as given. A
  // moving average takes no extension at all.
  const Case cases[] = {
      {TrendlineKind::Linear, 2, 100, {-1, 34}},
      {TrendlineKind::Polynomial, -3, std::nullopt, {1, 10}},
      {TrendlineKind::Exponential, NAN, 0.5, {1, 10.5}},
      {TrendlineKind::MovingAverage, 2, 100, {1, 10}},
  };
  for (const Case& c : cases) {
    ChartTrendline t = trend(c.kind);
    t.backward = c.backward;
    t.forward = c.forward;
    EXPECT_EQ(trendline_x_range(t, fit_of(fitted_curve::Polynomial{{0, 1}}, c.kind, 1, 10)), c.range)
        << static_cast<int>(c.kind);
  }
}

// The ends may come in either order: (5, 1) still samples from 1 up to 5. A straight line is just
// its two end points: y = 1 + 2x gives 3 and 11.
TEST(SampleTrendlineCurve, LinesCurvesAndAverages) {
  const auto line = sample_trendline_curve(fit_of(fitted_curve::Polynomial{{1, 2}}, TrendlineKind::Linear), 5, 1);
  EXPECT_EQ(line, (std::vector<CurvePoint>{{1, 3}, {5, 11}}));

  const auto curve =
      sample_trendline_curve(fit_of(fitted_curve::Polynomial{{0, 0, 1}}, TrendlineKind::Polynomial), 5, 1);
  // Any other curve is sampled 49 times over 48 equal steps, so sample 24 of 1..5 lands on the
  // midpoint 3.
  ASSERT_EQ(curve.size(), 49u);
  EXPECT_EQ(curve.front(), (CurvePoint{1, 1}));
  EXPECT_EQ(curve.back(), (CurvePoint{5, 25}));
  EXPECT_EQ(curve[24].first, 3);

  // Samples at x <= 0 have no logarithm: x = -2 + 4i/48 > 0 for i > 24.
  const auto logarithmic =
      sample_trendline_curve(fit_of(fitted_curve::Logarithmic{0, 1}, TrendlineKind::Logarithmic), -2, 2);
  ASSERT_EQ(logarithmic.size(), 24u);
  for (const auto& [x, y] : logarithmic) EXPECT_GT(x, 0);

  // A moving average is its own points, not cut to the range.
  const fitted_curve::MovingAverage average{{{1, 1}, {2, NAN}, {9, 3}}};
  // The point with a NaN y is dropped, and x = 9 stays although the range ends at 3; a NaN range
  // end leaves nothing.
  EXPECT_EQ(sample_trendline_curve(fit_of(average, TrendlineKind::MovingAverage), 2, 3),
            (std::vector<CurvePoint>{{1, 1}, {9, 3}}));
  EXPECT_TRUE(sample_trendline_curve(fit_of(average, TrendlineKind::MovingAverage), NAN, 3).empty());
}

// The parabola through (1, 0), (2, 0), (3, 10) is y = 5x² - 15x + 10; a forward extension of 24
// runs it to x = 27, where it reaches 3250. The window around 5 is therefore -75 to 85.
TEST(SeriesTrendlinePoints, OnlyValuesNearTheDataWidenTheAxis) {
  // Data between 0 and 10; the parabola through it runs to about 3250 at
  // the forward end, but only values within 80 of the middle (5) count.
  ChartTrendline steep = trend(TrendlineKind::Polynomial);
  steep.forward = 24;
  const ChartSeries series = series_of({0, 0, 10}, {steep});
  const Doubles ys = series_trendline_points(series, false);
  ASSERT_FALSE(ys.empty());
  double highest = -1e300;
  for (double y : ys) {
    EXPECT_GE(y, -75);
    EXPECT_LE(y, 85);
    highest = std::fmax(highest, y);
  }
  EXPECT_GT(highest, 10);

  Chart chart = default_chart();
  chart.plot_kind = PlotKind::LineMarkers;
  chart.series = {series};
  const auto extent = value_axis_extent(chart, false);
  ASSERT_TRUE(extent);
  EXPECT_LT(extent->first, 0);  // the parabola dips below 0 between x = 1 and 2
  // The axis top is exactly the highest kept trendline value, not the data maximum of 10.
  EXPECT_EQ(extent->second, highest);

  // Stacked charts are not widened.
  chart.plot_kind = PlotKind::LineStacked;
  EXPECT_EQ(value_axis_extent(chart, false), (std::pair{0.0, 10.0}));
}

// An order-6 polynomial needs 7 points, so on 3 points none of the 8 fits and the ninth, a line,
// is never reached. Nine lines give 16 points: 8 lines with 2 end points each.
TEST(SeriesTrendlinePoints, FirstEightTrendlinesOnly) {
  // A trendline that cannot be fitted still takes one of the 8 places.
  ChartTrendline unfit = trend(TrendlineKind::Polynomial);
  unfit.order = 6;
  std::vector<ChartTrendline> trendlines(8, unfit);
  trendlines.push_back(trend(TrendlineKind::Linear));
  EXPECT_TRUE(series_trendline_points(series_of({1, 2, 3}, trendlines), false).empty());
  EXPECT_EQ(series_trendline_points(series_of({1, 2, 3}, std::vector(9, trend(TrendlineKind::Linear))), false).size(),
            16u);

  // A scatter series without x values has nothing to fit.
  EXPECT_TRUE(series_trendline_points(series_of({1, 2, 3}, {trend(TrendlineKind::Linear)}), true).empty());
}

// Coefficients are listed constant first and printed highest power first. Terms with a tiny
// coefficient are dropped, a coefficient of 1 or -1 becomes a bare x or -x, and an empty or
// all-zero polynomial reads "y = 0". The exponential keeps its scale even when it is 1.
TEST(TrendlineEquationText, Curves) {
  struct Case {
    FittedCurve curve;
    const char* text;
  };
  const Case cases[] = {
      {fitted_curve::Exponential{1, 2}, "y = 1e^(2x)"},
      {fitted_curve::Exponential{2.5, -0.3}, "y = 2.5e^(-0.3x)"},
      {fitted_curve::Polynomial{{1, -1}}, "y = -x + 1"},
      {fitted_curve::Polynomial{{-2, 0, 0}}, "y = -2"},
      {fitted_curve::Polynomial{{1e-10, 1}}, "y = x"},
      {fitted_curve::Polynomial{{1, -3, 1.5}}, "y = 1.5x\u00B2 - 3x + 1"},
      {fitted_curve::Polynomial{{0, -1}}, "y = -x"},
      {fitted_curve::Polynomial{{0, 0}}, "y = 0"},
      {fitted_curve::Polynomial{{}}, "y = 0"},
      {fitted_curve::Polynomial{{1, 2}}, "y = 2x + 1"},
      {fitted_curve::Polynomial{{0, 0, 0, -2, 0, 0, 1}}, "y = x^6 - 2x\u00B3"},
      {fitted_curve::Logarithmic{3.4, 1.2}, "y = 1.2ln(x) + 3.4"},
      {fitted_curve::Logarithmic{3.4, 1e-12}, "y = 3.4"},
      {fitted_curve::Power{3.1, 0.52}, "y = 3.1x^0.52"},
      {fitted_curve::Power{1.0000001, -0.5}, "y = x^-0.5"},
      {fitted_curve::Power{-2, 2}, "y = -2x\u00B2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(trendline_equation_text(fit_of(c.curve, TrendlineKind::Linear)), c.text) << c.text;
  // A moving average has no equation, so the result is empty.
  EXPECT_FALSE(trendline_equation_text(fit_of(fitted_curve::MovingAverage{}, TrendlineKind::MovingAverage)));
}

// Only the magnitude is printed (-4 gives "4"). Fixed form keeps at most three decimals, fewer as
// the integer part grows, and drops trailing zeros. Very small or large values switch to
// scientific form with three significant digits. NaN and infinity print as "0".
TEST(FormatCoefficient, FixedAndScientificForms) {
  struct Case {
    double v;
    const char* text;
  };
  const Case cases[] = {
      {999999.96, "1000000"}, {0.0009, "9.00e-4"}, {-4, "4"},          {12.345, "12.35"},
      {123.456, "123.5"},     {0.000123, "1.23e-4"}, {2500000, "2.50e6"}, {2, "2"},
      {0.5, "0.5"},           {0, "0"},             {NAN, "0"},        {INFINITY, "0"},
      {0.001, "0.001"},       {1e-300, "1.00e-300"}, {1e21, "1.00e21"}, {9.9996, "10"},
      // Exact binary ties go to the even digit.
      {0.0625, "0.062"},      {0.1875, "0.188"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_coefficient(c.v), c.text) << c.v;

  // An exponent within rounding of 1 is a bare x, 2 and 3 use superscript digits, and others use a
  // caret.
  EXPECT_EQ(x_power_text(1.0000001), "x");
  EXPECT_EQ(x_power_text(2), "x\u00B2");
  EXPECT_EQ(x_power_text(3), "x\u00B3");
  EXPECT_EQ(x_power_text(4), "x^4");
  EXPECT_EQ(x_power_text(-0.5), "x^-0.5");
}

// With both flags the equation comes first and R² goes on a second line; 0.99951 shows as 1.
TEST(TrendlineLabel, LinesByFlags) {
  ChartTrendline both = trend(TrendlineKind::Linear);
  both.display_equation = true;
  both.display_r_squared = true;
  const fitted_curve::Polynomial line{{1, 2}};
  EXPECT_EQ(trendline_label(both, fit_of(line, TrendlineKind::Linear, 0, 1, 0.99951)), "y = 2x + 1\nR\u00B2 = 1");

  ChartTrendline r_only = trend(TrendlineKind::Linear);
  r_only.display_r_squared = true;
  struct Case {
    double r2;
    const char* text;
  };
  // R² alone keeps three decimals, keeps trailing zeros, keeps its sign and shows NaN as 0.000.
  const Case cases[] = {
      {0.9994, "R\u00B2 = 0.999"}, {0.95, "R\u00B2 = 0.950"}, {-0.12, "R\u00B2 = -0.120"}, {NAN, "R\u00B2 = 0.000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(trendline_label(r_only, fit_of(line, TrendlineKind::Linear, 0, 1, c.r2)), c.text);
  // Fixed form is kept even for -1e300: 301 integer digits plus ".000".
  const std::string far_off = trendline_label(r_only, fit_of(line, TrendlineKind::Linear, 0, 1, -1e300));
  EXPECT_EQ(far_off.substr(0, 11), "R\u00B2 = -1000");
  EXPECT_EQ(far_off.size(), std::string("R\u00B2 = -").size() + 301 + 4);

  ChartTrendline average = both;
  average.kind = TrendlineKind::MovingAverage;
  // A moving average gets no label even with both flags, and a trendline with neither flag gets
  // none either.
  EXPECT_EQ(trendline_label(average, fit_of(fitted_curve::MovingAverage{}, TrendlineKind::MovingAverage, 0, 1, 1)), "");
  EXPECT_EQ(trendline_label(trend(TrendlineKind::Linear), fit_of(line, TrendlineKind::Linear)), "");
}

}  // namespace
}  // namespace vantrel::model
