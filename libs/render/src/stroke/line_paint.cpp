/*
 * Turns a line's fill into a paint and resolves gradient stop colours against the style and the
 * shape's style colour. A solid fill yields its colour scaled by the opacity. A gradient with
 * stops, over a path that has a bounding box, is laid over that box grown by half the line width.
 * Everything else yields black scaled by the opacity.
 */
#include "stroke/line_paint.hpp"

#include "fill/paint_color.hpp"
#include "vantrel/render/gradient_paint.hpp"
#include "vantrel/render/stroke.hpp"

namespace vantrel::render {

Paint line_paint(const model::StyleContext& style, const model::Line& line,
                 std::optional<model::PackedColor> style_color, double opacity, const core::Path& bounds_path,
                 double width) {
  if (line.fill) {
    if (const auto* solid = std::get_if<model::SolidFill>(&*line.fill))
      return SolidPaint{straight_color(model::resolve_color(style, solid->color, style_color), opacity)};
    const auto* gradient = std::get_if<model::GradientFill>(&*line.fill);
    const std::optional<core::Rect> box = bounds_path.bounding_box();
    // A gradient without stops, a path with no bounding box, no fill at all, or any other fill
    // kind falls through to opaque black.
    if (gradient && !gradient->stops.empty() && box) {
      const double half = width / 2;
      // Example: a box from 0 to 100 with width 4 grows to run from -2 to 102, covering the
      // stroke's outer half.
      const core::Rect grown{box->x0 - half, box->y0 - half, box->x1 + half, box->y1 + half};
      return make_gradient_paint(*gradient, resolve_stop_colors(gradient->stops, style, style_color),
                                 gradient_tile_rect(grown, gradient->tile_rect), opacity);
    }
  }
  return SolidPaint{straight_color(model::OPAQUE_BLACK, opacity)};
}

std::vector<std::pair<double, model::PackedColor>> resolve_stop_colors(
    const std::vector<model::GradientStop>& stops, const model::StyleContext& style,
    std::optional<model::PackedColor> style_color) {
  // Keeps the stops' order and positions, and resolves each colour with the same style colour.
  std::vector<std::pair<double, model::PackedColor>> resolved;
  resolved.reserve(stops.size());
  for (const model::GradientStop& stop : stops)
    resolved.emplace_back(stop.position, model::resolve_color(style, stop.color, style_color));
  return resolved;
}

}  // namespace vantrel::render
