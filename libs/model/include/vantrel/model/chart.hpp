// Charts: the in-memory form of one chart (Chart, ChartSeries and their
// records), the plot kinds and their named kind sets, the two default
// constructors, and the pure computations chart drawing asks of the model:
// value-axis extents and scales (linear and logarithmic) and waterfall bars.
// Nothing here reads XML or draws; every computation reads a Chart without
// changing it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/model/color.hpp"
#include "vantrel/model/drawing.hpp"

namespace vantrel::model {

// The kind of a whole chart and, in a combination chart, of each series.
enum class PlotKind : std::uint8_t {
  ColumnClustered = 0,
  ColumnStacked = 1,
  ColumnPercentStacked = 2,
  BarClustered = 3,
  BarStacked = 4,
  BarPercentStacked = 5,
  Line = 6,
  LineMarkers = 7,
  LineStacked = 8,
  Area = 9,
  AreaStacked = 10,
  Pie = 11,
  Doughnut = 12,
  Scatter = 13,
  Bubble = 14,
  Radar = 15,
  RadarFilled = 16,
  Stock = 17,
  Surface = 18,
  Histogram = 19,
  Pareto = 20,
  BoxWhisker = 21,
  Waterfall = 22,
  Funnel = 23,
  Treemap = 24,
  Sunburst = 25,
  RegionMap = 26,
  Combo = 27,
  // Lines and areas stacked as shares of each category's sum.
  LinePercentStacked = 28,
  AreaPercentStacked = 29,
  // Only in a series: the series is drawn as the chart's kind says.
  AsChart = 255,
};

// The named kind sets. AsChart lies in none of them: a caller tests a
// series by its own kind, or by the chart's kind when the series says AsChart.
bool is_stacked_kind(PlotKind kind);               // 1, 2, 4, 5, 8, 10, 28, 29
bool is_summed_stacked_kind(PlotKind kind);        // 1, 4, 8, 10
bool is_percent_stacked_kind(PlotKind kind);       // 2, 5, 28, 29
bool is_bar_like_kind(PlotKind kind);              // 0-5, 19, 20, 22
bool is_horizontal_kind(PlotKind kind);            // 3, 4, 5, 23 (category axis vertical)
bool is_bar_like_or_stock_kind(PlotKind kind);     // the bar-like kinds and 17
bool is_filled_area_kind(PlotKind kind);           // 9, 10, 16, 29
bool is_kind_with_markers(PlotKind kind);          // 7, 13, 14
bool is_kind_without_cartesian_axes(PlotKind kind);  // 11, 12, 15, 16, 23-26

// A number-format code as written in the chart part. Where the model holds
// one it is optional, and an absent code means "General".
using NumberFormat = std::string;

// One per-point fill override of a series.
struct ChartDataPoint {
  std::uint32_t point_index = 0;
  Fill fill = NoFill{};
  friend bool operator==(const ChartDataPoint&, const ChartDataPoint&) = default;
};

enum class TrendlineKind : std::uint8_t {
  Exponential = 0,  // "exp"
  Linear = 1,       // "linear"
  Logarithmic = 2,  // "log"
  MovingAverage = 3,  // "movingAvg"
  Polynomial = 4,   // "poly"
  Power = 5,        // "power"
};

struct ChartTrendline {
  TrendlineKind kind = TrendlineKind::Linear;
  std::optional<std::string> name;     // trimmed, at most 255 characters; never empty
  std::optional<std::uint32_t> order;  // 2..6, Polynomial only
  std::optional<std::uint32_t> period;  // 2..255, MovingAverage only
  std::optional<double> forward;       // x units beyond the largest x; |v| <= 1e12
  std::optional<double> backward;      // x units before the smallest x; same limits
  std::optional<double> intercept;     // the fit is forced through it; same limits
  bool display_equation = false;
  bool display_r_squared = false;
  friend bool operator==(const ChartTrendline&, const ChartTrendline&) = default;
};

// Error bars of one series. Unknown bar types act as "both", unknown value
// types as "fixedVal".
struct ErrorBars {
  std::string bar_type = "both";        // "both", "plus", "minus"
  std::string value_type = "fixedVal";  // "fixedVal", "percentage", "stdDev", "stdErr", "cust"
  std::vector<std::optional<double>> plus_values;   // custom amounts above each point
  std::vector<std::optional<double>> minus_values;  // custom amounts below each point
  double value = 1.0;  // the amount, percentage or number of deviations
  bool end_caps = true;
  friend bool operator==(const ErrorBars&, const ErrorBars&) = default;
};

struct ChartSeries {
  std::string name;  // "" when the series has none
  // AsChart unless the chart is Combo; then the kind of the series' own group.
  PlotKind plot_kind = PlotKind::AsChart;
  // In a Combo chart: the series' group uses a value axis other than the primary one.
  bool secondary_axis = false;
  std::vector<std::optional<double>> values;        // by point index; absent: no finite number
  std::vector<std::optional<double>> x_values;      // scatter and bubble series only
  std::vector<std::optional<double>> bubble_sizes;  // empty when the series states none
  std::optional<Fill> fill;
  std::optional<Line> line;  // only width and fill are set
  std::optional<std::string> marker_symbol;  // as written; "none": the markers are hidden
  std::optional<Fill> marker_fill;           // the marker's own fill
  bool smooth = false;
  std::uint8_t show_values_override = 2;  // 0 hidden, 1 shown with values, 2 as the chart says
  std::optional<NumberFormat> label_format;  // absent: the value-axis format
  std::vector<ChartDataPoint> data_points;
  std::vector<ChartTrendline> trendlines;
  std::optional<ErrorBars> error_bars;
  friend bool operator==(const ChartSeries&, const ChartSeries&) = default;
};

// One kept relationship of a chart part.
struct ChartSidecarRelationship {
  std::string id;
  std::string rel_type;     // Type URI as written
  std::string target;       // Target as written
  std::string target_part;  // resolved part name of an internal target; "" for an external one
  bool external = false;    // external relationships are not followed
  friend bool operator==(const ChartSidecarRelationship&, const ChartSidecarRelationship&) = default;
};

// One part that a chart part reaches, kept with the graphic frame. The bytes
// are shared and immutable, so copies of a chart copy no part bytes; null
// when no bytes were kept.
struct ChartSidecarPart {
  std::string name;  // stored name, case kept, without leading "/"
  std::string content_type;  // "" when the package gives none
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  std::optional<std::string> text;
  friend bool operator==(const ChartSidecarPart&, const ChartSidecarPart&) = default;
};

// One chart. The defaults are those of default_chart(); equality compares the
// shared part text and part bytes by identity.
struct Chart {
  PlotKind plot_kind = PlotKind::ColumnClustered;
  std::vector<ChartSeries> series;
  std::vector<std::string> categories;  // category texts by point index
  std::vector<std::vector<std::string>> category_levels;  // multi-level categories, by level
  std::optional<std::string> title = "Chart Title";  // absent: no title drawn
  std::optional<double> title_size;  // points, 1..400
  std::optional<double> text_size;   // base text size, points, 1..400
  std::optional<Color> text_color;
  std::optional<std::string> language;  // absent reads as "en" when formatting
  std::uint32_t style = 2;
  std::string color_style = "colorful1";
  std::optional<Fill> chart_space_fill;
  std::optional<Fill> plot_area_fill;
  std::optional<std::string> legend_position = "b";  // absent: no legend
  bool legend_overlay = false;
  bool show_values = false;
  bool vary_colors = false;
  double gap_width = 2.19;           // fraction of a bar width, 0..5
  double overlap = -0.27;            // fraction, -1..1
  double doughnut_hole_size = 0.5;   // fraction of the radius, 0..0.9
  bool up_down_bars = false;
  std::optional<double> value_axis_min;
  std::optional<double> value_axis_max;
  std::optional<double> value_axis_major_unit;
  std::optional<double> value_axis_log_base;  // at least 2
  std::optional<NumberFormat> value_axis_format;
  std::optional<std::string> value_axis_title;
  bool value_axis_labels_hidden = false;
  bool major_gridlines = true;
  bool minor_gridlines = false;
  std::optional<double> secondary_axis_min;
  std::optional<double> secondary_axis_max;
  std::optional<double> secondary_axis_major_unit;
  std::optional<NumberFormat> secondary_axis_format;
  bool secondary_axis_labels_hidden = false;
  std::optional<std::string> category_axis_title;
  bool category_axis_labels_hidden = false;
  bool categories_reversed = false;
  std::optional<double> bin_size;           // histogram bin width, finite and above 0
  std::optional<std::uint32_t> bin_count;   // histogram bin count, not 0
  bool quartile_inclusive = false;
  std::vector<std::uint64_t> subtotal_indices;  // waterfall totals; each at most 4,294,967,295
  // The chart part as text (invalid UTF-8 replaced), one shared copy per part; null when absent.
  std::shared_ptr<const std::string> part_text;
  std::vector<ChartSidecarRelationship> sidecar_relationships;
  std::vector<ChartSidecarPart> sidecar_parts;
  friend bool operator==(const Chart&, const Chart&) = default;
};

Chart default_chart();
ErrorBars default_error_bars();

// Value axes.

// A rounded linear scale; maximum >= minimum + major_unit.
struct ValueAxisScale {
  double minimum = 0;
  double maximum = 1;
  double major_unit = 1;
  friend bool operator==(const ValueAxisScale&, const ValueAxisScale&) = default;
};

// A logarithmic scale in exponents of the chart's log base: the axis runs
// from base^first to base^last with a tick every `step` exponents.
struct LogAxisScale {
  double first = 0;
  double last = 1;
  double step = 1;
  friend bool operator==(const LogAxisScale&, const LogAxisScale&) = default;
};

// The smallest and largest value the primary (or secondary) value axis must
// hold, stacking and trendlines included; none when the axis shows nothing.
std::optional<std::pair<double, double>> value_axis_extent(const Chart& chart, bool secondary);

// A scale over low..high with a major unit of 1, 2 or 5 times a power of ten
// that fits the tick budget; set values replace the computed ones.
ValueAxisScale nice_axis_scale(double low, double high, std::optional<double> set_min,
                               std::optional<double> set_max, std::optional<double> set_major_unit,
                               unsigned tick_budget, bool pad);

// The logarithmic scale of the primary value axis; none when the chart has
// no usable log base or no positive value.
std::optional<LogAxisScale> log_axis_scale(const Chart& chart, unsigned tick_budget);

// Waterfall charts.

// The floating bars (start, end) of the first series, one per point.
std::vector<std::pair<double, double>> waterfall_bars(const Chart& chart);
// The smallest and largest bar end, 0 included; (0, 0) without series.
std::pair<double, double> waterfall_extent(const Chart& chart);

}  // namespace vantrel::model
