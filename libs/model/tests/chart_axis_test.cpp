/*
 * Exercises value-axis layout: nice_axis_scale picks minimum, maximum and major unit from a data
 * range, optional set bounds and unit, a tick budget and a padding flag; value_axis_extent finds
 * the range a chart's kind implies; stacked_index_count bounds how many stacked indexes are read;
 * and log_axis_scale picks exponent bounds and a step for a logarithmic axis. Charts come from
 * default_chart with series whose own kind and secondary flag matter in Combo charts, where
 * primary and secondary series are measured apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "chart/stacked_extent.hpp"
#include "vantrel/model/chart.hpp"
#include "vantrel/model/limits.hpp"

namespace vantrel::model {
namespace {

using Values = std::vector<std::optional<double>>;
using Extent = std::optional<std::pair<double, double>>;

// Defaults give a primary-axis series of kind AsChart; the tests change the kind or the secondary
// flag only inside Combo charts.
ChartSeries series_of(Values values, PlotKind kind = PlotKind::AsChart, bool secondary = false) {
  ChartSeries s;
  s.values = std::move(values);
  s.plot_kind = kind;
  s.secondary_axis = secondary;
  return s;
}

Chart chart_of(PlotKind kind, std::vector<ChartSeries> series) {
  Chart chart = default_chart();
  chart.plot_kind = kind;
  chart.series = std::move(series);
  return chart;
}

// One table row: low and high are the data range, set_min, set_max and set_unit are optional
// settings, budget is the tick budget and pad asks for room beyond the data.
struct ScaleCase {
  const char* what;
  double low, high;
  std::optional<double> set_min, set_max, set_unit;
  unsigned budget;
  bool pad;
  ValueAxisScale expected;
};

TEST(NiceAxisScale, Table) {
  const std::optional<double> none;
  // With pad, 10..100 reaches 150 in units of 50; without it, it stops at 100 in units of 20. A
  // set unit of 0.001 over 0..100 would need 100,000 ticks, so the chosen unit 50 is used, while a
  // set unit of 10 is kept even with a budget of 2. With set minimum -3 and unit 5 the maximum is
  // -3 + 6 × 5 = 27, the first whole-unit step at or above 24; a set maximum of 25 is kept even
  // though it is off the unit.
  const std::vector<ScaleCase> cases = {
      {"10..100 starts at zero", 10, 100, none, none, none, 5, true, {0, 150, 50}},
      {"90..100 keeps its range", 90, 100, none, none, none, 5, true, {85, 105, 5}},
      {"flat positive", 5, 5, none, none, none, 5, true, {0, 6, 2}},
      {"flat negative without pad", -3, -3, none, none, none, 5, false, {-3, 0, 1}},
      {"10..100 without pad", 10, 100, none, none, none, 5, false, {0, 100, 20}},
      {"set minimum and maximum 5", 1, 2, 5.0, 5.0, none, 5, true, {5, 6, 1}},
      {"set unit of 100,000 ticks ignored", 0, 100, none, none, 0.001, 5, true, {0, 150, 50}},
      {"set unit used whatever the budget", 0, 100, none, none, 10.0, 2, false, {0, 100, 10}},
      {"non-finite data gives 0..1", std::numeric_limits<double>::quiet_NaN(), 3, none, none, none, 5, false,
       {0, 1, 0.2}},
      {"all zero", 0, 0, none, none, none, 5, true, {0, 1, 0.2}},
      {"non-finite set values do not count", 10, 100, std::numeric_limits<double>::infinity(),
       std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 5, false,
       {0, 100, 20}},
      {"budget 0 reads as 1", 0, 10, none, none, none, 0, false, {0, 10, 10}},
      {"budget above 50 reads as 50", 0, 1000, none, none, none, 1000, false, {0, 1000, 20}},
      // A set minimum off the unit: the maximum lies whole units above it.
      {"set minimum -3, unit 5", -3, 24, -3.0, none, 5.0, 12, false, {-3, 27, 5}},
      {"set minimum -3, unit 5, padded", 0, 22, -3.0, none, 5.0, 12, true, {-3, 27, 5}},
      {"set minimum 0.5, chosen unit", 0, 10, 0.5, none, none, 5, false, {0.5, 10.5, 2}},
      {"set minimum on the unit", -3, 22, -5.0, none, 5.0, 12, false, {-5, 25, 5}},
      {"set minimum and maximum off the unit", -3, 24, -3.0, 25.0, 5.0, 12, false, {-3, 25, 5}},
  };
  // EXPECT_DOUBLE_EQ allows a few units in the last place, so units such as 0.2 need not be exact.
  for (const ScaleCase& c : cases) {
    const ValueAxisScale scale = nice_axis_scale(c.low, c.high, c.set_min, c.set_max, c.set_unit, c.budget, c.pad);
    EXPECT_DOUBLE_EQ(scale.minimum, c.expected.minimum) << c.what;
    EXPECT_DOUBLE_EQ(scale.maximum, c.expected.maximum) << c.what;
    EXPECT_DOUBLE_EQ(scale.major_unit, c.expected.major_unit) << c.what;
  }
}

// Data of ±1e300 must still give finite bounds that reach the clamp magnitude on each side and
// span at least one major unit.
TEST(NiceAxisScale, HugeValuesStayFiniteWithinTheClamp) {
  const ValueAxisScale scale = nice_axis_scale(-1e300, 1e300, std::nullopt, std::nullopt, std::nullopt, 5, true);
  EXPECT_TRUE(std::isfinite(scale.minimum) && std::isfinite(scale.maximum) && std::isfinite(scale.major_unit));
  EXPECT_LE(scale.minimum, -MAX_AXIS_VALUE_MAGNITUDE);
  EXPECT_GE(scale.maximum, MAX_AXIS_VALUE_MAGNITUDE);
  EXPECT_GE(scale.maximum, scale.minimum + scale.major_unit);
}

// Stacked columns put 3 + 2 = 5 at the first index and stack the -1 below zero at the second,
// giving -1..5; all-positive totals still reach down to 0, as 0..7 shows. Percent-stacked kinds
// span 0..1, or 0..0 with no values. In Combo, stacked bars join the line's values for -7..9 and
// percent-stacking with a line gives 0..3, while the secondary -5 leaves the primary at 0..1. A
// Combo axis with no series of its own gives nullopt, but a non-Combo chart without series gives
// (0, 0).
TEST(ValueAxisExtent, StackingAndFallbacks) {
  struct Case {
    const char* what;
    Chart chart;
    bool secondary;
    Extent expected;
  };
  const std::vector<Case> cases = {
      {"stacked columns", chart_of(PlotKind::ColumnStacked, {series_of({3, 4}), series_of({2, -1})}), false,
       std::pair{-1.0, 5.0}},
      {"percent-stacked columns", chart_of(PlotKind::ColumnPercentStacked, {series_of({3, 4}), series_of({2, -1})}),
       false, std::pair{0.0, 1.0}},
      {"percent-stacked without values", chart_of(PlotKind::BarPercentStacked, {series_of({std::nullopt})}), false,
       std::pair{0.0, 0.0}},
      {"stacked totals include zero", chart_of(PlotKind::AreaStacked, {series_of({3, 4}), series_of({2, 3})}),
       false, std::pair{0.0, 7.0}},
      {"plain kind: smallest and largest", chart_of(PlotKind::Line, {series_of({3, std::nullopt, 9}),
                                                                     series_of({4, -2})}),
       false, std::pair{-2.0, 9.0}},
      {"no series: (0, 0) on the primary axis", chart_of(PlotKind::Line, {}), false, std::pair{0.0, 0.0}},
      {"series without values: (0, 0)", chart_of(PlotKind::Line, {series_of({})}), false, std::pair{0.0, 0.0}},
      {"no secondary axis outside Combo", chart_of(PlotKind::Line, {series_of({1})}), true, std::nullopt},
      {"Combo with no secondary series", chart_of(PlotKind::Combo, {series_of({1, 2}, PlotKind::Line)}), true,
       std::nullopt},
      {"Combo with no primary series", chart_of(PlotKind::Combo, {series_of({1, 2}, PlotKind::Line, true)}),
       false, std::nullopt},
      {"Combo secondary series", chart_of(PlotKind::Combo, {series_of({100}, PlotKind::ColumnClustered),
                                                            series_of({1, 2}, PlotKind::Line, true)}),
       true, std::pair{1.0, 2.0}},
      {"Combo stacked bars with a line", chart_of(PlotKind::Combo, {series_of({3, 4}, PlotKind::ColumnStacked),
                                                                    series_of({2, -1}, PlotKind::ColumnStacked),
                                                                    series_of({9, -7}, PlotKind::Line)}),
       false, std::pair{-7.0, 9.0}},
      {"Combo with a percent-stacked series", chart_of(PlotKind::Combo, {series_of({0.2}, PlotKind::BarPercentStacked),
                                                                         series_of({3}, PlotKind::Line)}),
       false, std::pair{0.0, 3.0}},
      {"Combo percent-stacked alone", chart_of(PlotKind::Combo, {series_of({0.2}, PlotKind::ColumnPercentStacked),
                                                                 series_of({-5}, PlotKind::Line, true)}),
       false, std::pair{0.0, 1.0}},
  };
  for (const Case& c : cases) EXPECT_EQ(value_axis_extent(c.chart, c.secondary), c.expected) << c.what;
}

// Running totals are 10, 15 and 15 - 30 = -15, so the extent is -15..15; a waterfall has no
// secondary axis.
TEST(ValueAxisExtent, WaterfallTakesItsRunningTotals) {
  Chart chart = chart_of(PlotKind::Waterfall, {series_of({10, 5, -30})});
  EXPECT_EQ(value_axis_extent(chart, false), (std::pair{-15.0, 15.0}));
  EXPECT_EQ(value_axis_extent(chart, true), std::nullopt);
}

// The count is the longest length cut so that series × count stays within
// MAX_STACKED_EXTENT_VALUES: four series of SIZE_MAX values get 2,500,000 indexes, 10,000,000
// series get 1 and 20,000,000 get none; zero series or zero length read nothing.
TEST(ValueAxisExtent, StackedIndexCountBoundsTheValuesRead) {
  struct Case {
    std::size_t series, longest, expected;
  };
  const std::vector<Case> cases = {
      {2, 5, 5},
      {0, 5, 0},
      {3, 0, 0},
      {1, 20'000'000, 10'000'000},
      {10, 2'000'000, 1'000'000},
      {10'000'000, 3, 1},
      {20'000'000, 3, 0},
      {4, std::numeric_limits<std::size_t>::max(), 2'500'000},
  };
  for (const Case& c : cases) {
    const std::size_t k = stacked_index_count(c.series, c.longest);
    EXPECT_EQ(k, c.expected) << c.series << " x " << c.longest;
    EXPECT_LE(k * c.series, MAX_STACKED_EXTENT_VALUES);
  }
  // Series of different lengths: each index sums the values it has.
  Chart chart = chart_of(PlotKind::ColumnStacked, {series_of({1, 2}), series_of({1, 2, 3})});
  // Index 0 sums 1 + 1 = 2, index 1 sums 2 + 2 = 4 and index 2 has only the 3, so the range is
  // 0..4.
  EXPECT_EQ(value_axis_extent(chart, false), (std::pair{0.0, 4.0}));
}

TEST(LogAxisScale, ExponentsAndFallbacks) {
  Chart chart = chart_of(PlotKind::Line, {series_of({3, 250, 2000})});
  chart.value_axis_log_base = 10;
  // With base 10, the values 3..2000 lie between 10^0 and 10^4, so the exponents run 0..4; a
  // budget of 2 or 3 ticks widens the step to 2.
  EXPECT_EQ(log_axis_scale(chart, 5), (LogAxisScale{0, 4, 1}));
  EXPECT_EQ(log_axis_scale(chart, 2), (LogAxisScale{0, 4, 2}));
  EXPECT_EQ(log_axis_scale(chart, 3), (LogAxisScale{0, 4, 2}));

  chart.value_axis_min = 10;
  chart.value_axis_max = 1e5;
  // The set bounds 10 and 1e5 become exponents 1 and 5.
  EXPECT_EQ(log_axis_scale(chart, 5), (LogAxisScale{1, 5, 1}));

  Chart non_positive = chart_of(PlotKind::Line, {series_of({0, -5, std::nullopt})});
  non_positive.value_axis_log_base = 10;
  // With no positive value there is nothing to take a logarithm of, so no log scale results.
  EXPECT_EQ(log_axis_scale(non_positive, 5), std::nullopt);

  Chart linear = chart_of(PlotKind::Line, {series_of({3, 2000})});
  // No log base, or a base of 1.5, gives nullopt.
  EXPECT_EQ(log_axis_scale(linear, 5), std::nullopt);
  linear.value_axis_log_base = 1.5;
  EXPECT_EQ(log_axis_scale(linear, 5), std::nullopt);

  // In a Combo chart only the primary series count.
  Chart combo = chart_of(PlotKind::Combo, {series_of({3, 20}, PlotKind::Line), series_of({1e6}, PlotKind::Line, true)});
  combo.value_axis_log_base = 10;
  // Only 3 and 20 count, giving exponents 0..2; the secondary 1e6 would have reached 6.
  EXPECT_EQ(log_axis_scale(combo, 5), (LogAxisScale{0, 2, 1}));
}

}  // namespace
}  // namespace vantrel::model
