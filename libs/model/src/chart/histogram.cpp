// Histogram bins (a set bin size, a set bin count or Scott's rule, at most
// MAX_HISTOGRAM_BINS), their labels, and the derived column or pareto chart.
#include "vantrel/model/histogram.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/core/numbers.hpp"
#include "vantrel/model/limits.hpp"

namespace vantrel::model {
namespace {

// The width candidate before widening, and whether the number of bins comes
// from the chart's bin count.
struct WidthChoice {
  // The candidate bin width. histogram_bins may widen it so that no more than MAX_HISTOGRAM_BINS
  // bins span the range.
  double width = 0;
  // Set only when the width is range divided by the chart's bin count. In that case histogram_bins
  // takes the count from the chart instead of from range / width.
  bool from_count = false;
};

// A bin size that is set, finite and positive wins first, then a nonzero bin count, then Scott's
// rule. histogram_bins calls this only with a nonempty sorted list. Example of Scott's rule:
// values 1, 2, 3 give mean 2, squares 2 and deviation 1, so the width is 3.49 / cbrt(3), about
// 2.42.
WidthChoice choose_width(const Chart& chart, const std::vector<double>& sorted, double range) {
  if (chart.bin_size && std::isfinite(*chart.bin_size) && *chart.bin_size > 0.0) return {*chart.bin_size, false};
  // For example, range 10 with a bin count of 4 gives width 2.5. A range of 0 gives width 0, and
  // histogram_bins turns that case into a single bin.
  if (chart.bin_count && *chart.bin_count != 0) return {range / static_cast<double>(*chart.bin_count), true};
  // Scott's rule, the sums taken in ascending order.
  const double n = static_cast<double>(sorted.size());
  double sum = 0;
  for (double v : sorted) sum += v;
  const double mean = sum / n;
  double squares = 0;
  for (double v : sorted) squares += (v - mean) * (v - mean);
  // The fmax keeps the divisor at 1 or more, so a single value gives deviation 0 instead of
  // dividing by zero.
  const double deviation = std::sqrt(squares / std::fmax(n - 1.0, 1.0));
  return {3.49 * deviation / std::cbrt(n), false};
}

// The index of the bin holding v: the lowest bin whose upper bound is at
// least v, the last bin for anything above. The guess from the width is
// corrected against the stored bounds, which alone decide.
std::size_t bin_index(const std::vector<HistogramBin>& bins, double v, double low, double width) {
  const std::int64_t last = static_cast<std::int64_t>(bins.size()) - 1;
  const std::int64_t guess = core::saturating_cast<std::int64_t>(std::ceil((v - low) / width)) - 1;
  // The guess is one less than the bin number, clamped into the valid indices. With low 0 and
  // width 2.5, v = 5 gives ceil(2) - 1 = 1, the bin whose upper bound is 5. v = low gives -1,
  // which is clamped to 0. The two walks that follow move down while the previous upper bound
  // still holds v, and move up while v exceeds the current upper bound. A v above every upper
  // bound therefore stays in the last bin.
  std::size_t i = static_cast<std::size_t>(std::clamp<std::int64_t>(guess, 0, last));
  while (i > 0 && bins[i - 1].upper >= v) --i;
  while (i + 1 < bins.size() && v > bins[i].upper) ++i;
  return i;
}

// Rounds to two decimals and prints whole results without a fraction. For example, 2.999 rounds to
// 3.00 and prints as "3", while 2.5 goes through format_f64.
std::string bound_text(double x) {
  const double r = std::round(x * 100.0) / 100.0;
  if (std::fabs(r - std::round(r)) < 1e-9) return std::to_string(core::saturating_cast<std::int64_t>(std::round(r)));
  return core::format_f64(r);
}

}  // namespace

// Keeps the present, finite values in their original order. Missing, NaN and infinite entries are
// dropped.
std::vector<double> finite_series_values(const std::vector<std::optional<double>>& values) {
  std::vector<double> finite;
  for (const std::optional<double>& v : values)
    if (v && std::isfinite(*v)) finite.push_back(*v);
  return finite;
}

std::vector<HistogramBin> histogram_bins(const Chart& chart) {
  if (chart.series.empty()) return {};
  std::vector<double> values = finite_series_values(chart.series.front().values);
  if (values.empty()) return {};
  // After sorting, front is the lowest value and back the highest, so range is the full spread.
  // The sorted order also fixes the order in which choose_width sums.
  std::sort(values.begin(), values.end(), core::total_less);
  const double low = values.front();
  const double range = values.back() - low;
  const WidthChoice choice = choose_width(chart, values, range);
  const double w = choice.width;
  // If every value is equal, or no usable width came out, one bin holds all values from low to low
  // + max(range, 1). For example, {4, 4} gives [4, 5] with count 2.
  if (range <= 0.0 || !(std::isfinite(w) && w > 0.0))
    return {HistogramBin{low, low + std::fmax(range, 1.0), values.size()}};

  // Example: a bin count above MAX_HISTOGRAM_BINS gives width range / MAX_HISTOGRAM_BINS and that
  // many bins. The last upper bound then still reaches low + range.
  const double width = std::fmax(w, range / static_cast<double>(MAX_HISTOGRAM_BINS));
  std::uint64_t count = 0;
  if (choice.from_count) {
    count = std::min<std::uint64_t>(*chart.bin_count, MAX_HISTOGRAM_BINS);
  } else {
    // The count comes from the unwidened width. For example, range 10 with w 3 gives ceil(3.33) =
    // 4 bins, covering 12.
    count = std::min(core::saturating_cast<std::uint64_t>(std::ceil(range / w)), MAX_HISTOGRAM_BINS);
    if (count == 0) count = 1;
  }
  std::vector<HistogramBin> bins(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < bins.size(); ++i) {
    // Each bound is computed from its index rather than by repeated addition, so rounding errors
    // do not build up from bin to bin.
    bins[i].lower = low + static_cast<double>(i) * width;
    bins[i].upper = low + static_cast<double>(i + 1) * width;
  }
  for (double v : values) ++bins[bin_index(bins, v, low, width)].count;
  return bins;
}

// Only a bin starting at lowest_lower is closed on the left; the others open with "(". For
// example, the labels read "[0, 2.5]" and then "(2.5, 5]". lowest_lower is passed in because a
// pareto chart has reordered the bins.
std::vector<std::string> histogram_bin_labels(const std::vector<HistogramBin>& bins, double lowest_lower) {
  std::vector<std::string> labels;
  labels.reserve(bins.size());
  for (const HistogramBin& bin : bins) {
    const bool closed = bin.lower <= lowest_lower;
    labels.push_back((closed ? "[" : "(") + bound_text(bin.lower) + ", " + bound_text(bin.upper) + "]");
  }
  return labels;
}

Chart histogram_chart(const Chart& chart) {
  const bool pareto = chart.plot_kind == PlotKind::Pareto;
  std::vector<HistogramBin> bins = histogram_bins(chart);
  // Sorts by descending count; the stable sort keeps bins with equal counts in bound order.
  if (pareto && bins.size() >= 2)
    std::stable_sort(bins.begin(), bins.end(),
                     [](const HistogramBin& a, const HistogramBin& b) { return a.count > b.count; });
  // The lowest bound is found over all bins because after the pareto sort the first bin need not
  // be the lowest.
  double lowest = std::numeric_limits<double>::infinity();
  for (const HistogramBin& bin : bins) lowest = std::fmin(lowest, bin.lower);

  Chart derived = chart;
  // The first series keeps its other fields, but its values become the bin counts. Any further
  // series are dropped when series is cleared.
  ChartSeries column = derived.series.empty() ? ChartSeries{} : std::move(derived.series.front());
  column.values.clear();
  column.values.reserve(bins.size());
  for (const HistogramBin& bin : bins) column.values.emplace_back(static_cast<double>(bin.count));
  column.label_format.reset();
  column.plot_kind = pareto ? PlotKind::ColumnClustered : PlotKind::AsChart;
  derived.series.clear();
  derived.series.push_back(std::move(column));

  if (pareto) {
    std::uint64_t total = 0;
    for (const HistogramBin& bin : bins) total += bin.count;
    // Counts 5, 3 and 2 give the cumulative fractions 0.5, 0.8 and 1.0. The divisor 1 applies only
    // when there are no bins.
    const double divisor = total == 0 ? 1.0 : static_cast<double>(total);
    ChartSeries line;
    line.name = "Cumulative %";
    line.secondary_axis = true;
    line.plot_kind = PlotKind::Line;
    double running = 0;
    for (const HistogramBin& bin : bins) {
      running += static_cast<double>(bin.count);
      line.values.emplace_back(running / divisor);
    }
    derived.series.push_back(std::move(line));
    // The secondary axis shows the cumulative line on a fixed 0 to 1 scale in steps of 0.2,
    // formatted as percent.
    derived.secondary_axis_min = 0.0;
    derived.secondary_axis_max = 1.0;
    derived.secondary_axis_major_unit = 0.2;
    derived.secondary_axis_format = "0%";
  }
  derived.categories = histogram_bin_labels(bins, lowest);
  derived.plot_kind = pareto ? PlotKind::Combo : PlotKind::ColumnClustered;
  derived.vary_colors = false;
  // The derived points are bins, so subtotal indices from the source points would point at the
  // wrong entries.
  derived.subtotal_indices.clear();
  derived.part_text.reset();
  return derived;
}

}  // namespace vantrel::model
