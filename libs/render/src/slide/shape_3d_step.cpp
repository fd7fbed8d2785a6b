// The 3-D steps of drawing one shape: the camera the walk composes into the
// shape's transform, the extrusion walls and contour rim under the body, and
// the lit bevel over it. Bevels and extrusion walls charge the slide's work
// budget; what it cannot pay for is skipped, leaving the flat drawing.
#include <cmath>

#include "slide/shape_draw.hpp"
#include "three_d/bevel.hpp"
#include "three_d/camera.hpp"
#include "three_d/extrusion.hpp"
#include "three_d/raw_3d.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/geom/outline.hpp"
#include "vantrel/model/inheritance.hpp"

namespace vantrel::render {
namespace {

constexpr std::string_view LOG_TARGET = "vantrel_render::renderer";
// Extrusion colour without one of its own or a solid fill.
constexpr model::PackedColor DEFAULT_EXTRUSION_COLOR = 0xFF808080u;
constexpr model::PackedColor DEFAULT_CONTOUR_COLOR = model::OPAQUE_WHITE;

std::string_view raw_3d(const ShapeDrawing& drawing) { return *drawing.effects->scene3d_xml; }

// The camera and its affine at the shape's size, when both exist; an affine
// is never near singular, so it can be taken out of the transform again.
struct ShapeCamera {
  Camera3D camera;
  core::Affine affine;
  core::Affine inverse;
};
std::optional<ShapeCamera> camera_of(const ShapeDrawing& drawing) {
  const auto camera = parse_camera(raw_3d(drawing));
  if (!camera) return std::nullopt;
  const auto affine = camera_rotation(*camera, drawing.w, drawing.h);
  if (!affine) return std::nullopt;
  return ShapeCamera{*camera, *affine, geom::invert_affine(*affine)};
}

std::optional<model::PackedColor> solid_fill_color(const ShapeDrawing& drawing) {
  if (drawing.fill)
    if (const auto* solid = std::get_if<model::SolidFill>(&*drawing.fill))
      return model::resolve_color(drawing.style, solid->color, drawing.fill_style_color);
  return std::nullopt;
}

// A 3-D colour resolved with the solid fill colour as placeholder, else the
// solid fill colour, else the fallback.
model::PackedColor colour_3d(const ShapeDrawing& drawing, const std::optional<model::Color>& color,
                             model::PackedColor fallback) {
  const std::optional<model::PackedColor> fill = solid_fill_color(drawing);
  if (color) return model::resolve_color(drawing.style, *color, fill);
  return fill.value_or(fallback);
}

void warn_budget_spent(const ShapeDrawing& drawing) {
  if (drawing.state.work_budget_warned) return;
  drawing.state.work_budget_warned = true;
  core::warn(LOG_TARGET, "render: bevel or extrusion of shape {} skipped: the slide's work budget is spent",
             drawing.shape.id);
}

// The sub-paths that are filled, joined; the whole outline for a picture or
// when none is.
core::Path bevel_path(const ShapeDrawing& drawing) {
  core::Path path;
  if (!std::holds_alternative<model::shape_kind::Picture>(drawing.shape.kind))
    for (const geom::OutlinePath& sub : drawing.geometry.paths)
      if (sub.fill_mode != model::PathFillMode::none) path.append(sub.elements);
  return path.empty() ? drawing.whole_outline : path;
}

}  // namespace

std::optional<core::Affine> shape_camera(const model::StyleContext& style, const model::Shape& shape, double w,
                                         double h) {
  if (std::holds_alternative<model::shape_kind::Group>(shape.kind) ||
      std::holds_alternative<model::shape_kind::Table>(shape.kind) ||
      std::holds_alternative<model::shape_kind::Chart>(shape.kind))
    return std::nullopt;
  const model::EffectiveEffects effects = model::effective_effects(style, shape);
  if (!effects.effects || !effects.effects->scene3d_xml) return std::nullopt;
  const auto camera = parse_camera(*effects.effects->scene3d_xml);
  if (!camera) return std::nullopt;
  return camera_rotation(*camera, w, h);
}

double three_d_length_scale(const ShapeDrawing& drawing) {
  core::Affine t3 = drawing.transform;
  if (const auto camera = camera_of(drawing)) t3 = drawing.transform * camera->inverse;
  const core::Affine local = split_shape_transform(drawing.state, t3, drawing.depth).second;
  const double q = std::sqrt(std::fabs(local.determinant()));
  return std::isfinite(q) && q > 1e-12 ? 1 / q : 1.0;
}

void draw_extrusion_and_contour(const ShapeDrawing& drawing, double k3) {
  const std::string_view text = raw_3d(drawing);
  if (const auto extrusion = parse_extrusion(text))
    if (const auto camera = camera_of(drawing)) {
      const model::PackedColor color = colour_3d(drawing, extrusion->color, DEFAULT_EXTRUSION_COLOR);
      if (!draw_extrusion_faces(drawing.context, drawing.whole_outline, drawing.w, drawing.h, camera->camera,
                                k3 * extrusion->depth, drawing.transform * camera->inverse, camera->affine, color,
                                parse_lighting(text), drawing.state.work_budget))
        warn_budget_spent(drawing);
    }
  if (const auto contour = parse_contour(text)) {
    const model::PackedColor color = colour_3d(drawing, contour->color, DEFAULT_CONTOUR_COLOR);
    shaded_face_paint(drawing.context, drawing.whole_outline, drawing.transform, k3 * contour->width, color,
                      parse_lighting(text));
  }
}

void draw_shape_bevel(const ShapeDrawing& drawing, double k3) {
  auto bevel = parse_bevel(raw_3d(drawing));
  if (!bevel) return;
  bevel->width *= k3;
  bevel->height *= k3;
  std::optional<model::PackedColor> color;
  if (!is_painted(drawing.fill)) {
    if (!std::holds_alternative<model::shape_kind::Picture>(drawing.shape.kind)) return;
  } else {
    color = solid_fill_color(drawing);
  }
  if (!rasterize_bevel(drawing.context, *bevel, color, bevel_path(drawing), core::Rect{0, 0, drawing.w, drawing.h},
                       drawing.transform, 1.0, drawing.state.work_budget))
    warn_budget_spent(drawing);
}

}  // namespace vantrel::render
