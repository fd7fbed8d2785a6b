// Pieces many presets share: cornered rectangles, standard sites, star
// vertices, grid outlines and the one-path result.
#include <cmath>

#include "preset/path_builder.hpp"

namespace vantrel::geom {
namespace {

// Square corners and negative sizes both give 0. The neighbouring edges then run straight into the
// box corner.
double effective_corner(const CornerSpec& c) {
  return c.kind == CornerKind::Square ? 0 : std::fmax(c.size, 0);
}

// The corner after the edge ending at the current point: a quarter arc from
// `start_angle`, or a snip to (x, y).
void finish_corner(PathBuilder& b, const CornerSpec& c, double r, double start_angle, double x,
                   double y) {
  // A Round corner of size 0 draws nothing, because its radius is 0 and the next edge already
  // starts at the box corner.
  if (c.kind == CornerKind::Round && c.size > 0) {
    path_arc_to(b, r, r, start_angle, 90);
  } else if (c.kind == CornerKind::Snip) {
    path_line_to(b, x, y);
  }
}

struct StarFactors {
  double hf, vf;
};

// These are horizontal and vertical stretch factors for star_points. Any count not listed gets 1
// and 1, which means no stretch.
StarFactors star_factors(int n) {
  switch (n) {
    case 5: return {1.05146, 1.10557};
    case 6: return {1.1547, 1};
    case 7: return {1.02572, 1.0521};
    case 10: return {1.05146, 1};
    default: return {1, 1};
  }
}

}  // namespace

// The outline runs clockwise from just right of the top-left corner. Each edge stops its corner's
// radius short of the box corner, and finish_corner bridges the gap. The arc start angles are 270,
// 0, 90 and 180, each sweeping 90, and they follow the same order as the edges.
core::Path rect_with_corners_path(double w, double h, const std::array<CornerSpec, 4>& corners) {
  const auto& [tl, tr, br, bl] = corners;
  const double r_tl = effective_corner(tl);
  const double r_tr = effective_corner(tr);
  const double r_br = effective_corner(br);
  const double r_bl = effective_corner(bl);
  PathBuilder b;
  path_move_to(b, r_tl, 0);
  path_line_to(b, w - r_tr, 0);
  finish_corner(b, tr, r_tr, 270, w, r_tr);
  path_line_to(b, w, h - r_br);
  finish_corner(b, br, r_br, 0, w - r_br, h);
  path_line_to(b, r_bl, h);
  finish_corner(b, bl, r_bl, 90, 0, h - r_bl);
  path_line_to(b, 0, r_tl);
  finish_corner(b, tl, r_tl, 180, r_tl, 0);
  path_close(b);
  return std::move(b.elements);
}

// The eight sites lie on the inscribed ellipse at 45° steps: top, upper-left, left, lower-left,
// bottom, lower-right, right, upper-right. For example, w=100 and h=50 make the first site (50,
// 0).
std::vector<core::Point> ellipse_connection_sites(double w, double h) {
  std::vector<core::Point> sites;
  for (double deg : {270.0, 225.0, 180.0, 135.0, 90.0, 45.0, 0.0, 315.0}) {
    const double a = deg * DEGREES_TO_RADIANS;
    sites.push_back({w / 2 + w / 2 * std::cos(a), h / 2 + h / 2 * std::sin(a)});
  }
  return sites;
}

// The four sites are the top, left, bottom and right edge midpoints, in that order.
std::vector<core::Point> edge_midpoint_sites(double w, double h) {
  return {{w / 2, 0}, {0, h / 2}, {w / 2, h}, {w, h / 2}};
}

// This makes 2n vertices starting at the top and stepping 180/n degrees. Even indices lie on the
// outer ellipse, and odd ones are scaled by inner_ratio. vf also moves the centre down by
// h/2*(vf-1). For example, n=4, w=h=100 and ratio 0.5 give (50,0) and then about (67.7,32.3).
std::vector<core::Point> star_points(int n, double w, double h, double inner_ratio) {
  const StarFactors f = star_factors(n);
  std::vector<core::Point> pts;
  for (int i = 0; i < 2 * n; ++i) {
    const double angle = (i * 180.0 / n - 90) * DEGREES_TO_RADIANS;
    const double m = i % 2 == 0 ? 1 : inner_ratio;
    pts.push_back({w / 2 * f.hf * m * std::cos(angle) + w / 2,
                   h / 2 * f.vf * m * std::sin(angle) + h / 2 * f.vf});
  }
  return pts;
}

// The grid is 21600 units on each side, so 10800 maps to w/2 and 21600 maps to the full side.
std::vector<core::Point> scale_grid_points(std::span<const GridPoint> points, double w, double h) {
  std::vector<core::Point> out;
  out.reserve(points.size());
  for (const GridPoint& p : points) out.push_back({p[0] * w / 21600, p[1] * h / 21600});
  return out;
}

// The result has one stroked non-zero path with normal fill, the four edge-midpoint sites and no
// handles.
BuiltGeometry finish_single_path_geometry(core::Path path, core::Rect text_rect, double w,
                                          double h) {
  BuiltGeometry g;
  g.paths.push_back(OutlinePath{std::move(path), true, FillRule::nonzero, PathFillMode::norm});
  g.sites = edge_midpoint_sites(w, h);
  g.text_rect = text_rect;
  return g;
}

BuiltGeometry polygon_geometry(std::span<const core::Point> points, core::Rect text_rect, double w,
                               double h) {
  PathBuilder b;
  path_polygon(b, points);
  return finish_single_path_geometry(std::move(b.elements), text_rect, w, h);
}

}  // namespace vantrel::geom
