// The offset of a cubic: the curve at a fixed distance along its normal.
//
// Each piece is approximated by a cubic through the offset end points whose
// handles keep the original directions, their lengths scaled by 1 - d*k (k the
// signed curvature at that end: the rate at which an offset curve runs ahead
// or behind the original). A piece whose approximation strays more than the
// tolerance from the true offset at sampled parameters is halved.
#include <cmath>

#include "bezier.hpp"
#include "limits.hpp"

namespace vantrel::core {
namespace {

using bezier::cross;
using bezier::length;

// The left normal in y-down space of direction `v` (unit when v is).
Point left_normal(Point v) { return {v.y, -v.x}; }

Point unit(Point v) {
  const double len = length(v);
  return len > 0 ? v * (1 / len) : Point{};
}

// Tangent direction at an end, looking past coincident control points.
Point start_direction(const CubicSeg& c) {
  for (Point v : {c.p1 - c.p0, c.p2 - c.p0, c.p3 - c.p0}) {
    if (length(v) > 0) return unit(v);
  }
  return {};
}

Point end_direction(const CubicSeg& c) {
  for (Point v : {c.p3 - c.p2, c.p3 - c.p1, c.p3 - c.p0}) {
    if (length(v) > 0) return unit(v);
  }
  return {};
}

double handle_scale(const CubicSeg& c, double t, double d) {
  const Point d1 = bezier::cubic_derivative(c, t);
  const double speed = length(d1);
  if (!(speed > 0)) return 1;
  const double curvature = cross(d1, bezier::cubic_second_derivative(c, t)) / (speed * speed * speed);
  return 1 - d * curvature;
}

CubicSeg approximate(const CubicSeg& c, double d) {
  const Point t0 = start_direction(c);
  const Point t3 = end_direction(c);
  const Point q0 = c.p0 + left_normal(t0) * d;
  const Point q3 = c.p3 + left_normal(t3) * d;
  const double h0 = length(c.p1 - c.p0) * handle_scale(c, 0, d);
  const double h3 = length(c.p3 - c.p2) * handle_scale(c, 1, d);
  return {q0, q0 + t0 * h0, q3 - t3 * h3, q3};
}

double deviation(const CubicSeg& c, const CubicSeg& approx, double d) {
  constexpr int kSamples = 8;
  double worst = 0;
  for (int i = 1; i < kSamples; ++i) {
    const double t = static_cast<double>(i) / kSamples;
    const Point dir = bezier::cubic_derivative(c, t);
    if (!(length(dir) > 0)) continue;
    const Point exact = bezier::cubic_eval(c, t) + left_normal(unit(dir)) * d;
    worst = std::fmax(worst, distance(exact, bezier::cubic_eval(approx, t)));
    if (std::isnan(worst)) return worst;
  }
  return worst;
}

void offset_piece(const CubicSeg& c, double d, double tolerance, int depth, Path& out) {
  const CubicSeg approx = approximate(c, d);
  const double err = deviation(c, approx, d);
  if (depth >= path_limits::MAX_OFFSET_DEPTH || !(err > tolerance)) {
    out.cubic_to(approx.p1, approx.p2, approx.p3);
    return;
  }
  offset_piece(std::get<CubicSeg>(subsegment(c, 0, 0.5)), d, tolerance, depth + 1, out);
  offset_piece(std::get<CubicSeg>(subsegment(c, 0.5, 1)), d, tolerance, depth + 1, out);
}

}  // namespace

Path offset_cubic(const CubicSeg& cubic, double d, double tolerance) {
  Path out;
  out.move_to(cubic.p0 + left_normal(start_direction(cubic)) * d);
  offset_piece(cubic, d, tolerance, 0, out);
  return out;
}

}  // namespace vantrel::core
