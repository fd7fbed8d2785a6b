// Waterfall totals: the first series as floating bars that continue a
// running total, except at subtotal points, which are drawn from zero.
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "vantrel/model/chart.hpp"

namespace vantrel::model {

std::vector<std::pair<double, double>> waterfall_bars(const Chart& chart) {
  std::vector<std::pair<double, double>> bars;
  if (chart.series.empty()) return bars;
  const auto& values = chart.series.front().values;
  // Subtotal membership by point index: a chart-extension part may name as
  // many subtotals as it has points, so no search per point.
  std::vector<bool> is_subtotal(values.size(), false);
  for (std::uint64_t index : chart.subtotal_indices)
    if (index < values.size()) is_subtotal[static_cast<std::size_t>(index)] = true;

  bars.reserve(values.size());
  double total = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double v = values[i].value_or(0.0);
    if (is_subtotal[i]) {
      bars.emplace_back(0.0, v);
      total = v;
    } else {
      bars.emplace_back(total, total + v);
      total += v;
    }
  }
  return bars;
}

std::pair<double, double> waterfall_extent(const Chart& chart) {
  double low = 0;
  double high = 0;
  for (const auto& [start, end] : waterfall_bars(chart)) {
    low = std::fmin(low, std::fmin(start, end));
    high = std::fmax(high, std::fmax(start, end));
  }
  return {low, high};
}

}  // namespace vantrel::model
