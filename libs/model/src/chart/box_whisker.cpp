// Box-and-whisker grouping and statistics. Groups are found through a map
// from category text to group index, and each series is walked once,
// placing every point into its group in point order: looking each category
// up among the groups and walking every series once per group would take
// time proportional to groups times points.
#include "vantrel/model/box_whisker.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vantrel/core/numbers.hpp"

namespace vantrel::model {
namespace {

bool is_usable(const std::optional<double>& v) { return v && std::isfinite(*v); }

// The quartile at fraction p of the sorted values, by linear interpolation.
double quartile(std::span<const double> x, double p, bool inclusive) {
  const double n = static_cast<double>(x.size());
  const std::size_t last = x.size() - 1;
  if (inclusive) {
    const double pos = std::fmin(std::fmax(p * (n - 1.0), 0.0), n - 1.0);
    const double k = std::floor(pos);
    const auto ki = static_cast<std::size_t>(k);
    const double lo = x[std::min(ki, last)];
    const double hi = x[std::min(ki + 1, last)];
    return lo + (pos - k) * (hi - lo);
  }
  // A 1-based rank, clamped to the first and last value.
  const double pos = std::fmin(std::fmax(p * (n + 1.0), 1.0), n);
  const double k = std::floor(pos);
  const auto ki = static_cast<std::size_t>(k);
  const double lo = x[std::min(ki - 1, last)];
  const double hi = x[std::min(ki, last)];
  return lo + (pos - k) * (hi - lo);
}

// The statistics of the values, which are sorted in place.
std::optional<BoxWhiskerStats> stats_in_place(std::span<double> values, bool inclusive) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end(), core::total_less);
  BoxWhiskerStats stats;
  stats.first_quartile = quartile(values, 0.25, inclusive);
  stats.median = quartile(values, 0.5, inclusive);
  stats.third_quartile = quartile(values, 0.75, inclusive);
  const double iqr = stats.third_quartile - stats.first_quartile;
  const double lower_fence = stats.first_quartile - 1.5 * iqr;
  const double upper_fence = stats.third_quartile + 1.5 * iqr;
  std::optional<double> smallest_inlier;
  std::optional<double> largest_inlier;
  double sum = 0;
  for (double v : values) {
    sum += v;
    if (lower_fence <= v && v <= upper_fence) {
      if (!smallest_inlier) smallest_inlier = v;
      largest_inlier = v;
    } else {
      stats.outliers.push_back(v);
    }
  }
  stats.lower_whisker =
      smallest_inlier ? std::fmin(*smallest_inlier, stats.first_quartile) : stats.first_quartile;
  stats.upper_whisker = largest_inlier ? std::fmax(*largest_inlier, stats.third_quartile) : stats.third_quartile;
  stats.mean = sum / static_cast<double>(values.size());
  return stats;
}

}  // namespace

std::vector<double> box_group_values(const std::vector<std::optional<double>>& values,
                                     const std::vector<std::string>& categories, std::string_view group) {
  std::vector<double> found;
  const bool beyond_joins = categories.empty() || group.empty();
  for (std::size_t i = 0; i < values.size(); ++i) {
    const bool member = i < categories.size() ? categories[i] == group : beyond_joins;
    if (member && is_usable(values[i])) found.push_back(*values[i]);
  }
  return found;
}

std::optional<BoxWhiskerStats> box_whisker_stats(std::vector<double> values, bool inclusive) {
  return stats_in_place(values, inclusive);
}

BoxWhiskerGroups box_whisker_groups(const Chart& chart) {
  BoxWhiskerGroups result;
  const std::vector<std::string>& categories = chart.categories;
  // The group of each category index, and the group of the points beyond
  // the category list (none unless some category text is empty).
  std::vector<std::size_t> group_of(categories.size());
  std::optional<std::size_t> beyond;
  if (categories.empty()) {
    result.groups.emplace_back();
    beyond = 0;
  } else {
    std::unordered_map<std::string_view, std::size_t> index_of;
    index_of.reserve(categories.size());
    for (std::size_t i = 0; i < categories.size(); ++i) {
      const auto [found, added] = index_of.try_emplace(categories[i], result.groups.size());
      if (added) result.groups.push_back(categories[i]);
      group_of[i] = found->second;
    }
    if (auto empty = index_of.find(std::string_view()); empty != index_of.end()) beyond = empty->second;
  }

  // Per series: each point's group, then the values laid out group after
  // group in point order, so every group is one slice of one buffer.
  const std::size_t group_count = result.groups.size();
  std::vector<std::size_t> point_group;
  std::vector<std::size_t> starts;
  std::vector<double> buffer;
  result.series_stats.reserve(chart.series.size());
  for (const ChartSeries& series : chart.series) {
    point_group.assign(series.values.size(), group_count);
    starts.assign(group_count + 1, 0);
    for (std::size_t i = 0; i < series.values.size(); ++i) {
      if (!is_usable(series.values[i])) continue;
      const std::optional<std::size_t> group = i < group_of.size() ? std::optional(group_of[i]) : beyond;
      if (!group) continue;
      point_group[i] = *group;
      ++starts[*group + 1];
    }
    for (std::size_t g = 0; g < group_count; ++g) starts[g + 1] += starts[g];
    buffer.assign(starts[group_count], 0.0);
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (std::size_t i = 0; i < series.values.size(); ++i)
      if (point_group[i] != group_count) buffer[next[point_group[i]]++] = *series.values[i];
    std::vector<std::optional<BoxWhiskerStats>> stats;
    stats.reserve(group_count);
    for (std::size_t g = 0; g < group_count; ++g)
      stats.push_back(stats_in_place(std::span(buffer).subspan(starts[g], starts[g + 1] - starts[g]),
                                     chart.quartile_inclusive));
    result.series_stats.push_back(std::move(stats));
  }
  return result;
}

}  // namespace vantrel::model
