// Content bounds and the split of a nested shape's transform into the canvas
// part and the shape's placement in slide points.
#include <cmath>

#include "fill/mapped_box.hpp"
#include "slide/draw_steps.hpp"
#include "vantrel/geom/outline.hpp"

namespace vantrel::render {

// The rectangle is in the transform's source units. mapped_box takes it to a device-pixel box
// before it joins the slide's content bounds.
void extend_content_bounds(SlideRenderState& state, const core::Affine& transform, const core::Rect& rect) {
  unite_content_bounds(state, mapped_box(rect, transform));
}

// A box with any non-finite edge is dropped, so NaN or infinity never reaches the bounds. The
// first finite box becomes the bounds as it is.
void unite_content_bounds(SlideRenderState& state, const core::Rect& box) {
  if (!is_finite_rect(box)) return;
  state.content_bounds = state.content_bounds ? state.content_bounds->united(box) : box;
}

// For a nested shape under a finite, invertible current transform r, the pair is r and
// r⁻¹·transform, so r times the second part gives back transform. A top-level shape, or a singular
// or non-finite r, puts the whole transform first and identity second.
std::pair<core::Affine, core::Affine> split_shape_transform(const SlideRenderState& state,
                                                            const core::Affine& transform, unsigned depth) {
  const core::Affine& r = state.current_transform;
  if (depth != 0 && r.is_finite() && std::fabs(r.determinant()) > 1e-12)
    return {r, geom::invert_affine(r) * transform};
  return {transform, core::Affine::identity()};
}

// The scale is read from the axis lengths of the local part. For example, with sx 2, sy 0.5 and w
// 100, h 40, the result is 200 by 20 under transform·scale(0.5, 2), which lands on the same
// pixels. Near-unit, near-zero, non-finite or top-level cases keep w, h and transform.
DrawnSize drawn_shape_size(const SlideRenderState& state, const core::Affine& transform, unsigned depth, double w,
                           double h) {
  const core::Affine local = split_shape_transform(state, transform, depth).second;
  const double sx = std::hypot(local.a, local.b);
  const double sy = std::hypot(local.c, local.d);
  const bool scaled = std::isfinite(sx) && std::isfinite(sy) && sx > 1e-9 && sy > 1e-9 &&
                      !(std::fabs(sx - 1) <= 1e-9 && std::fabs(sy - 1) <= 1e-9);
  if (depth != 0 && scaled && std::isfinite(w * sx) && std::isfinite(h * sy))
    return {w * sx, h * sy, transform * core::Affine::scale(1 / sx, 1 / sy)};
  return {w, h, transform};
}

}  // namespace vantrel::render
