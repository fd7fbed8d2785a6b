// The affine transforms of shape boxes and group child spaces.
#include <cmath>
#include <numbers>

#include "vantrel/geom/outline.hpp"

namespace vantrel::geom {
namespace {

double child_scale(double side, double child_side) {
  return std::fabs(child_side) > 1e-9 ? side / child_side : 1;
}

}  // namespace

// p -> C + R F (p - H): flips, then the rotation, about the box centre.
core::Affine shape_transform(const model::Transform2D& xfrm) {
  const double theta = xfrm.rotation * std::numbers::pi / 180;
  return core::Affine::translate(xfrm.x + xfrm.cx / 2, xfrm.y + xfrm.cy / 2) *
         core::Affine::rotate(theta) *
         core::Affine::scale(xfrm.flip_h ? -1 : 1, xfrm.flip_v ? -1 : 1) *
         core::Affine::translate(-xfrm.cx / 2, -xfrm.cy / 2);
}

core::Affine group_child_transform(const model::Transform2D& xfrm, core::Point m0,
                                   core::Point m1) {
  return shape_transform(xfrm) *
         core::Affine::scale(child_scale(xfrm.cx, m1.x - m0.x), child_scale(xfrm.cy, m1.y - m0.y)) *
         core::Affine::translate(-m0.x, -m0.y);
}

core::Affine invert_affine(const core::Affine& t) {
  const double inv = 1 / (t.a * t.d - t.b * t.c);
  return {t.d * inv,  -t.b * inv, -t.c * inv, t.a * inv, (t.c * t.f - t.d * t.e) * inv,
          (t.b * t.e - t.a * t.f) * inv};
}

}  // namespace vantrel::geom
