// Fill painting: solid, gradient, pattern and picture fills of one path.
#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

#include "fill/mapped_box.hpp"
#include "fill/paint_color.hpp"
#include "fill/path_gradient.hpp"
#include "fill/picture_fill_step.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/render/fill_paint.hpp"
#include "vantrel/render/pattern_fill.hpp"

namespace vantrel::render {
namespace {

// True for any rotation or skew part, or a negative axis scale. A positive scale plus a
// translation gives false. The 1e-9 tolerance ignores rounding noise in b and c.
bool turns_or_mirrors(const core::Affine& t) {
  return std::fabs(t.b) > 1e-9 || std::fabs(t.c) > 1e-9 || t.a < 0 || t.d < 0;
}

// A near-singular transform, with |det| at most 1e-12, keeps the shape-space path in the callers.
bool invertible(const core::Affine& t) { return std::fabs(t.determinant()) > 1e-12; }

// Only rect and shape path shadings go to rasterize_shape_gradient. Any other PathShade becomes a
// radial gradient.
bool is_cell_grid_kind(const model::GradientFill& gradient) {
  const auto* path = std::get_if<model::PathShade>(&gradient.shading);
  return path && (path->path == "rect" || path->path == "shape");
}

// Holds references to the arguments of one apply_fill call, so it must not outlive that call.
struct FillCall {
  RasterContext& context;
  const model::StyleContext& style;
  std::optional<model::PackedColor> style_color;
  const core::Path& path;
  const core::Rect& rect;
  const core::Affine& transform;
  model::PathFillMode fill_mode;
  double opacity;
  const model::Presentation& presentation;
  core::WorkBudget& budget;
};

void paint_solid(const FillCall& call, const model::SolidFill& solid) {
  const model::PackedColor color =
      path_fill_mode_color(model::resolve_color(call.style, solid.color, call.style_color), call.fill_mode);
  call.context.set_paint(SolidPaint{straight_color(color, call.opacity)});
  call.context.fill_path(call.path);
}

void paint_gradient(const FillCall& call, const model::GradientFill& gradient) {
  // A gradient with no stops paints nothing.
  if (gradient.stops.empty()) return;
  // A gradient that does not turn with its shape is laid out again on the
  // canvas, over the box of the transformed reference rectangle.
  if (!is_cell_grid_kind(gradient) && !gradient.rot_with_shape && turns_or_mirrors(call.transform) &&
      invertible(call.transform)) {
    // The copy is marked rot_with_shape and is drawn under the identity, with the path in device
    // space and the reference rectangle replaced by its mapped box. Under either change, the
    // recursive call cannot take this branch again.
    model::GradientFill upright = gradient;
    upright.rot_with_shape = true;
    apply_fill(call.context, call.style, upright, call.style_color, call.path.transformed(call.transform),
               mapped_box(call.rect, call.transform), core::Affine::identity(), call.fill_mode, call.opacity,
               call.presentation, call.budget);
    return;
  }
  // The gradient spans the tile rectangle derived from the reference rectangle, not the reference
  // rectangle itself.
  const core::Rect tile = gradient_tile_rect(call.rect, gradient.tile_rect);
  GradientStops stops = resolve_fill_stops(gradient.stops, call.style, call.style_color, call.fill_mode);
  sort_gradient_stops(stops);
  if (is_cell_grid_kind(gradient)) {
    const auto& shade = std::get<model::PathShade>(gradient.shading);
    // The cell-grid kinds are rasterised directly against the work budget. They take the opacity
    // as an argument instead of in their stops.
    rasterize_shape_gradient(call.context, shade.path, shade.fill_to_rect, normalize_gradient_stops(stops),
                             call.rect, call.path, call.transform, call.opacity, call.budget);
    return;
  }
  // For the linear and radial paints, the opacity is folded into each stop.
  std::vector<ColorStop> paint_stops = to_paint_stops(normalize_gradient_stops(stops), call.opacity);
  if (const auto* shade = std::get_if<model::PathShade>(&gradient.shading)) {
    RadialGradient radial = clamp_gradient_focus(shade->fill_to_rect, call.rect, tile);
    radial.stops = std::move(paint_stops);
    call.context.set_paint(std::move(radial));
  } else {
    LinearGradient linear = linear_gradient_span(std::get<model::LinearShade>(gradient.shading).angle, tile);
    linear.stops = std::move(paint_stops);
    call.context.set_paint(std::move(linear));
  }
  call.context.fill_path(call.path);
}

void paint_picture(const FillCall& call, const model::BlipFill& blip) {
  // Duotone colours are resolved first. The result either points at the original fill or owns a
  // resolved copy.
  const ResolvedBlipFill resolved = resolve_fill_colors(call.style, blip, call.style_color);
  LayerSettings clip;
  // This is the same test as for gradients: a picture that does not turn with its shape stays
  // upright on the canvas.
  if (!blip.rot_with_shape && turns_or_mirrors(call.transform) && invertible(call.transform)) {
    // The picture stays upright on the canvas, clipped to the turned outline.
    call.context.set_transform(core::Affine::identity());
    // The clip is the outline transformed into device space, because the identity is now set.
    clip.clip = call.path.transformed(call.transform);
    call.context.push_layer(std::move(clip));
    draw_picture_fill(call.context, call.presentation, resolved.get(), mapped_box(call.rect, call.transform),
                      core::Affine::identity(), std::nullopt);
  } else {
    // Otherwise the picture follows the transform and is clipped to the path in shape space.
    clip.clip = call.path;
    call.context.push_layer(std::move(clip));
    draw_picture_fill(call.context, call.presentation, resolved.get(), call.rect, call.transform, std::nullopt);
  }
  // One pop closes the clip layer from either branch.
  call.context.pop_layer();
}

std::uint8_t move_towards(std::uint8_t c, double target, double t) {
  // Each call moves the channel a fraction t of the way to target, rounds, and saturates to
  // 0..255. For example, c = 100, target 255 and t = 0.4 give 162.
  return core::saturating_cast<std::uint8_t>(std::round(c + (target - c) * t));
}

}  // namespace

// The lighten modes move each RGB channel towards 255 and the darken modes towards 0, by 40% or,
// for the Less variants, by 20%. Alpha is unchanged. For example, 200 under darkenLess gives 160.
model::PackedColor path_fill_mode_color(model::PackedColor color, model::PathFillMode mode) {
  double target = 0;
  double t = 0;
  switch (mode) {
    case model::PathFillMode::lighten: target = 255, t = 0.4; break;
    case model::PathFillMode::lightenLess: target = 255, t = 0.2; break;
    case model::PathFillMode::darken: target = 0, t = 0.4; break;
    case model::PathFillMode::darkenLess: target = 0, t = 0.2; break;
    // norm and none return the colour untouched.
    case model::PathFillMode::norm:
    case model::PathFillMode::none: return color;
  }
  const model::Rgba8 c = model::unpack_rgba(color);
  return model::pack_rgba(move_towards(c.r, target, t), move_towards(c.g, target, t), move_towards(c.b, target, t),
                          c.a);
}

GradientStops resolve_fill_stops(const std::vector<model::GradientStop>& stops, const model::StyleContext& style,
                                 std::optional<model::PackedColor> style_color, model::PathFillMode mode) {
  GradientStops resolved;
  resolved.reserve(stops.size());
  // Positions are clamped to 0..1 and each colour is shaded by the fill mode. The order of the
  // stops is left as given.
  for (const model::GradientStop& stop : stops)
    resolved.emplace_back(clamp01(stop.position),
                          path_fill_mode_color(model::resolve_color(style, stop.color, style_color), mode));
  return resolved;
}

ResolvedBlipFill resolve_fill_colors(const model::StyleContext& style, const model::BlipFill& fill,
                                     std::optional<model::PackedColor> style_color) {
  // Without duotone there is nothing to resolve, so no copy is made.
  if (!fill.duotone) return ResolvedBlipFill{&fill, std::nullopt};
  model::BlipFill copy = fill;
  // Each duotone colour is replaced by its resolved RGB, so it no longer depends on the style or
  // the style colour.
  for (model::Color& color : *copy.duotone) color = model::rgb_color(model::resolve_color(style, color, style_color));
  return ResolvedBlipFill{nullptr, std::move(copy)};
}

void apply_fill(RasterContext& context, const model::StyleContext& style, const model::Fill& fill,
                std::optional<model::PackedColor> style_color, const core::Path& path, const core::Rect& rect,
                const core::Affine& transform, model::PathFillMode fill_mode, double opacity,
                const model::Presentation& presentation, core::WorkBudget& budget) {
  // The transform is set before dispatch. A picture that stays upright switches to the identity,
  // so callers set the transform again after calling.
  context.set_transform(transform);
  const FillCall call{context, style, style_color, path, rect, transform, fill_mode, opacity, presentation, budget};
  // Only these four kinds draw. Any other alternative of the fill variant draws nothing.
  std::visit(
      [&](const auto& kind) {
        using Kind = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Kind, model::SolidFill>) {
          paint_solid(call, kind);
        } else if constexpr (std::is_same_v<Kind, model::GradientFill>) {
          paint_gradient(call, kind);
        } else if constexpr (std::is_same_v<Kind, model::PatternFill>) {
          // A pattern takes its two resolved colours and the opacity directly. The fill mode does
          // not shade it.
          draw_pattern_fill(context, kind.preset, model::resolve_color(style, kind.foreground, style_color),
                            model::resolve_color(style, kind.background, style_color), opacity, path, transform);
        } else if constexpr (std::is_same_v<Kind, model::BlipFill>) {
          paint_picture(call, kind);
        }
      },
      fill);
}

}  // namespace vantrel::render
