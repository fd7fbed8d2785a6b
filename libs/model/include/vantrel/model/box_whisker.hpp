// Box-and-whisker statistics: the points of each series grouped by their
// category text, and per series and group the quartiles (inclusive or
// exclusive method), whiskers, outliers and mean.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/model/chart.hpp"

namespace vantrel::model {

struct BoxWhiskerStats {
  std::vector<double> outliers;  // outside the fences, ascending
  double lower_whisker = 0;
  double first_quartile = 0;
  double median = 0;
  double third_quartile = 0;
  double upper_whisker = 0;
  double mean = 0;  // of all values, outliers included
  friend bool operator==(const BoxWhiskerStats&, const BoxWhiskerStats&) = default;
};

struct BoxWhiskerGroups {
  // Distinct category texts in order of first occurrence; one "" without categories.
  std::vector<std::string> groups;
  // Per series, per group: none when the series has no finite value there.
  std::vector<std::vector<std::optional<BoxWhiskerStats>>> series_stats;
  friend bool operator==(const BoxWhiskerGroups&, const BoxWhiskerGroups&) = default;
};

// Every series of the chart grouped, with the statistics of each group. Each
// series is walked once, whatever the number of groups.
BoxWhiskerGroups box_whisker_groups(const Chart& chart);

// The present, finite values of one series that belong to one group, in point
// order: points whose category is the group name, and the points beyond the
// category list when the chart has no categories or the group name is empty.
std::vector<double> box_group_values(const std::vector<std::optional<double>>& values,
                                     const std::vector<std::string>& categories, std::string_view group);

// The statistics of the values (taken over and sorted); none for no values.
std::optional<BoxWhiskerStats> box_whisker_stats(std::vector<double> values, bool inclusive);

}  // namespace vantrel::model
