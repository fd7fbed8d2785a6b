// The glow (the silhouette stroked and filled in the glow colour, blurred)
// and the reflection (the shape mirrored below its bottom edge, blurred and
// faded out towards its far end).
#include "effects/effect_clip.hpp"
#include "effects/effect_layers.hpp"
#include "effects/shape_effects.hpp"
#include "fill/picture_fill_step.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {
void draw_glow(const ShapeDrawing& drawing, const model::Glow& glow) {
  const bool filled = is_painted(drawing.fill);
  // With no picture, no painted fill and no painted line, there is nothing to glow.
  if (!drawing.effect_picture && !filled && !is_painted(drawing.line.fill)) return;
  RasterContext& context = drawing.context;
  const model::PackedColor colour = model::resolve_color(drawing.style, glow.color, drawing.effects_style_color);
  // The colour's alpha becomes the layer opacity, so the stroke and fill below are painted opaque.
  // Where they overlap, they do not compound.
  const GlowLayer layer = glow_layer(glow, colour, device_scale(drawing.transform));
  DeviceBox box;
  // The box grows by half the stroke width, scaled by the transform's stretch, because the round
  // stroke reaches that far past the outline.
  box.add_path(drawing.whole_outline, drawing.transform, layer.stroke_width / 2 * transform_stretch(drawing.transform));
  // If no layer was pushed, this returns at once. Otherwise the pop at the end closes the layer.
  if (!push_blurred_layer(drawing, box, layer.opacity, layer.deviation)) return;

  context.set_transform(drawing.transform);
  const model::Rgba8 c = model::unpack_rgba(colour);
  context.set_paint(SolidPaint{ColorF{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f}});
  context.set_stroke(round_stroke(layer.stroke_width));
  const core::Path silhouette = shape_silhouette(drawing);
  context.stroke_path(silhouette);
  // The interior is filled only when there is a fill or a picture, so a line-only shape glows
  // along its stroke alone.
  if (filled || drawing.effect_picture) {
    bool any = false;
    for (const geom::OutlinePath& sub : drawing.geometry.paths) {
      // With a painted fill, unfilled sub-paths are skipped. With only a picture, every sub-path
      // is filled.
      if (filled && sub.fill_mode == model::PathFillMode::none) continue;
      context.set_fill_rule(sub_path_fill_rule(sub));
      context.fill_path(sub.elements);
      any = true;
    }
    context.set_fill_rule(FillRule::NonZero);
    // If every sub-path was skipped, the silhouette, which is then the whole outline, is filled
    // instead.
    if (!any) context.fill_path(silhouette);
  }
  context.pop_layer();
}

void draw_reflection(const ShapeDrawing& drawing, const model::Reflection& reflection) {
  // Without a picture or a fill the reflection has nothing to show.
  const bool filled = is_painted(drawing.fill);
  // A line alone is not reflected.
  if (!drawing.effect_picture && !filled) return;
  RasterContext& context = drawing.context;
  const ReflectionLayer layer = reflection_layer(reflection, drawing.h, device_scale(drawing.transform));
  // The mirror is applied first, in shape space, so the copy flips below the shape's own bottom
  // edge before the shape transform places it.
  const core::Affine mirrored = drawing.transform * layer.mirror;
  DeviceBox box;
  // No stroke reach is added, since only the fill or picture is reflected.
  box.add_path(drawing.whole_outline, mirrored);
  if (!push_blurred_layer(drawing, box, layer.opacity, layer.deviation)) return;

  const core::Rect rect{0, 0, drawing.w, drawing.h};
  const core::Path silhouette = shape_silhouette(drawing);
  const model::Presentation& presentation = *drawing.draw_context.presentation;
  context.set_transform(mirrored);
  if (drawing.effect_picture) {
    context.set_fill_rule(FillRule::NonZero);
    LayerSettings shape_clip;
    shape_clip.clip = silhouette;
    context.push_layer(std::move(shape_clip));
    // The picture covers the 0..w by 0..h box under the mirrored transform, so it is upside down
    // too, clipped to the silhouette.
    draw_picture_fill(context, presentation, drawing.effect_picture->get(), rect, mirrored, std::nullopt);
    context.pop_layer();
  } else {
    bool any = false;
    for (const geom::OutlinePath& sub : drawing.geometry.paths) {
      if (sub.fill_mode == model::PathFillMode::none) continue;
      context.set_fill_rule(sub_path_fill_rule(sub));
      // The fill mode is forced to norm and the opacity to 1, so lightening or darkening of a
      // sub-path is not reflected. The strength comes from the layer opacity.
      apply_fill(context, drawing.style, *drawing.fill, drawing.fill_style_color, sub.elements, rect, mirrored,
                 model::PathFillMode::norm, 1.0, presentation, drawing.state.work_budget);
      any = true;
    }
    context.set_fill_rule(FillRule::NonZero);
    if (!any)
      apply_fill(context, drawing.style, *drawing.fill, drawing.fill_style_color, silhouette, rect, mirrored,
                 model::PathFillMode::norm, 1.0, presentation, drawing.state.work_budget);
  }

  // The transform is set again because the fill steps above may set their own; apply_fill does.
  context.set_transform(mirrored);
  LayerSettings fade;
  // DestinationIn keeps the reflection only as far as the gradient's alpha reaches. It is opaque
  // at y = h, the edge nearest the shape, and clear from fade_end_y on, held there by Pad.
  fade.blend.compose = ComposeMode::DestinationIn;
  context.push_layer(std::move(fade));
  LinearGradient gradient;
  gradient.start = {0, drawing.h};
  gradient.end = {0, layer.fade_end_y};
  gradient.stops = {ColorStop{0, ColorF{0, 0, 0, 1}}, ColorStop{1, ColorF{0, 0, 0, 0}}};
  gradient.extend = Extend::Pad;
  context.set_paint(std::move(gradient));
  context.set_paint_transform(core::Affine::identity());
  // The rectangle reaches past the box on every side, so the edge pixels of the mirrored fill also
  // get the gradient's alpha.
  context.fill_rect({-4, -4, drawing.w + 4, drawing.h + 4});
  context.pop_layer();
  // The first pop closes the fade layer. The second closes the blurred layer from
  // push_blurred_layer.
  context.pop_layer();
}

}  // namespace vantrel::render
