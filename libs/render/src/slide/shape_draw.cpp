// Drawing one shape: its outline at the size it is shown, the effective fill,
// line and effects, the content bounds, and then the steps in their fixed
// order (effects under the shape, 3-D, body, overlay, bevel, line, soft edge,
// inner shadow, text, edit-view decorations).
#include <algorithm>
#include <cmath>
#include <utility>

#include "slide/shape_draw.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/geom/outline.hpp"
#include "vantrel/model/inheritance.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/render_helpers.hpp"
#include "vantrel/render/shape_line.hpp"

namespace vantrel::render {
namespace {

constexpr std::string_view LOG_TARGET = "vantrel_render::renderer";

// The placeholder colour is kept only when the fill, line or effects come from the style.
std::optional<model::PackedColor> style_color_of(bool from_style, model::PackedColor color) {
  return from_style ? std::optional(color) : std::nullopt;
}

// The outline built at the drawn size mapped back into the own box, so that
// preset formulas see the size the shape is shown at.
void map_to_own_box(geom::BuiltGeometry& geometry, double w, double h, double drawn_w, double drawn_h) {
  // Ratio of the own size to the drawn size; w 100 drawn at 200 gives 0.5. A drawn side near zero
  // leaves its factor at 1.
  const double fx = std::fabs(drawn_w) > 1e-12 ? w / drawn_w : 1.0;
  const double fy = std::fabs(drawn_h) > 1e-12 ? h / drawn_h : 1.0;
  const core::Affine back = core::Affine::scale(fx, fy);
  for (geom::OutlinePath& sub : geometry.paths) sub.elements.transform(back);
  core::Rect& t = geometry.text_rect;
  const double x0 = t.x0 * fx, x1 = t.x1 * fx, y0 = t.y0 * fy, y1 = t.y1 * fy;
  // A negative factor swaps the corners, so they are sorted again to keep x0 ≤ x1 and y0 ≤ y1.
  t = {std::fmin(x0, x1), std::fmin(y0, y1), std::fmax(x0, x1), std::fmax(y0, y1)};
  for (core::Point& site : geometry.sites) site = {site.x * fx, site.y * fy};
}

// The outline (morphed, or built at the drawn size) and where the text goes.
void build_outline(ShapeDrawing& drawing) {
  const DrawnSize drawn = drawn_shape_size(drawing.state, drawing.transform, drawing.depth, drawing.w, drawing.h);
  const bool scaled = !(drawn.w == drawing.w && drawn.h == drawing.h);
  drawing.text_transform = drawn.transform;
  // Only the first morph entry aimed at this shape is tried. If it yields no outline, the loop
  // breaks and the outline is built normally.
  for (const MorphEntry& entry : drawing.state.morph_list) {
    if (entry.target_shape_id != drawing.shape.id) continue;
    if (auto morphed = morph_shape_outline(drawing.state, entry, drawing.shape, drawing.w, drawing.h)) {
      drawing.geometry = std::move(morphed->geometry);
      for (const geom::MorphOpacity& opacity : morphed->opacities) {
        drawing.morph_opacities.push_back(opacity.fill);
        drawing.morph_stroke_opacities.push_back(opacity.stroke);
      }
      // When the drawn size differs, the text rectangle comes from an outline built at that size;
      // otherwise it comes from the morphed geometry.
      drawing.drawn_text_rect = scaled ? geom::build_shape_outline(drawing.shape, drawn.w, drawn.h).text_rect
                                       : drawing.geometry.text_rect;
      return;
    }
    break;
  }
  drawing.geometry = geom::build_shape_outline(drawing.shape, drawn.w, drawn.h);
  drawing.drawn_text_rect = drawing.geometry.text_rect;
  // The outline was built at the drawn size, so it is scaled back into the w × h box that the
  // transform expects.
  if (scaled) map_to_own_box(drawing.geometry, drawing.w, drawing.h, drawn.w, drawn.h);
}

double finite_magnitude(double v) { return std::isfinite(v) ? std::fabs(v) : 0.0; }

// How far, in points, the line and the effects reach outside the shape's box.
double content_margin(const ShapeDrawing& drawing) {
  // A painted line reaches 1 + 3 × its width; the default width 0.75 gives 3.25.
  double m = 0;
  if (is_painted(drawing.line.fill)) {
    const double width = std::fabs(drawing.line.width.value_or(0.75));
    m = std::isfinite(width) ? std::fmax(1 + 3 * width, 0.0) : 1.0;
  }
  if (const auto& effects = drawing.effects) {
    if (const auto& shadow = effects->outer_shadow) {
      const double scale = std::fmax(finite_magnitude(shadow->scale_x), finite_magnitude(shadow->scale_y));
      // A shadow reaches its blur plus its distance plus the growth of the larger side. Blur 4,
      // distance 3, w 100 and scale 1.2 give 4 + 3 + 100 × 0.2 = 27.
      m = std::fmax(m, finite_magnitude(shadow->blur_radius) + finite_magnitude(shadow->distance) +
                           std::fmax(finite_magnitude(drawing.w), finite_magnitude(drawing.h)) *
                               std::fmax(scale - 1, 0.0));
    }
    if (effects->glow) m = std::fmax(m, finite_magnitude(effects->glow->radius));
    // A reflection reaches a whole shape height plus its distance.
    if (effects->reflection)
      m = std::fmax(m, finite_magnitude(drawing.h) + finite_magnitude(effects->reflection->distance));
  }
  // Capped, so that huge effect values cannot inflate the content bounds without limit.
  return std::fmin(m, MAX_CONTENT_MARGIN);
}

// Only a placeholder that is neither a picture nor media, and has no text or only empty
// paragraphs, counts as empty.
bool is_empty_placeholder(const model::Shape& shape) {
  if (!shape.placeholder) return false;
  if (std::holds_alternative<model::shape_kind::Picture>(shape.kind) ||
      std::holds_alternative<model::shape_kind::Media>(shape.kind))
    return false;
  return !shape.text || model::paragraphs_are_empty(*shape.text);
}

// A picture shape's own blip comes first; otherwise a blip fill is used, and any other fill gives
// nothing.
std::optional<ResolvedBlipFill> effect_picture_of(const ShapeDrawing& drawing) {
  if (const auto* picture = std::get_if<model::shape_kind::Picture>(&drawing.shape.kind))
    return resolve_fill_colors(drawing.style, picture->blip, drawing.fill_style_color);
  if (drawing.fill)
    if (const auto* blip = std::get_if<model::BlipFill>(&*drawing.fill))
      return resolve_fill_colors(drawing.style, *blip, drawing.fill_style_color);
  return std::nullopt;
}

void draw_line_step(const ShapeDrawing& drawing) {
  ShapeLineRequest request;
  request.shape = &drawing.shape;
  request.geometry = &drawing.geometry;
  request.line = &drawing.line;
  request.line_style_color = drawing.line_style_color;
  request.effects = drawing.effects ? &*drawing.effects : nullptr;
  request.morph_opacities = drawing.morph_stroke_opacities;
  request.transform = drawing.transform;
  // The line drawer gets both the full transform and its split into base and local parts.
  std::tie(request.base, request.local) = split_shape_transform(drawing.state, drawing.transform, drawing.depth);
  request.width = drawing.w;
  request.height = drawing.h;
  draw_shape_line(drawing.context, drawing.style, request);
}

// The dashed grey frame and the type icon of an empty placeholder.
void draw_edit_view_decorations(const ShapeDrawing& drawing) {
  RasterContext& context = drawing.context;
  const core::Rect box{0, 0, drawing.w, drawing.h};
  // One device pixel in shape units: a scale of 2 gives 0.5. This keeps the frame and its 3-on,
  // 2-off dashes the same on screen at any zoom.
  const double s = std::sqrt(std::fabs(drawing.transform.determinant()));
  const double pixel = 1 / std::fmax(s, 1e-6);
  context.set_transform(drawing.transform);
  const float grey = 166.0f / 255.0f;
  context.set_paint(SolidPaint{ColorF{grey, grey, grey, 1}});
  StrokeSettings stroke = round_stroke(pixel);
  stroke.dashes = {3 * pixel, 2 * pixel};
  context.set_stroke(std::move(stroke));
  context.stroke_path(core::rect_path(box));
  using model::PlaceholderType;
  // Only these types get an icon. Diagram, media and picture placeholders all fall to the picture
  // icon in draw_placeholder_icon.
  switch (const PlaceholderType type = drawing.shape.placeholder->placeholder_type) {
    case PlaceholderType::chart:
    case PlaceholderType::tbl:
    case PlaceholderType::dgm:
    case PlaceholderType::media:
    case PlaceholderType::pic: draw_placeholder_icon(context, type, box); break;
    default: break;
  }
}

}  // namespace

void draw_slide_shape(SlideRenderState& state, RasterContext& context, const SlideDrawContext& draw_context,
                      const model::StyleContext& style, const model::Shape& shape, const core::Affine& transform,
                      double w, double h, const ShapeFrameState& frame_state, unsigned depth) {
  ShapeDrawing drawing{state, context, draw_context, style, shape, frame_state, transform, w, h, depth};
  build_outline(drawing);
  // The outline is checked before anything is painted or added to the bounds, so a skipped shape
  // leaves no trace.
  if (!outline_is_drawable(drawing.geometry.paths, transform, w, h)) {
    core::log(core::LogLevel::Warn, LOG_TARGET,
              "render: shape {} skipped: its outline is not finite or far larger than any screen", shape.id);
    return;
  }

  model::EffectiveFill fill = model::effective_fill(style, shape);
  model::EffectiveLine line = model::effective_line(style, shape);
  model::EffectiveEffects effects = model::effective_effects(style, shape);
  drawing.fill_style_color = style_color_of(fill.from_style, fill.placeholder_color);
  drawing.line = std::move(line.line);
  drawing.line_style_color = style_color_of(line.from_style, line.placeholder_color);
  drawing.effects = std::move(effects.effects);
  drawing.effects_style_color = style_color_of(effects.from_style, effects.placeholder_color);

  const double m = content_margin(drawing);
  // The bounds grow by the margin before any step runs, even when nothing ends up painted.
  extend_content_bounds(state, transform, core::Rect{-m, -m, w + m, h + m});

  // The joined outline serves as the clip for pictures and as the path for 3-D steps.
  for (const geom::OutlinePath& sub : drawing.geometry.paths) drawing.whole_outline.append(sub.elements);
  // A frame colour override replaces the effective fill with a solid colour.
  drawing.fill = frame_state.fill_color_override
                     ? std::optional<model::Fill>(model::SolidFill{model::rgb_color(*frame_state.fill_color_override)})
                     : std::move(fill.fill);
  drawing.empty_placeholder = is_empty_placeholder(shape);

  const bool has_effects = drawing.effects.has_value();
  const bool has_3d = has_effects && drawing.effects->scene3d_xml.has_value();
  if (has_effects) {
    drawing.effect_picture = effect_picture_of(drawing);
    draw_effects_under_shape(drawing);
  }
  // The soft edge is opened before the 3-D walls, body, overlay, bevel and line, and closed after
  // them, so all of these are drawn into it.
  const bool soft_edge = has_effects && open_soft_edge(drawing);
  // k3 rescales 3-D lengths by the inverse of the local transform's linear scale, with the camera
  // taken out; it is 1 when the scale is degenerate.
  const double k3 = has_3d ? three_d_length_scale(drawing) : 1.0;
  if (has_3d) draw_extrusion_and_contour(drawing, k3);
  draw_shape_body(drawing);
  // The overlay needs a painted fill, which may be the override colour.
  if (has_effects && drawing.effects->fill_overlay && is_painted(drawing.fill)) draw_fill_overlay(drawing);
  if (has_3d) draw_shape_bevel(drawing, k3);
  if (is_painted(drawing.line.fill)) draw_line_step(drawing);
  if (soft_edge) finish_soft_edge(drawing);
  if (has_effects) draw_inner_shadow(drawing);
  draw_shape_text(drawing);
  // The dashed frame and icon are drawn last, over the text and everything else.
  if (drawing.empty_placeholder && draw_context.options->edit_view) draw_edit_view_decorations(drawing);
}

}  // namespace vantrel::render
