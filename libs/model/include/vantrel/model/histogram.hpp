// Histogram and pareto charts: the bins over the first series' values, their
// category labels, and the column chart (for pareto, sorted columns and a
// cumulative-percentage line on a secondary axis) that is drawn in place of
// the stored chart. Everything is computed from the Chart on each call.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/model/chart.hpp"

namespace vantrel::model {

struct HistogramBin {
  double lower = 0;
  double upper = 0;
  std::uint64_t count = 0;
  friend bool operator==(const HistogramBin&, const HistogramBin&) = default;
};

// The present, finite values in their order.
std::vector<double> finite_series_values(const std::vector<std::optional<double>>& values);

// The bins over the finite values of the first series, in ascending order of
// their bounds; empty without a series or a finite value.
std::vector<HistogramBin> histogram_bins(const Chart& chart);

// One label per bin: "[a, b]" for a bin starting at `lowest_lower`, "(a, b]"
// for the others, bounds rounded to two decimals.
std::vector<std::string> histogram_bin_labels(const std::vector<HistogramBin>& bins, double lowest_lower);

// The chart drawn for a histogram (a column chart of the bin counts) or, for
// a Pareto chart, a combination of columns sorted by count and the
// "Cumulative %" line on the secondary axis.
Chart histogram_chart(const Chart& chart);

}  // namespace vantrel::model
