// The range a value axis must hold: the series' values on that axis, summed
// per point for stacked kinds, widened by their trendline curves.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "chart/stacked_extent.hpp"
#include "vantrel/model/chart.hpp"
#include "vantrel/model/limits.hpp"
#include "vantrel/model/trendline.hpp"

namespace vantrel::model {
namespace {

// Smallest and largest value seen; empty while high < low.
struct Range {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  // Comparisons pass over NaN as fmin and fmax do, without a library call
  // per value.
  void widen(double v) {
    if (v < low) low = v;
    if (v > high) high = v;
  }
};

std::optional<double> finite_value(const ChartSeries& series, std::size_t index) {
  if (index >= series.values.size()) return std::nullopt;
  const auto& v = series.values[index];
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

// A series' kind in a Combo chart: a series drawn as the chart reads as the
// first kind, as does a nested Combo.
PlotKind combo_series_kind(const ChartSeries& series) {
  if (series.plot_kind == PlotKind::AsChart || series.plot_kind == PlotKind::Combo)
    return PlotKind::ColumnClustered;
  return series.plot_kind;
}

// Point indices summed together; series are read block by block so that
// each series' values are read in order.
constexpr std::size_t INDEX_BLOCK = 4096;

// Stacked totals over the indices 0 .. count-1, each series by its kind:
// summed stacked kinds add to their index's negative or positive total,
// which then widens the range; other kinds widen it with their own value;
// percent-stacked kinds only count as seen. Returns whether a
// percent-stacked value was seen.
bool widen_by_stacked_totals(const std::vector<const ChartSeries*>& on_axis, const std::vector<PlotKind>& kinds,
                             std::size_t count, Range& range) {
  bool percent_seen = false;
  std::vector<double> negative(INDEX_BLOCK);
  std::vector<double> positive(INDEX_BLOCK);
  std::vector<char> summed(INDEX_BLOCK);
  for (std::size_t block = 0; block < count; block += INDEX_BLOCK) {
    const std::size_t block_end = std::min(count, block + INDEX_BLOCK);
    std::fill(negative.begin(), negative.end(), 0.0);
    std::fill(positive.begin(), positive.end(), 0.0);
    std::fill(summed.begin(), summed.end(), 0);
    for (std::size_t n = 0; n < on_axis.size(); ++n) {
      const ChartSeries& s = *on_axis[n];
      const bool summed_kind = is_summed_stacked_kind(kinds[n]);
      const bool percent_kind = is_percent_stacked_kind(kinds[n]);
      const std::size_t end = std::min(block_end, s.values.size());
      for (std::size_t i = block; i < end; ++i) {
        const auto v = finite_value(s, i);
        if (!v) continue;
        if (summed_kind) {
          summed[i - block] = 1;
          (*v < 0 ? negative : positive)[i - block] += *v;
        } else if (percent_kind) {
          percent_seen = true;
        } else {
          range.widen(*v);
        }
      }
    }
    for (std::size_t j = 0; j < block_end - block; ++j)
      if (summed[j]) {
        range.widen(negative[j]);
        range.widen(positive[j]);
      }
  }
  return percent_seen;
}

}  // namespace

std::size_t stacked_index_count(std::size_t series_count, std::size_t longest_length) {
  if (series_count == 0) return 0;
  const std::size_t values = longest_length > MAX_STACKED_EXTENT_VALUES / series_count
                                 ? MAX_STACKED_EXTENT_VALUES
                                 : std::min(series_count * longest_length, MAX_STACKED_EXTENT_VALUES);
  if (values < series_count) return 0;
  return std::min(longest_length, values / series_count);
}

std::optional<std::pair<double, double>> value_axis_extent(const Chart& chart, bool secondary) {
  if (chart.plot_kind == PlotKind::Waterfall) {
    if (secondary) return std::nullopt;
    return waterfall_extent(chart);
  }
  const bool combo = chart.plot_kind == PlotKind::Combo;
  std::vector<const ChartSeries*> on_axis;
  if (combo || !secondary)
    for (const ChartSeries& s : chart.series)
      if (!combo || s.secondary_axis == secondary) on_axis.push_back(&s);
  if (on_axis.empty()) {
    if (!combo && !secondary) return std::pair{0.0, 0.0};
    return std::nullopt;
  }

  const bool combo_stacked =
      combo && std::any_of(on_axis.begin(), on_axis.end(),
                           [](const ChartSeries* s) { return is_stacked_kind(combo_series_kind(*s)); });
  Range range;
  if (is_stacked_kind(chart.plot_kind) || combo_stacked) {
    std::size_t longest = 0;
    for (const ChartSeries* s : on_axis) longest = std::max(longest, s->values.size());
    const std::size_t count = stacked_index_count(on_axis.size(), longest);
    std::vector<PlotKind> kinds;
    for (const ChartSeries* s : on_axis) kinds.push_back(combo ? combo_series_kind(*s) : chart.plot_kind);
    // Percent-stacked values show 0..1, with the other series' range in a
    // Combo chart, and trendlines do not widen it.
    if (widen_by_stacked_totals(on_axis, kinds, count, range)) {
      if (!combo) return std::pair{0.0, 1.0};
      return std::pair{std::fmin(range.low, 0.0), std::fmax(range.high, 1.0)};
    }
  } else {
    for (const ChartSeries* s : on_axis)
      for (std::size_t i = 0; i < s->values.size(); ++i)
        if (const auto v = finite_value(*s, i)) range.widen(*v);
  }

  if (combo || !is_stacked_kind(chart.plot_kind)) {
    for (const ChartSeries* s : on_axis) {
      const PlotKind kind = combo ? combo_series_kind(*s) : chart.plot_kind;
      if (is_stacked_kind(kind)) continue;
      const bool scatter = kind == PlotKind::Scatter || kind == PlotKind::Bubble;
      for (double y : series_trendline_points(*s, scatter)) range.widen(y);
    }
  }
  if (range.high >= range.low) return std::pair{range.low, range.high};
  return std::pair{0.0, 0.0};
}

}  // namespace vantrel::model
