// The named kind sets, as membership tests over the kind's value: 255 (a
// series drawn as its chart) and any value outside the enumeration lie in none.
#include "vantrel/model/chart.hpp"

namespace vantrel::model {

// Every kind in this set is summed-stacked or percent-stacked, and no kind lies in both of those
// sets.
bool is_stacked_kind(PlotKind kind) {
  return is_summed_stacked_kind(kind) || is_percent_stacked_kind(kind);
}

bool is_summed_stacked_kind(PlotKind kind) {
  switch (kind) {
    case PlotKind::ColumnStacked:
    case PlotKind::BarStacked:
    case PlotKind::LineStacked:
    case PlotKind::AreaStacked:
      return true;
    default:
      return false;
  }
}

bool is_percent_stacked_kind(PlotKind kind) {
  switch (kind) {
    case PlotKind::ColumnPercentStacked:
    case PlotKind::BarPercentStacked:
    case PlotKind::LinePercentStacked:
    case PlotKind::AreaPercentStacked:
      return true;
    default:
      return false;
  }
}

// Histogram, Pareto and Waterfall count as bar-like. Funnel does not, though it is horizontal.
bool is_bar_like_kind(PlotKind kind) {
  switch (kind) {
    case PlotKind::ColumnClustered:
    case PlotKind::ColumnStacked:
    case PlotKind::ColumnPercentStacked:
    case PlotKind::BarClustered:
    case PlotKind::BarStacked:
    case PlotKind::BarPercentStacked:
    case PlotKind::Histogram:
    case PlotKind::Pareto:
    case PlotKind::Waterfall:
      return true;
    default:
      return false;
  }
}

// Funnel lies here and also among the kinds without cartesian axes.
bool is_horizontal_kind(PlotKind kind) {
  switch (kind) {
    case PlotKind::BarClustered:
    case PlotKind::BarStacked:
    case PlotKind::BarPercentStacked:
    case PlotKind::Funnel:
      return true;
    default:
      return false;
  }
}

// Stock is added to the bar-like kinds only for this test.
bool is_bar_like_or_stock_kind(PlotKind kind) { return is_bar_like_kind(kind) || kind == PlotKind::Stock; }

bool is_filled_area_kind(PlotKind kind) {
  return kind == PlotKind::Area || kind == PlotKind::AreaStacked || kind == PlotKind::AreaPercentStacked ||
         kind == PlotKind::RadarFilled;
}

// Plain Line is not included; only LineMarkers, Scatter and Bubble draw markers.
bool is_kind_with_markers(PlotKind kind) {
  return kind == PlotKind::LineMarkers || kind == PlotKind::Scatter || kind == PlotKind::Bubble;
}

// Both radar kinds are here, as are the hierarchical Treemap and Sunburst kinds.
bool is_kind_without_cartesian_axes(PlotKind kind) {
  switch (kind) {
    case PlotKind::Pie:
    case PlotKind::Doughnut:
    case PlotKind::Radar:
    case PlotKind::RadarFilled:
    case PlotKind::Funnel:
    case PlotKind::Treemap:
    case PlotKind::Sunburst:
    case PlotKind::RegionMap:
      return true;
    default:
      return false;
  }
}

}  // namespace vantrel::model
