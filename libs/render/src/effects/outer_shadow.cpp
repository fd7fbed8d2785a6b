// The outer shadow: the shape's silhouette (a picture's own alpha, or the
// filled sub-paths with the fill's alpha) and its line, placed by the
// shadow's scale, skew and offset, recoloured and blurred.
#include <algorithm>
#include <cmath>

#include "effects/effect_clip.hpp"
#include "effects/effect_layers.hpp"
#include "effects/picture_bevel_scene.hpp"
#include "effects/shape_effects.hpp"
#include "fill/picture_fill_step.hpp"
#include "stroke/stroke_plan.hpp"
#include "vantrel/render/render_helpers.hpp"
#include "vantrel/render/stroke.hpp"

namespace vantrel::render {
namespace {

// The width in points used when the line gives none.
constexpr double DEFAULT_LINE_WIDTH = 0.75;

ColorF opaque_rgb(model::PackedColor colour, float alpha) {
  const model::Rgba8 c = model::unpack_rgba(colour);
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha};
}

// The line whose shadow is cast, with the width it is stroked at.
struct ShadowLine {
  model::Line line;
  double width = 0;
  // This defaults to 1. It is lowered only for a solid line fill.
  double opacity = 1;  // the shape line's own alpha
};

std::optional<ShadowLine> shadow_line(const ShapeDrawing& drawing, model::PackedColor colour) {
  if (!is_painted(drawing.line.fill)) return std::nullopt;
  const model::Line& line = drawing.line;
  // A negative width is clamped to 0.
  ShadowLine result{line, line.width ? std::fmax(*line.width, 0.0) : DEFAULT_LINE_WIDTH, 1.0};
  // Only a solid line fill lends its alpha to the shadow.
  if (const auto* solid = std::get_if<model::SolidFill>(&*line.fill))
    result.opacity = model::unpack_rgba(model::resolve_color(drawing.style, solid->color, drawing.line_style_color)).a /
                     255.0;
  const bool picture = std::holds_alternative<model::shape_kind::Picture>(drawing.shape.kind);
  // A picture without a bevel scene draws its border outside the picture. When outside_stroke_line
  // gives such a line, the width is doubled. Otherwise the centred line is kept.
  if (picture && !picture_has_bevel_scene(drawing.effects ? &*drawing.effects : nullptr)) {
    if (auto outside = outside_stroke_line(line, result.width)) {
      result.line = std::move(*outside);
      result.width = 2 * result.width;
    }
  }
  const model::Rgba8 c = model::unpack_rgba(colour);
  // The line is recoloured with the shadow's RGB at full alpha. The shadow's alpha comes from the
  // layer opacity instead.
  result.line.fill = model::SolidFill{model::rgb_color(model::pack_rgba(c.r, c.g, c.b, 255))};
  return result;
}

}  // namespace

void draw_outer_shadow(const ShapeDrawing& drawing, const model::Shadow& shadow) {
  RasterContext& context = drawing.context;
  const model::PackedColor colour = model::resolve_color(drawing.style, shadow.color, drawing.effects_style_color);
  const OuterShadowLayer layer = outer_shadow_layer(shadow, colour, drawing.w, drawing.h, device_scale(drawing.transform));
  const core::Affine shift = core::Affine::translate(layer.device_offset.x, layer.device_offset.y);
  // The placement is applied first, in shape space, then the shape transform, then the
  // device-pixel offset on the canvas.
  const core::Affine placed = shift * drawing.transform * layer.placement;
  const bool filled = is_painted(drawing.fill);
  const core::Path silhouette = shape_silhouette(drawing);
  const std::optional<ShadowLine> line = shadow_line(drawing, colour);
  // For the line, the local part and the placement are baked into the path points. shift * base is
  // the transform the stroke is drawn under.
  const auto [base, local] = split_shape_transform(drawing.state, drawing.transform, drawing.depth);
  const core::Affine line_local = local * layer.placement;
  const core::Affine line_transform = shift * base;

  DeviceBox box;
  // The silhouette widens the box only when something fills it.
  if (drawing.effect_picture || filled) box.add_path(silhouette, placed);
  if (line) {
    // Half the width, as far as the sharpest join reaches, and at least the
    // half pixel a hairline is widened to.
    const double reach = std::fmax(line->width / 2 * kOutlineMiterLimit * transform_stretch(line_transform), 0.5);
    for (const geom::OutlinePath& sub : drawing.geometry.paths)
      if (sub.stroke) box.add_path(sub.elements, line_transform * line_local, reach);
  }
  if (!push_blurred_layer(drawing, box, layer.opacity, layer.deviation)) return;
  context.set_transform(placed);
  // A picture is drawn clipped to the silhouette. A SourceIn layer then paints the shadow colour
  // over it, which keeps the picture's alpha but replaces its colours.
  if (drawing.effect_picture) {
    context.set_fill_rule(FillRule::NonZero);
    LayerSettings shape_clip;
    shape_clip.clip = silhouette;
    context.push_layer(std::move(shape_clip));
    draw_picture_fill(context, *drawing.draw_context.presentation, drawing.effect_picture->get(),
                      {0, 0, drawing.w, drawing.h}, placed, std::nullopt);
    // The transform is reset because the picture fill may change it.
    context.set_transform(placed);
    LayerSettings recolour;
    recolour.blend.compose = ComposeMode::SourceIn;
    context.push_layer(std::move(recolour));
    context.set_paint(SolidPaint{opaque_rgb(colour, 1.0f)});
    // The rectangle reaches past the box, so the edge pixels of the picture are recoloured too.
    context.fill_rect({-1, -1, drawing.w + 1, drawing.h + 1});
    context.pop_layer();
    context.pop_layer();
  } else if (filled) {
    const double alpha = fill_silhouette_alpha(drawing.style, *drawing.fill, drawing.fill_style_color);
    // The alpha is rounded to a byte. For example, 0.5 gives round(127.5) = 128, and 128/255 is
    // about 0.502.
    const double byte = std::clamp(std::round(std::clamp(alpha, 0.0, 1.0) * 255), 0.0, 255.0);
    context.set_paint(SolidPaint{opaque_rgb(colour, static_cast<float>(byte / 255))});
    for (const geom::OutlinePath& sub : drawing.geometry.paths) {
      if (sub.fill_mode == model::PathFillMode::none) continue;
      context.set_fill_rule(sub_path_fill_rule(sub));
      context.fill_path(sub.elements);
    }
    context.set_fill_rule(FillRule::NonZero);
  }
  // The line is stroked after the fill, inside the same blurred layer, so both blur together.
  if (line) {
    for (const geom::OutlinePath& sub : drawing.geometry.paths) {
      if (!sub.stroke) continue;
      stroke_outline(context, drawing.style, line->line, drawing.line_style_color, sub.elements.transformed(line_local),
                     nullptr, line_transform, line->width, line->opacity);
    }
  }
  // This closes the layer from push_blurred_layer. The picture branch already closed its own two
  // layers.
  context.pop_layer();
}

}  // namespace vantrel::render
