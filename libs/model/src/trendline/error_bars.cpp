// Error-bar ranges: a series' value summary, and the low and high end of
// the bar of one point by the bar's value type and direction.
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "vantrel/model/trendline.hpp"

namespace vantrel::model {
namespace {

// A custom amount: the entry at index when present, else 0.
double custom_amount(const std::vector<std::optional<double>>& amounts, std::size_t index) {
  if (index < amounts.size() && amounts[index]) return *amounts[index];
  return 0;
}

}  // namespace

SeriesValueStats series_value_stats(const ChartSeries& series) {
  SeriesValueStats stats;
  double sum = 0;
  for (const auto& v : series.values)
    if (v && std::isfinite(*v)) {
      stats.count += 1;
      sum += *v;
    }
  stats.mean = sum / std::fmax(stats.count, 1.0);
  if (stats.count >= 2) {
    double squares = 0;
    for (const auto& v : series.values)
      if (v && std::isfinite(*v)) squares += (*v - stats.mean) * (*v - stats.mean);
    stats.std_dev = std::sqrt(squares / (stats.count - 1));
  }
  return stats;
}

std::optional<std::pair<double, double>> error_bar_range(const ErrorBars& bars, const SeriesValueStats& stats,
                                                         std::size_t index, double v) {
  double centre = v;
  double plus = 0;
  double minus = 0;
  if (bars.value_type == "cust") {
    plus = custom_amount(bars.plus_values, index);
    minus = custom_amount(bars.minus_values, index);
  } else if (bars.value_type == "stdDev") {
    // Centred on the series mean: every point gets the same bar.
    plus = minus = stats.std_dev * bars.value;
    centre = stats.mean;
  } else if (bars.value_type == "stdErr") {
    plus = minus = stats.std_dev / std::sqrt(std::fmax(stats.count, 1.0));
  } else if (bars.value_type == "percentage") {
    plus = minus = std::fabs(bars.value * v / 100);
  } else {
    plus = minus = bars.value;
  }
  double low = centre - minus;
  double high = centre + plus;
  if (bars.bar_type == "plus")
    low = centre;
  else if (bars.bar_type == "minus")
    high = centre;
  if (!std::isfinite(low) || !std::isfinite(high)) return std::nullopt;
  return std::pair{low, high};
}

}  // namespace vantrel::model
