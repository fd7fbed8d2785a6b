// Outline stroking: the one way a path is drawn with a DrawingML line.
//
// stroke_outline turns the line into the rasterizer's stroke settings (width
// of at least half a device pixel, cap, join, a fixed miter limit, the dash
// pattern scaled by the width), sets the paint (solid colour or gradient with
// the caller's opacity, black for any other fill) and strokes the path, or,
// for a compound line at least 1.5 device pixels wide, its parallel bands.
// The context's transform, paint and stroke settings are left as set here.
#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

// Draws `path` (points, y down) with `line` under `transform` (points to
// device pixels). `width` is the line width in points as the caller resolved
// it; `bounds_path`, when given, places a gradient in place of `path`;
// `style_color` is the placeholder colour of the line's style reference.
void stroke_outline(RasterContext& context, const model::StyleContext& style, const model::Line& line,
                    std::optional<model::PackedColor> style_color, const core::Path& path,
                    const core::Path* bounds_path, const core::Affine& transform, double width,
                    double opacity);

// The line a picture border is drawn with so that it lies wholly outside the
// picture once the inside is clipped away: twice the width, the dash halved
// (same absolute lengths). None for compound lines.
std::optional<model::Line> outside_stroke_line(const model::Line& line, double width);

// The gradient stops with their colours resolved, in order.
std::vector<std::pair<double, model::PackedColor>> resolve_stop_colors(
    const std::vector<model::GradientStop>& stops, const model::StyleContext& style,
    std::optional<model::PackedColor> style_color);

}  // namespace vantrel::render
