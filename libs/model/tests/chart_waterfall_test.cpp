/*
 * Tests waterfall_bars and waterfall_extent. Each point becomes a (start, end) pair, and the end
 * is the running total after adding the point. A point whose index is listed in subtotal_indices
 * starts at zero, and its value becomes the new running total. The extent is the lowest and
 * highest bar end over all bars.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "vantrel/model/chart.hpp"

namespace vantrel::model {
namespace {

using Bars = std::vector<std::pair<double, double>>;

// Builds a one-series waterfall on default_chart with the given subtotal indices, so every other
// field keeps its default.
Chart waterfall(std::vector<std::optional<double>> values, std::vector<std::uint64_t> subtotals = {}) {
  Chart chart = default_chart();
  chart.plot_kind = PlotKind::Waterfall;
  ChartSeries series;
  series.values = std::move(values);
  chart.series.push_back(std::move(series));
  chart.subtotal_indices = std::move(subtotals);
  return chart;
}

TEST(Waterfall, BarsAndExtent) {
  struct Case {
    const char* what;
    Chart chart;
    Bars bars;
    std::pair<double, double> extent;
  };
  // A worked case is the subtotal case: 10 and 5 run to 15, the subtotal point 20 is drawn from 0
  // to 20, and the next step of 1 ends at 21. A missing value adds nothing and gives a flat bar. A
  // missing value at a subtotal index gives a bar from 0 to 0 and resets the total to 0.
  const std::vector<Case> cases = {
      {"running total", waterfall({10, 5, -3}), {{0, 10}, {10, 15}, {15, 12}}, {0, 15}},
      {"subtotal then a step", waterfall({10, 5, 15, 2}, {2}), {{0, 10}, {10, 15}, {0, 15}, {15, 17}}, {0, 17}},
      {"subtotal resets the total", waterfall({10, 5, 20, 1}, {2}), {{0, 10}, {10, 15}, {0, 20}, {20, 21}}, {0, 21}},
      {"missing point", waterfall({10, std::nullopt, 5}), {{0, 10}, {10, 10}, {10, 15}}, {0, 15}},
      {"missing subtotal resets to zero", waterfall({10, std::nullopt, 5}, {1}), {{0, 10}, {0, 0}, {0, 5}}, {0, 10}},
      {"all negative", waterfall({-4, -6}), {{0, -4}, {-4, -10}}, {-10, 0}},
      {"subtotal past the last point", waterfall({10, 5}, {2, 7, 4'294'967'295}), {{0, 10}, {10, 15}}, {0, 15}},
      {"duplicate subtotals act as one", waterfall({10, 5}, {1, 1}), {{0, 10}, {0, 5}}, {0, 10}},
  };
  // The bars and the extent are checked on the same chart, and the case name labels any failure.
  for (const Case& c : cases) {
    EXPECT_EQ(waterfall_bars(c.chart), c.bars) << c.what;
    EXPECT_EQ(waterfall_extent(c.chart), c.extent) << c.what;
  }
}

// With no series there are no bars, and the extent falls back to (0, 0).
TEST(Waterfall, NoSeriesGivesNoBars) {
  Chart chart = default_chart();
  chart.plot_kind = PlotKind::Waterfall;
  EXPECT_TRUE(waterfall_bars(chart).empty());
  EXPECT_EQ(waterfall_extent(chart), (std::pair{0.0, 0.0}));
}

TEST(Waterfall, AsManySubtotalsAsPoints) {
  // Every point a subtotal: each bar stands alone from zero.
  std::vector<std::optional<double>> values;
  std::vector<std::uint64_t> subtotals;
  // The subtotal indices are pushed in descending order, so the result must not depend on their
  // order. With 100,000 entries, a lookup cost per point also shows up in the run time.
  for (std::uint64_t i = 0; i < 100'000; ++i) {
    values.emplace_back(static_cast<double>(i % 7));
    subtotals.push_back(99'999 - i);
  }
  const Bars bars = waterfall_bars(waterfall(values, subtotals));
  ASSERT_EQ(bars.size(), 100'000u);
  // Every point is a subtotal, so each bar runs from 0 to its own value i % 7 and the running
  // total never carries over.
  for (std::size_t i = 0; i < bars.size(); ++i) ASSERT_EQ(bars[i], (std::pair{0.0, static_cast<double>(i % 7)}));
}

}  // namespace
}  // namespace vantrel::model
