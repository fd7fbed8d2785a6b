/*
 * Draws a shape's outline line. It first decides whether line ends apply and how far they shorten
 * the line. Then it strokes every stroked sub-path through stroke_outline, shortening only the
 * first stroked one, and draws the ends last. Up to two layers may be pushed first: an opacity
 * layer for a translucent line with ends, then an outside-only clip for a picture's doubled line.
 * They are popped in reverse order at the end. Each sub-path's morph opacity is read by index, and
 * a sub-path whose opacity is zero, negative or NaN is skipped.
 */
#include "vantrel/render/shape_line.hpp"

#include <cmath>

#include "effects/picture_bevel_scene.hpp"
#include "stroke/outline_paths.hpp"
#include "vantrel/geom/outline.hpp"
#include "vantrel/render/line_ends.hpp"
#include "vantrel/render/stroke.hpp"

namespace vantrel::render {
namespace {

// The width of a line whose width is unset, in points.
constexpr double kDefaultLineWidth = 0.75;

// An unset fill counts the same as an explicit NoFill, and either makes draw_shape_line draw
// nothing.
bool line_has_fill(const model::Line& line) {
  return line.fill && !std::holds_alternative<model::NoFill>(*line.fill);
}

const std::string* preset_name(const model::Shape& shape) {
  if (const auto* preset = std::get_if<model::PresetGeometry>(&shape.geometry)) return &preset->name;
  return nullptr;
}

bool end_is_present(const std::optional<model::LineEnd>& end) { return end && end->end_type != "none"; }

// A Close anywhere in the sub-path, not only at its end, makes it count as closed.
bool sub_path_is_closed(const geom::OutlinePath& sub_path) {
  for (const core::PathElement& el : sub_path.elements.elements())
    if (el.verb == core::PathVerb::Close) return true;
  return false;
}

// Line ends go on connectors, open-path presets and outlines with nothing to
// fill, and on a custom outline whose first stroked sub-path is open; never
// on a filled preset.
bool line_ends_apply(const model::Shape& shape, const geom::BuiltGeometry& geometry) {
  if (std::holds_alternative<model::shape_kind::Connector>(shape.kind)) return true;
  const std::string* preset = preset_name(shape);
  if (preset && geom::is_open_path_preset(*preset)) return true;
  bool any_filled = false;
  for (const geom::OutlinePath& p : geometry.paths)
    any_filled = any_filled || p.fill_mode != model::PathFillMode::none;
  // This also holds for a geometry with no sub-paths at all.
  if (!any_filled) return true;
  if (preset) return false;
  const geom::OutlinePath* stroked = first_stroked_sub_path(geometry.paths);
  // A stroked sub-path with no elements counts as open; if no sub-path is stroked, no ends are
  // drawn.
  return stroked && (stroked->elements.empty() || !sub_path_is_closed(*stroked));
}

// Concatenates the elements of every sub-path, whatever its fill and stroke flags.
core::Path whole_outline(const geom::BuiltGeometry& geometry) {
  core::Path path;
  for (const geom::OutlinePath& p : geometry.paths) path.append(p.elements);
  return path;
}

// A layer that keeps only what lies outside the shape's outline, so that a
// line of twice the width shows its full width outside a picture.
void push_outside_clip_layer(RasterContext& context, const ShapeLineRequest& request, double line_width) {
  // The frame reaches past the shape by its width plus height plus eight line widths. For example,
  // a 100 by 50 shape with a 1 pt line gives e = 158, so the frame spans -158..258 by -158..208.
  const double e = request.width + request.height + 8.0 * line_width;
  core::Path clip;
  clip.move_to({-e, -e});
  clip.line_to({request.width + e, -e});
  clip.line_to({request.width + e, request.height + e});
  clip.line_to({-e, request.height + e});
  clip.close();
  // Under the even-odd rule the outline's interior overlaps the frame and cancels, which leaves
  // only the outside.
  clip.append(whole_outline(*request.geometry));
  context.set_transform(request.transform);
  context.set_fill_rule(FillRule::EvenOdd);
  LayerSettings layer;
  layer.clip = std::move(clip);
  context.push_layer(std::move(layer));
  // NonZero is restored once the layer is pushed, so the fills that follow are not even-odd.
  context.set_fill_rule(FillRule::NonZero);
}

}  // namespace

// request.shape, request.geometry and request.line are dereferenced without checks and must be
// set.
void draw_shape_line(RasterContext& context, const model::StyleContext& style, const ShapeLineRequest& request) {
  const model::Shape& shape = *request.shape;
  const geom::BuiltGeometry& geometry = *request.geometry;
  if (!line_has_fill(*request.line)) return;

  model::Line stroke_line = *request.line;
  const std::string* preset = preset_name(shape);
  // A join set on the line itself wins over the preset's miter.
  if (preset && geom::is_miter_join_preset(*preset) && !stroke_line.join)
    stroke_line.join = model::LineJoin::Miter;
  // A negative width is clamped to 0, and an unset width falls back to 0.75 pt.
  const double wl = request.line->width ? std::fmax(*request.line->width, 0.0) : kDefaultLineWidth;

  const bool ends_apply = line_ends_apply(shape, geometry);
  double head_inset = 0.0;
  double tail_inset = 0.0;
  if (ends_apply) {
    // Square caps reach half the width beyond the path end, and the inset accounts for that.
    const double cap_extension = stroke_line.cap == model::LineCap::Square ? wl / 2.0 : 0.0;
    head_inset = line_end_inset(wl, cap_extension, stroke_line.head_end);
    tail_inset = line_end_inset(wl, cap_extension, stroke_line.tail_end);
  }

  // A translucent line with ends is composed opaque in a layer and made
  // translucent as a whole, so the stroke under a head shows no darker overlap.
  bool translucency_layer = false;
  if (ends_apply && (end_is_present(stroke_line.head_end) || end_is_present(stroke_line.tail_end))) {
    // Only a solid fill is handled this way; other fills are drawn translucent directly.
    if (const auto* solid = std::get_if<model::SolidFill>(&*stroke_line.fill)) {
      const model::PackedColor color = model::resolve_color(style, solid->color, request.line_style_color);
      const model::Rgba8 c = model::unpack_rgba(color);
      if (c.a < 255) {
        context.set_transform(core::Affine::identity());
        LayerSettings layer;
        // For example, alpha 128 gives a layer opacity of about 0.502, while the line inside is
        // drawn at alpha 255.
        layer.opacity = static_cast<float>(c.a / 255.0);
        context.push_layer(std::move(layer));
        stroke_line.fill = model::SolidFill{model::rgb_color(model::pack_rgba(c.r, c.g, c.b, 255))};
        translucency_layer = true;
      }
    }
  }

  double stroke_width = wl;
  bool border_layer = false;
  if (std::holds_alternative<model::shape_kind::Picture>(shape.kind) && !picture_has_bevel_scene(request.effects)) {
    // A compound line yields no outside line, so it is drawn normally with no clip.
    if (auto outside = outside_stroke_line(stroke_line, wl)) {
      push_outside_clip_layer(context, request, wl);
      stroke_line = std::move(*outside);
      // The inner half of the doubled stroke is clipped away, which leaves wl visible outside the
      // outline.
      stroke_width = 2.0 * wl;
      border_layer = true;
    }
  }

  const bool map_local = !(request.local == core::Affine::identity());
  const geom::OutlinePath* first_stroked = first_stroked_sub_path(geometry.paths);
  for (std::size_t i = 0; i < geometry.paths.size(); ++i) {
    const geom::OutlinePath& sub_path = geometry.paths[i];
    // A sub-path beyond the end of the morph opacity list uses opacity 1.
    const double opacity = i < request.morph_opacities.size() ? request.morph_opacities[i] : 1.0;
    if (!sub_path.stroke || !(opacity > 0.0)) continue;
    core::Path untrimmed = sub_path.elements;
    if (map_local) untrimmed.transform(request.local);
    // Only the first stroked sub-path is shortened for the ends, and only when an inset is
    // nonzero.
    const bool shortened = &sub_path == first_stroked && (head_inset != 0.0 || tail_inset != 0.0);
    const core::Path trimmed = shortened ? trim_path_ends(untrimmed, head_inset, tail_inset) : core::Path{};
    // The untrimmed path is passed as the bounds, so the paint spans the full outline even when
    // the stroked path is shortened.
    stroke_outline(context, style, stroke_line, request.line_style_color, shortened ? trimmed : untrimmed,
                   &untrimmed, request.base, stroke_width, opacity);
  }

  if (ends_apply) {
    draw_line_ends(context, style, stroke_line, request.line_style_color, geometry.paths, request.local,
                   request.base, stroke_width);
  }
  // The border layer was pushed after the translucency layer, so it is popped first.
  if (border_layer) context.pop_layer();
  if (translucency_layer) context.pop_layer();
}

}  // namespace vantrel::render
