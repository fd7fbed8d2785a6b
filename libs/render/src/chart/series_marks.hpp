// The paints and marks that line-like, radar and stock series share: the
// series colour rules (fill first, or line first), the series line width,
// a colour with its alpha scaled, solid paints and round strokes under the
// frame transform, and the round marker of a point with its colour.
#pragma once
#include <optional>

#include "chart/chart_draw.hpp"

namespace vantrel::render {

// Radius of the round marker drawn on a series point, points.
inline constexpr double SERIES_MARKER_RADIUS = 3.5;
// Accuracy of chart arcs and circles as cubic curves, points.
inline constexpr double CHART_ARC_ACCURACY = 0.1;

// The colour of a filled series: its solid fill, or the foreground of its
// pattern fill, else the default colour of series `index`.
model::PackedColor series_fill_color(const ChartDrawContext& chart, const model::ChartSeries& series,
                                     unsigned index);
// The colour of a stroked series: its line's solid fill, else the rule of
// series_fill_color.
model::PackedColor series_line_color(const ChartDrawContext& chart, const model::ChartSeries& series,
                                     unsigned index);
// The stroke width of a series: its line width when positive and finite,
// else 2.25; clamped to 0.25..20.
double series_line_width(const model::ChartSeries& series);

// The colour with its alpha multiplied by `factor`, rounded half away from
// zero and clamped to 0..255.
model::PackedColor scale_alpha(model::PackedColor color, double factor);

// Sets the frame transform and a solid paint of the colour (its own alpha);
// paths are filled non-zero.
void set_chart_paint(ChartDrawContext& chart, model::PackedColor color);
// Sets the frame transform, a solid paint of the colour and a round stroke
// of the width.
void set_chart_stroke(ChartDrawContext& chart, model::PackedColor color, double width);

// Fills a round marker of the colour at the point.
void fill_series_marker(ChartDrawContext& chart, core::Point at, model::PackedColor color);
// Whether the file hides the series' markers (symbol "none").
bool series_hides_markers(const model::ChartSeries& series);
// Whether the file hides the series' line (a line fill of NoFill).
bool series_hides_line(const model::ChartSeries& series);
// The colour of the series' round markers: none when they are hidden or
// their own fill is NoFill; their own solid fill; else `series_color`.
std::optional<model::PackedColor> series_marker_color(const ChartDrawContext& chart, const model::ChartSeries& series,
                                                      model::PackedColor series_color);

// True when the series holds at least one present value.
bool series_has_values(const model::ChartSeries& series);

}  // namespace vantrel::render
