// The preset path builder and its DrawingML arc command.
#include "preset/path_builder.hpp"

#include <cmath>
#include <numbers>

namespace vantrel::geom {

void path_move_to(PathBuilder& b, double x, double y) {
  b.elements.move_to({x, y});
  // The current point is recorded for every command because path_arc_to and path_arc_to_visual
  // derive their centre from it.
  b.current = {x, y};
}

void path_line_to(PathBuilder& b, double x, double y) {
  b.elements.line_to({x, y});
  b.current = {x, y};
}

void path_quad_to(PathBuilder& b, double cx, double cy, double x, double y) {
  b.elements.quad_to({cx, cy}, {x, y});
  b.current = {x, y};
}

void path_cubic_to(PathBuilder& b, double c1x, double c1y, double c2x, double c2y, double x,
                   double y) {
  b.elements.cubic_to({c1x, c1y}, {c2x, c2y}, {x, y});
  b.current = {x, y};
}

void path_close(PathBuilder& b) { b.elements.close(); }

void path_arc_to(PathBuilder& b, double wr, double hr, double st_ang, double sw_ang) {
  const double a0 = st_ang * DEGREES_TO_RADIANS;
  const double a1 = (st_ang + sw_ang) * DEGREES_TO_RADIANS;
  // The centre is found by stepping back from the current point by the radius vector at the start
  // angle. For current (100, 50), wr = 50, hr = 25 and a start of 0, the centre is (50, 50); a
  // sweep of 90 ends at (50, 75).
  const core::Point center{b.current.x - wr * std::cos(a0), b.current.y - hr * std::sin(a0)};
  core::append_arc_cubics(b.elements,
                          core::Arc{center, std::fabs(wr), std::fabs(hr), a0, a1 - a0, 0},
                          OUTLINE_ARC_TOLERANCE);
  // The end point is computed from the centre with the signed radii, not read back from the
  // appended cubics.
  b.current = {center.x + wr * std::cos(a1), center.y + hr * std::sin(a1)};
}

void path_arc_to_visual(PathBuilder& b, double wr, double hr, double st_ang, double sw_ang) {
  constexpr double turn = 2 * std::numbers::pi;
  const double a0 = st_ang * DEGREES_TO_RADIANS;
  const double a1 = (st_ang + sw_ang) * DEGREES_TO_RADIANS;
  // Visual angles become parameter angles via atan2(sin·wr, cos·hr). For wr = 2, hr = 1, a start
  // of 0 and a sweep of 45, ts = 0 and te ≈ 63.4 degrees.
  const double ts = std::atan2(std::sin(a0) * wr, std::cos(a0) * hr);
  const double te = std::atan2(std::sin(a1) * wr, std::cos(a1) * hr);
  double sweep = 0;
  if (std::fabs(sw_ang) >= 360) {
    sweep = std::copysign(turn, sw_ang);
  } else {
    // te - ts lies within (-2 pi, 2 pi), so one correction suffices.
    sweep = te - ts;
    // The sweep is given the same sign as sw_ang, so the arc turns the requested way.
    if (sw_ang > 0 && sweep < 0) sweep += turn;
    if (sw_ang < 0 && sweep > 0) sweep -= turn;
  }
  const core::Point center{b.current.x - wr * std::cos(ts), b.current.y - hr * std::sin(ts)};
  core::append_arc_cubics(b.elements, core::Arc{center, std::fabs(wr), std::fabs(hr), ts, sweep, 0},
                          OUTLINE_ARC_TOLERANCE);
  b.current = {center.x + wr * std::cos(ts + sweep), center.y + hr * std::sin(ts + sweep)};
}

void path_polygon(PathBuilder& b, std::span<const core::Point> points) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i == 0) {
      path_move_to(b, points[i].x, points[i].y);
    } else {
      path_line_to(b, points[i].x, points[i].y);
    }
  }
  path_close(b);
}

void path_ellipse(PathBuilder& b, double cx, double cy, double rx, double ry) {
  constexpr double turn = 2 * std::numbers::pi;
  b.elements.append(core::ellipse_path({cx, cy}, rx, ry, 0, OUTLINE_ARC_TOLERANCE));
  // This sets the current point to the ellipse's start, (cx + rx, cy), through the cosine and sine
  // of a full turn.
  b.current = {cx + rx * std::cos(turn), cy + ry * std::sin(turn)};
}

}  // namespace vantrel::geom
