/*
 * Turns each effect's model values into layer settings before anything is drawn. Blur deviations
 * are scaled by the device scale s into device pixels, while stroke widths stay in points.
 * Opacities come from colour or start alpha, and shadows and reflections get affine placements in
 * the shape box. The draw functions take these structs and draw into blurred layers with them.
 */
#include "effects/effect_layers.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vantrel/render/render_helpers.hpp"
#include "vantrel/render/stroke.hpp"

namespace vantrel::render {
namespace {

// Blur deviation per point of an effect's size, and the glow's and soft
// edge's stroke widths per point of their radius.
constexpr double SHADOW_DEVIATION_PER_BLUR = 1.0 / 3.0;
constexpr double GLOW_DEVIATION_PER_RADIUS = 0.17;
constexpr double GLOW_STROKE_PER_RADIUS = 0.95;
constexpr double REFLECTION_DEVIATION_PER_BLUR = 0.5;
constexpr double REFLECTION_OPACITY = 0.6;
constexpr double REFLECTION_MIN_END = 0.01;
constexpr double SOFT_EDGE_DEVIATION_PER_RADIUS = 1.0 / 3.0;
constexpr double SOFT_EDGE_STROKE_PER_RADIUS = 1.7;

// The alpha byte divided by 255: 255 gives 1.0 and 128 gives about 0.502.
float colour_opacity(model::PackedColor colour) { return static_cast<float>(model::unpack_rgba(colour).a / 255.0); }

// Angles are in degrees, with the y part taken from the sine. For example, a distance of 10 at 90
// degrees gives about (0, 10).
core::Point polar(double distance, double degrees) {
  const double radians = degrees * std::numbers::pi / 180;
  return {distance * std::cos(radians), distance * std::sin(radians)};
}

}  // namespace

OuterShadowLayer outer_shadow_layer(const model::Shadow& shadow, model::PackedColor colour, double w, double h,
                                    double s) {
  OuterShadowLayer layer;
  layer.opacity = colour_opacity(colour);
  // The deviation is a third of the blur radius, in device pixels. For example, blur 6 at s = 2
  // gives 4.
  layer.deviation = s * shadow.blur_radius * SHADOW_DEVIATION_PER_BLUR;
  const core::Point offset = polar(shadow.distance, shadow.direction);
  layer.placement = anchor_fractions(shadow, w, h);
  // A shadow that turns with the shape adds its offset to the placement in shape space, so the
  // shape's transform turns it too. Otherwise the offset is scaled to device pixels and added
  // after the transform, so it keeps its page direction.
  if (shadow.rot_with_shape) {
    layer.placement.e += offset.x;
    layer.placement.f += offset.y;
  } else {
    layer.device_offset = offset * s;
  }
  return layer;
}

GlowLayer glow_layer(const model::Glow& glow, model::PackedColor colour, double s) {
  // Only the stroke width clamps a negative radius to 0. For example, radius 10 at s = 1 gives a
  // deviation of 1.7 and a stroke of 9.5 points.
  return {colour_opacity(colour), s * glow.radius * GLOW_DEVIATION_PER_RADIUS,
          std::fmax(glow.radius, 0.0) * GLOW_STROKE_PER_RADIUS};
}

ReflectionLayer reflection_layer(const model::Reflection& reflection, double h, double s) {
  ReflectionLayer layer;
  // The start alpha is clamped to 0..1, then scaled by 0.6. For example, 0.5 gives 0.3.
  layer.opacity = std::min(std::max(static_cast<float>(reflection.start_alpha), 0.0f), 1.0f) *
                  static_cast<float>(REFLECTION_OPACITY);
  layer.deviation = s * reflection.blur_radius * REFLECTION_DEVIATION_PER_BLUR;
  // This maps y to 2h + distance - y. The bottom edge y = h lands at h + distance and the top at
  // 2h + distance, so the copy hangs upside down, distance below the box.
  layer.mirror = core::Affine{1, 0, 0, -1, 0, 2 * h + reflection.distance};
  // The end position is clamped to 0.01..1 and measured up from the bottom. With h = 100 and end
  // 0.3, this gives y = 70, which the mirror places 30 points below the copy's near edge, so the
  // fade spans 30% of the copy.
  layer.fade_end_y = h * (1 - std::fmin(std::fmax(reflection.end_position, REFLECTION_MIN_END), 1.0));
  return layer;
}

SoftEdgeLayer soft_edge_layer(double radius, double s) {
  // Radius 6 at s = 2 gives a deviation of 4 device pixels and a stroke of 10.2 points.
  return {radius * SOFT_EDGE_DEVIATION_PER_RADIUS * s, radius * SOFT_EDGE_STROKE_PER_RADIUS};
}

InnerShadowLayer inner_shadow_layer(const model::Shadow& shadow, double w, double h, double s) {
  const core::Point toward = polar(shadow.distance, shadow.direction);
  // The hole moves opposite to the shadow's direction. The frame reaches the box's longer side
  // beyond each edge.
  return {shadow.blur_radius * SHADOW_DEVIATION_PER_BLUR * s, {-toward.x, -toward.y}, std::fmax(w, h)};
}

double fill_silhouette_alpha(const model::StyleContext& style, const model::Fill& fill,
                             std::optional<model::PackedColor> style_color) {
  if (const auto* solid = std::get_if<model::SolidFill>(&fill))
    return model::unpack_rgba(model::resolve_color(style, solid->color, style_color)).a / 255.0;
  if (const auto* gradient = std::get_if<model::GradientFill>(&fill)) {
    // A gradient with no stops counts as opaque.
    if (gradient->stops.empty()) return 1.0;
    double sum = 0;
    for (const auto& stop : resolve_stop_colors(gradient->stops, style, style_color))
      sum += model::unpack_rgba(stop.second).a / 255.0;
    // This is a plain mean over the stops that ignores their positions. For example, alphas 255
    // and 0 give 0.5.
    return sum / static_cast<double>(gradient->stops.size());
  }
  return 1.0;
}

MixMode overlay_mix_mode(std::string_view blend) {
  if (blend == "mult") return MixMode::Multiply;
  if (blend == "screen") return MixMode::Screen;
  if (blend == "darken") return MixMode::Darken;
  if (blend == "lighten") return MixMode::Lighten;
  // Any keyword not listed maps to Normal.
  return MixMode::Normal;
}

}  // namespace vantrel::render
