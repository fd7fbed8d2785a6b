// The axes of a cartesian chart: titles, value-axis scales, the plot
// rectangle and its fill, gridlines, value-axis labels, the scatter x axis,
// the category slots and the category axis line.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/cartesian.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {
namespace {

using model::PlotKind;

// Colours of the minor gridlines, the major gridlines and the category axis line, each stroked at
// AXIS_STROKE_WIDTH through stroke_axis_path.
constexpr model::PackedColor MINOR_GRIDLINE_COLOR = model::pack_rgba(0xF2, 0xF2, 0xF2, 0xFF);
constexpr model::PackedColor MAJOR_GRIDLINE_COLOR = model::pack_rgba(0xD9, 0xD9, 0xD9, 0xFF);
constexpr model::PackedColor AXIS_LINE_COLOR = model::pack_rgba(0xBF, 0xBF, 0xBF, 0xFF);
constexpr double AXIS_STROKE_WIDTH = 0.75;
// Minor steps of a value axis drawn at most.
constexpr double MAX_MINOR_STEPS = 500;
// Trendline extensions counted at most, in categories, and trendlines read per series.
constexpr double MAX_CATEGORY_EXTENSION = 3;
constexpr std::size_t TRENDLINES_READ = 8;

bool is_scatter_like(PlotKind kind) { return kind == PlotKind::Scatter || kind == PlotKind::Bubble; }

// The divisor used to map values onto the plot. A reversed, empty, infinite or NaN span gives 1,
// so a degenerate scale never divides by zero. For example, minimum 5 and maximum 5 give 1.
double guarded_range(double minimum, double maximum) {
  const double span = maximum - minimum;
  return std::isfinite(span) && span > 0 ? span : 1.0;
}

// round(span / unit) clamped to 1..limit; 1 without a positive unit.
std::int64_t steps_of(double span, double unit, double limit) {
  // A zero, negative or NaN unit fails `unit > 0` and counts as one step.
  if (!(unit > 0)) return 1;
  // For example, span 10 and unit 0.4 give 25 steps, while span 1000, unit 0.2 and limit 500 give
  // 5000, which is clamped to 500.
  return static_cast<std::int64_t>(std::fmin(std::fmax(std::round(span / unit), 1.0), limit));
}

// Floors a count of ticks that fit and keeps it within 2..12. For example, 7.8 gives 7, 0.3 gives
// 2 and 40 gives 12. A NaN count gives 2, because fmax returns its other argument.
unsigned clamp_budget(double raw) { return static_cast<unsigned>(std::fmin(std::fmax(std::floor(raw), 2.0), 12.0)); }

ChartTextStyle text_style(const ChartDrawContext& chart, std::uint8_t align, std::uint8_t anchor, bool bold) {
  return ChartTextStyle{chart.text_size, chart.text_color, align, anchor, bold};
}

// Sets the transform, opaque paint and round stroke before every stroke, so the result does not
// depend on raster state left by earlier drawing.
void stroke_axis_path(ChartDrawContext& chart, const core::Path& path, model::PackedColor color) {
  RasterContext& raster = chart.raster;
  raster.set_transform(chart.frame.transform);
  raster.set_paint(color_to_paint(color, 1.0));
  raster.set_stroke(round_stroke(AXIS_STROKE_WIDTH));
  raster.stroke_path(path);
}

// A line across the plot rectangle at coordinate `c` of the value axis.
void add_value_line(core::Path& path, const CartesianLayout& layout, double c) {
  // A horizontal chart's value axis runs along x, so its lines are vertical. Otherwise they are
  // horizontal.
  if (layout.horizontal) {
    path.move_to({c, layout.plot.y0});
    path.line_to({c, layout.plot.y1});
  } else {
    path.move_to({layout.plot.x0, c});
    path.line_to({layout.plot.x1, c});
  }
}

// Step 1: the bottom and left axis titles; shrinks the box.
void draw_axis_titles(ChartDrawContext& chart, bool horizontal, core::Rect& box) {
  const double s = chart.text_size;
  const model::Chart& data = chart.chart;
  // A horizontal chart's value axis runs along the bottom, so the two titles swap sides.
  const auto& bottom = horizontal ? data.value_axis_title : data.category_axis_title;
  const auto& left = horizontal ? data.category_axis_title : data.value_axis_title;
  if (bottom && !bottom->empty()) {
    // The bottom title goes in a 1.6s band at the box bottom, centred and bottom-anchored. The box
    // then loses 1.9s, which leaves a 0.3s gap above the title.
    draw_chart_text(chart, chart.frame.transform, *bottom, {box.x0, box.y1 - 1.6 * s, box.x1, box.y1},
                    text_style(chart, 1, 2, true));
    box.y1 -= 1.9 * s;
  }
  if (left && !left->empty()) {
    const double length = box.y1 - box.y0;
    // The left title is turned a quarter turn about a point 0.8s inside the left edge, at the
    // box's vertical middle. Its text box spans the full box height and 1.6s across, centred on
    // that point.
    const core::Affine rotated = chart.frame.transform * core::Affine::translate(box.x0 + 0.8 * s, (box.y0 + box.y1) / 2) *
                                 core::Affine::rotate(-std::numbers::pi / 2);
    draw_chart_text(chart, rotated, *left, {-length / 2, -0.8 * s, length / 2, 0.8 * s},
                    text_style(chart, 1, 1, true));
    box.x0 += 1.9 * s;
  }
}

// Step 3: the primary scale into the layout's mapping.
void choose_primary_scale(const model::Chart& data, unsigned budget, ValueAxisMapping& mapping, double& unit) {
  // When log_axis_scale yields a scale, minimum, maximum and unit hold exponents of the base: the
  // minor gridlines and the baseline raise log_base to them. The base defaults to 10.
  if (const auto log = model::log_axis_scale(data, budget)) {
    mapping.logarithmic = true;
    mapping.log_base = data.value_axis_log_base.value_or(10);
    mapping.minimum = log->first;
    mapping.maximum = log->last;
    unit = log->step;
  } else {
    model::ValueAxisScale scale;
    if (const auto extent = model::value_axis_extent(data, false))
      scale = model::nice_axis_scale(extent->first, extent->second, data.value_axis_min, data.value_axis_max,
                                     data.value_axis_major_unit, budget,
                                     !model::is_percent_stacked_kind(data.plot_kind));
    else
      scale = model::nice_axis_scale(0, 1, std::nullopt, std::nullopt, std::nullopt, budget, true);
    mapping.minimum = scale.minimum;
    mapping.maximum = scale.maximum;
    unit = scale.major_unit;
  }
  // The range is taken from the stored bounds, which are exponents on a log axis.
  mapping.range = guarded_range(mapping.minimum, mapping.maximum);
}

// Step 13: the largest forward and backward trendline extensions.
std::pair<double, double> trendline_extensions(const model::Chart& data) {
  double forward = 0;
  double backward = 0;
  // The extensions are counted in category slots, so charts with a numeric x axis reserve none.
  if (is_scatter_like(data.plot_kind)) return {0, 0};
  auto counted = [](const std::optional<double>& v) {
    // An absent, non-finite or non-positive extension counts as 0, and others are capped. For
    // example, 5.5 gives 3 and 1.5 gives 1.5.
    return v && std::isfinite(*v) && *v > 0 ? std::fmin(*v, MAX_CATEGORY_EXTENSION) : 0.0;
  };
  for (const auto& series : data.series) {
    if (data.plot_kind == PlotKind::Combo && is_scatter_like(series.plot_kind)) continue;
    const std::size_t read = std::min(series.trendlines.size(), TRENDLINES_READ);
    for (std::size_t t = 0; t < read; ++t) {
      const auto& trendline = series.trendlines[t];
      if (trendline.kind == model::TrendlineKind::MovingAverage) continue;
      forward = std::fmax(forward, counted(trendline.forward));
      backward = std::fmax(backward, counted(trendline.backward));
    }
  }
  return {forward, backward};
}

// A numeric x axis is used for a scatter or bubble chart, or for a combo whose series are all
// scatter-like. A chart without series never gets one.
bool has_scatter_x_axis(const model::Chart& data) {
  if (data.series.empty()) return false;
  if (is_scatter_like(data.plot_kind)) return true;
  if (data.plot_kind != PlotKind::Combo) return false;
  return std::all_of(data.series.begin(), data.series.end(),
                     [](const model::ChartSeries& series) { return is_scatter_like(series.plot_kind); });
}

std::string scatter_label_text(double v) {
  const double rounded = std::round(v);
  // A value within 1e-9 of a whole number prints with no decimals. Adding 0.0 turns a rounded -0
  // into 0, so -0.0000000001 prints as "0". Other values print with one decimal.
  if (std::fabs(v - rounded) < 1e-9) return core::format_fixed(rounded + 0.0, 0);
  return core::format_fixed(v, 1);
}

// Step 15: the x scale of scatter and bubble charts, with its labels unless
// the file hides them.
void set_up_scatter_axis(ChartDrawContext& chart, CartesianLayout& layout) {
  if (!has_scatter_x_axis(chart.chart)) return;
  const auto extent = scatter_x_extent(chart.chart.series);
  if (!extent) return;
  const double s = chart.text_size;
  const core::Rect& plot = layout.plot;
  // The lower end is pulled down to at most 0, so the axis includes zero. The budget allows one
  // label per 2.5s of plot width; for example, width 300 with s 10 gives 12.
  const model::ValueAxisScale scale =
      model::nice_axis_scale(std::fmin(extent->first, 0.0), extent->second, std::nullopt, std::nullopt, std::nullopt,
                             clamp_budget((plot.x1 - plot.x0) / (2.5 * s)), false);
  ScatterXScale x{scale.minimum, scale.maximum, scale.major_unit, guarded_range(scale.minimum, scale.maximum)};
  // x_scale is set even when labels are hidden. That alone stops set_up_cartesian_axes from
  // drawing category labels.
  layout.x_scale = x;
  if (chart.chart.category_axis_labels_hidden) return;
  // One label per step plus one, so both ends get a label.
  const std::int64_t labels = value_axis_steps(x.minimum, x.maximum, x.major_unit) + 1;
  for (std::int64_t i = 0; i < labels; ++i) {
    const double v = x.minimum + static_cast<double>(i) * x.major_unit;
    // For example, minimum 0, range 10, v 5 and a plot spanning x 100..300 give at = 200. Each
    // label is centred in a 60-point-wide box.
    const double at = plot.x0 + (v - x.minimum) / x.range * (plot.x1 - plot.x0);
    draw_chart_text(chart, chart.frame.transform, scatter_label_text(v), {at - 30, plot.y1 + 3, at + 30, plot.y1 + 1.6 * s},
                    text_style(chart, 1, 0, false));
  }
}

}  // namespace

// A non-combo chart must be both a horizontal kind and bar-like. In a combo, the first bar-like
// series decides, but a Combo or AsChart series met before it makes the chart vertical.
bool is_horizontal_chart(const model::Chart& chart) {
  if (chart.plot_kind != PlotKind::Combo) return model::is_horizontal_kind(chart.plot_kind) &&
                                                   model::is_bar_like_kind(chart.plot_kind);
  for (const auto& series : chart.series) {
    if (series.plot_kind == PlotKind::Combo || series.plot_kind == PlotKind::AsChart) return false;
    if (model::is_bar_like_kind(series.plot_kind)) return model::is_horizontal_kind(series.plot_kind);
  }
  return false;
}

unsigned cartesian_tick_budget(bool horizontal, const core::Rect& box, double text_size) {
  const double s = text_size;
  // A horizontal chart gets one value tick per 6s of width, after 4.5s for category labels. A
  // vertical chart gets one per 1.9s of height, after 1.8s. For example, height 100 and s 10 give
  // (100 - 18) / 19 = 4.3, so 4.
  return horizontal ? clamp_budget((box.x1 - box.x0 - 4.5 * s) / (6 * s))
                    : clamp_budget((box.y1 - box.y0 - 1.8 * s) / (1.9 * s));
}

// Reads the flag charge_chart_marks sets on its first refused charge, so once true it stays true
// for the slide.
bool chart_marks_spent(const ChartDrawContext& chart) { return chart.state.chart_mark_budget_warned; }

CartesianLayout set_up_cartesian_axes(ChartDrawContext& chart) {
  const model::Chart& data = chart.chart;
  const double s = chart.text_size;
  CartesianLayout layout;
  layout.horizontal = is_horizontal_chart(data);
  core::Rect box = chart.plot;
  draw_axis_titles(chart, layout.horizontal, box);
  // The box after titles are taken out; horizontal category labels start at its left edge.
  layout.axis_box = box;

  // The budget is measured after the titles shrink the box, so titles leave fewer ticks.
  const unsigned budget = cartesian_tick_budget(layout.horizontal, box, s);
  ValueAxisMapping& primary = layout.primary;
  primary.horizontal = layout.horizontal;
  double unit = 1;
  choose_primary_scale(data, budget, primary, unit);

  // Only vertical charts get a secondary axis, and it uses the same tick budget.
  if (!layout.horizontal)
    if (const auto extent = model::value_axis_extent(data, true))
      layout.secondary_scale = model::nice_axis_scale(extent->first, extent->second, data.secondary_axis_min,
                                                      data.secondary_axis_max, data.secondary_axis_major_unit, budget, true);

  layout.ticks = collect_axis_tick_values(primary.logarithmic, primary.log_base, primary.minimum, unit, 0,
                                          value_axis_steps(primary.minimum, primary.maximum, unit));

  // Label columns take at most 30% of the box width.
  const double width_limit = 0.3 * (box.x1 - box.x0);
  // Hidden labels of either axis keep a narrow margin beside the plot.
  const double hidden_labels_room = 0.5 * s;
  const double category_room = data.category_axis_labels_hidden ? hidden_labels_room
                               : layout.horizontal               ? 4.5 * s
                                                                 : 1.8 * s;
  // A horizontal chart puts its category labels in the left column. A vertical chart with visible
  // value labels uses the measured label width, at least 1.5s unless width_limit is smaller.
  double primary_column = hidden_labels_room;
  if (layout.horizontal)
    primary_column = category_room;
  else if (!data.value_axis_labels_hidden)
    primary_column = std::fmin(
        width_limit, std::fmax(1.5 * s, value_axis_label_width(chart, layout.ticks, s, false, std::nullopt).first));
  double secondary_column = 0;
  if (layout.secondary_scale && !data.secondary_axis_labels_hidden)
    secondary_column = std::fmin(
        width_limit, std::fmax(1.5 * s, value_axis_label_width(chart, layout.ticks, s, true, layout.secondary_scale).first));

  // A horizontal plot reserves 1.6s at the bottom for value labels. A vertical plot reserves the
  // secondary column on the right and category_room at the bottom.
  layout.plot = core::Rect{box.x0 + primary_column, box.y0, layout.horizontal ? box.x1 : box.x1 - secondary_column,
                           layout.horizontal ? box.y1 - 1.6 * s : box.y1 - category_room};
  const core::Rect& plot = layout.plot;
  primary.plot = plot;
  if (layout.secondary_scale) {
    const auto& scale = *layout.secondary_scale;
    layout.secondary = SecondaryAxisMapping{scale.minimum, scale.maximum, guarded_range(scale.minimum, scale.maximum), plot};
  }

  // The fill is painted before any gridline, so the lines stay visible over it.
  if (data.plot_area_fill) fill_chart_area(chart, *data.plot_area_fill, plot);

  if (data.minor_gridlines) {
    const double minor = unit / 5;
    // For example, unit 10 and range 50 give minor 2 and k 25. That yields 20 lines, because every
    // fifth step, including both ends, falls on a major tick.
    const std::int64_t k = steps_of(primary.range, minor, MAX_MINOR_STEPS);
    core::Path lines;
    for (std::int64_t i = 0; i <= k; ++i) {
      if (i % 5 == 0) continue;
      double v = primary.minimum + static_cast<double>(i) * minor;
      if (primary.logarithmic) v = std::pow(primary.log_base, v);
      add_value_line(lines, layout, primary(v));
    }
    // All minor lines are stroked once as one path.
    if (!lines.empty()) stroke_axis_path(chart, lines, MINOR_GRIDLINE_COLOR);
  }

  const std::string primary_code = value_axis_label_format(data, false);
  for (double v : layout.ticks) {
    // Labels and major gridlines stop once the mark budget is spent.
    if (chart_marks_spent(chart)) break;
    const double c = primary(v);
    if (!data.value_axis_labels_hidden) {
      const std::string text = format_chart_number(chart, primary_code, v);
      // Horizontal labels sit under the plot in 60-point boxes centred on the tick. Vertical
      // labels are right-aligned, ending 0.4s before the plot.
      if (layout.horizontal)
        draw_chart_text(chart, chart.frame.transform, text, {c - 30, plot.y1 + 2, c + 30, plot.y1 + 1.5 * s},
                        text_style(chart, 1, 0, false));
      else
        draw_chart_text(chart, chart.frame.transform, text, {box.x0, c - s, plot.x0 - 0.4 * s, c + s},
                        text_style(chart, 2, 1, false));
    }
    if (data.major_gridlines) {
      core::Path line;
      add_value_line(line, layout, c);
      stroke_axis_path(chart, line, MAJOR_GRIDLINE_COLOR);
    }
  }

  // Secondary labels sit right of the plot, left-aligned, from the scale minimum in major units.
  if (layout.secondary_scale && !data.secondary_axis_labels_hidden) {
    const auto& scale = *layout.secondary_scale;
    const std::int64_t labels = value_axis_steps(scale.minimum, scale.maximum, scale.major_unit) + 1;
    const std::string code = value_axis_label_format(data, true);
    for (std::int64_t i = 0; i < labels; ++i) {
      const double v = scale.minimum + static_cast<double>(i) * scale.major_unit;
      const double c = layout.secondary(v);
      draw_chart_text(chart, chart.frame.transform, format_chart_number(chart, code, v),
                      {plot.x1 + 0.4 * s, c - s, box.x1, c + s}, text_style(chart, 0, 1, false));
    }
  }

  std::size_t n = data.categories.size();
  for (const auto& series : data.series) n = std::max(n, series.values.size());
  // The count is the larger of the category count and the longest series. It is at least 1, which
  // keeps the slot finite.
  layout.category_count = std::max<std::size_t>(n, 1);
  std::tie(layout.forward, layout.backward) = trendline_extensions(data);
  // The stored reversal flag is the inverse of the chart's flag for horizontal charts.
  layout.reversed = layout.horizontal ? !data.categories_reversed : data.categories_reversed;
  const double axis_length = layout.horizontal ? plot.y1 - plot.y0 : plot.x1 - plot.x0;
  // For example, an axis length of 400 with 8 categories, forward 2 and backward 0 gives a slot of
  // 40.
  layout.slot = axis_length / (static_cast<double>(layout.category_count) + layout.forward + layout.backward);
  layout.category = CategoryPosition{static_cast<double>(layout.category_count), layout.backward, layout.forward,
                                     layout.reversed};

  // Runs after the slots are set. When it sets an x scale, the category labels are skipped.
  set_up_scatter_axis(chart, layout);
  if (!layout.x_scale && !data.category_axis_labels_hidden) draw_category_labels(chart, layout);

  // A log axis's baseline is the coordinate of its minimum. A linear axis clamps 0 into range; for
  // example, 20..80 gives 20 and -10..30 gives 0.
  layout.baseline = primary.logarithmic ? primary(std::pow(primary.log_base, primary.minimum))
                                        : primary(std::fmin(primary.maximum, std::fmax(primary.minimum, 0.0)));
  return layout;
}

// Strokes one line across the plot at the baseline, perpendicular to the value axis.
void draw_category_axis_line(ChartDrawContext& chart, const CartesianLayout& layout) {
  core::Path line;
  const core::Rect& plot = layout.plot;
  if (layout.horizontal) {
    line.move_to({layout.baseline, plot.y0});
    line.line_to({layout.baseline, plot.y1});
  } else {
    line.move_to({plot.x0, layout.baseline});
    line.line_to({plot.x1, layout.baseline});
  }
  stroke_axis_path(chart, line, AXIS_LINE_COLOR);
}

}  // namespace vantrel::render
