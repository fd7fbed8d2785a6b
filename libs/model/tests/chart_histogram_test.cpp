// Histogram bins (width choice, the bin limit, placement on bounds), their
// labels, and the derived histogram and pareto charts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/model/histogram.hpp"
#include "vantrel/model/limits.hpp"

namespace vantrel::model {
namespace {

using Values = std::vector<std::optional<double>>;
using Texts = std::vector<std::string>;

Chart histogram(Values values, std::optional<double> bin_size = std::nullopt,
                std::optional<std::uint32_t> bin_count = std::nullopt) {
  Chart chart = default_chart();
  chart.plot_kind = PlotKind::Histogram;
  ChartSeries series;
  series.values = std::move(values);
  chart.series.push_back(std::move(series));
  chart.bin_size = bin_size;
  chart.bin_count = bin_count;
  return chart;
}

std::vector<std::uint64_t> counts_of(const std::vector<HistogramBin>& bins) {
  std::vector<std::uint64_t> counts;
  for (const HistogramBin& bin : bins) counts.push_back(bin.count);
  return counts;
}

TEST(Histogram, FiniteValues) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(finite_series_values({1.0, std::nullopt, inf, -inf, std::nan(""), -0.0, 2.0}),
            (std::vector<double>{1.0, -0.0, 2.0}));
}

TEST(Histogram, Bins) {
  // Bounds 1..4 with width 1; 2 lies on the first upper bound and counts there.
  EXPECT_EQ(histogram_bins(histogram({4.0, 2.0, 1.0, 3.0}, 1.0)),
            (std::vector<HistogramBin>{{1, 2, 2}, {2, 3, 1}, {3, 4, 1}}));
  // One value, or all equal: one bin from v to v + 1 holding them all.
  EXPECT_EQ(histogram_bins(histogram({3.0})), (std::vector<HistogramBin>{{3, 4, 1}}));
  EXPECT_EQ(histogram_bins(histogram({3.0, 3.0, std::nullopt, 3.0}, 0.5, 7)), (std::vector<HistogramBin>{{3, 4, 3}}));
  // A bin size above the range gives one bin of that size.
  EXPECT_EQ(histogram_bins(histogram({1.0, 2.0}, 5.0)), (std::vector<HistogramBin>{{1, 6, 2}}));
  // A bin count beyond the limit gives the limit, each bin at least range / limit wide.
  const std::vector<HistogramBin> fine = histogram_bins(histogram({0.0, 10.0}, std::nullopt, 2'000));
  ASSERT_EQ(fine.size(), MAX_HISTOGRAM_BINS);
  EXPECT_DOUBLE_EQ(fine[1].lower, 0.01);
  EXPECT_DOUBLE_EQ(fine.back().upper, 10.0);
  EXPECT_EQ(fine.front().count + fine.back().count, 2u);
  // So does a bin size far below the range.
  EXPECT_EQ(histogram_bins(histogram({0.0, 10.0}, 1e-9)).size(), MAX_HISTOGRAM_BINS);
  // A usable bin size wins over a bin count.
  EXPECT_EQ(histogram_bins(histogram({0.0, 10.0}, 5.0, 10)).size(), 2u);
  EXPECT_EQ(histogram_bins(histogram({0.0, 10.0}, std::nullopt, 4)).size(), 4u);
}

TEST(Histogram, ScottsRuleAndIgnoredSettings) {
  Values hundred;
  for (int i = 1; i <= 100; ++i) hundred.emplace_back(i);
  // Standard deviation 29.01, so width 3.49 * 29.01 / 100^(1/3) = 21.81 and five bins.
  const std::vector<HistogramBin> scott = histogram_bins(histogram(hundred));
  ASSERT_EQ(scott.size(), 5u);
  EXPECT_NEAR(scott[0].upper - scott[0].lower, 21.81, 0.01);
  EXPECT_EQ(scott[0].lower, 1.0);
  std::uint64_t total = 0;
  for (const HistogramBin& bin : scott) total += bin.count;
  EXPECT_EQ(total, 100u);
  // Unusable bin sizes and a zero bin count leave the choice to what follows.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const std::optional<double> size : {std::optional(0.0), std::optional(-1.0), std::optional(inf), std::optional(nan)}) {
    EXPECT_EQ(histogram_bins(histogram(hundred, size)), scott) << *size;
    EXPECT_EQ(histogram_bins(histogram(hundred, size, 3)).size(), 3u) << *size;
  }
  EXPECT_EQ(histogram_bins(histogram(hundred, std::nullopt, 0)), scott);
}

TEST(Histogram, Labels) {
  EXPECT_EQ(histogram_bin_labels({{0, 2.5, 1}, {2.5, 5, 0}, {5, 7.5, 2}}, 0), (Texts{"[0, 2.5]", "(2.5, 5]", "(5, 7.5]"}));
  EXPECT_EQ(histogram_bin_labels({{1.005, 0.125, 0}, {-0.001, 2.5, 0}}, -0.001), (Texts{"(1, 0.13]", "[0, 2.5]"}));
  EXPECT_EQ(histogram_bin_labels({{-1.25, 1e6, 0}}, -2), (Texts{"(-1.25, 1000000]"}));
}

TEST(Histogram, EmptyDerivedCharts) {
  Chart none = default_chart();
  none.plot_kind = PlotKind::Histogram;
  const Chart only_missing = histogram({std::nullopt, std::numeric_limits<double>::infinity()});
  for (const Chart& source : {none, only_missing}) {
    EXPECT_TRUE(histogram_bins(source).empty());
    const Chart derived = histogram_chart(source);
    EXPECT_EQ(derived.plot_kind, PlotKind::ColumnClustered);
    EXPECT_TRUE(derived.categories.empty());
    ASSERT_EQ(derived.series.size(), 1u);
    EXPECT_TRUE(derived.series[0].values.empty());
    Chart pareto_source = source;
    pareto_source.plot_kind = PlotKind::Pareto;
    const Chart pareto = histogram_chart(pareto_source);
    ASSERT_EQ(pareto.series.size(), 2u);
    EXPECT_EQ(pareto.series[1].name, "Cumulative %");
    EXPECT_TRUE(pareto.series[0].values.empty());
    EXPECT_TRUE(pareto.series[1].values.empty());
  }
}

TEST(Histogram, DerivedHistogramChart) {
  Chart source = histogram({1.0, 2.0, 3.0, 4.0}, 1.0);
  source.series[0].name = "Heights";
  source.series[0].label_format = "0.0";
  source.series[0].show_values_override = 1;
  source.series.push_back(source.series[0]);
  source.title = "T";
  source.vary_colors = true;
  source.subtotal_indices = {1};
  source.categories = {"ignored"};
  source.part_text = std::make_shared<const std::string>("<x/>");
  const Chart derived = histogram_chart(source);
  EXPECT_EQ(derived.plot_kind, PlotKind::ColumnClustered);
  EXPECT_EQ(derived.categories, (Texts{"[1, 2]", "(2, 3]", "(3, 4]"}));
  ASSERT_EQ(derived.series.size(), 1u);
  EXPECT_EQ(derived.series[0].values, (Values{2.0, 1.0, 1.0}));
  EXPECT_EQ(derived.series[0].name, "Heights");
  EXPECT_EQ(derived.series[0].label_format, std::nullopt);
  EXPECT_EQ(derived.series[0].show_values_override, 1);
  EXPECT_EQ(derived.series[0].plot_kind, PlotKind::AsChart);
  EXPECT_EQ(derived.title, "T");
  EXPECT_EQ(derived.bin_size, 1.0);
  EXPECT_FALSE(derived.vary_colors);
  EXPECT_TRUE(derived.subtotal_indices.empty());
  EXPECT_EQ(derived.part_text, nullptr);
  EXPECT_EQ(derived.secondary_axis_max, std::nullopt);
}

TEST(Histogram, DerivedParetoChart) {
  // Counts 3, 5, 5, 1 in the order of the bounds.
  Chart source = histogram({0.0, 0.5, 1.0, 1.2, 1.4, 1.6, 1.8, 2.0, 2.2, 2.4, 2.6, 2.8, 3.0, 4.0}, 1.0);
  source.plot_kind = PlotKind::Pareto;
  ASSERT_EQ(counts_of(histogram_bins(source)), (std::vector<std::uint64_t>{3, 5, 5, 1}));
  const Chart derived = histogram_chart(source);
  EXPECT_EQ(derived.plot_kind, PlotKind::Combo);
  EXPECT_EQ(derived.categories, (Texts{"(1, 2]", "(2, 3]", "[0, 1]", "(3, 4]"}));
  ASSERT_EQ(derived.series.size(), 2u);
  EXPECT_EQ(derived.series[0].values, (Values{5.0, 5.0, 3.0, 1.0}));
  EXPECT_EQ(derived.series[0].plot_kind, PlotKind::ColumnClustered);
  EXPECT_FALSE(derived.series[0].secondary_axis);
  const ChartSeries& line = derived.series[1];
  EXPECT_EQ(line.name, "Cumulative %");
  EXPECT_EQ(line.plot_kind, PlotKind::Line);
  EXPECT_TRUE(line.secondary_axis);
  EXPECT_EQ(line.show_values_override, 2);
  EXPECT_EQ(line.values, (Values{5.0 / 14.0, 10.0 / 14.0, 13.0 / 14.0, 1.0}));
  EXPECT_EQ(derived.secondary_axis_min, 0.0);
  EXPECT_EQ(derived.secondary_axis_max, 1.0);
  EXPECT_EQ(derived.secondary_axis_major_unit, 0.2);
  EXPECT_EQ(derived.secondary_axis_format, "0%");
}

}  // namespace
}  // namespace vantrel::model
