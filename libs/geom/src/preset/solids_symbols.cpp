// Solids (cube, bevel, can and the flowchart drums, folded corner) and
// symbols (donut, noSmoking, smiley, sun, moon, heart, teardrop, bolt).
#include "preset/solids_symbols.hpp"

#include <cmath>
#include <numbers>

#include "preset/shape_kit.hpp"

namespace vantrel::geom {
namespace {

using core::Point;
using core::Rect;

PathBuilder closed_polygon(std::span<const Point> pts) {
  PathBuilder b;
  path_polygon(b, pts);
  return b;
}

// Sub-paths in drawing order, edge-midpoint sites, no handles.
BuiltGeometry assemble(const PresetRequest& r, Rect text_rect) {
  // The paths are left empty for the caller to append. Callers may also overwrite sites, as
  // ring_shape and the smiley do.
  BuiltGeometry g;
  g.sites = edge_midpoint_sites(r.w, r.h);
  g.text_rect = text_rect;
  return g;
}

// can and flowChartMagneticDisk: the body and the lid for a lid half-height ry.
BuiltGeometry can_outline(const PresetRequest& r, double ry, PathFillMode lid_mode) {
  // The body is the two vertical sides joined by half-ellipse arcs of radii hc and ry. The lid is
  // the full top ellipse, pushed after the body so that it paints over it. Text starts at 2*ry,
  // below the lid, and stops ry above the bottom.
  const double w = r.w;
  const double h = r.h;
  const double hc = w / 2;
  PathBuilder body;
  path_move_to(body, 0, ry);
  path_line_to(body, 0, h - ry);
  path_arc_to(body, hc, ry, 180, -180);
  path_line_to(body, w, ry);
  path_arc_to(body, hc, ry, 0, -180);
  path_close(body);
  PathBuilder lid;
  path_ellipse(lid, hc, ry, hc, ry);
  BuiltGeometry g = assemble(r, Rect{0, 2 * ry, w, h - ry});
  g.paths.push_back(stroked_path(std::move(body)));
  g.paths.push_back(stroked_path(std::move(lid), lid_mode));
  return g;
}

// donut and noSmoking: the ring as one even-odd sub-path.
OutlinePath ring(const PresetRequest& r, double dr) {
  const double hc = r.w / 2;
  const double vc = r.h / 2;
  PathBuilder b;
  path_ellipse(b, hc, vc, hc, vc);
  path_ellipse(b, hc, vc, std::fmax(hc - dr, 0), std::fmax(vc - dr, 0));
  OutlinePath p = stroked_path(std::move(b));
  p.fill_rule = FillRule::evenodd;
  return p;
}

// Donut and noSmoking switch to the eight ellipse sites. The handle slides right from the left
// middle, and one unit of a equals ss/100000.
BuiltGeometry ring_shape(const PresetRequest& r, double a, double dr) {
  BuiltGeometry g = assemble(r, ellipse_text_rect(r.w, r.h));
  g.sites = ellipse_connection_sites(r.w, r.h);
  g.paths.push_back(ring(r, dr));
  g.handles.push_back(x_handle(0, {0, r.h / 2}, ss_of(r) / 100000, a, 0, 50000));
  return g;
}

}  // namespace

// y1 is the depth of the top and side faces. For example, w=200, h=100 and a=25000 give y1=25. The
// front face then spans x 0..175 and y 25..100. The front, top and side faces draw in that order
// with normal, lightened and darkened fills.
BuiltGeometry build_cube(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double a = pinned(r, 0, 0, 100000);
  const double y1 = ss_of(r) * a / 100000;
  const Point front[] = {{0, y1}, {w - y1, y1}, {w - y1, h}, {0, h}};
  const Point top[] = {{0, y1}, {y1, 0}, {w, 0}, {w - y1, y1}};
  const Point side[] = {{w - y1, y1}, {w, 0}, {w, h - y1}, {w - y1, h}};
  BuiltGeometry g = assemble(r, Rect{0, y1, w - y1, h});
  g.paths.push_back(stroked_path(closed_polygon(front)));
  g.paths.push_back(stroked_path(closed_polygon(top), PathFillMode::lightenLess));
  g.paths.push_back(stroked_path(closed_polygon(side), PathFillMode::darkenLess));
  g.handles.push_back(y_handle(0, {0, 0}, ss_of(r) / 100000, a, 0, 100000));
  return g;
}

// x1 is the inset of the centre face. The 50000 cap lets x1 reach half the shorter side, so the
// centre face can shrink to a line or a point. The four trapezoids around it each get a different
// shade.
BuiltGeometry build_bevel(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double a = pinned(r, 0, 0, 50000);
  const double x1 = ss_of(r) * a / 100000;
  const Point centre[] = {{x1, x1}, {w - x1, x1}, {w - x1, h - x1}, {x1, h - x1}};
  const Point top[] = {{0, 0}, {w, 0}, {w - x1, x1}, {x1, x1}};
  const Point left[] = {{0, 0}, {x1, x1}, {x1, h - x1}, {0, h}};
  const Point right[] = {{w, 0}, {w, h}, {w - x1, h - x1}, {w - x1, x1}};
  const Point bottom[] = {{0, h}, {x1, h - x1}, {w - x1, h - x1}, {w, h}};
  BuiltGeometry g = assemble(r, Rect{x1, x1, w - x1, h - x1});
  g.paths.push_back(stroked_path(closed_polygon(centre)));
  g.paths.push_back(stroked_path(closed_polygon(top), PathFillMode::lightenLess));
  g.paths.push_back(stroked_path(closed_polygon(left), PathFillMode::lighten));
  g.paths.push_back(stroked_path(closed_polygon(right), PathFillMode::darkenLess));
  g.paths.push_back(stroked_path(closed_polygon(bottom), PathFillMode::darken));
  g.handles.push_back(x_handle(0, {0, 0}, ss_of(r) / 100000, a, 0, 50000));
  return g;
}

// max_a is chosen so that ry=ss*a/200000 tops out at h/4. For example, w=100 and h=200 give
// ss=100, max_a=100000 and a largest ry of 50. guarded keeps the division finite when a side is 0,
// and ry is then 0.
BuiltGeometry build_can(const PresetRequest& r) {
  const double ss = ss_of(r);
  const double max_a = 50000 * r.h / guarded(ss);
  const double a = pinned(r, 0, 0, max_a);
  BuiltGeometry g = can_outline(r, ss * a / 200000, PathFillMode::lighten);
  g.handles.push_back(y_handle(0, {r.w / 2, 0}, ss / 100000, a, 0, max_a));
  return g;
}

// This has no adjust value. The fixed value makes ry = h/6 whenever ss is above the 1e-9 guard.
BuiltGeometry build_flow_chart_magnetic_disk(const PresetRequest& r) {
  const double ss = ss_of(r);
  return can_outline(r, ss * (33333.333333333336 * r.h / guarded(ss)) / 200000, PathFillMode::norm);
}

// The arc radius is w/6. The body closes with half-ellipse arcs on the right and left. rim
// retraces the right arc's left half as an open, unfilled stroke, and it draws after the body.
BuiltGeometry build_flow_chart_magnetic_drum(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double rad = w / 6;
  PathBuilder body;
  path_move_to(body, rad, 0);
  path_line_to(body, w - rad, 0);
  path_arc_to(body, rad, h / 2, 270, 180);
  path_line_to(body, rad, h);
  path_arc_to(body, rad, h / 2, 90, 180);
  path_close(body);
  PathBuilder rim;
  path_move_to(rim, w - rad, 0);
  path_arc_to(rim, rad, h / 2, 270, -180);
  BuiltGeometry g = assemble(r, Rect{rad, 0, w - 2 * rad, h});
  g.paths.push_back(stroked_path(std::move(body)));
  g.paths.push_back(stroked_path(std::move(rim), PathFillMode::none));
  return g;
}

// d is the size of the cut corner, up to half the shorter side. For example, ss=100 and a=20000
// give d=20. The fold's inner point sits 0.8*d in from the bottom-right corner, and text stops
// above the cut.
BuiltGeometry build_folded_corner(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double d = ss_of(r) * pinned(r, 0, 0, 50000) / 100000;
  const Point body[] = {{0, 0}, {w, 0}, {w, h - d}, {w - d, h}, {0, h}};
  const Point fold[] = {{w - d, h}, {w - 0.8 * d, h - 0.8 * d}, {w, h - d}};
  BuiltGeometry g = assemble(r, Rect{0, 0, w, h - d});
  g.paths.push_back(stroked_path(closed_polygon(body)));
  g.paths.push_back(stroked_path(closed_polygon(fold), PathFillMode::darkenLess));
  return g;
}

// The ring's thickness is dr. At a=50000, dr is half the shorter side, so the hole closes along
// that side.
BuiltGeometry build_donut(const PresetRequest& r) {
  const double a = pinned(r, 0, 0, 50000);
  return ring_shape(r, a, ss_of(r) * a / 100000);
}

// The bar lies along the box diagonal at angle beta. len is the inner ellipse's radius in that
// direction, from the polar form ab/sqrt((b cos)^2+(a sin)^2). The bar's width equals the ring
// thickness dr. For example, w=h=100 and a=25000 give dr=25 and len=25, so the bar spans the
// hole's diagonal. When an inner radius is 0, len is 0 and the bar has no length.
BuiltGeometry build_no_smoking(const PresetRequest& r) {
  const double a = pinned(r, 0, 0, 50000);
  const double dr = ss_of(r) * a / 100000;
  BuiltGeometry g = ring_shape(r, a, dr);
  const double hc = r.w / 2;
  const double vc = r.h / 2;
  const double beta = std::atan2(r.h, r.w);
  const double irx = std::fmax(hc - dr, 0);
  const double iry = std::fmax(vc - dr, 0);
  const double sb = std::sin(beta);
  const double cb = std::cos(beta);
  const double len = irx > 0 && iry > 0
                         ? irx * iry / std::sqrt((sb * irx) * (sb * irx) + (cb * iry) * (cb * iry))
                         : 0;
  const Point d{len * cb, len * sb};
  const Point n{-dr / 2 * sb, dr / 2 * cb};
  const Point bar[] = {{hc - d.x - n.x, vc - d.y - n.y},
                       {hc + d.x - n.x, vc + d.y - n.y},
                       {hc + d.x + n.x, vc + d.y + n.y},
                       {hc - d.x + n.x, vc - d.y + n.y}};
  g.paths.push_back(stroked_path(closed_polygon(bar)));
  return g;
}

// m bends the mouth. The quadratic's ends sit at (0.72-m)h and its control point at (0.72+3m)h, so
// the control point lies 4mh below the ends. For example, m=0.04653 and h=100 put the ends at
// y≈67.3 and the control point at y≈86.0. The eyes draw darker, and the mouth is stroked only.
BuiltGeometry build_smiley_face(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double m = pinned(r, 0, -4653, 4653) / 100000;
  PathBuilder face;
  path_ellipse(face, w / 2, h / 2, w / 2, h / 2);
  PathBuilder eyes;
  path_ellipse(eyes, 0.35 * w, 0.37 * h, 0.05 * w, 0.05 * h);
  path_ellipse(eyes, 0.65 * w, 0.37 * h, 0.05 * w, 0.05 * h);
  PathBuilder mouth;
  path_move_to(mouth, 0.22 * w, (0.72 - m) * h);
  path_quad_to(mouth, w / 2, (0.72 + 3 * m) * h, 0.78 * w, (0.72 - m) * h);
  BuiltGeometry g = assemble(r, ellipse_text_rect(w, h));
  g.sites = ellipse_connection_sites(w, h);
  g.paths.push_back(stroked_path(std::move(face)));
  g.paths.push_back(stroked_path(std::move(eyes), PathFillMode::darkenLess));
  g.paths.push_back(stroked_path(std::move(mouth), PathFillMode::none));
  return g;
}

BuiltGeometry build_sun(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  // g0 = 50000 - a becomes the disc's radius in each direction. For example, a=25000 draws a disc
  // of radii w/4 and h/4.
  const double a = pinned(r, 0, 12500, 46875);
  // The published guides, in 1/100000 of the side.
  const double g0 = 50000 - a;
  const double g1 = g0 * 30274 / 32768;
  const double g2 = g0 * 12540 / 32768;
  const double g5 = 50000 - g1;
  const double g6 = 50000 - g2;
  const double g7 = g0 * 23170 / 32768;
  const double g8 = 50000 + g7;
  const double g9 = 50000 - g7;
  const double g10 = g5 * 3 / 4;
  const double g11 = g6 * 3 / 4;
  const double g12 = g10 + 3662;
  const double g13 = g11 + 3662;
  const double g14 = g11 + 12500;
  const double g15 = 100000 - g10;
  const double g16 = 100000 - g12;
  const double g17 = 100000 - g13;
  const double g18 = 100000 - g14;
  // These convert a guide in 1/100000 of the side into box coordinates along x or y.
  auto x = [&](double g) { return w * g / 100000; };
  auto y = [&](double g) { return h * g / 100000; };
  const double ox1 = w * 18436 / 21600;
  const double oy1 = h * 3163 / 21600;
  const double ox2 = w * 3163 / 21600;
  const double oy2 = h * 18436 / 21600;
  const Point rays[8][3] = {
      {{w, h / 2}, {x(g15), y(g18)}, {x(g15), y(g14)}},
      {{ox1, oy1}, {x(g16), y(g13)}, {x(g17), y(g12)}},
      {{w / 2, 0}, {x(g18), y(g10)}, {x(g14), y(g10)}},
      {{ox2, oy1}, {x(g13), y(g12)}, {x(g12), y(g13)}},
      {{0, h / 2}, {x(g10), y(g14)}, {x(g10), y(g18)}},
      {{ox2, oy2}, {x(g12), y(g17)}, {x(g13), y(g16)}},
      {{w / 2, h}, {x(g14), y(g15)}, {x(g18), y(g15)}},
      {{ox1, oy2}, {x(g17), y(g16)}, {x(g16), y(g17)}},
  };
  // The eight ray triangles and the disc share one non-zero sub-path, so wherever they overlap
  // they fill as one shape.
  PathBuilder b;
  for (const auto& ray : rays) path_polygon(b, ray);
  path_ellipse(b, w / 2, h / 2, x(g0), y(g0));
  BuiltGeometry g =
      finish_single_path_geometry(std::move(b.elements), Rect{x(g9), y(g9), x(g8), y(g8)}, w, h);
  g.handles.push_back(x_handle(0, {0, h / 2}, w / 100000, a, 12500, 46875));
  return g;
}

// The outer edge is half an ellipse through (w,0) with centre (w,vc). The inner arc's centre cx
// and radii rx and ry come from g0. For example, w=h=100 and a=50000 give g0=50, g8=125, rx=125,
// ry=62.5, cx=175 and alpha≈2.214 rad. g1 is floored so the division holds when ss is 0.
BuiltGeometry build_moon(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double vc = h / 2;
  const double ss = ss_of(r);
  const double ssd = guarded(ss);
  const double g0 = ss * pinned(r, 0, 0, 87500) / 100000;
  const double g1 = std::fmax(ss - g0, 1e-9);
  const double g5 = 2 * ss * ss / g1 - g0 * g0 / g1;
  const double g8 = g5 / 2 - g0;
  const double rx = g8 * w / ssd;
  const double ry = g8 * vc / ssd;
  PathBuilder b;
  path_move_to(b, w, 0);
  path_arc_to(b, w, vc, 270, -180);
  // The inner arc is added only when both radii are positive. Otherwise the path closes straight
  // back along the outer arc's chord.
  if (rx > 1e-9 && ry > 1e-9) {
    const double cx = g0 * w / ssd + rx;
    const double t = clamp_range(vc / ry, -1, 1);
    const double alpha = std::atan2(t, (w - cx) / rx);
    core::append_arc_cubics(
        b.elements,
        core::Arc{
            {cx, vc}, std::fabs(rx), std::fabs(ry), alpha, 2 * std::numbers::pi - 2 * alpha, 0},
        OUTLINE_ARC_TOLERANCE);
  }
  path_close(b);
  const double g12 = g0 * 9598 / 32768;
  const double q = std::sqrt(std::fmax(ss * ss - (ss - g12) * (ss - g12), 0));
  const double dy4 = q * vc / ssd;
  return finish_single_path_geometry(std::move(b.elements),
                                     Rect{g12 * w / ssd, vc - dy4, g0 * w / ssd, vc + dy4}, w, h);
}

// Two cubics run from (hc, h/4) to the tip at (hc, h) and back. Their control points reach above
// the box (-h/3) and past the sides (49w/48) to round the lobes.
BuiltGeometry build_heart(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double hc = w / 2;
  PathBuilder b;
  path_move_to(b, hc, h / 4);
  path_cubic_to(b, hc + 10 * w / 48, -h / 3, hc + 49 * w / 48, h / 4, hc, h);
  path_cubic_to(b, hc - 49 * w / 48, h / 4, hc - 10 * w / 48, -h / 3, hc, h / 4);
  path_close(b);
  return finish_single_path_geometry(std::move(b.elements),
                                     Rect{0.2 * w, 0.25 * h, 0.8 * w, 0.7 * h}, w, h);
}

// f, from 0 to 2, moves the tip of the drop. At f=1 the tip lands on the top-right corner (w,0).
// At f=2 it lies at (1.5w, -0.5h), outside the box. The left and lower halves stay quarter and
// half arcs of the inscribed ellipse.
BuiltGeometry build_teardrop(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double hc = w / 2;
  const double vc = h / 2;
  const double f = pinned(r, 0, 0, 200000) / 100000;
  PathBuilder b;
  path_move_to(b, 0, vc);
  path_arc_to(b, hc, vc, 180, 90);
  path_quad_to(b, hc + 0.25 * w * f, 0, hc + hc * f, vc - vc * f);
  path_quad_to(b, w, vc - 0.25 * h * f, w, vc);
  path_arc_to(b, hc, vc, 0, 180);
  path_close(b);
  return finish_single_path_geometry(std::move(b.elements), ellipse_text_rect(w, h), w, h);
}

// The bolt's vertices are given in outline order on the 21600 grid, and scale_grid_points
// stretches them to the box.
BuiltGeometry build_lightning_bolt(const PresetRequest& r) {
  constexpr GridPoint BOLT[] = {{8472, 0},      {12860, 6080},  {11050, 6797},  {16577, 12007},
                                {14767, 12877}, {21600, 21600}, {10012, 14915}, {12222, 13987},
                                {5022, 9705},   {7602, 8382},   {0, 3890}};
  const double w = r.w;
  const double h = r.h;
  return polygon_geometry(
      scale_grid_points(BOLT, w, h),
      Rect{8757 * w / 21600, 7637 * h / 21600, 13917 * w / 21600, 12963 * h / 21600}, w, h);
}

}  // namespace vantrel::geom
