// The inner shadow (inside the outline, the area outside the outline moved
// against the shadow's direction, blurred) and the fill overlay (a second
// fill blended over each filled sub-path).
#include <cmath>

#include "effects/effect_clip.hpp"
#include "effects/effect_layers.hpp"
#include "effects/shape_effects.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {

void draw_shape_inner_shadow(const ShapeDrawing& drawing, const model::Shadow& shadow) {
  RasterContext& context = drawing.context;
  const InnerShadowLayer layer = inner_shadow_layer(shadow, drawing.w, drawing.h, device_scale(drawing.transform));
  // Only what lies inside the outline shows; the blur reads three deviations
  // around it.
  DeviceBox box;
  // No reach is added to the box, because the shadow shows only inside the outline.
  box.add_path(drawing.whole_outline, drawing.transform);
  const std::optional<core::Rect> clip = blurred_layer_clip(box, layer.deviation, context);
  // This returns before anything is pushed, so no pops are owed.
  if (!clip || !pay_for_blurred_layer(drawing.state, drawing.shape.id, *clip)) return;

  context.set_transform(drawing.transform);
  context.set_fill_rule(FillRule::NonZero);
  LayerSettings inside;
  // The outline clip is pushed under the shape transform. The blurred layer then switches to the
  // identity for its device-pixel clip.
  inside.clip = drawing.whole_outline;
  context.push_layer(std::move(inside));
  context.set_transform(core::Affine::identity());
  LayerSettings blurred;
  blurred.clip = core::rect_path(*clip);
  blurred.filter = make_blur_filter(layer.deviation);
  context.push_layer(std::move(blurred));

  const double m = layer.margin;
  // A frame m points wide around the box is filled with the moved outline as a hole. Under
  // EvenOdd, everything inside the frame but outside the moved outline is painted. The blur then
  // spreads that paint across the real outline.
  core::Path ring = core::rect_path({-m, -m, drawing.w + m, drawing.h + m});
  // Because the offset is opposite to the shadow's direction, the shadow appears on the inside
  // edges facing that direction.
  ring.append(drawing.whole_outline.transformed(core::Affine::translate(layer.offset.x, layer.offset.y)));
  const model::PackedColor colour = model::resolve_color(drawing.style, shadow.color, drawing.effects_style_color);
  context.set_transform(drawing.transform);
  context.set_paint(color_to_paint(colour, 1.0));
  context.set_fill_rule(FillRule::EvenOdd);
  context.fill_path(ring);
  context.set_fill_rule(FillRule::NonZero);
  // The first pop closes the blurred layer, and the second closes the outline clip.
  context.pop_layer();
  context.pop_layer();
}

void draw_shape_fill_overlay(const ShapeDrawing& drawing, const model::FillOverlay& overlay) {
  RasterContext& context = drawing.context;
  const MixMode mix = overlay_mix_mode(overlay.blend);
  const core::Rect rect{0, 0, drawing.w, drawing.h};
  for (std::size_t i = 0; i < drawing.geometry.paths.size(); ++i) {
    const geom::OutlinePath& sub = drawing.geometry.paths[i];
    // Opacities beyond the end of the list default to 1. Zero, negative and NaN opacities all fail
    // the test below and are skipped.
    const double opacity = i < drawing.morph_opacities.size() ? drawing.morph_opacities[i] : 1.0;
    if (sub.fill_mode == model::PathFillMode::none || !(opacity > 0)) continue;
    context.set_transform(drawing.transform);
    context.set_fill_rule(sub_path_fill_rule(sub));
    LayerSettings layer;
    layer.clip = sub.elements;
    layer.blend.mix = mix;
    // Each filled sub-path gets its own clip layer. The layer blends the overlay with what lies
    // under it, using the keyword's mix mode.
    context.push_layer(std::move(layer));
    // The overlay takes the effects style colour, not the fill's, and is always painted in norm
    // fill mode.
    apply_fill(context, drawing.style, overlay.fill, drawing.effects_style_color, sub.elements, rect, drawing.transform,
               model::PathFillMode::norm, opacity, *drawing.draw_context.presentation, drawing.state.work_budget);
    context.pop_layer();
  }
  // The fill rule is restored after the per-sub-path rules.
  context.set_fill_rule(FillRule::NonZero);
}

}  // namespace vantrel::render
