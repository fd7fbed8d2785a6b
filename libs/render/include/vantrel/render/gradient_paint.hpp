// Gradient paints: DrawingML gradient stops and shades turned into the
// rasterizer's linear and two-point radial gradient paints.
//
// A plain two-stop gradient from 0 to 1 is widened to 17 stops mixed in
// linear light along a fixed easing curve (normalize_gradient_stops). Fills,
// strokes, line ends and text pass their stops with colours already resolved.
#pragma once
#include <array>
#include <utility>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

// Resolved gradient stops: (position, colour).
using GradientStops = std::vector<std::pair<double, model::PackedColor>>;

// The easing curve of a widened two-stop gradient, at k / 16 for k = 0..16.
inline constexpr std::array<double, 17> GRADIENT_EASE_WEIGHTS = {
    0,      0.0205, 0.0469, 0.0878, 0.1431, 0.2143, 0.2989, 0.3972, 0.5,
    0.6028, 0.7011, 0.7857, 0.8569, 0.9122, 0.9531, 0.9795, 1};

// A LinearGradient or RadialGradient paint (pad extension) spanning `rect`,
// from the gradient's shade and fillToRect; its own stops are not read.
Paint make_gradient_paint(const model::GradientFill& gradient, GradientStops stops, const core::Rect& rect,
                          double opacity);

// The start and end of a linear shade at the angle (degrees, clockwise with y
// down) across `rect`: through its centre, reaching the two corners that are
// extreme along the direction. The result has no stops.
LinearGradient linear_gradient_span(double angle_degrees, const core::Rect& rect);

// Clamps every position to 0..1 and sorts stably by position (IEEE total order).
void sort_gradient_stops(GradientStops& stops);

// Stops (0, a) and (1, b) with a != b become 17 stops mixed in linear light;
// every other list comes back unchanged. Input sorted by position.
GradientStops normalize_gradient_stops(const GradientStops& stops);

// Paint stops with each alpha scaled by the opacity (clamped to 0..1).
std::vector<ColorStop> to_paint_stops(const GradientStops& stops, double opacity);

// `rect` inset by the tileRect fractions; `rect` itself when the insets are
// all 0, not finite, or leave no width or height.
core::Rect gradient_tile_rect(const core::Rect& rect, const model::RelativeRect& tile);

// The radial geometry of a path shade: focus from `rect` and fillToRect,
// outer circle centred on `gradient_rect` with half its diagonal as radius;
// the focus is kept inside 0.999 of that radius. The result has no stops.
RadialGradient clamp_gradient_focus(const model::RelativeRect& fill_to_rect, const core::Rect& rect,
                                    const core::Rect& gradient_rect);

}  // namespace vantrel::render
