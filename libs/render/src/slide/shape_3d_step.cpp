// 3-D scenes are not drawn yet: shapes get no camera, extrusion, contour or
// bevel, and draw flat.
#include "slide/shape_draw.hpp"

namespace vantrel::render {

std::optional<core::Affine> shape_camera(const model::StyleContext&, const model::Shape&, double, double) {
  return std::nullopt;
}

void draw_extrusion_and_contour(const ShapeDrawing&) {}

void draw_shape_bevel(const ShapeDrawing&) {}

}  // namespace vantrel::render
