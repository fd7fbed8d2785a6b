// Points, rectangles and affine transforms.
#include <cmath>

#include "vantrel/core/path.hpp"

namespace vantrel::core {

// hypot does not overflow when squaring large coordinate differences.
double distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

Rect Rect::united(const Rect& o) const {
  // An empty rectangle still widens the result, since emptiness is not checked. fmin and fmax
  // return the other operand when one is NaN.
  return {std::fmin(x0, o.x0), std::fmin(y0, o.y0), std::fmax(x1, o.x1), std::fmax(y1, o.y1)};
}

// Rectangles that do not overlap give an empty rectangle at the overlap's
// corner (its far edges pulled back onto its near ones).
Rect Rect::intersected(const Rect& o) const {
  Rect r{std::fmax(x0, o.x0), std::fmax(y0, o.y0), std::fmin(x1, o.x1), std::fmin(y1, o.y1)};
  // [0,1] intersected with [2,3] gives x0 = 2 and x1 = 1, which is raised to 2, so the width is 0.
  r.x1 = std::fmax(r.x1, r.x0);
  r.y1 = std::fmax(r.y1, r.y0);
  return r;
}

Affine Affine::rotate(double radians) {
  const double s = std::sin(radians);
  const double c = std::cos(radians);
  return {c, s, -s, c, 0, 0};
}

Affine Affine::rotate_about(double radians, Point center) {
  // The rightmost factor applies first: the centre is moved to the origin, rotated there, and
  // moved back.
  return translate(center.x, center.y) * rotate(radians) * translate(-center.x, -center.y);
}

Affine Affine::operator*(const Affine& o) const {
  // Each column is this transform applied to o's column, so o acts first and then this.
  return {a * o.a + c * o.b,       b * o.a + d * o.b,       a * o.c + c * o.d,
          b * o.c + d * o.d,       a * o.e + c * o.f + e,   b * o.e + d * o.f + f};
}

std::optional<Affine> Affine::inverse() const {
  const double det = determinant();
  if (det == 0 || !std::isfinite(det)) return std::nullopt;
  const double inv = 1 / det;
  Affine r{d * inv, -b * inv, -c * inv, a * inv, (c * f - d * e) * inv, (b * e - a * f) * inv};
  // A finite inverse determinant can still overflow the products. For example, det = 1e-300 gives
  // inv = 1e300, and d * inv can become infinite.
  if (!r.is_finite()) return std::nullopt;
  return r;
}

bool Affine::is_finite() const {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
         std::isfinite(e) && std::isfinite(f);
}

}  // namespace vantrel::core
