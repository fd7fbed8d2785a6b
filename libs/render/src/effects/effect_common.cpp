/*
 * Shared steps of the shape effects: how many device pixels a point becomes under a transform, the
 * rasterizer fill rule of a sub-path, the silhouette a shadow or glow is cast from, and the push
 * of a clipped, budgeted, blurred layer. Each effect draws into that layer and then pops it.
 */
#include <cmath>

#include "effects/shape_effects.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {

// The square root of the absolute determinant is the geometric mean of the two axis scales. For
// example, a scale of 2 by 8 gives sqrt(16) = 4. A mirror makes the determinant negative, hence
// the absolute value.
double device_scale(const core::Affine& transform) { return std::sqrt(std::fabs(transform.determinant())); }

FillRule sub_path_fill_rule(const geom::OutlinePath& sub) {
  return sub.fill_rule == geom::FillRule::evenodd ? FillRule::EvenOdd : FillRule::NonZero;
}

core::Path shape_silhouette(const ShapeDrawing& drawing) {
  const bool filled = is_painted(drawing.fill);
  core::Path silhouette;
  for (const geom::OutlinePath& sub : drawing.geometry.paths)
    if (!filled || sub.fill_mode != model::PathFillMode::none) silhouette.append(sub.elements);
  // With a painted fill whose sub-paths all have fill mode none, nothing is appended, so the whole
  // outline is returned instead.
  return silhouette.empty() ? drawing.whole_outline : silhouette;
}

bool push_blurred_layer(const ShapeDrawing& drawing, const DeviceBox& box, std::optional<float> opacity,
                        double deviation) {
  const std::optional<core::Rect> clip = blurred_layer_clip(box, deviation, drawing.context);
  // Returning false here happens before any push, so the caller owes no pop.
  if (!clip || !pay_for_blurred_layer(drawing.state, drawing.shape.id, *clip)) return false;
  // The identity is set because the clip rectangle is in device pixels.
  drawing.context.set_transform(core::Affine::identity());
  LayerSettings layer;
  layer.clip = core::rect_path(*clip);
  layer.opacity = opacity;
  layer.filter = make_blur_filter(deviation);
  drawing.context.push_layer(std::move(layer));
  return true;
}

}  // namespace vantrel::render
