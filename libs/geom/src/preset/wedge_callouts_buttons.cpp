// The rectangular wedge callouts and the action buttons.
#include <cmath>
#include <initializer_list>
#include <span>
#include <string_view>

#include "preset/families.hpp"
#include "preset/shape_kit.hpp"

namespace vantrel::geom {
namespace {

using core::Point;

// Which edge of the rectangle the callout's wedge leaves from; None means no wedge is drawn.
enum class WedgeSide { None, Top, Right, Bottom, Left };

// Picks None when the tip lies strictly inside the box. Otherwise it compares the tip's offsets
// from the centre, each divided by the matching side, and the larger one chooses the side, with
// ties going to Top or Bottom. A tip exactly on an edge counts as outside. Example: w=200, h=100,
// tip (250,120) gives ox=0.75 and oy=0.7, so the result is Right.
WedgeSide wedge_side(double w, double h, Point tip) {
  const bool inside = tip.x > 0 && tip.x < w && tip.y > 0 && tip.y < h;
  if (inside) return WedgeSide::None;
  // The 1e-9 floor keeps a zero width or height from dividing by zero.
  const double ox = (tip.x - w / 2) / std::fmax(w, 1e-9);
  const double oy = (tip.y - h / 2) / std::fmax(h, 1e-9);
  const double ax = std::fabs(ox);
  const double ay = std::fabs(oy);
  if (oy < 0 && ax <= ay) return WedgeSide::Top;
  if (oy > 0 && ax <= ay) return WedgeSide::Bottom;
  if (ox > 0 && ax > ay) return WedgeSide::Right;
  if (ox < 0 && ax > ay) return WedgeSide::Left;
  return WedgeSide::None;
}

// An icon contour: move, lines, close.
void contour(PathBuilder& b, std::initializer_list<Point> pts) {
  path_polygon(b, std::span<const Point>(pts.begin(), pts.size()));
}

// Draws the icon centred on (hc, vc), mostly within ±d of the centre. A name not matched here adds
// nothing, so the path stays empty.
void draw_icon(PathBuilder& b, std::string_view name, double hc, double vc, double d) {
  if (name == "actionButtonHome") {
    // The house starts at the roof apex, runs out to the eaves at ±d, then down walls inset to
    // ±0.7d.
    contour(b, {{hc, vc - d},
                {hc + d, vc},
                {hc + 0.7 * d, vc},
                {hc + 0.7 * d, vc + d},
                {hc - 0.7 * d, vc + d},
                {hc - 0.7 * d, vc},
                {hc - d, vc}});
  } else if (name == "actionButtonHelp" || name == "actionButtonInformation") {
    // Help and Information share the same circle of radius d.
    path_ellipse(b, hc, vc, d, d);
  } else if (name == "actionButtonForwardNext") {
    contour(b, {{hc - d, vc - d}, {hc - d, vc + d}, {hc + d, vc}});
  } else if (name == "actionButtonBackPrevious") {
    contour(b, {{hc + d, vc - d}, {hc + d, vc + d}, {hc - d, vc}});
  } else if (name == "actionButtonEnd") {
    // End and Beginning each add two separate closed contours to one path: a triangle and a bar on
    // the side it points to.
    contour(b, {{hc - d, vc - d}, {hc - d, vc + d}, {hc + 0.6 * d, vc}});
    contour(b,
            {{hc + 0.7 * d, vc - d}, {hc + d, vc - d}, {hc + d, vc + d}, {hc + 0.7 * d, vc + d}});
  } else if (name == "actionButtonBeginning") {
    contour(b, {{hc + d, vc - d}, {hc + d, vc + d}, {hc - 0.6 * d, vc}});
    contour(b,
            {{hc - d, vc - d}, {hc - 0.7 * d, vc - d}, {hc - 0.7 * d, vc + d}, {hc - d, vc + d}});
  } else if (name == "actionButtonReturn") {
    // Return is written by hand because its lower-right corner is a quadratic curve. Its arrowhead
    // tip sits at (hc - d, vc + 0.9d) and its lower barb reaches vc + 1.4d.
    path_move_to(b, hc + d, vc - 0.6 * d);
    path_line_to(b, hc + d, vc + 0.2 * d);
    path_quad_to(b, hc + d, vc + 0.8 * d, hc + 0.4 * d, vc + 0.8 * d);
    for (const Point& p : {Point{hc - 0.5 * d, vc + 0.8 * d}, Point{hc - 0.5 * d, vc + 0.4 * d},
                           Point{hc - d, vc + 0.9 * d}, Point{hc - 0.5 * d, vc + 1.4 * d},
                           Point{hc - 0.5 * d, vc + d}, Point{hc + 0.6 * d, vc + d},
                           Point{hc + 0.6 * d, vc - 0.6 * d}}) {
      path_line_to(b, p.x, p.y);
    }
    path_close(b);
  } else if (name == "actionButtonDocument") {
    // The page has its top-right corner clipped from (hc + 0.3d, vc - d) to (hc + 0.7d, vc -
    // 0.6d).
    contour(b, {{hc - 0.7 * d, vc - d},
                {hc + 0.3 * d, vc - d},
                {hc + 0.7 * d, vc - 0.6 * d},
                {hc + 0.7 * d, vc + d},
                {hc - 0.7 * d, vc + d}});
  } else if (name == "actionButtonSound") {
    contour(b, {{hc - d, vc - 0.35 * d},
                {hc - 0.5 * d, vc - 0.35 * d},
                {hc, vc - d},
                {hc, vc + d},
                {hc - 0.5 * d, vc + 0.35 * d},
                {hc - d, vc + 0.35 * d}});
  } else if (name == "actionButtonMovie") {
    // Movie is a body rectangle plus a separate triangle attached to its right side at x = hc +
    // 0.4d.
    contour(b, {{hc - d, vc - 0.6 * d},
                {hc + 0.4 * d, vc - 0.6 * d},
                {hc + 0.4 * d, vc + 0.6 * d},
                {hc - d, vc + 0.6 * d}});
    contour(b, {{hc + 0.4 * d, vc}, {hc + d, vc - 0.5 * d}, {hc + d, vc + 0.5 * d}});
  }
}

}  // namespace

// adj1 and adj2 place the tip relative to the centre, in 1/100000 of w and h. Example: w=200,
// h=100, adj1=-20833, adj2=62500 give a tip at about (58.3, 112.5). That tip is below the box, so
// the side is Bottom, and because tip.x < hc the wedge base runs from x=83.3 to x=33.3.
BuiltGeometry build_wedge_rect_callout(double w, double h, double adj1, double adj2, double r) {
  const double hc = w / 2;
  const double vc = h / 2;
  const Point tip{w * adj1 / 100000 + hc, h * adj2 / 100000 + vc};
  // The corner radius is capped at half of each side, so opposite corner arcs can't overlap.
  const double m = std::fmin(std::fmin(r, hc), vc);
  // The wedge base takes the 2/12..5/12 or 7/12..10/12 span of its edge, whichever half lies
  // toward the tip.
  const double x1 = tip.x < hc ? 2 * w / 12 : 7 * w / 12;
  const double x2 = tip.x < hc ? 5 * w / 12 : 10 * w / 12;
  const double y1 = tip.y < vc ? 2 * h / 12 : 7 * h / 12;
  const double y2 = tip.y < vc ? 5 * h / 12 : 10 * h / 12;
  const WedgeSide side = wedge_side(w, h, tip);
  PathBuilder b;
  // Adds the base start, the tip and the base end. The Bottom and Left calls pass their base
  // points in reverse, so they follow the outline's direction of travel.
  auto wedge = [&](Point a, Point c) {
    path_line_to(b, a.x, a.y);
    path_line_to(b, tip.x, tip.y);
    path_line_to(b, c.x, c.y);
  };
  // The outline starts just after the top-left corner and runs around the four edges. Each
  // possible wedge is inserted on its own edge, between that edge's two corners.
  path_move_to(b, m, 0);
  if (side == WedgeSide::Top) wedge({x1, 0}, {x2, 0});
  path_line_to(b, w - m, 0);
  // When m is 0 the arcs are skipped and the corners stay square.
  if (m > 0) path_arc_to(b, m, m, 270, 90);
  if (side == WedgeSide::Right) wedge({w, y1}, {w, y2});
  path_line_to(b, w, h - m);
  if (m > 0) path_arc_to(b, m, m, 0, 90);
  if (side == WedgeSide::Bottom) wedge({x2, h}, {x1, h});
  path_line_to(b, m, h);
  if (m > 0) path_arc_to(b, m, m, 90, 90);
  if (side == WedgeSide::Left) wedge({0, y2}, {0, y1});
  path_line_to(b, 0, m);
  if (m > 0) path_arc_to(b, m, m, 180, 90);
  path_close(b);
  // The text box is inset by 0.29289 of the corner radius on every side; for example, m = 10 gives
  // an inset of about 2.93.
  const double inset = 0.29289 * m;
  BuiltGeometry g = finish_single_path_geometry(
      std::move(b.elements), core::Rect{inset, inset, w - inset, h - inset}, w, h);
  // The handle sits on the tip.
  g.handles.push_back(tip_handle(tip, w, h));
  return g;
}

// Builds a plain square-cornered frame, then the icon as a second path. With d = 0.3·min(w, h) the
// icon fits the shorter side. Example: w=100, h=60 give d=18 and an icon about 36 units across,
// centred on (50, 30).
BuiltGeometry build_action_button(std::string_view name, double w, double h) {
  constexpr CornerSpec sq{CornerKind::Square, 0};
  BuiltGeometry g = finish_single_path_geometry(rect_with_corners_path(w, h, {sq, sq, sq, sq}),
                                                core::Rect{0, 0, w, h}, w, h);
  PathBuilder icon;
  draw_icon(icon, name, w / 2, h / 2, 0.3 * std::fmin(w, h));
  // The icon path is appended even when an unknown name left it empty, so the geometry always has
  // two paths.
  g.paths.push_back(stroked_path(std::move(icon), PathFillMode::darkenLess));
  return g;
}

}  // namespace vantrel::geom
