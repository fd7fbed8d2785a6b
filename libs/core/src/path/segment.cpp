// Segment evaluation, derivatives, sub-segments and tight bounds.
#include <cmath>

#include "bezier.hpp"

namespace vantrel::core {
namespace bezier {

// Bernstein weights that always sum to 1. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
Point cubic_eval(const CubicSeg& c, double t) {
  const double mt = 1 - t;
  const double w0 = mt * mt * mt;
  const double w1 = 3 * mt * mt * t;
  const double w2 = 3 * mt * t * t;
  const double w3 = t * t * t;
  return {w0 * c.p0.x + w1 * c.p1.x + w2 * c.p2.x + w3 * c.p3.x,
          w0 * c.p0.y + w1 * c.p1.y + w2 * c.p2.y + w3 * c.p3.y};
}

// Three times the quadratic Bezier of the control-point differences, so at t = 0 it is 3(p1 - p0).
Point cubic_derivative(const CubicSeg& c, double t) {
  const double mt = 1 - t;
  const Point d0 = c.p1 - c.p0;
  const Point d1 = c.p2 - c.p1;
  const Point d2 = c.p3 - c.p2;
  return (d0 * (mt * mt) + d1 * (2 * mt * t) + d2 * (t * t)) * 3;
}

Point cubic_second_derivative(const CubicSeg& c, double t) {
  const Point a = c.p2 - c.p1 * 2 + c.p0;
  const Point b = c.p3 - c.p2 * 2 + c.p1;
  // Six times the linear blend from the first second difference to the second one.
  return (a * (1 - t) + b * t) * 6;
}

Point derivative(const PathSeg& seg, double t) {
  // A line's derivative does not depend on t, so its length is the line's length.
  if (const auto* l = std::get_if<LineSeg>(&seg)) return l->p1 - l->p0;
  if (const auto* q = std::get_if<QuadSeg>(&seg)) {
    return ((q->p1 - q->p0) * (1 - t) + (q->p2 - q->p1) * t) * 2;
  }
  return cubic_derivative(std::get<CubicSeg>(seg), t);
}

}  // namespace bezier

namespace {

// Roots in the open interval (0, 1) of a t^2 + b t + c.
int unit_quadratic_roots(double a, double b, double c, double out[2]) {
  int n = 0;
  auto keep = [&](double t) {
    if (t > 0 && t < 1) out[n++] = t;
  };
  const double scale = std::fmax(std::fabs(a), std::fmax(std::fabs(b), std::fabs(c)));
  // All-zero or non-finite coefficients give no roots.
  if (!(scale > 0) || !std::isfinite(scale)) return 0;
  // When a is negligible next to the other coefficients, the equation is solved as b t + c = 0.
  if (std::fabs(a) <= scale * 1e-12) {
    if (b != 0) keep(-c / b);
    return n;
  }
  const double disc = b * b - 4 * a * c;
  if (disc < 0) return 0;
  // This form avoids cancellation: the roots are q/a and c/q. For a = 1, b = -1, c = 0.21: disc =
  // 0.16, q = 0.7, so the roots are 0.7 and 0.3.
  const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
  keep(q / a);
  if (q != 0) keep(c / q);
  return n;
}

void include(Rect& r, Point p) {
  r.x0 = std::fmin(r.x0, p.x);
  r.y0 = std::fmin(r.y0, p.y);
  r.x1 = std::fmax(r.x1, p.x);
  r.y1 = std::fmax(r.y1, p.y);
}

}  // namespace

// Each segment kind stores its start as p0.
Point seg_start(const PathSeg& seg) {
  return std::visit([](const auto& s) { return s.p0; }, seg);
}

Point seg_end(const PathSeg& seg) {
  if (const auto* l = std::get_if<LineSeg>(&seg)) return l->p1;
  if (const auto* q = std::get_if<QuadSeg>(&seg)) return q->p2;
  return std::get<CubicSeg>(seg).p3;
}

Point eval(const PathSeg& seg, double t) {
  if (const auto* l = std::get_if<LineSeg>(&seg)) return lerp(l->p0, l->p1, t);
  if (const auto* q = std::get_if<QuadSeg>(&seg)) {
    return lerp(lerp(q->p0, q->p1, t), lerp(q->p1, q->p2, t), t);
  }
  return bezier::cubic_eval(std::get<CubicSeg>(seg), t);
}

// Sub-segments through the blossom (polar form): the control points of the
// piece between t0 and t1 are the blossom at (t0.., t1..).
PathSeg subsegment(const PathSeg& seg, double t0, double t1) {
  if (const auto* l = std::get_if<LineSeg>(&seg)) {
    return LineSeg{lerp(l->p0, l->p1, t0), lerp(l->p0, l->p1, t1)};
  }
  if (const auto* q = std::get_if<QuadSeg>(&seg)) {
    auto blossom = [&](double u, double v) {
      return lerp(lerp(q->p0, q->p1, u), lerp(q->p1, q->p2, u), v);
    };
    // blossom(t0, t0) and blossom(t1, t1) are the points at t0 and t1, and blossom(t0, t1) is the
    // new middle control point.
    return QuadSeg{blossom(t0, t0), blossom(t0, t1), blossom(t1, t1)};
  }
  const CubicSeg& c = std::get<CubicSeg>(seg);
  auto blossom = [&](double u, double v, double w) {
    const Point a = lerp(c.p0, c.p1, u);
    const Point b = lerp(c.p1, c.p2, u);
    const Point d = lerp(c.p2, c.p3, u);
    return lerp(lerp(a, b, v), lerp(b, d, v), w);
  };
  return CubicSeg{blossom(t0, t0, t0), blossom(t0, t0, t1), blossom(t0, t1, t1),
                  blossom(t1, t1, t1)};
}

// The box starts with the two end points and adds each interior point where one coordinate's
// derivative is zero.
Rect seg_bounding_box(const PathSeg& seg) {
  const Point s = seg_start(seg);
  const Point e = seg_end(seg);
  Rect r{s.x, s.y, s.x, s.y};
  include(r, e);
  if (const auto* q = std::get_if<QuadSeg>(&seg)) {
    for (int axis = 0; axis < 2; ++axis) {
      const double p0 = axis ? q->p0.y : q->p0.x;
      const double p1 = axis ? q->p1.y : q->p1.x;
      const double p2 = axis ? q->p2.y : q->p2.x;
      const double den = p0 - 2 * p1 + p2;
      if (den == 0) continue;
      // For p0 = 0, p1 = 2, p2 = 0: den = -4 and t = 0.5, so the box grows to the curve's peak at
      // 1.
      const double t = (p0 - p1) / den;
      if (t > 0 && t < 1) include(r, eval(seg, t));
    }
  } else if (const auto* c = std::get_if<CubicSeg>(&seg)) {
    for (int axis = 0; axis < 2; ++axis) {
      const double p0 = axis ? c->p0.y : c->p0.x;
      const double p1 = axis ? c->p1.y : c->p1.x;
      const double p2 = axis ? c->p2.y : c->p2.x;
      const double p3 = axis ? c->p3.y : c->p3.x;
      double roots[2];
      // These coefficients are one third of the derivative of the cubic on this axis. Only their
      // roots inside (0, 1) are used.
      const int n = unit_quadratic_roots(-p0 + 3 * p1 - 3 * p2 + p3, 2 * (p0 - 2 * p1 + p2),
                                         p1 - p0, roots);
      for (int i = 0; i < n; ++i) include(r, eval(seg, roots[i]));
    }
  }
  return r;
}

}  // namespace vantrel::core
