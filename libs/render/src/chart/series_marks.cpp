// Series colour rules, line widths and the round point marker with its colour.
#include "chart/series_marks.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {
namespace {

// A line width used when a series gives none, or gives a non-finite or non-positive one.
constexpr double DEFAULT_LINE_WIDTH = 2.25;
constexpr double MIN_LINE_WIDTH = 0.25;
constexpr double MAX_LINE_WIDTH = 20;

}  // namespace

// Only solid and pattern fills count. A NoFill or any other fill kind falls through to the default
// colour of `index`.
model::PackedColor series_fill_color(const ChartDrawContext& chart, const model::ChartSeries& series,
                                     unsigned index) {
  if (series.fill) {
    if (const auto* solid = std::get_if<model::SolidFill>(&*series.fill))
      return model::resolve_color(chart.style, solid->color, std::nullopt);
    if (const auto* pattern = std::get_if<model::PatternFill>(&*series.fill))
      return model::resolve_color(chart.style, pattern->foreground, std::nullopt);
  }
  return series_color(chart.style, chart.chart, index);
}

model::PackedColor series_line_color(const ChartDrawContext& chart, const model::ChartSeries& series,
                                     unsigned index) {
  // Only a solid line fill overrides. A NoFill line or a series without a line takes the fill
  // colour.
  if (series.line && series.line->fill) {
    if (const auto* solid = std::get_if<model::SolidFill>(&*series.line->fill))
      return model::resolve_color(chart.style, solid->color, std::nullopt);
  }
  return series_fill_color(chart, series, index);
}

double series_line_width(const model::ChartSeries& series) {
  double width = DEFAULT_LINE_WIDTH;
  // Example: NaN or −1 keeps 2.25; 0.1 is raised to 0.25; 30 is cut to 20.
  if (series.line && series.line->width && std::isfinite(*series.line->width) && *series.line->width > 0)
    width = *series.line->width;
  return std::clamp(width, MIN_LINE_WIDTH, MAX_LINE_WIDTH);
}

model::PackedColor scale_alpha(model::PackedColor color, double factor) {
  const model::Rgba8 c = model::unpack_rgba(color);
  // Example: alpha 255 with factor 0.75 gives 191; with factor 2 it clamps 510 to 255.
  const double alpha = std::clamp(std::round(c.a * factor), 0.0, 255.0);
  return model::pack_rgba(c.r, c.g, c.b, static_cast<std::uint8_t>(alpha));
}

void set_chart_paint(ChartDrawContext& chart, model::PackedColor color) {
  // Every call resets transform and fill rule, so any state changed by earlier drawing is
  // overwritten before this paint is used.
  chart.raster.set_transform(chart.frame.transform);
  chart.raster.set_fill_rule(FillRule::NonZero);
  chart.raster.set_paint(color_to_paint(color, 1.0));
}

void set_chart_stroke(ChartDrawContext& chart, model::PackedColor color, double width) {
  // Calls set_chart_paint first, so strokes also get the frame transform and non-zero rule.
  set_chart_paint(chart, color);
  chart.raster.set_stroke(round_stroke(width));
}

void fill_series_marker(ChartDrawContext& chart, core::Point at, model::PackedColor color) {
  set_chart_paint(chart, color);
  // A circle of SERIES_MARKER_RADIUS, flattened to cubic curves within CHART_ARC_ACCURACY, under
  // the transform set just before.
  chart.raster.fill_path(core::circle_path(at, SERIES_MARKER_RADIUS, CHART_ARC_ACCURACY));
}

// Only the exact symbol "none" hides markers. An absent symbol does not count as hidden.
bool series_hides_markers(const model::ChartSeries& series) { return series.marker_symbol == "none"; }

bool series_hides_line(const model::ChartSeries& series) {
  return series.line && series.line->fill && std::holds_alternative<model::NoFill>(*series.line->fill);
}

std::optional<model::PackedColor> series_marker_color(const ChartDrawContext& chart, const model::ChartSeries& series,
                                                      model::PackedColor series_color) {
  // A hidden symbol wins over any marker fill. Fill kinds other than NoFill and solid fall back to
  // `series_color`.
  if (series_hides_markers(series)) return std::nullopt;
  if (!series.marker_fill) return series_color;
  if (std::holds_alternative<model::NoFill>(*series.marker_fill)) return std::nullopt;
  if (const auto* solid = std::get_if<model::SolidFill>(&*series.marker_fill))
    return model::resolve_color(chart.style, solid->color, std::nullopt);
  return series_color;
}

bool series_has_values(const model::ChartSeries& series) {
  // An empty values list gives false.
  return std::any_of(series.values.begin(), series.values.end(), [](const auto& v) { return v.has_value(); });
}

}  // namespace vantrel::render
