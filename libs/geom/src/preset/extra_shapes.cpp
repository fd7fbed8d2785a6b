// The extra set's dispatch and its straight-edged presets: lineInv,
// pieWedge, nonIsoscelesTrapezoid, the offline-storage flowchart shape,
// chart markers, tabs, funnel, the callouts with leader lines and the
// double and quad arrow callouts.
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "preset/builders.hpp"
#include "preset/extra_set.hpp"
#include "preset/families.hpp"
#include "preset/shape_kit.hpp"

namespace vantrel::geom {
namespace {

using core::Point;
using core::Rect;

// Names outside these lengths are none of the extra set.
constexpr std::size_t EXTRA_NAME_MIN = 5;
// The length check in build_preset_extra uses these bounds to reject a name before any table
// search. "flowChartOfflineStorage" has 23 characters, the most of any straight-table name. A name
// that build_extra_curved should handle is still turned away if its length falls outside these
// bounds.
constexpr std::size_t EXTRA_NAME_MAX = 23;
// A callout's leader point lies at most this many hundred-thousandths of the
// box away (a hundred box sides).
constexpr double LEADER_ADJUST_LIMIT = 10000000;

// Clamps negative values to zero. std::fmax returns the other argument when one is NaN, so a NaN
// input also gives 0.
double max0(double v) { return std::fmax(v, 0); }

constexpr std::array<CornerSpec, 4> SQUARE_CORNERS{};

// Lets callers pass a brace list of points. The span views the list's backing array, which lives
// until the end of the call.
void polygon(PathBuilder& b, std::initializer_list<Point> pts) {
  path_polygon(b, std::span<const Point>(pts.begin(), pts.size()));
}

// A stroke-only outline with PathFillMode::none, so the path draws lines but never paints an
// interior.
OutlinePath unfilled(PathBuilder&& b) { return stroked_path(std::move(b), PathFillMode::none); }

// A single open stroke from the bottom-left corner to the top-right corner. Its two ends are the
// only connection sites.
BuiltGeometry build_line_inv(const PresetRequest& r) {
  PathBuilder b;
  path_move_to(b, 0, r.h);
  path_line_to(b, r.w, 0);
  BuiltGeometry g;
  g.paths.push_back(unfilled(std::move(b)));
  g.sites = {{0, r.h}, {r.w, 0}};
  g.text_rect = Rect{0, 0, r.w, r.h};
  return g;
}

// The arc leaves (0, h) at 180° and sweeps 90°, so with radii w and h its centre is the corner (w,
// h). The line back to that corner and the close turn it into a quarter ellipse.
BuiltGeometry build_pie_wedge(const PresetRequest& r) {
  PathBuilder b;
  path_move_to(b, 0, r.h);
  path_arc_to(b, r.w, r.h, 180, 90);
  path_line_to(b, r.w, r.h);
  path_close(b);
  return finish_single_path_geometry(std::move(b.elements),
                                     Rect{0.29289 * r.w, 0.29289 * r.h, r.w, r.h}, r.w, r.h);
}

// Both adjusts are pinned to [0, 50000·w/ss], so each top inset ss·a/100000 is at most w/2 and the
// two insets can never cross. Example: w = 200, h = 100 gives ss = 100 and max_adj = 100000; a1 =
// 25000 gives x2 = 25.
BuiltGeometry build_non_isosceles_trapezoid(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double ss = ss_of(r);
  const double max_adj = 50000 * w / guarded(ss);
  const double a1 = pinned(r, 0, 0, max_adj);
  const double a2 = pinned(r, 1, 0, max_adj);
  const double x2 = ss * a1 / 100000;
  const double dx3 = ss * a2 / 100000;
  const double x3 = w - dx3;
  const std::array<Point, 4> pts{Point{0, h}, Point{x2, 0}, Point{x3, 0}, Point{w, h}};
  BuiltGeometry g = polygon_geometry(pts, Rect{0.66 * x2, 0.2 * h, w - 0.66 * dx3, h}, w, h);
  // The second handle sits on the right edge with a negative scale, because dx3 is measured
  // leftward from x = w.
  g.handles.push_back(x_handle(0, {0, 0}, ss / 100000, a1, 0, max_adj));
  g.handles.push_back(x_handle(1, {w, 0}, -ss / 100000, a2, 0, max_adj));
  return g;
}

// A stroked triangle pointing down, plus a separate unfilled bar at 0.8·h. The triangle's sides
// cross y = 0.8·h at 0.4·w and 0.6·w, so the bar spans exactly the triangle's width there.
BuiltGeometry build_offline_storage(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  PathBuilder tri;
  polygon(tri, {{0, 0}, {w, 0}, {w / 2, h}});
  PathBuilder bar;
  path_move_to(bar, 0.4 * w, 0.8 * h);
  path_line_to(bar, 0.6 * w, 0.8 * h);
  BuiltGeometry g;
  g.paths.push_back(stroked_path(std::move(tri)));
  g.paths.push_back(unfilled(std::move(bar)));
  g.sites = {{w / 2, 0}, {w / 4, h / 2}, {w / 2, h}, {3 * w / 4, h / 2}};
  g.text_rect = Rect{w / 4, 0, 3 * w / 4, 0.8 * h};
  return g;
}

// The filled, unstroked box of the chart markers and the callouts.
OutlinePath box_path(const PresetRequest& r, bool stroke) {
  // The stroke flag decides whether the box is outlined. Chart markers pass false; build_callout
  // passes true only for names containing "order".
  return OutlinePath{rect_with_corners_path(r.w, r.h, SQUARE_CORNERS), stroke, FillRule::nonzero,
                     PathFillMode::norm};
}

// The three flags choose the strokes: chartX takes the cross, chartStar the cross and the
// vertical, chartPlus the vertical and the horizontal. Each stroke starts with its own move, so
// the strokes never join. The box comes first in paths, so the lines are drawn over its fill.
BuiltGeometry chart_marker(const PresetRequest& r, bool cross, bool upright, bool level) {
  const double w = r.w;
  const double h = r.h;
  PathBuilder lines;
  if (cross) {
    path_move_to(lines, 0, 0);
    path_line_to(lines, w, h);
    path_move_to(lines, 0, h);
    path_line_to(lines, w, 0);
  }
  if (upright) {
    path_move_to(lines, w / 2, 0);
    path_line_to(lines, w / 2, h);
  }
  if (level) {
    path_move_to(lines, 0, h / 2);
    path_line_to(lines, w, h / 2);
  }
  BuiltGeometry g;
  g.paths.push_back(box_path(r, false));
  g.paths.push_back(unfilled(std::move(lines)));
  g.sites = edge_midpoint_sites(w, h);
  g.text_rect = Rect{0, 0, w, h};
  return g;
}

BuiltGeometry build_chart_x(const PresetRequest& r) {
  return chart_marker(r, true, false, false);
}
BuiltGeometry build_chart_star(const PresetRequest& r) {
  return chart_marker(r, true, true, false);
}
BuiltGeometry build_chart_plus(const PresetRequest& r) {
  return chart_marker(r, false, true, true);
}

enum class TabKind { Corner, Square, Plaque };

BuiltGeometry build_tabs(const PresetRequest& r, TabKind kind) {
  const double w = r.w;
  const double h = r.h;
  // The tab size is a twentieth of the diagonal, capped at half of each side so opposite tabs can
  // at most meet. Example: w = 300, h = 400 gives 500/20 = 25. With w = 30, half the width (15)
  // wins.
  const double t = std::fmin(std::fmin(std::hypot(w, h) / 20, w / 2), h / 2);
  PathBuilder b;
  switch (kind) {
    case TabKind::Corner:
      polygon(b, {{0, 0}, {t, 0}, {0, t}});
      polygon(b, {{w - t, 0}, {w, 0}, {w, t}});
      polygon(b, {{w, h - t}, {w, h}, {w - t, h}});
      polygon(b, {{0, h - t}, {t, h}, {0, h}});
      break;
    case TabKind::Square:
      polygon(b, {{0, 0}, {t, 0}, {t, t}, {0, t}});
      polygon(b, {{w - t, 0}, {w, 0}, {w, t}, {w - t, t}});
      polygon(b, {{w - t, h - t}, {w, h - t}, {w, h}, {w - t, h}});
      polygon(b, {{0, h - t}, {t, h - t}, {t, h}, {0, h}});
      break;
    case TabKind::Plaque:
      // A NaN or non-positive t also takes the else branch. There the path holds only a closed
      // move at the origin and no quarter discs.
      if (t > 0) {
        // Each quarter disc: its corner, then the end of its first edge.
        const std::array<std::array<Point, 2>, 4> starts{{{{{0, 0}, {t, 0}}},
                                                          {{{w, 0}, {w, t}}},
                                                          {{{w, h}, {w - t, h}}},
                                                          {{{0, h}, {0, h - t}}}}};
        // The arc starts at angle 90·i with radius t. For i = 0 it leaves (t, 0) at 0° around the
        // centre (0, 0) and ends at (0, t), and the close returns to the corner. Each later corner
        // is the same figure turned a further 90°.
        for (std::size_t i = 0; i < starts.size(); ++i) {
          path_move_to(b, starts[i][0].x, starts[i][0].y);
          path_line_to(b, starts[i][1].x, starts[i][1].y);
          path_arc_to(b, t, t, 90.0 * static_cast<double>(i), 90);
          path_close(b);
        }
      } else {
        path_move_to(b, 0, 0);
        path_close(b);
      }
      break;
  }
  BuiltGeometry g;
  g.paths.push_back(stroked_path(std::move(b)));
  g.sites = edge_midpoint_sites(w, h);
  // For w = 300, h = 400 and t = 25 the rectangle is (25, 25)–(275, 375). A negative w moves the
  // left edge to t + w and the right edge to −t.
  g.text_rect = Rect{t + std::fmin(w, 0), t + std::fmin(h, 0), max0(w) - t, max0(h) - t};
  return g;
}

BuiltGeometry build_corner_tabs(const PresetRequest& r) { return build_tabs(r, TabKind::Corner); }
BuiltGeometry build_square_tabs(const PresetRequest& r) { return build_tabs(r, TabKind::Square); }
BuiltGeometry build_plaque_tabs(const PresetRequest& r) { return build_tabs(r, TabKind::Plaque); }

// The rim is an ellipse centred (w/2, h/4) with radii (w/2, h/4). The outer arc runs from 173°
// over the top to 7° (173 + 194 − 360). The sides then drop to a small ellipse centred (w/2, h −
// h/15), whose arc from 16.6° to 163.4° passes under the bottom.
BuiltGeometry build_funnel(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double a = w / 2;
  const double b = h / 4;
  const double p = w / 8;
  const double q = h / 15;
  const double inset = ss_of(r) / 20;
  const double rim = 173 * DEGREES_TO_RADIANS;
  const double base = 16.6 * DEGREES_TO_RADIANS;
  PathBuilder path;
  path_move_to(path, a + a * std::cos(rim), b + b * std::sin(rim));
  path_arc_to(path, a, b, 173, 194);
  path_line_to(path, a + p * std::cos(base), h - q + q * std::sin(base));
  path_arc_to(path, p, q, 16.6, 146.8);
  path_close(path);
  // The inner rim is inset by ss/20 on each radius and adds a hole, because the outline is filled
  // with FillRule::evenodd. max0 keeps the radii non-negative when the sizes are negative.
  path_ellipse(path, a, b, max0(a - inset), max0(b - inset));
  BuiltGeometry g;
  g.paths.push_back(OutlinePath{std::move(path.elements), true, FillRule::evenodd,
                                PathFillMode::norm});
  g.sites = edge_midpoint_sites(w, h);
  g.text_rect = Rect{w / 4, h / 2, 3 * w / 4, h - h / 15};
  return g;
}

// The eleven callouts: box, accent bar when the name begins with "accent",
// leader of two to four points.
BuiltGeometry build_callout(const PresetRequest& r) {
  // The last character sets the leader's point count: '1' gives 2, '2' gives 3, anything else 4.
  // Adjusts come in pairs: the even index is y in hundred-thousandths of h, the odd one is x in
  // hundred-thousandths of w. Example: w = 120, h = 80, adj0 = 18750, adj1 = −8333 gives the first
  // point (−10, 15), left of the box.
  const char last = r.name.back();
  const std::size_t n = last == '1' ? 2 : last == '2' ? 3 : 4;
  const bool accent = r.name.starts_with("accent");
  // Searching for "order" rather than "border" also matches "accentBorderCallout…", whose B is
  // upper case.
  const bool border = r.name.find("order") != std::string_view::npos;
  std::vector<Point> leader;
  for (std::size_t i = 0; i < n; ++i) {
    const double y = pinned(r, 2 * i, -LEADER_ADJUST_LIMIT, LEADER_ADJUST_LIMIT);
    const double x = pinned(r, 2 * i + 1, -LEADER_ADJUST_LIMIT, LEADER_ADJUST_LIMIT);
    leader.push_back({r.w * x / 100000, r.h * y / 100000});
  }
  BuiltGeometry g;
  g.paths.push_back(box_path(r, border));
  // The accent bar is a full-height vertical line at the x of the leader's first point.
  if (accent) {
    PathBuilder bar;
    path_move_to(bar, leader[0].x, 0);
    path_line_to(bar, leader[0].x, r.h);
    g.paths.push_back(unfilled(std::move(bar)));
  }
  PathBuilder line;
  path_move_to(line, leader[0].x, leader[0].y);
  for (std::size_t i = 1; i < n; ++i) path_line_to(line, leader[i].x, leader[i].y);
  g.paths.push_back(unfilled(std::move(line)));
  g.sites = edge_midpoint_sites(r.w, r.h);
  g.text_rect = Rect{0, 0, r.w, r.h};
  return g;
}

// leftRightArrowCallout and upDownArrowCallout, drawn along a right-pointing
// frame L long and T high and then oriented.
BuiltGeometry build_double_arrow_callout(const PresetRequest& r, bool vertical) {
  // The shape is built in frame coordinates: l runs along the arrows and t_side runs across them.
  // The clamps keep dy1 ≤ t_side/2, t ≤ 2·dy1, x1 ≤ l/2 and bw ≤ l − 2·x1, so the box always fits
  // between the two heads. Example: w = 200, h = 100, adjusts 25000, 25000, 25000 and 50000 give
  // dy1 = 25, t = 25, x1 = 25 and bw = 100, so x2 = 50 and x3 = 150.
  const double l = vertical ? r.h : r.w;
  const double t_side = vertical ? r.w : r.h;
  const ArrowDirection direction = vertical ? ArrowDirection::Down : ArrowDirection::Right;
  const double ss = ss_of(r);
  const double m = t_side / 2;
  const double dy1 = std::fmin(ss * max0(adjust_value(r, 1)) / 100000, t_side / 2);
  const double t = std::fmin(ss * max0(adjust_value(r, 0)) / 100000, 2 * dy1);
  const double x1 = std::fmin(ss * max0(adjust_value(r, 2)) / 100000, l / 2);
  const double bw = std::fmin(l * max0(adjust_value(r, 3)) / 100000, l - 2 * x1);
  const double x2 = (l - bw) / 2;
  const double x3 = (l + bw) / 2;
  const double x4 = l - x1;
  const double y1 = m - dy1;
  const double y2 = m - t / 2;
  const double y3 = m + t / 2;
  const double y4 = m + dy1;
  // The 18 points run from the left tip over the top to the right tip and back along the bottom.
  // The box's top edge lies at y = 0 and its bottom edge at y = t_side, between x2 and x3.
  const std::array<Point, 18> frame{
      Point{0, m},   Point{x1, y1}, Point{x1, y2},      Point{x2, y2}, Point{x2, 0},
      Point{x3, 0},  Point{x3, y2}, Point{x4, y2},      Point{x4, y1}, Point{l, m},
      Point{x4, y4}, Point{x4, y3}, Point{x3, y3},      Point{x3, t_side},
      Point{x2, t_side}, Point{x2, y3}, Point{x1, y3},  Point{x1, y4}};
  // The frame is symmetric end to end, since x4 = l − x1 and x2, x3 are centred on l/2. Mapping it
  // with Down therefore gives the same up-down figure that Up would.
  const std::vector<Point> pts = orient_arrow_points(frame, direction, r.w, r.h);
  const std::array<Point, 2> corners{Point{x2, 0}, Point{x3, t_side}};
  // The box corners go through the same mapping, and min/max then rebuild an ordered rectangle,
  // since the mapping may swap which corner is the smaller one.
  const std::vector<Point> c = orient_arrow_points(corners, direction, r.w, r.h);
  const Rect text{std::fmin(c[0].x, c[1].x), std::fmin(c[0].y, c[1].y),
                  std::fmax(c[0].x, c[1].x), std::fmax(c[0].y, c[1].y)};
  return polygon_geometry(pts, text, r.w, r.h);
}

BuiltGeometry build_left_right_arrow_callout(const PresetRequest& r) {
  return build_double_arrow_callout(r, false);
}
BuiltGeometry build_up_down_arrow_callout(const PresetRequest& r) {
  return build_double_arrow_callout(r, true);
}

// The clamps keep dx2 ≤ ss/2, t ≤ 2·dx2 and ah ≤ ss/2. The box side stays between t and the span
// left over after two heads. Example: w = h = 200, adjusts 20000, 20000, 20000 and 50000 give dx2
// = 40, t = 40, ah = 40 and bw = bh = 100, so the box runs 50–150.
BuiltGeometry build_quad_arrow_callout(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double ss = ss_of(r);
  const double hc = w / 2;
  const double vc = h / 2;
  const double dx2 = std::fmin(ss * max0(adjust_value(r, 1)) / 100000, ss / 2);
  const double t = std::fmin(ss * max0(adjust_value(r, 0)) / 100000, 2 * dx2);
  const double dx3 = t / 2;
  const double ah = std::fmin(ss * max0(adjust_value(r, 2)) / 100000, ss / 2);
  const double a4 = pinned(r, 3, 0, 100000);
  const double bw = std::fmax(std::fmin(w * a4 / 100000, w - 2 * ah), t);
  const double bh = std::fmax(std::fmin(h * a4 / 100000, h - 2 * ah), t);
  const double x2 = hc - bw / 2;
  const double x7 = hc + bw / 2;
  const double y2 = vc - bh / 2;
  const double y7 = vc + bh / 2;
  const double x3 = hc - dx2;
  const double x6 = hc + dx2;
  const double x4 = hc - dx3;
  const double x5 = hc + dx3;
  const double y3 = vc - dx2;
  const double y6 = vc + dx2;
  const double y4 = vc - dx3;
  const double y5 = vc + dx3;
  const double x8 = w - ah;
  const double y8 = h - ah;
  // The 32 points go clockwise from the left tip, eight per arm: tip, barb, shaft, box corner and
  // so on round to the next arm.
  const std::array<Point, 32> pts{
      Point{0, vc},  Point{ah, y3}, Point{ah, y4}, Point{x2, y4}, Point{x2, y2}, Point{x4, y2},
      Point{x4, ah}, Point{x3, ah}, Point{hc, 0},  Point{x6, ah}, Point{x5, ah}, Point{x5, y2},
      Point{x7, y2}, Point{x7, y4}, Point{x8, y4}, Point{x8, y3}, Point{w, vc},  Point{x8, y6},
      Point{x8, y5}, Point{x7, y5}, Point{x7, y7}, Point{x5, y7}, Point{x5, y8}, Point{x6, y8},
      Point{hc, h},  Point{x3, y8}, Point{x4, y8}, Point{x4, y7}, Point{x2, y7}, Point{x2, y5},
      Point{ah, y5}, Point{ah, y6}};
  return polygon_geometry(pts, Rect{x2, y2, x7, y7}, w, h);
}

// The eleven callout names all map to build_callout, which reads the variant from r.name itself.
constexpr NamedBuilder EXTRA_STRAIGHT[] = {
    {"lineInv", build_line_inv},
    {"pieWedge", build_pie_wedge},
    {"nonIsoscelesTrapezoid", build_non_isosceles_trapezoid},
    {"flowChartOfflineStorage", build_offline_storage},
    {"funnel", build_funnel},
    {"chartX", build_chart_x},
    {"chartStar", build_chart_star},
    {"chartPlus", build_chart_plus},
    {"cornerTabs", build_corner_tabs},
    {"squareTabs", build_square_tabs},
    {"plaqueTabs", build_plaque_tabs},
    {"callout1", build_callout},
    {"callout2", build_callout},
    {"callout3", build_callout},
    {"accentCallout1", build_callout},
    {"accentCallout2", build_callout},
    {"accentCallout3", build_callout},
    {"borderCallout2", build_callout},
    {"borderCallout3", build_callout},
    {"accentBorderCallout1", build_callout},
    {"accentBorderCallout2", build_callout},
    {"accentBorderCallout3", build_callout},
    {"leftRightArrowCallout", build_left_right_arrow_callout},
    {"upDownArrowCallout", build_up_down_arrow_callout},
    {"quadArrowCallout", build_quad_arrow_callout},
};

}  // namespace

// A name found in the straight table is returned at once and never reaches build_extra_curved.
std::optional<BuiltGeometry> build_preset_extra(const PresetRequest& r) {
  if (r.name.size() < EXTRA_NAME_MIN || r.name.size() > EXTRA_NAME_MAX) return std::nullopt;
  if (auto built = build_named(EXTRA_STRAIGHT, r)) return built;
  return build_extra_curved(r);
}

}  // namespace vantrel::geom
