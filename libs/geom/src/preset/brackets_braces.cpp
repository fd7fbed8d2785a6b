// Brackets and braces: a closed fill that is not stroked, then the visible
// open line that is not filled.
#include "preset/brackets_braces.hpp"

#include <cmath>

#include "preset/shape_kit.hpp"

namespace vantrel::geom {
namespace {

using core::Rect;

// The fill path is pushed unstroked and the line path stroked without fill, so the filled region
// can be closed while the visible line stays open. The sites are the edge midpoints for every
// shape built here.
BuiltGeometry fill_and_line(core::Path fill, core::Path line, Rect text_rect, double w, double h) {
  BuiltGeometry g;
  g.paths.push_back(OutlinePath{std::move(fill), false, FillRule::nonzero, PathFillMode::norm});
  g.paths.push_back(OutlinePath{std::move(line), true, FillRule::nonzero, PathFillMode::none});
  g.sites = edge_midpoint_sites(w, h);
  g.text_rect = text_rect;
  return g;
}

// The fill is the line itself, closed.
BuiltGeometry closed_line_shape(core::Path line, double w, double h) {
  // The copy is closed, while the original line stays open for the stroke.
  core::Path fill = line;
  fill.close();
  return fill_and_line(std::move(fill), std::move(line), Rect{0, 0, w, h}, w, h);
}

// x becomes w - x.
core::Path mirrored(core::Path path, double w) {
  // Mirrors across the vertical centre line, turning a left bracket or brace into its right
  // counterpart.
  path.transform(core::Affine{-1, 0, 0, 1, w, 0});
  return path;
}

// Used as the fill of both pair shapes, with the same radius as their corner arcs.
core::Path round_rect(double w, double h, double rad) {
  const CornerSpec c{CornerKind::Round, rad};
  return rect_with_corners_path(w, h, {c, c, c, c});
}

core::Path left_bracket_line(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double ss = ss_of(r);
  // The bound 50000·h/ss keeps ss·a/100000 at most h/2, so the two corner arcs cannot overlap; the
  // fmin repeats that cap. With h 200 and ss 100, a may go to 100000.
  const double a = pinned(r, 0, 0, 50000 * h / guarded(ss));
  const double y1 = std::fmin(ss * a / 100000, h / 2);
  PathBuilder b;
  // Starts at the bottom-right, curves into the left edge, rises straight to y1 and curves back to
  // the top-right.
  path_move_to(b, w, h);
  path_arc_to(b, w, y1, 90, 90);
  path_line_to(b, 0, y1);
  path_arc_to(b, w, y1, 180, 90);
  return std::move(b.elements);
}

core::Path left_brace_line(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double hc = w / 2;
  const double ss = ss_of(r);
  // Four quarter arcs share the height, so y1 is capped at h/4.
  const double a1 = pinned(r, 0, 0, 25000 * h / guarded(ss));
  const double y1 = std::fmin(ss * a1 / 100000, h / 4);
  // Adjust 1 places the brace's point as a fraction of h, from 0 to 100000.
  const double y3 = h * pinned(r, 1, 0, 100000) / 100000;
  PathBuilder b;
  path_move_to(b, w, h);
  path_arc_to(b, hc, y1, 90, 90);
  path_line_to(b, hc, y3 + y1);
  // The two arcs with negative sweeps turn the line out to the point at the left edge and back to
  // the centre line.
  path_arc_to(b, hc, y1, 0, -90);
  path_arc_to(b, hc, y1, 90, -90);
  path_line_to(b, hc, y1);
  path_arc_to(b, hc, y1, 180, 90);
  return std::move(b.elements);
}

}  // namespace

BuiltGeometry build_bracket_pair(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  // The corner radius is at most half of ss.
  const double x1 = ss_of(r) * pinned(r, 0, 0, 50000) / 100000;
  PathBuilder b;
  path_move_to(b, x1, h);
  path_arc_to(b, x1, x1, 90, 90);
  path_line_to(b, 0, x1);
  path_arc_to(b, x1, x1, 180, 90);
  // A second move_to starts the right bracket as its own open subpath.
  path_move_to(b, w - x1, 0);
  path_arc_to(b, x1, x1, 270, 90);
  path_line_to(b, w, h - x1);
  path_arc_to(b, x1, x1, 0, 90);
  // The factor is 1 - cos 45°, so the text corners sit at the 45° points of the rounded corners.
  const double inset = 0.29289 * x1;
  return fill_and_line(round_rect(w, h, x1), std::move(b.elements),
                       Rect{inset, inset, w - inset, h - inset}, w, h);
}

BuiltGeometry build_left_bracket(const PresetRequest& r) {
  return closed_line_shape(left_bracket_line(r), r.w, r.h);
}

BuiltGeometry build_right_bracket(const PresetRequest& r) {
  return closed_line_shape(mirrored(left_bracket_line(r), r.w), r.w, r.h);
}

BuiltGeometry build_brace_pair(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double vc = h / 2;
  // Each brace is 2·x1 wide, so x1 stops at ss/4.
  const double x1 = ss_of(r) * pinned(r, 0, 0, 25000) / 100000;
  PathBuilder b;
  path_move_to(b, 2 * x1, h);
  path_arc_to(b, x1, x1, 90, 90);
  path_line_to(b, x1, vc + x1);
  path_arc_to(b, x1, x1, 0, -90);
  path_arc_to(b, x1, x1, 90, -90);
  path_line_to(b, x1, x1);
  path_arc_to(b, x1, x1, 180, 90);
  path_move_to(b, w - 2 * x1, 0);
  path_arc_to(b, x1, x1, 270, 90);
  path_line_to(b, w - x1, vc - x1);
  path_arc_to(b, x1, x1, 180, -90);
  path_arc_to(b, x1, x1, 270, -90);
  path_line_to(b, w - x1, h - x1);
  path_arc_to(b, x1, x1, 0, 90);
  const double inset = 1.2 * x1;
  return fill_and_line(round_rect(w, h, x1), std::move(b.elements),
                       Rect{inset, inset, w - inset, h - inset}, w, h);
}

BuiltGeometry build_left_brace(const PresetRequest& r) {
  return closed_line_shape(left_brace_line(r), r.w, r.h);
}

BuiltGeometry build_right_brace(const PresetRequest& r) {
  return closed_line_shape(mirrored(left_brace_line(r), r.w), r.w, r.h);
}

}  // namespace vantrel::geom
