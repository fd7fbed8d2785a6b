// Box-and-whisker statistics (both quartile methods, fences, whiskers,
// outliers, mean) and the grouping of points by category, small and large.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/model/box_whisker.hpp"

namespace vantrel::model {
namespace {

using Values = std::vector<std::optional<double>>;
using Texts = std::vector<std::string>;

// Each value list becomes one series over the shared categories, and lists may be longer or
// shorter than the categories.
Chart box_chart(Texts categories, std::vector<Values> series_values) {
  Chart chart = default_chart();
  chart.plot_kind = PlotKind::BoxWhisker;
  chart.categories = std::move(categories);
  for (Values& values : series_values) {
    ChartSeries series;
    series.values = std::move(values);
    chart.series.push_back(std::move(series));
  }
  return chart;
}

// Exclusive quartiles of 1..8 land at 2.25 and 6.75, inclusive ones at 2.75 and 6.25; for {3, 1}
// exclusive gives the extremes 1 and 3, inclusive 1.5 and 2.5. Adding 30 makes it an outlier and
// stops the high whisker at 8. In {3, -100, 2, 1} the -100 is an outlier, the low whisker sits at
// q1 (-24.25) rather than 1, and the mean is -94 / 4 = -23.5. Inputs are given out of order.
TEST(BoxWhisker, WorkedStatistics) {
  struct Case {
    std::vector<double> values;
    bool inclusive;
    double q1, median, q3, low, high;
    std::vector<double> outliers;
    double mean;
  };
  const std::vector<double> one_to_eight{8, 7, 6, 5, 4, 3, 2, 1};
  std::vector<double> with_thirty = one_to_eight;
  with_thirty.push_back(30);
  const std::vector<Case> cases{
      {{5}, false, 5, 5, 5, 5, 5, {}, 5},
      {{5}, true, 5, 5, 5, 5, 5, {}, 5},
      {{3, 1}, false, 1, 2, 3, 1, 3, {}, 2},
      {{3, 1}, true, 1.5, 2, 2.5, 1, 3, {}, 2},
      {one_to_eight, false, 2.25, 4.5, 6.75, 1, 8, {}, 4.5},
      {one_to_eight, true, 2.75, 4.5, 6.25, 1, 8, {}, 4.5},
      {with_thirty, false, 2.5, 5, 7.5, 1, 8, {30}, 66.0 / 9.0},
      {{3, -100, 2, 1}, true, -24.25, 1.5, 2.25, -24.25, 3, {-100}, -23.5},
      {{4, 4, 4}, false, 4, 4, 4, 4, 4, {}, 4},
  };
  for (const Case& c : cases) {
    const std::optional<BoxWhiskerStats> stats = box_whisker_stats(c.values, c.inclusive);
    ASSERT_TRUE(stats.has_value());
    // The initializer follows the field order: outliers, low whisker, q1, median, q3, high
    // whisker, mean.
    const BoxWhiskerStats expected{c.outliers, c.low, c.q1, c.median, c.q3, c.high, c.mean};
    EXPECT_EQ(*stats, expected) << c.values.size() << " values, inclusive " << c.inclusive;
  }
  EXPECT_EQ(box_whisker_stats({}, false), std::nullopt);
}

TEST(BoxWhisker, Groups) {
  // a, b, a, c: the values at 0 and 2 form a; point 4 lies beyond the list and is dropped.
  const BoxWhiskerGroups abc = box_whisker_groups(box_chart({"a", "b", "a", "c"}, {{1.0, 2.0, 3.0, std::nullopt, 9.0}, {}}));
  EXPECT_EQ(abc.groups, (Texts{"a", "b", "c"}));
  ASSERT_EQ(abc.series_stats.size(), 2u);
  ASSERT_EQ(abc.series_stats[0].size(), 3u);
  // Group a holds 1 and 3, mean 2, and b holds 2; c's only point is missing, so its stats are
  // nullopt, as are all three for the empty second series.
  EXPECT_EQ(abc.series_stats[0][0]->mean, 2.0);
  EXPECT_EQ(abc.series_stats[0][1]->mean, 2.0);
  EXPECT_EQ(abc.series_stats[0][2], std::nullopt);
  EXPECT_EQ(abc.series_stats[1], (std::vector<std::optional<BoxWhiskerStats>>(3)));

  // No categories: one unnamed group holding every finite value.
  const BoxWhiskerGroups unnamed = box_whisker_groups(box_chart({}, {{1.0, std::nullopt, 3.0}}));
  EXPECT_EQ(unnamed.groups, Texts{""});
  EXPECT_EQ(unnamed.series_stats.at(0).at(0)->mean, 2.0);

  // Case matters; points beyond the list join only an empty-named group.
  const BoxWhiskerGroups cased = box_whisker_groups(box_chart({"A", "", "a"}, {{1.0, 2.0, 3.0, 10.0, 20.0}}));
  EXPECT_EQ(cased.groups, (Texts{"A", "", "a"}));
  EXPECT_EQ(cased.series_stats[0][0]->mean, 1.0);
  // The empty-named group takes 2 from its own item plus 10 and 20 past the list: 32 / 3.
  EXPECT_EQ(cased.series_stats[0][1]->mean, 32.0 / 3.0);
  EXPECT_EQ(cased.series_stats[0][2]->mean, 3.0);
}

// For both quartile methods, the single pass must match stats computed from each group's values
// alone; eight values over six categories send 7 and 8 to the empty-named group, and z's only
// point is missing.
TEST(BoxWhisker, OnePassMatchesGroupMembership) {
  const Texts categories{"x", "", "y", "x", "z", ""};
  const std::vector<Values> series{{1.0, 2.0, 3.0, 4.0, std::nullopt, 6.0, 7.0, 8.0}, {5.0, 4.0}, {}};
  for (const bool inclusive : {false, true}) {
    Chart chart = box_chart(categories, series);
    chart.quartile_inclusive = inclusive;
    const BoxWhiskerGroups groups = box_whisker_groups(chart);
    ASSERT_EQ(groups.groups, (Texts{"x", "", "y", "z"}));
    for (std::size_t s = 0; s < series.size(); ++s)
      for (std::size_t g = 0; g < groups.groups.size(); ++g)
        EXPECT_EQ(groups.series_stats[s][g],
                  box_whisker_stats(box_group_values(series[s], categories, groups.groups[g]), inclusive))
            << s << " " << g;
  }
  // Points past the list go only to "": x gets 1, "" gets 2 and 3, and with no categories "" gets
  // every point.
  EXPECT_EQ(box_group_values({1.0, 2.0, 3.0}, {"x"}, "x"), (std::vector<double>{1.0}));
  EXPECT_EQ(box_group_values({1.0, 2.0, 3.0}, {"x"}, ""), (std::vector<double>{2.0, 3.0}));
  EXPECT_EQ(box_group_values({1.0, 2.0}, {}, ""), (std::vector<double>{1.0, 2.0}));
}

TEST(BoxWhisker, ManyDistinctCategories) {
  // 100,000 distinct categories and ten series of 100,000 values: each
  // series is walked once, so this takes time in proportion to its points.
  constexpr std::size_t kPoints = 100'000;
  Texts categories;
  categories.reserve(kPoints);
  for (std::size_t i = 0; i < kPoints; ++i) categories.push_back("c" + std::to_string(i));
  std::vector<Values> series(10);
  for (std::size_t s = 0; s < series.size(); ++s)
    for (std::size_t i = 0; i < kPoints; ++i) series[s].emplace_back(static_cast<double>(i + s));
  const BoxWhiskerGroups groups = box_whisker_groups(box_chart(std::move(categories), std::move(series)));
  ASSERT_EQ(groups.groups.size(), kPoints);
  ASSERT_EQ(groups.series_stats.size(), 10u);
  // Each group holds one value, i + s, so its median and mean equal it, e.g. 17 + 3 = 20 for
  // series 3, group 17.
  EXPECT_EQ(groups.series_stats[9][kPoints - 1]->median, static_cast<double>(kPoints - 1 + 9));
  EXPECT_EQ(groups.series_stats[3][17]->mean, 20.0);
}

}  // namespace
}  // namespace vantrel::model
