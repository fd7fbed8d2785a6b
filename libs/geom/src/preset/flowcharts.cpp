// The flowchart presets: polygons, shapes with arcs, and the shapes whose
// second sub-path only strokes inner lines. None reads adjust values.
#include "preset/flowcharts.hpp"

#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "preset/path_builder.hpp"
#include "preset/shape_kit.hpp"

namespace vantrel::geom {
namespace {

using core::Point;
using core::Rect;

BuiltGeometry polygon(const PresetRequest& r, std::span<const Point> pts, Rect text_rect) {
  return polygon_geometry(pts, text_rect, r.w, r.h);
}

// Hands the builder's elements and the request's size to finish_single_path_geometry.
BuiltGeometry single(const PresetRequest& r, PathBuilder&& b, Rect text_rect) {
  return finish_single_path_geometry(std::move(b.elements), text_rect, r.w, r.h);
}

// The filled first sub-path and the stroke-only second one.
BuiltGeometry two_paths(PathBuilder&& fill, PathBuilder&& lines, Rect text_rect, double w,
                        double h) {
  // The stroke-only path is appended after the filled one, so its inner lines are drawn over the
  // fill. With PathFillMode::none it never paints an area of its own.
  BuiltGeometry g = finish_single_path_geometry(std::move(fill.elements), text_rect, w, h);
  g.paths.push_back(stroked_path(std::move(lines), PathFillMode::none));
  return g;
}

// Maps a 21600-unit design grid onto the box. For example, with w = 216, x(10800) = 108 and
// x(17322) = 173.22.
struct Grid {
  double w, h;
  double x(double g) const { return g * w / 21600; }
  double y(double g) const { return g * h / 21600; }
};

void box_polygon(PathBuilder& b, double w, double h) {
  const Point pts[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  path_polygon(b, pts);
}

// Each segment starts with its own move, so consecutive segments in one builder never join.
void segment(PathBuilder& b, double x0, double y0, double x1, double y1) {
  path_move_to(b, x0, y0);
  path_line_to(b, x1, y1);
}

// flowChartOr and flowChartSummingJunction: a circle and two crossing strokes.
BuiltGeometry circle_with_cross(const PresetRequest& r, double dx, double dy, bool diagonal) {
  // The diagonal strokes run from the centre ± (dx, dy). The straight cross ignores dx and dy and
  // spans the whole width and height.
  const double hc = r.w / 2;
  const double vc = r.h / 2;
  PathBuilder fill;
  path_ellipse(fill, hc, vc, hc, vc);
  PathBuilder lines;
  if (diagonal) {
    segment(lines, hc - dx, vc - dy, hc + dx, vc + dy);
    segment(lines, hc + dx, vc - dy, hc - dx, vc + dy);
  } else {
    segment(lines, hc, 0, hc, r.h);
    segment(lines, 0, vc, r.w, vc);
  }
  BuiltGeometry g =
      two_paths(std::move(fill), std::move(lines), ellipse_text_rect(r.w, r.h), r.w, r.h);
  g.sites = ellipse_connection_sites(r.w, r.h);
  return g;
}

}  // namespace

BuiltGeometry build_flow_chart_process(const PresetRequest& r) {
  constexpr CornerSpec sq{CornerKind::Square, 0};
  return finish_single_path_geometry(rect_with_corners_path(r.w, r.h, {sq, sq, sq, sq}),
                                     Rect{0, 0, r.w, r.h}, r.w, r.h);
}

// The corner radius is a sixth of the shorter side. The inset 0.29289·rad equals rad·(1 − cos 45°)
// to five places, so each text-rect corner lies on a corner arc. Example: rad = 20 gives an inset
// of about 5.86.
BuiltGeometry build_flow_chart_alternate_process(const PresetRequest& r) {
  const double rad = std::fmin(r.w, r.h) / 6;
  const CornerSpec c{CornerKind::Round, rad};
  const double inset = 0.29289 * rad;
  return finish_single_path_geometry(rect_with_corners_path(r.w, r.h, {c, c, c, c}),
                                     Rect{inset, inset, r.w - inset, r.h - inset}, r.w, r.h);
}

BuiltGeometry build_flow_chart_decision(const PresetRequest& r) {
  const Point pts[] = {{r.w / 2, 0}, {r.w, r.h / 2}, {r.w / 2, r.h}, {0, r.h / 2}};
  return polygon(r, pts, Rect{r.w / 4, r.h / 4, 3 * r.w / 4, 3 * r.h / 4});
}

// With ss non-zero, x works out to 0.2·w, so the slant is a fifth of the width whatever the
// aspect. Example: w = 150 gives x = 30.
BuiltGeometry build_flow_chart_input_output(const PresetRequest& r) {
  const double ss = std::fmin(r.w, r.h);
  const double x = ss * (20000 * r.w / guarded(ss)) / 100000;
  const Point pts[] = {{0, r.h}, {x, 0}, {r.w, 0}, {r.w - x, r.h}};
  return polygon(r, pts, Rect{0.7 * x, 0.08 * r.h, r.w - 0.7 * x, 0.92 * r.h});
}

BuiltGeometry build_flow_chart_connector(const PresetRequest& r) {
  PathBuilder b;
  path_ellipse(b, r.w / 2, r.h / 2, r.w / 2, r.h / 2);
  BuiltGeometry g = single(r, std::move(b), ellipse_text_rect(r.w, r.h));
  g.sites = ellipse_connection_sites(r.w, r.h);
  return g;
}

// A diamond with a stroke-only horizontal line through its middle.
BuiltGeometry build_flow_chart_sort(const PresetRequest& r) {
  const Point pts[] = {{r.w / 2, 0}, {r.w, r.h / 2}, {r.w / 2, r.h}, {0, r.h / 2}};
  PathBuilder fill;
  path_polygon(fill, pts);
  PathBuilder lines;
  segment(lines, 0, r.h / 2, r.w, r.h / 2);
  return two_paths(std::move(fill), std::move(lines),
                   Rect{r.w / 4, r.h / 4, 3 * r.w / 4, 3 * r.h / 4}, r.w, r.h);
}

// A triangle pointing down; the text sits in its wider upper half.
BuiltGeometry build_flow_chart_merge(const PresetRequest& r) {
  const Point pts[] = {{0, 0}, {r.w, 0}, {r.w / 2, r.h}};
  return polygon(r, pts, Rect{r.w / 4, 0, 3 * r.w / 4, r.h / 2});
}

// A triangle pointing up with six sites: the apex, the three corners of the base… more exactly the
// apex, both base corners, the base midpoint and the midpoints of the two slanted sides.
BuiltGeometry build_flow_chart_extract(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const Point pts[] = {{0, h}, {w / 2, 0}, {w, h}};
  BuiltGeometry g = polygon(r, pts, Rect{w / 4, h / 2, 3 * w / 4, h});
  g.sites = {{w / 2, 0}, {w / 4, h / 2}, {0, h}, {w / 2, h}, {w, h}, {3 * w / 4, h / 2}};
  return g;
}

BuiltGeometry build_flow_chart_manual_operation(const PresetRequest& r) {
  const Point pts[] = {{0, 0}, {r.w, 0}, {0.8 * r.w, r.h}, {0.2 * r.w, r.h}};
  return polygon(r, pts, Rect{0.2 * r.w, 0, 0.8 * r.w, r.h});
}

BuiltGeometry build_flow_chart_or(const PresetRequest& r) {
  return circle_with_cross(r, 0, 0, false);
}

// The factor is cos 45°, so the stroke ends (hc ± rx·cos 45°, vc ± ry·sin 45°) lie on the ellipse.
BuiltGeometry build_flow_chart_summing_junction(const PresetRequest& r) {
  constexpr double diag = 0.7071067811865476;
  return circle_with_cross(r, r.w / 2 * diag, r.h / 2 * diag, true);
}

// The arc leaves (w/2, 0) at 270° around the centre (w/2, h/2) and sweeps 180° clockwise to (w/2,
// h), giving a half ellipse on the right.
BuiltGeometry build_flow_chart_delay(const PresetRequest& r) {
  PathBuilder b;
  path_move_to(b, 0, 0);
  path_line_to(b, r.w / 2, 0);
  path_arc_to(b, r.w / 2, r.h / 2, 270, 180);
  path_line_to(b, 0, r.h);
  path_close(b);
  return single(r, std::move(b), Rect{0, 0.15 * r.h, 0.85 * r.w, 0.85 * r.h});
}

// The points cross: top edge, diagonal to the bottom-left, bottom edge, then the closing diagonal.
// The polygon intersects itself into two triangles meeting at the centre.
BuiltGeometry build_flow_chart_collate(const PresetRequest& r) {
  const Point pts[] = {{0, 0}, {r.w, 0}, {0, r.h}, {r.w, r.h}};
  return polygon(r, pts, Rect{r.w / 4, r.h / 4, 3 * r.w / 4, 3 * r.h / 4});
}

// The left side is a point at mid-height. The right end is a half ellipse with radii (w/6, h/2)
// that bulges out to x = w.
BuiltGeometry build_flow_chart_display(const PresetRequest& r) {
  const double e = r.w / 6;
  PathBuilder b;
  path_move_to(b, 0, r.h / 2);
  path_line_to(b, e, 0);
  path_line_to(b, r.w - e, 0);
  path_arc_to(b, e, r.h / 2, 270, 180);
  path_line_to(b, e, r.h);
  path_close(b);
  return single(r, std::move(b), Rect{e, 0, r.w - e, r.h});
}

// The right edge stops at y(17322). The cubic's second control point at y(23922) lies below the
// box, which pulls the wave down before it ends at y(20172) on the left edge. The text stops at
// the right edge's end.
BuiltGeometry build_flow_chart_document(const PresetRequest& r) {
  const Grid g{r.w, r.h};
  PathBuilder b;
  path_move_to(b, 0, 0);
  path_line_to(b, r.w, 0);
  path_line_to(b, g.x(21600), g.y(17322));
  path_cubic_to(b, g.x(10800), g.y(17322), g.x(10800), g.y(23922), 0, g.y(20172));
  path_close(b);
  return single(r, std::move(b), Rect{0, 0, r.w, g.y(17322)});
}

// The fill outline covers the front page and both back pages. Its own stroke is turned off below,
// and all visible edges come from the lines path instead.
BuiltGeometry build_flow_chart_multidocument(const PresetRequest& r) {
  const Grid g{r.w, r.h};
  auto move = [&](PathBuilder& b, double x, double y) { path_move_to(b, g.x(x), g.y(y)); };
  auto line = [&](PathBuilder& b, double x, double y) { path_line_to(b, g.x(x), g.y(y)); };
  auto cubic = [&](PathBuilder& b, std::array<double, 6> c) {
    path_cubic_to(b, g.x(c[0]), g.y(c[1]), g.x(c[2]), g.y(c[3]), g.x(c[4]), g.y(c[5]));
  };
  // The two back pages, drawn the same way in both sub-paths.
  auto back_pages = [&](PathBuilder& b, bool close) {
    move(b, 1532, 3675);
    line(b, 1532, 1815);
    line(b, 20000, 1815);
    line(b, 20000, 16252);
    cubic(b, {19298, 16252, 18595, 16352, 18595, 16352});
    // Only the fill closes each back page down its hidden left edge. The lines path leaves that
    // edge open, so no stroke is drawn where the page in front covers it.
    if (close) {
      line(b, 18595, 3675);
      path_close(b);
    }
    move(b, 2972, 1815);
    line(b, 2972, 0);
    line(b, 21600, 0);
    line(b, 21600, 14392);
    cubic(b, {20800, 14392, 20000, 14467, 20000, 14467});
    if (close) {
      line(b, 20000, 1815);
      path_close(b);
    }
  };
  PathBuilder fill;
  move(fill, 0, 20782);
  cubic(fill, {9298, 23542, 9298, 18022, 18595, 18022});
  line(fill, 18595, 3675);
  line(fill, 0, 3675);
  path_close(fill);
  back_pages(fill, true);
  PathBuilder lines;
  move(lines, 0, 3675);
  line(lines, 18595, 3675);
  line(lines, 18595, 18022);
  cubic(lines, {9298, 18022, 9298, 23542, 0, 20782});
  path_close(lines);
  back_pages(lines, false);
  BuiltGeometry out = two_paths(std::move(fill), std::move(lines),
                                Rect{0, g.y(3675), g.x(18595), g.y(17322)}, r.w, r.h);
  // With the fill's stroke turned off, no outline shows the hidden edges of the back pages.
  out.paths[0].stroke = false;
  return out;
}

// Each end is a half ellipse with radii 0.16·w and h/2. The right one runs from the top (270°)
// round to the bottom; the left one runs from the bottom (90°) back to the top.
BuiltGeometry build_flow_chart_terminator(const PresetRequest& r) {
  const double rad = 0.16 * r.w;
  PathBuilder b;
  path_move_to(b, rad, 0);
  path_line_to(b, r.w - rad, 0);
  path_arc_to(b, rad, r.h / 2, 270, 180);
  path_line_to(b, rad, r.h);
  path_arc_to(b, rad, r.h / 2, 90, 180);
  path_close(b);
  return single(r, std::move(b), Rect{0.3 * rad, 0.15 * r.h, r.w - 0.3 * rad, 0.85 * r.h});
}

BuiltGeometry build_flow_chart_manual_input(const PresetRequest& r) {
  const Point pts[] = {{0, r.h / 5}, {r.w, 0}, {r.w, r.h}, {0, r.h}};
  return polygon(r, pts, Rect{0, r.h / 5, r.w, r.h});
}

// The top-left corner is cut from (0.2·w, 0) to (0, 0.2·h).
BuiltGeometry build_flow_chart_punched_card(const PresetRequest& r) {
  const Point pts[] = {{0.2 * r.w, 0}, {r.w, 0}, {r.w, r.h}, {0, r.h}, {0, 0.2 * r.h}};
  return polygon(r, pts, Rect{0, 0.2 * r.h, r.w, r.h});
}

// Each edge is two half arcs with radii (w/4, h/10). The top edge dips down and then rises to (w,
// ry); the bottom edge rises and then dips back to (0, h − ry). The waves reach at most 2·ry = h/5
// into the box, which the text rect leaves clear.
BuiltGeometry build_flow_chart_punched_tape(const PresetRequest& r) {
  const double rx = r.w / 4;
  const double ry = r.h / 10;
  PathBuilder b;
  path_move_to(b, 0, ry);
  path_arc_to(b, rx, ry, 180, -180);
  path_arc_to(b, rx, ry, 180, 180);
  path_line_to(b, r.w, r.h - ry);
  path_arc_to(b, rx, ry, 0, -180);
  path_arc_to(b, rx, ry, 0, 180);
  path_close(b);
  return single(r, std::move(b), Rect{0, r.h / 5, r.w, 0.8 * r.h});
}

// Three quarter arcs and 45° more run from the bottom centre round to the ellipse's 45° point at
// the lower right. A horizontal line from there, at the pen's current y, meets the right edge,
// then the outline drops to the corner (w, h).
BuiltGeometry build_flow_chart_magnetic_tape(const PresetRequest& r) {
  const double rx = r.w / 2;
  const double ry = r.h / 2;
  PathBuilder b;
  path_move_to(b, rx, r.h);
  path_arc_to(b, rx, ry, 90, 90);
  path_arc_to(b, rx, ry, 180, 90);
  path_arc_to(b, rx, ry, 270, 90);
  path_arc_to(b, rx, ry, 0, 45);
  path_line_to(b, r.w, b.current.y);
  path_line_to(b, r.w, r.h);
  path_close(b);
  return single(r, std::move(b), ellipse_text_rect(r.w, r.h));
}

// The right side is concave: the arc leaves (w, 0) at 270° and sweeps 180° anticlockwise around
// (w, h/2), reaching in to x = w − w/6. The left side is a convex half ellipse with the same
// radii.
BuiltGeometry build_flow_chart_online_storage(const PresetRequest& r) {
  const double e = r.w / 6;
  PathBuilder b;
  path_move_to(b, e, 0);
  path_line_to(b, r.w, 0);
  path_arc_to(b, e, r.h / 2, 270, -180);
  path_line_to(b, e, r.h);
  path_arc_to(b, e, r.h / 2, 90, 180);
  path_close(b);
  return single(r, std::move(b), Rect{e, 0, r.w - e, r.h});
}

// The two stroke-only lines lie at an eighth of the width and of the height; the text starts
// inside both.
BuiltGeometry build_flow_chart_internal_storage(const PresetRequest& r) {
  PathBuilder fill;
  box_polygon(fill, r.w, r.h);
  PathBuilder lines;
  segment(lines, r.w / 8, 0, r.w / 8, r.h);
  segment(lines, 0, r.h / 8, r.w, r.h / 8);
  return two_paths(std::move(fill), std::move(lines), Rect{r.w / 8, r.h / 8, r.w, r.h}, r.w, r.h);
}

BuiltGeometry build_flow_chart_offpage_connector(const PresetRequest& r) {
  const Point pts[] = {{0, 0}, {r.w, 0}, {r.w, 0.8 * r.h}, {r.w / 2, r.h}, {0, 0.8 * r.h}};
  return polygon(r, pts, Rect{0, 0, r.w, 0.8 * r.h});
}

// Two full-height lines lie w/8 in from each side, and the text sits between them.
BuiltGeometry build_flow_chart_predefined_process(const PresetRequest& r) {
  PathBuilder fill;
  box_polygon(fill, r.w, r.h);
  PathBuilder lines;
  segment(lines, r.w / 8, 0, r.w / 8, r.h);
  segment(lines, 7 * r.w / 8, 0, 7 * r.w / 8, r.h);
  return two_paths(std::move(fill), std::move(lines), Rect{r.w / 8, 0, 7 * r.w / 8, r.h}, r.w, r.h);
}

}  // namespace vantrel::geom
