// The cartesian set-up of a chart: the value-axis mappings, the category
// slots and the plot rectangle that the axes fix once per drawing and that
// bars, line-like series, stock marks, trendlines and error bars all place
// their marks with; the label measurements of the value axes; and the
// stages of the cartesian drawing, each in its own file.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/chart_draw.hpp"
#include "vantrel/model/trendline.hpp"

namespace vantrel::render {

// Maps a value to a coordinate of the plot rectangle along the primary value
// axis: linear, or logarithmic in exponents of `log_base`. Values outside
// the axis land on its ends.
struct ValueAxisMapping {
  bool logarithmic = false;
  double log_base = 10;
  double minimum = 0;  // data units, or the first exponent on a logarithmic axis
  double maximum = 1;  // data units, or the last exponent
  double range = 1;    // maximum - minimum, or 1 when that is not a positive finite number
  core::Rect plot;     // the plot rectangle, frame points
  bool horizontal = false;  // the value axis runs horizontally (bar charts)

  double operator()(double value) const;
};

// The secondary value axis: vertical and linear.
struct SecondaryAxisMapping {
  double minimum = 0;
  double maximum = 1;
  double range = 1;
  core::Rect plot;

  double operator()(double value) const;
};

// A category index (0-based) to its position along the category axis in
// slot units: x + forward_offset, or, reversed, (count - 1 - x) + reversed_offset.
struct CategoryPosition {
  double count = 1;
  double forward_offset = 0;
  double reversed_offset = 0;
  bool reversed = false;

  double operator()(double index) const;
};

// The x axis of scatter and bubble charts.
struct ScatterXScale {
  double minimum = 0;
  double maximum = 1;
  double major_unit = 1;
  double range = 1;  // maximum - minimum, or 1 when that is not a positive finite number
};

// What the axes fix for every later stage of a cartesian chart.
struct CartesianLayout {
  bool horizontal = false;  // value axis horizontal, categories vertical
  core::Rect plot;          // the plot rectangle, frame points
  core::Rect axis_box;      // the plot box less the axis titles: the label columns lie between it and `plot`
  ValueAxisMapping primary;
  std::optional<model::ValueAxisScale> secondary_scale;
  SecondaryAxisMapping secondary;  // meaningful only with a secondary scale
  std::vector<double> ticks;       // primary tick values (data units)
  std::size_t category_count = 1;  // n: at least 1
  double forward = 0;              // F: trendline extension after the last category, slots
  double backward = 0;             // B: extension before the first category, slots
  bool reversed = false;           // categories run from the far end of the axis
  double slot = 0;                 // length of one category slot, points
  CategoryPosition category;       // index to slot units (offsets B or F applied)
  std::optional<ScatterXScale> x_scale;  // scatter and bubble charts only
  double baseline = 0;             // coordinate of the value 0 (the axis start on a log axis)

  // The centre of category `index` along the category axis, from the axis
  // start (x0, or y0 when horizontal), in points.
  double category_centre(std::size_t index) const;
};

// The coordinate of value `value` of a series: the secondary mapping when
// `on_secondary` and a secondary scale exists, else the primary mapping.
double series_value_position(const CartesianLayout& layout, bool on_secondary, double value);

// The whole major steps from minimum to maximum, 1..50 (1 without a
// positive unit): no tick goes past a maximum that is not a whole number of
// units above the minimum.
std::int64_t value_axis_steps(double minimum, double maximum, double unit);

// `start` + i × `step` for each i in first..last (empty when last < first).
std::vector<double> collect_linear_ticks(double start, double step, std::int64_t first, std::int64_t last);

// minimum + i × major for each i in first..last, raised to base^value on a
// logarithmic axis.
std::vector<double> collect_axis_tick_values(bool logarithmic, double log_base, double minimum, double major,
                                             std::int64_t first, std::int64_t last);

// The number format code of the primary (or secondary) value axis labels.
std::string value_axis_label_format(const model::Chart& chart, bool secondary);

// The largest character count among `start` and the label texts of `values`.
std::size_t widest_label_chars(ChartDrawContext& chart, const std::vector<double>& values, bool secondary,
                               std::size_t start);

// The width of a value axis' label column and of its widest label, points.
std::pair<double, double> value_axis_label_width(ChartDrawContext& chart, const std::vector<double>& primary_ticks,
                                                 double text_size, bool secondary,
                                                 const std::optional<model::ValueAxisScale>& secondary_scale);

// The smallest and largest present, finite x value over every series.
std::optional<std::pair<double, double>> scatter_x_extent(const std::vector<model::ChartSeries>& series);

// Whether the value axis runs horizontally: the bar kinds, and in a Combo
// chart the kind of its first bar-like series.
bool is_horizontal_chart(const model::Chart& chart);

// The number of value-axis ticks the plot box has room for, 2..12.
unsigned cartesian_tick_budget(bool horizontal, const core::Rect& box, double text_size);

// Whether the slide's chart mark budget is spent: nothing more is drawn.
bool chart_marks_spent(const ChartDrawContext& chart);

// The bar kind of the chart's bar loop: the chart's own kind when bar-like,
// in a Combo chart the kind of its first bar-like series; none without one.
std::optional<model::PlotKind> bar_kind(const model::Chart& chart);

// The series drawn as bars, with their indices, in series order.
std::vector<std::pair<std::size_t, const model::ChartSeries*>> collect_bar_like_series(
    const std::vector<model::ChartSeries>& series, const model::Chart& chart);

// The width of a bar, the step between the bars of neighbouring series and
// the lead before the first bar within a category slot.
struct BarGeometry {
  double width = 0;
  double step = 0;
  double lead = 0;
};
BarGeometry bar_geometry(double slot, std::size_t bar_series, bool stacked, double overlap, double gap_width);

// What a percent-stacked category's values are divided by: the sum of their
// magnitudes, raised to a tiny floor so that an empty category gives shares of 0.
double percent_stack_total(double magnitude_sum);

// Whether the series' points are labelled with their values.
bool series_shows_values(const model::Chart& chart, const model::ChartSeries& series);
// The number format code of a bar series' value labels.
std::string bar_label_format(const model::Chart& chart, const model::ChartSeries& series);

// One error bar of a point: its place along the category axis and the ends
// of its range on the value axis (frame points), drawn after the trendlines.
struct ErrorBarMark {
  double position = 0;         // along the category axis: a bar's centre, a point's category coordinate
  double low = 0;              // the low end of the range, mapped
  double high = 0;             // the high end, mapped
  double cap_half_length = 0;  // half the length of an end cap
  bool end_caps = true;
};

// Adds the error bar of the point at `index` with value `value` (after
// stacking) to `marks` when the series has error bars and the range can be
// computed; both ends are mapped like the point (the secondary axis when
// `on_secondary` and the chart has one).
void add_error_bar_mark(const CartesianLayout& layout, const model::ChartSeries& series,
                        const model::SeriesValueStats& stats, bool on_secondary, std::size_t index, double value,
                        double position, double cap_half_length, std::vector<ErrorBarMark>& marks);

// A trendline's path from its frame points (none: a break in the line):
// each segment clipped to `plot`, a kept segment continuing the previous
// one when its start lies within 0.6 of that one's end in x and y; with the
// number of kept segments and the first kept ends, which place the label.
struct ClippedCurve {
  core::Path path;
  std::uint64_t segments = 0;
  std::vector<core::Point> kept;
};
ClippedCurve clip_trendline_curve(const std::vector<std::optional<core::Point>>& points, const core::Rect& plot);

// The largest character count over the lines of `text` (split at line
// feeds, a carriage return before a line feed dropped).
std::size_t max_line_char_count(std::string_view text);

// ---- Stages of the cartesian drawing ----
// Axis titles, scales, plot rectangle and fill, gridlines, value and
// category labels: the layout every later stage draws on.
CartesianLayout set_up_cartesian_axes(ChartDrawContext& chart);
// The category labels along the category axis.
void draw_category_labels(ChartDrawContext& chart, const CartesianLayout& layout);
// The bars and columns of every bar-like series, each with its value label;
// the error bars of the bars are added to `marks` in drawing order.
void draw_bar_series(ChartDrawContext& chart, const CartesianLayout& layout, std::vector<ErrorBarMark>& marks);
// The value label of one bar (`bar` normalised, frame points).
void draw_bar_value_label(ChartDrawContext& chart, const CartesianLayout& layout, const std::string& code,
                          double value, const core::Rect& bar);
// The category axis line at the baseline.
void draw_category_axis_line(ChartDrawContext& chart, const CartesianLayout& layout);

// Line, area, scatter, bubble and surface series.
void draw_line_like_series(ChartDrawContext& chart, const CartesianLayout& layout);
// The same, adding the error bar of every drawn point of a series with error
// bars to `marks` (add_error_bar_mark with the series' value statistics, the
// point's category coordinate and a cap half-length of 0.4 × s).
void draw_line_like_series(ChartDrawContext& chart, const CartesianLayout& layout, std::vector<ErrorBarMark>& marks);
// The high-low lines, up-down bars and close ticks of stock charts.
void draw_stock_marks(ChartDrawContext& chart, const CartesianLayout& layout);
// The trendlines of every series, each dashed line followed by its label in
// the corner of the plot rectangle farthest from it.
void draw_trendlines(ChartDrawContext& chart, const CartesianLayout& layout);
// Every error bar of the chart as one stroke in the default text colour.
void draw_error_bars(ChartDrawContext& chart, const CartesianLayout& layout, const std::vector<ErrorBarMark>& marks);

}  // namespace vantrel::render
