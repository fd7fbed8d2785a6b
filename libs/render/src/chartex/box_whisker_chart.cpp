// The derived chart of a box-and-whisker chart: the box groups as
// categories, the top of each box as its value, and a value-axis minimum
// that reaches below the lowest whisker or outlier.
#include <cmath>
#include <limits>
#include <utility>

#include "chartex/box_whisker_draw.hpp"

namespace vantrel::render {
namespace {

// The highest point drawn for a box: its upper whisker or an outlier above it.
double box_top(const model::BoxWhiskerStats& stats) {
  double top = stats.upper_whisker;
  for (const double v : stats.outliers) top = std::fmax(top, v);
  return top;
}

double box_bottom(const model::BoxWhiskerStats& stats) {
  double bottom = stats.lower_whisker;
  for (const double v : stats.outliers) bottom = std::fmin(bottom, v);
  return bottom;
}

// `lowest` (negative, finite) rounded down to one significant digit; the
// lowest point itself when the rounding leaves the finite range.
double rounded_axis_minimum(double lowest) {
  const double m = std::pow(10.0, std::floor(std::log10(std::fabs(lowest))));
  const double rounded = std::floor(lowest / m) * m;
  return std::isfinite(rounded) ? rounded : lowest;
}

}  // namespace

BoxChart box_whisker_chart(const model::Chart& chart) {
  model::BoxWhiskerGroups groups = model::box_whisker_groups(chart);
  BoxChart out{chart, std::move(groups.series_stats)};
  model::Chart& derived = out.chart;
  derived.categories = std::move(groups.groups);
  derived.plot_kind = model::PlotKind::ColumnClustered;
  derived.part_text.reset();

  double lowest = std::numeric_limits<double>::infinity();
  for (std::size_t s = 0; s < out.stats.size(); ++s) {
    std::vector<std::optional<double>> tops;
    tops.reserve(out.stats[s].size());
    for (const auto& stats : out.stats[s]) {
      if (!stats) {
        tops.emplace_back();
        continue;
      }
      tops.emplace_back(box_top(*stats));
      lowest = std::fmin(lowest, box_bottom(*stats));
    }
    if (s < derived.series.size()) derived.series[s].values = std::move(tops);
  }
  if (std::isfinite(lowest) && lowest < 0 && !derived.value_axis_min)
    derived.value_axis_min = rounded_axis_minimum(lowest);
  return out;
}

}  // namespace vantrel::render
