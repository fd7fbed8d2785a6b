// Elliptical arcs as cubic Bézier segments.
//
// An arc of sweep s becomes n equal pieces, n = ceil(max((1.1163 * r / acc)^(1/6),
// 3.999999) * |s| / 2pi) with r the larger radius: the error of one piece
// grows with the sixth power of its sweep, so this keeps every piece within
// the accuracy while a full turn takes at least four. Each piece's control
// points lie on the end tangents at (4/3) tan(sweep / 4) times the tangent.
#include <cmath>
#include <numbers>

#include "limits.hpp"
#include "vantrel/core/path.hpp"

namespace vantrel::core {
namespace {

struct ArcFrame {
  Point center;
  double rx, ry, cos_r, sin_r;

  Point rotated(double x, double y) const {
    return {center.x + x * cos_r - y * sin_r, center.y + x * sin_r + y * cos_r};
  }
  Point at(double t) const { return rotated(rx * std::cos(t), ry * std::sin(t)); }
  Point tangent(double t) const {
    const double x = -rx * std::sin(t);
    const double y = ry * std::cos(t);
    return {x * cos_r - y * sin_r, x * sin_r + y * cos_r};
  }
};

ArcFrame frame_of(const Arc& arc) {
  return {arc.center, arc.rx, arc.ry, std::cos(arc.x_rotation), std::sin(arc.x_rotation)};
}

}  // namespace

Point arc_start(const Arc& arc) { return frame_of(arc).at(arc.start_angle); }

std::size_t append_arc_cubics(Path& path, const Arc& arc, double accuracy) {
  const double radius = std::fmax(std::fabs(arc.rx), std::fabs(arc.ry));
  const double per_turn = std::fmax(std::pow(1.1163 * radius / accuracy, 1.0 / 6), 3.999999);
  const double count = std::ceil(per_turn * std::fabs(arc.sweep_angle) / (2 * std::numbers::pi));
  if (!std::isfinite(count) || !(count > 0)) return 0;
  const std::size_t n =
      count >= static_cast<double>(path_limits::MAX_ARC_CUBICS) ? path_limits::MAX_ARC_CUBICS
                                                                : static_cast<std::size_t>(count);
  const ArcFrame fr = frame_of(arc);
  const double step = arc.sweep_angle / static_cast<double>(n);
  const double arm = 4.0 / 3.0 * std::tan(step / 4);
  double t0 = arc.start_angle;
  Point p0 = fr.at(t0);
  for (std::size_t i = 1; i <= n; ++i) {
    const double t1 = arc.start_angle + step * static_cast<double>(i);
    const Point p1 = fr.at(t1);
    path.cubic_to(p0 + fr.tangent(t0) * arm, p1 - fr.tangent(t1) * arm, p1);
    t0 = t1;
    p0 = p1;
  }
  return n;
}

Path ellipse_path(Point center, double rx, double ry, double x_rotation, double accuracy) {
  const Arc arc{center, rx, ry, 0, 2 * std::numbers::pi, x_rotation};
  Path path;
  path.move_to(arc_start(arc));
  append_arc_cubics(path, arc, accuracy);
  path.close();
  return path;
}

Path circle_path(Point center, double r, double accuracy) {
  return ellipse_path(center, r, r, 0, accuracy);
}

}  // namespace vantrel::core
