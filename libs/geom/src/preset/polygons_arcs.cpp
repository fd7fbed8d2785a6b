// The flowchart-and-misc step: regular polygons, arcs and segments, frames
// and cut rectangles here; solids and symbols in solids_symbols.cpp.
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "preset/builders.hpp"
#include "preset/families.hpp"
#include "preset/shape_kit.hpp"
#include "preset/solids_symbols.hpp"

namespace vantrel::geom {
namespace {

using core::Point;
using core::Rect;

// This is 180/pi, the inverse of DEGREES_TO_RADIANS, used to turn atan2 results back into degrees.
constexpr double RADIANS_TO_DEGREES = 57.29577951308232;

BuiltGeometry polygon(const PresetRequest& r, std::span<const Point> pts, Rect text_rect) {
  return polygon_geometry(pts, text_rect, r.w, r.h);
}

// fractions gives the text rect as fractions of w and h.
BuiltGeometry regular(const PresetRequest& r, int n, double start, Rect fractions) {
  return polygon(
      r, regular_polygon_points(n, r.w, r.h, start),
      Rect{fractions.x0 * r.w, fractions.y0 * r.h, fractions.x1 * r.w, fractions.y1 * r.h});
}

BuiltGeometry build_pentagon(const PresetRequest& r) {
  // A start of -90 puts the first vertex at the top centre.
  return regular(r, 5, -90, {0.2, 0.27, 0.8, 0.9});
}
BuiltGeometry build_heptagon(const PresetRequest& r) {
  return regular(r, 7, -90, {0.16, 0.2, 0.84, 0.86});
}
BuiltGeometry build_decagon(const PresetRequest& r) {
  // A start of 0 puts the first vertex at the right edge.
  return regular(r, 10, 0, {0.1, 0.17, 0.9, 0.83});
}
BuiltGeometry build_dodecagon(const PresetRequest& r) {
  // With vertices at 15, 45, 75 and onward, the edges between 75 and 105 (and their counterparts)
  // come out flat on all four sides.
  return regular(r, 12, 15, {0.13, 0.13, 0.87, 0.87});
}

BuiltGeometry build_octagon(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double a = pinned(r, 0, 0, 50000);
  const double x1 = ss_of(r) * a / 100000;
  const Point pts[] = {{x1, 0},     {w - x1, 0}, {w, x1},     {w, h - x1},
                       {w - x1, h}, {x1, h},     {0, h - x1}, {0, x1}};
  // The text rect is inset by half the corner cut on every side.
  BuiltGeometry g = polygon(r, pts, Rect{x1 / 2, x1 / 2, w - x1 / 2, h - x1 / 2});
  g.handles.push_back(x_handle(0, {0, 0}, ss_of(r) / 100000, a, 0, 50000));
  return g;
}

// hexagon and flowChartPreparation: the slant x1 of the left and right points.
BuiltGeometry hexagon_outline(const PresetRequest& r, double x1, Rect text_rect) {
  const double w = r.w;
  const double h = r.h;
  const Point pts[] = {{0, h / 2}, {x1, 0}, {w - x1, 0}, {w, h / 2}, {w - x1, h}, {x1, h}};
  return polygon(r, pts, text_rect);
}

BuiltGeometry build_hexagon(const PresetRequest& r) {
  const double ss = ss_of(r);
  // x1 = ss·a/100000 ≤ ss·(50000·w/ss)/100000 = w/2, so the two slanted sides can at most meet at
  // mid-width.
  const double max_a = 50000 * r.w / guarded(ss);
  const double a = pinned(r, 0, 0, max_a);
  const double x1 = ss * a / 100000;
  BuiltGeometry g = hexagon_outline(r, x1, Rect{0.6 * x1, 0.14 * r.h, r.w - 0.6 * x1, 0.86 * r.h});
  g.handles.push_back(x_handle(0, {0, 0}, ss / 100000, a, 0, max_a));
  return g;
}

BuiltGeometry build_flow_chart_preparation(const PresetRequest& r) {
  const double ss = ss_of(r);
  // The adjust is fixed at 20000·w/ss, so x1 works out to 0.2·w.
  const double x1 = ss * (20000 * r.w / guarded(ss)) / 100000;
  return hexagon_outline(r, x1, Rect{0.12 * r.w, 0.14 * r.h, 0.88 * r.w, 0.86 * r.h});
}

// An angle adjust value (1/60000 degree) as the parameter angle, in degrees,
// of the ellipse point in that direction.
double adjusted_angle(double v, double rx, double ry) {
  // A non-finite adjust counts as 0 degrees. For v = 2700000 (45 degrees), rx = 2 and ry = 1, the
  // result is about 63.4.
  const double theta = (std::isfinite(v) ? v / 60000 : 0) * DEGREES_TO_RADIANS;
  return std::atan2(rx * std::sin(theta), ry * std::cos(theta)) * RADIANS_TO_DEGREES;
}

double sweep_between(double from, double to) {
  const double d = to - from;
  // The result lies in (0, 360], and equal angles give a full turn. From 270 to 0, d = -270, so
  // the sweep is 90.
  return d <= 0 ? d + 360 : d;
}

Point on_ellipse(Point c, double rx, double ry, double deg) {
  const double a = deg * DEGREES_TO_RADIANS;
  return {c.x + rx * std::cos(a), c.y + ry * std::sin(a)};
}

AdjustHandle angle_handle(std::size_t index, Point position, Point centre) {
  // The range 0 to 21600000 covers a full circle in 1/60000-degree units.
  return AdjustHandle{index, position, centre, 0, 0, 0, 21600000, true};
}

enum class Segment { Arc, Pie, Chord };

BuiltGeometry arc_like(const PresetRequest& r, Segment kind) {
  const double hc = r.w / 2;
  const double vc = r.h / 2;
  const Point c{hc, vc};
  const double phi1 = adjusted_angle(adjust_value(r, 0), hc, vc);
  const double phi2 = adjusted_angle(adjust_value(r, 1), hc, vc);
  const Point s = on_ellipse(c, hc, vc, phi1);
  // The lambda is called twice because the first builder is moved into g.paths. The Arc case needs
  // a second, identical open arc.
  auto arc_path = [&] {
    PathBuilder b;
    path_move_to(b, s.x, s.y);
    path_arc_to(b, hc, vc, phi1, sweep_between(phi1, phi2));
    return b;
  };
  BuiltGeometry g;
  PathBuilder first = arc_path();
  // Pie closes through the centre and chord closes straight across. For Arc, the filled path is
  // that pie, which is then unstroked, while the second path is the bare curve with no fill.
  if (kind != Segment::Chord) path_line_to(first, hc, vc);
  path_close(first);
  g.paths.push_back(stroked_path(std::move(first)));
  if (kind == Segment::Arc) {
    g.paths[0].stroke = false;
    g.paths.push_back(stroked_path(arc_path(), PathFillMode::none));
  }
  g.sites = edge_midpoint_sites(r.w, r.h);
  g.text_rect = ellipse_text_rect(r.w, r.h);
  g.handles.push_back(angle_handle(0, s, c));
  g.handles.push_back(angle_handle(1, on_ellipse(c, hc, vc, phi2), c));
  return g;
}

BuiltGeometry build_arc(const PresetRequest& r) { return arc_like(r, Segment::Arc); }
BuiltGeometry build_pie(const PresetRequest& r) { return arc_like(r, Segment::Pie); }
BuiltGeometry build_chord(const PresetRequest& r) { return arc_like(r, Segment::Chord); }

BuiltGeometry build_block_arc(const PresetRequest& r) {
  const double hc = r.w / 2;
  const double vc = r.h / 2;
  const Point c{hc, vc};
  const double ss = ss_of(r);
  const double adj0 = adjust_value(r, 0);
  const double adj1 = adjust_value(r, 1);
  const double a3 = pinned(r, 2, 0, 50000);
  const double dr = ss * a3 / 100000;
  // The inner radii are floored at 0 when the thickness reaches half the width or height.
  const double irx = std::fmax(hc - dr, 0);
  const double iry = std::fmax(vc - dr, 0);
  const double phi1 = adjusted_angle(adj0, hc, vc);
  const double phi2 = adjusted_angle(adj1, hc, vc);
  const double iphi1 = adjusted_angle(adj0, irx, iry);
  const double iphi2 = adjusted_angle(adj1, irx, iry);
  const Point start = on_ellipse(c, hc, vc, phi1);
  PathBuilder b;
  path_move_to(b, start.x, start.y);
  path_arc_to(b, hc, vc, phi1, sweep_between(phi1, phi2));
  const Point inner = on_ellipse(c, irx, iry, iphi2);
  path_line_to(b, inner.x, inner.y);
  // The inner arc runs back, so the sweep is made strictly negative. Equal angles give -360.
  double back = iphi1 - iphi2;
  if (back >= 0) back -= 360;
  path_arc_to(b, irx, iry, iphi2, back);
  path_close(b);
  BuiltGeometry g =
      finish_single_path_geometry(std::move(b.elements), Rect{0, 0, r.w, r.h}, r.w, r.h);
  const double mrx = hc - dr / 2;
  const double mry = vc - dr / 2;
  // The first handle sits on the ring's mid-line ellipse. The second, for adjust index 2, sits at
  // the outer end p2 and moves toward the centre along u. Adjust 1 gets no handle.
  g.handles.push_back(angle_handle(0, on_ellipse(c, mrx, mry, adjusted_angle(adj0, mrx, mry)), c));
  const Point p2 = on_ellipse(c, hc, vc, phi2);
  const double len = std::hypot(c.x - p2.x, c.y - p2.y);
  Point u{(c.x - p2.x) / len, (c.y - p2.y) / len};
  // When p2 coincides with the centre, len is 0 and u becomes NaN. u is then zeroed, which freezes
  // the handle's motion.
  if (!std::isfinite(u.x) || !std::isfinite(u.y)) u = {0, 0};
  g.handles.push_back(line_handle(2, p2, u.x * ss / 100000, u.y * ss / 100000, a3, 0, 50000));
  return g;
}

BuiltGeometry build_frame(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double a = pinned(r, 0, 0, 50000);
  const double x1 = ss_of(r) * a / 100000;
  const Point outer[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  const Point inner[] = {{x1, x1}, {w - x1, x1}, {w - x1, h - x1}, {x1, h - x1}};
  PathBuilder b;
  path_polygon(b, outer);
  path_polygon(b, inner);
  BuiltGeometry g =
      finish_single_path_geometry(std::move(b.elements), Rect{x1, x1, w - x1, h - x1}, w, h);
  // Both rectangles run clockwise, so a non-zero rule would fill the hole. The fill rule is
  // switched to even-odd after finish_single_path_geometry sets it to non-zero.
  g.paths[0].fill_rule = FillRule::evenodd;
  g.handles.push_back(x_handle(0, {0, 0}, ss_of(r) / 100000, a, 0, 50000));
  return g;
}

BuiltGeometry build_half_frame(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  // y1 (from adj0) is the top bar's thickness and x1 (from adj1) the left bar's. Their free ends
  // are cut at (w - y1, y1) and (x1, h - x1).
  const double y1 = ss_of(r) * pinned(r, 0, 0, 50000) / 100000;
  const double x1 = ss_of(r) * pinned(r, 1, 0, 50000) / 100000;
  const Point pts[] = {{0, 0}, {w, 0}, {w - y1, y1}, {x1, y1}, {x1, h - x1}, {0, h}};
  return polygon(r, pts, Rect{0, 0, w, h});
}

BuiltGeometry build_corner(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  // dy1 (from adj0) is the bottom bar's height and x1 (from adj1) the upright's width. The text
  // rect covers the bottom bar.
  const double dy1 = ss_of(r) * pinned(r, 0, 0, 100000) / 100000;
  const double x1 = ss_of(r) * pinned(r, 1, 0, 100000) / 100000;
  const Point pts[] = {{0, 0}, {x1, 0}, {x1, h - dy1}, {w, h - dy1}, {w, h}, {0, h}};
  return polygon(r, pts, Rect{0, h - dy1, w, h});
}

BuiltGeometry build_plaque(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double a = pinned(r, 0, 0, 50000);
  const double x1 = ss_of(r) * a / 100000;
  PathBuilder b;
  path_move_to(b, 0, x1);
  // Each arc is centred on a box corner, so the corners are cut concave. For x1 = 20, the first
  // arc runs from (0, 20) about (0, 0) to (20, 0).
  path_arc_to(b, x1, x1, 90, -90);
  path_line_to(b, w - x1, 0);
  path_arc_to(b, x1, x1, 180, -90);
  path_line_to(b, w, h - x1);
  path_arc_to(b, x1, x1, 270, -90);
  path_line_to(b, x1, h);
  path_arc_to(b, x1, x1, 0, -90);
  path_close(b);
  const double inset = 0.7 * x1;
  BuiltGeometry g = finish_single_path_geometry(std::move(b.elements),
                                                Rect{inset, inset, w - inset, h - inset}, w, h);
  g.handles.push_back(x_handle(0, {0, 0}, ss_of(r) / 100000, a, 0, 50000));
  return g;
}

BuiltGeometry build_plus(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double a = pinned(r, 0, 0, 50000);
  const double x1 = ss_of(r) * a / 100000;
  const Point pts[] = {{x1, 0},      {w - x1, 0},      {w - x1, x1}, {w, x1},
                       {w, h - x1},  {w - x1, h - x1}, {w - x1, h},  {x1, h},
                       {x1, h - x1}, {0, h - x1},      {0, x1},      {x1, x1}};
  // x1 insets both axes equally. The text rect covers the horizontal bar.
  BuiltGeometry g = polygon(r, pts, Rect{0, x1, w, h - x1});
  g.handles.push_back(x_handle(0, {0, 0}, ss_of(r) / 100000, a, 0, 50000));
  return g;
}

BuiltGeometry build_diag_stripe(const PresetRequest& r) {
  const double f = pinned(r, 0, 0, 100000) / 100000;
  // For f = 0.5, the stripe runs from (0, h/2) through (w/2, 0) and (w, 0) to the bottom-left
  // corner.
  const Point pts[] = {{0, f * r.h}, {f * r.w, 0}, {r.w, 0}, {0, r.h}};
  return polygon(r, pts, Rect{0, 0, r.w / 2, r.h / 2});
}

// build_named looks up r.name in this table. Several entries use builders from solids_symbols.hpp.
constexpr NamedBuilder FLOWCHART_MISC[] = {
    {"arc", build_arc},
    {"pie", build_pie},
    {"chord", build_chord},
    {"blockArc", build_block_arc},
    {"pentagon", build_pentagon},
    {"hexagon", build_hexagon},
    {"heptagon", build_heptagon},
    {"octagon", build_octagon},
    {"decagon", build_decagon},
    {"dodecagon", build_dodecagon},
    {"frame", build_frame},
    {"halfFrame", build_half_frame},
    {"corner", build_corner},
    {"plaque", build_plaque},
    {"plus", build_plus},
    {"diagStripe", build_diag_stripe},
    {"cube", build_cube},
    {"bevel", build_bevel},
    {"can", build_can},
    {"foldedCorner", build_folded_corner},
    {"donut", build_donut},
    {"noSmoking", build_no_smoking},
    {"smileyFace", build_smiley_face},
    {"sun", build_sun},
    {"moon", build_moon},
    {"heart", build_heart},
    {"teardrop", build_teardrop},
    {"lightningBolt", build_lightning_bolt},
    {"flowChartPreparation", build_flow_chart_preparation},
    {"flowChartMagneticDisk", build_flow_chart_magnetic_disk},
    {"flowChartMagneticDrum", build_flow_chart_magnetic_drum},
};

}  // namespace

std::vector<Point> regular_polygon_points(int n, double w, double h, double start) {
  std::vector<Point> pts;
  for (int i = 0; i < n; ++i) {
    const double theta = (i * 360.0 / n + start) * DEGREES_TO_RADIANS;
    // The vertices are first placed on the unit circle, then stretched to fill exactly w by h.
    pts.push_back({std::cos(theta), std::sin(theta)});
  }
  double xmin = INFINITY, ymin = INFINITY, xmax = -INFINITY, ymax = -INFINITY;
  for (const Point& p : pts) {
    xmin = std::fmin(xmin, p.x);
    xmax = std::fmax(xmax, p.x);
    ymin = std::fmin(ymin, p.y);
    ymax = std::fmax(ymax, p.y);
  }
  // An axis that spans no width is scaled by 0. For a pentagon with start -90, the y range is -1
  // to 0.809, so sy = h/1.809.
  const double sx = xmax - xmin > 1e-12 ? w / (xmax - xmin) : 0;
  const double sy = ymax - ymin > 1e-12 ? h / (ymax - ymin) : 0;
  for (Point& p : pts) p = {(p.x - xmin) * sx, (p.y - ymin) * sy};
  return pts;
}

std::optional<BuiltGeometry> build_preset_flowchart_misc(const PresetRequest& r) {
  // The names in FLOWCHART_MISC run from 3 characters ("arc") to 21 ("flowChartMagneticDrum").
  // Names outside that length cannot match, so the search is skipped.
  if (r.name.size() < 3 || r.name.size() > 21) return std::nullopt;
  return build_named(FLOWCHART_MISC, r);
}

}  // namespace vantrel::geom
