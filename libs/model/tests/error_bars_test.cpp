/*
 * Tests series_value_stats and error_bar_range. The stats count only finite values and give their
 * mean and sample standard deviation. The range for a point depends on the value_type string
 * (fixed, percentage, stdDev, stdErr or custom lists) and on the bar_type direction. The tests
 * expect no range when the point or a bar end is not finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/model/chart.hpp"
#include "vantrel/model/trendline.hpp"

namespace vantrel::model {
namespace {

using Values = std::vector<std::optional<double>>;
using Range = std::optional<std::pair<double, double>>;

ChartSeries series_of(Values values) {
  ChartSeries s;
  s.values = std::move(values);
  return s;
}

// Starts from default_error_bars and replaces the type, the amount and the direction, so a test
// sets only these three.
ErrorBars bars(std::string value_type, double value, std::string bar_type = "both") {
  ErrorBars b = default_error_bars();
  b.value_type = std::move(value_type);
  b.value = value;
  b.bar_type = std::move(bar_type);
  return b;
}

// A tolerance of 1e-3 allows the rounded constants such as 4.276. The ASSERT stops before
// dereferencing an empty result.
void expect_range(const Range& actual, std::pair<double, double> expected, const char* what) {
  ASSERT_TRUE(actual) << what;
  EXPECT_NEAR(actual->first, expected.first, 1e-3) << what;
  EXPECT_NEAR(actual->second, expected.second, 1e-3) << what;
}

TEST(SeriesValueStats, CountMeanAndSampleDeviation) {
  // The missing value and the NaN are skipped, leaving 2, 4, 4, 4, 5, 5, 7, 9. The mean is 40 / 8
  // = 5. The squared deviations add up to 32, so the sample variance is 32 / 7.
  const SeriesValueStats stats = series_value_stats(series_of({2, 4, 4, std::nullopt, 4, 5, NAN, 5, 7, 9}));
  EXPECT_EQ(stats.count, 8);
  EXPECT_EQ(stats.mean, 5);
  EXPECT_DOUBLE_EQ(stats.std_dev, std::sqrt(32.0 / 7.0));

  // A single finite value gives a deviation of 0. No finite values at all give all zeros.
  EXPECT_EQ(series_value_stats(series_of({std::nullopt, 3})), (SeriesValueStats{1, 3, 0}));
  EXPECT_EQ(series_value_stats(series_of({std::nullopt, INFINITY})), (SeriesValueStats{0, 0, 0}));
}

TEST(ErrorBarRange, ByValueTypeAndDirection) {
  const SeriesValueStats stats = series_value_stats(series_of({2, 4, 4, 4, 5, 5, 7, 9}));
  struct Case {
    const char* what;
    ErrorBars bars;
    double v;
    std::pair<double, double> range;
  };
  // Worked cases: stdDev 2 gives 2 × √(32/7) = 4.276 around the mean 5, whatever the point. stdErr
  // gives √(32/7) / √8 = 0.756 around the point and ignores the 99. The percentage uses the
  // magnitude: 10 % of −50 is 5. Type and direction names are case-sensitive, and unknown names
  // fall back to a fixed value and to both directions.
  const Case cases[] = {
      {"fixed, both", bars("fixedVal", 1), 5, {4, 6}},
      {"fixed, plus", bars("fixedVal", 1, "plus"), 5, {5, 6}},
      {"fixed, minus", bars("fixedVal", 1, "minus"), 5, {4, 5}},
      {"unknown direction acts as both", bars("fixedVal", 1, "Plus"), 5, {4, 6}},
      {"percentage of a negative value", bars("percentage", 10), -50, {-55, -45}},
      {"two deviations around the mean", bars("stdDev", 2), 9, {5 - 4.276, 5 + 4.276}},
      {"the same bar at every point", bars("stdDev", 2), 2, {5 - 4.276, 5 + 4.276}},
      {"standard error around the point", bars("stdErr", 99), 7, {7 - 0.756, 7 + 0.756}},
      {"letter case differs: a fixed value", bars("StdDev", 2), 7, {5, 9}},
      {"unknown type: a fixed value", bars("bogus", 0.5), 7, {6.5, 7.5}},
  };
  for (const Case& c : cases) expect_range(error_bar_range(c.bars, stats, 0, c.v), c.range, c.what);
}

TEST(ErrorBarRange, CustomAmountsAndFallbacks) {
  // The custom lists are indexed by point. A missing entry, or an index past the end of a list,
  // adds 0.
  ErrorBars custom = bars("cust", 1);
  custom.plus_values = {1, std::nullopt, -2};
  custom.minus_values = {0.5};
  const SeriesValueStats stats{};
  expect_range(error_bar_range(custom, stats, 0, 10), {9.5, 11}, "both amounts");
  expect_range(error_bar_range(custom, stats, 1, 10), {10, 10}, "missing plus, short minus list");
  // A negative plus amount puts the upper end at 10 − 2 = 8, and the pair is not reordered.
  expect_range(error_bar_range(custom, stats, 2, 10), {10, 8}, "negative plus ends below the point");
  expect_range(error_bar_range(custom, stats, 7, 10), {10, 10}, "beyond both lists");

  // One value: the deviation is 0 and the bars collapse.
  const SeriesValueStats one = series_value_stats(series_of({3}));
  expect_range(error_bar_range(bars("stdDev", 2), one, 0, 3), {3, 3}, "collapsed on the mean");
  expect_range(error_bar_range(bars("stdErr", 1), one, 0, 3), {3, 3}, "collapsed on the point");

  // A NaN point gives no range. 1e308 + 1e308 overflows to infinity, which also gives no range.
  EXPECT_FALSE(error_bar_range(bars("fixedVal", 1), stats, 0, NAN));
  EXPECT_FALSE(error_bar_range(bars("fixedVal", 1e308), stats, 0, 1e308));
}

}  // namespace
}  // namespace vantrel::model
