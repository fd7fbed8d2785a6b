// The arrow step: block arrows, two-headed, four-way and bent arrows,
// chevron and homePlate, arrow callouts; brackets and braces from
// brackets_braces.cpp; math shapes and clouds handed to their family builders.
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "preset/brackets_braces.hpp"
#include "preset/builders.hpp"
#include "preset/families.hpp"
#include "preset/shape_kit.hpp"

namespace vantrel::geom {
namespace {

using core::Point;
using core::Rect;

// ss times adjust k pinned to [0, hi], over 100000.
double ss_length(const PresetRequest& r, std::size_t k, double hi) {
  // For example, adjust 80000 with hi 50000 is pinned to 50000, which gives half of ss_of(r).
  return ss_of(r) * pinned(r, k, 0, hi) / 100000;
}

BuiltGeometry polygon(const PresetRequest& r, std::span<const Point> pts, Rect text_rect) {
  return polygon_geometry(pts, text_rect, r.w, r.h);
}

// Right and Left run along the width; Up and Down run along the height.
bool is_horizontal(ArrowDirection d) {
  return d == ArrowDirection::Right || d == ArrowDirection::Left;
}

// A direction vector given as (along, across), mapped like orient_arrow_points.
Point orient_vector(Point v, ArrowDirection d) {
  // Uses the same rotation as orient_arrow_points without the offset by w or h, so handle step
  // vectors turn with the shape. For example, (1,0) becomes (0,-1) for Up and (0,1) for Down.
  switch (d) {
    case ArrowDirection::Right:
      return v;
    case ArrowDirection::Left:
      return {-v.x, v.y};
    case ArrowDirection::Up:
      return {v.y, -v.x};
    case ArrowDirection::Down:
      return {v.y, v.x};
  }
  return v;
}

Rect ordered_rect(Point a, Point b) {
  return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.x, b.x), std::fmax(a.y, b.y)};
}

// Mapping can reverse the corners' order (Left mirrors x), so the mapped pair is reordered into
// min/max form.
Rect oriented_rect(Point a, Point b, ArrowDirection d, double w, double h) {
  const Point corners[] = {a, b};
  const std::vector<Point> mapped = orient_arrow_points(corners, d, w, h);
  return ordered_rect(mapped[0], mapped[1]);
}

template <ArrowDirection D>
BuiltGeometry block_arrow(const PresetRequest& r) {
  return build_block_arrow(D, r.w, r.h, adjust_value(r, 0), adjust_value(r, 1));
}

template <bool Vertical>
BuiltGeometry double_arrow(const PresetRequest& r) {
  return build_double_arrow(Vertical, r.w, r.h, adjust_value(r, 0), adjust_value(r, 1));
}

// notchedRightArrow and stripedRightArrow: rightArrow's text rectangle, sites
// and handles with their own paths.
struct RightArrowFrame {
  // y1 and y2 are the shaft edges, dx is the head length, x2 is the head's base x, and f is the
  // shaft's share of the height.
  double y1, y2, dx, x2, f;
};

RightArrowFrame right_arrow_frame(const PresetRequest& r) {
  // For example, adjust 0 of 50000 on h = 100 gives f = 0.5, y1 = 25 and y2 = 75.
  const double f = pinned(r, 0, 0, 100000) / 100000;
  // A negative adjust 1 counts as 0, and the result is capped at the width so x2 is never
  // negative.
  const double dx = std::fmin(ss_of(r) * std::fmax(adjust_value(r, 1), 0) / 100000, r.w);
  return {r.h / 2 - f * r.h / 2, r.h / 2 + f * r.h / 2, dx, r.w - dx, f};
}

BuiltGeometry build_notched_right_arrow(const PresetRequest& r) {
  // Starts from rightArrow's geometry so its text rectangle and handles carry over; only the paths
  // are replaced.
  BuiltGeometry g = block_arrow<ArrowDirection::Right>(r);
  const RightArrowFrame a = right_arrow_frame(r);
  const double w = r.w;
  const double h = r.h;
  // The eighth point is the notch on the centre line at depth f*dx, so a thicker shaft cuts a
  // deeper notch. For example, f = 0.5 and dx = 40 put it at x = 20.
  const Point pts[] = {{0, a.y1}, {a.x2, a.y1}, {a.x2, 0}, {w, h / 2},
                       {a.x2, h}, {a.x2, a.y2}, {0, a.y2}, {a.f * a.dx, h / 2}};
  PathBuilder b;
  path_polygon(b, pts);
  g.paths = {stroked_path(std::move(b))};
  return g;
}

BuiltGeometry build_striped_right_arrow(const PresetRequest& r) {
  BuiltGeometry g = block_arrow<ArrowDirection::Right>(r);
  const RightArrowFrame a = right_arrow_frame(r);
  const double w = r.w;
  const double h = r.h;
  const double ss = ss_of(r);
  PathBuilder stripes;
  // The first stripe spans 0..ss/32 and the second ss/16..ss/8, with a gap of ss/32 before each
  // part. The body starts at 5ss/32. For example, ss = 64 gives 0-2, 4-8 and a body from 10.
  const Point stripe1[] = {{0, a.y1}, {ss / 32, a.y1}, {ss / 32, a.y2}, {0, a.y2}};
  const Point stripe2[] = {{ss / 16, a.y1}, {ss / 8, a.y1}, {ss / 8, a.y2}, {ss / 16, a.y2}};
  path_polygon(stripes, stripe1);
  path_polygon(stripes, stripe2);
  const double x0 = 5 * ss / 32;
  const Point body_pts[] = {{x0, a.y1}, {a.x2, a.y1}, {a.x2, 0}, {w, h / 2},
                            {a.x2, h},  {a.x2, a.y2}, {x0, a.y2}};
  PathBuilder body;
  path_polygon(body, body_pts);
  g.paths = {stroked_path(std::move(stripes)), stroked_path(std::move(body))};
  return g;
}

BuiltGeometry build_quad_arrow(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double hc = w / 2;
  const double vc = h / 2;
  // dx2 is half the head width, dx3 is half the shaft width and x1 is the head length, and x1 is
  // used on both axes. The 24 points trace the four heads clockwise from the left tip. The text
  // rectangle is the square where the shafts cross, so dx3 = 10 around a centre of 100 gives
  // 90..110.
  const double dx2 = ss_length(r, 1, 50000);
  const double dx3 = ss_length(r, 0, 50000) / 2;
  const double x1 = ss_length(r, 2, 50000);
  const double x2 = hc - dx2, x3 = hc - dx3, x4 = hc + dx3, x5 = hc + dx2, x6 = w - x1;
  const double y2 = vc - dx2, y3 = vc - dx3, y4 = vc + dx3, y5 = vc + dx2, y6 = h - x1;
  const Point pts[] = {{0, vc}, {x1, y2}, {x1, y3}, {x3, y3}, {x3, x1}, {x2, x1},
                       {hc, 0}, {x5, x1}, {x4, x1}, {x4, y3}, {x6, y3}, {x6, y2},
                       {w, vc}, {x6, y5}, {x6, y4}, {x4, y4}, {x4, y6}, {x5, y6},
                       {hc, h}, {x2, y6}, {x3, y6}, {x3, y4}, {x1, y4}, {x1, y5}};
  return polygon(r, pts, Rect{x3, y3, x4, y4});
}

BuiltGeometry build_left_right_up_arrow(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double hc = w / 2;
  const double dx2 = ss_length(r, 1, 50000);
  const double dx3 = ss_length(r, 0, 50000) / 2;
  const double x1 = ss_length(r, 2, 50000);
  const double x2 = hc - dx2, x3 = hc - dx3, x4 = hc + dx3, x5 = hc + dx2, x6 = w - x1;
  // The side heads are centred at y4 = h - dx2, so their lower points touch the bottom edge. The
  // horizontal shaft's lower edge y5 closes back to the left head.
  const double y4 = h - dx2, y2 = y4 - dx2, y3 = y4 - dx3, y5 = y4 + dx3;
  const Point pts[] = {{0, y4}, {x1, y2}, {x1, y3}, {x3, y3}, {x3, x1}, {x2, x1},
                       {hc, 0}, {x5, x1}, {x4, x1}, {x4, y3}, {x6, y3}, {x6, y2},
                       {w, y4}, {x6, h},  {x6, y5}, {x1, y5}, {x1, h}};
  return polygon(r, pts, Rect{x1, y3, x6, y5});
}

// The corner where the two shafts meet is at (x4, y4), inset by d4 from the right and bottom.
// Heads point left and up, and the text rectangle is the whole box.
BuiltGeometry build_left_up_arrow(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double t = ss_length(r, 0, 50000);
  const double d4 = ss_length(r, 1, 50000);
  const double x1 = ss_length(r, 2, 50000);
  const double x4 = w - d4;
  const double y4 = h - d4;
  const double dx3 = t / 2;
  const Point pts[] = {{0, y4},        {x1, y4 - d4},        {x1, y4 - dx3}, {x4 - dx3, y4 - dx3},
                       {x4 - dx3, x1}, {x4 - d4, x1},        {x4, 0},        {w, x1},
                       {x4 + dx3, x1}, {x4 + dx3, y4 + dx3}, {x1, y4 + dx3}, {x1, h}};
  return polygon(r, pts, Rect{0, 0, w, h});
}

// A bar of thickness t lies along the bottom edge. A vertical shaft centred at x3 = w - d3 rises
// from it to a head whose tip is at the top.
BuiltGeometry build_bent_up_arrow(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double t = ss_length(r, 0, 50000);
  const double d3 = ss_length(r, 1, 50000);
  const double y1 = ss_length(r, 2, 50000);
  const double x3 = w - d3;
  const double dx2 = t / 2;
  const Point pts[] = {{0, h - t}, {x3 - dx2, h - t}, {x3 - dx2, y1}, {x3 - d3, y1}, {x3, 0},
                       {w, y1},    {x3 + dx2, y1},    {x3 + dx2, h},  {0, h}};
  return polygon(r, pts, Rect{0, 0, w, h});
}

// The shaft rises from the bottom-left, turns on an outer arc of radius bd and an inner arc of
// radius bd2 = bd - th, and runs right to a head whose tip is at (w, aw2). The inner arc is
// skipped when bd2 is 0, leaving a square inner corner.
BuiltGeometry build_bent_arrow(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double th = ss_length(r, 0, 50000);
  const double aw2 = ss_length(r, 1, 50000);
  const double ah = ss_length(r, 2, 50000);
  const double bd = std::fmax(ss_length(r, 3, 100000), th);
  // Offsets the shaft's top edge so the shaft of thickness th is centred on the tip's height aw2.
  const double dh2 = aw2 - th / 2;
  const double x4 = w - ah;
  const double bd2 = std::fmax(bd - th, 0);
  PathBuilder b;
  path_move_to(b, 0, h);
  path_line_to(b, 0, dh2 + bd);
  path_arc_to(b, bd, bd, 180, 90);
  path_line_to(b, x4, dh2);
  path_line_to(b, x4, 0);
  path_line_to(b, w, aw2);
  path_line_to(b, x4, 2 * aw2);
  path_line_to(b, x4, aw2 + th / 2);
  path_line_to(b, th + bd2, aw2 + th / 2);
  if (bd2 > 0) path_arc_to(b, bd2, bd2, 270, -90);
  path_line_to(b, th, h);
  path_close(b);
  return finish_single_path_geometry(std::move(b.elements), Rect{0, 0, w, h}, w, h);
}

BuiltGeometry build_uturn_arrow(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double th = ss_length(r, 0, 25000);
  const double aw2 = ss_length(r, 1, 25000);
  const double ah = ss_length(r, 2, 25000);
  const double x8 = w - aw2;
  const double x9 = x8 + th / 2;
  // bd is at least th and at most x9/2, so the two outer top arcs fit across the width x9. For
  // example, x9 = 100 caps bd at 50.
  const double bd = std::fmin(std::fmax(ss_length(r, 3, 100000), th), x9 / 2);
  // y5 is at least th + ah, so the head fits below the top bar.
  const double y5 = std::fmax(h * pinned(r, 4, 0, 100000) / 100000, th + ah);
  const double y4 = y5 - ah;
  const double x6 = x8 - aw2;
  const double x7 = x8 - th / 2;
  const double bd2 = std::fmax(bd - th, 0);
  PathBuilder b;
  path_move_to(b, 0, h);
  path_line_to(b, 0, bd);
  path_arc_to(b, bd, bd, 180, 90);
  path_line_to(b, x9 - bd, 0);
  path_arc_to(b, bd, bd, 270, 90);
  path_line_to(b, x9, y4);
  path_line_to(b, w, y4);
  path_line_to(b, x8, y5);
  path_line_to(b, x6, y4);
  path_line_to(b, x7, y4);
  path_line_to(b, x7, bd);
  // bd2 is 0 only when bd equals th, so the straight line from (x7, th) to (th, th) closes a
  // square inner top.
  if (bd2 > 0) {
    path_arc_to(b, bd2, bd2, 0, -90);
    path_line_to(b, th + bd2, th);
    path_arc_to(b, bd2, bd2, 270, -90);
  } else {
    path_line_to(b, th, th);
  }
  path_line_to(b, th, h);
  path_close(b);
  return finish_single_path_geometry(std::move(b.elements), Rect{0, 0, w, h}, w, h);
}

// homePlate (no notch) and chevron (notched at (dx, vc)).
BuiltGeometry pointed_plate(const PresetRequest& r, bool notched) {
  const double w = r.w;
  const double h = r.h;
  const double ss = ss_of(r);
  // The limit lets dx reach the full width, because dx = ss*a/100000 and this max_a times
  // ss/100000 equals w.
  const double max_a = 100000 * w / guarded(ss);
  const double a = pinned(r, 0, 0, max_a);
  const double dx = std::fmin(ss * a / 100000, w);
  const double x1 = w - dx;
  std::vector<Point> pts = {{0, 0}, {x1, 0}, {w, h / 2}, {x1, h}, {0, h}};
  // For homePlate, the text stops halfway across the point.
  Rect text{0, 0, w - dx / 2, h};
  if (notched) {
    pts.push_back({dx, h / 2});
    // For chevron, the text lies between the notch and the head's base. When dx reaches x1 (dx at
    // least w/2), the whole box is used instead. For example, w = 100 and dx = 60 give x1 = 40,
    // which is less than 60.
    text = dx < x1 ? Rect{dx, 0, x1, h} : Rect{0, 0, w, h};
  }
  BuiltGeometry g = polygon(r, pts, text);
  // The x step -ss/100000 matches x1 = w - ss*a/100000, which moves by that much per adjust unit.
  g.handles.push_back(AdjustHandle{0, {x1, 0}, {w, 0}, -ss / 100000, 0, 0, max_a, false});
  return g;
}

BuiltGeometry build_home_plate(const PresetRequest& r) { return pointed_plate(r, false); }
BuiltGeometry build_chevron(const PresetRequest& r) { return pointed_plate(r, true); }

template <ArrowDirection D>
BuiltGeometry arrow_callout(const PresetRequest& r) {
  const double ss = ss_of(r);
  // Built in the Right frame, with len along and across across the box, then mapped by
  // orient_arrow_points.
  const double len = is_horizontal(D) ? r.w : r.h;
  const double across = is_horizontal(D) ? r.h : r.w;
  // dy2 is half the shaft width and dy1 is half the head width. x3 is the head's base, and the box
  // length x2 is capped at x3 so the box never passes the head.
  const double dy2 = ss * pinned(r, 0, 0, 100000) / 200000;
  const double dy1 = ss * pinned(r, 1, 0, 100000) / 100000;
  const double x3 = len - ss * pinned(r, 2, 0, 100000) / 100000;
  const double x2 = std::fmin(len * pinned(r, 3, 0, 100000) / 100000, x3);
  const double m = across / 2;
  const Point pts[] = {{0, 0},        {x2, 0},      {x2, m - dy2}, {x3, m - dy2},
                       {x3, m - dy1}, {len, m},     {x3, m + dy1}, {x3, m + dy2},
                       {x2, m + dy2}, {x2, across}, {0, across}};
  return polygon(r, orient_arrow_points(pts, D, r.w, r.h),
                 oriented_rect({0, 0}, {x2, across}, D, r.w, r.h));
}

BuiltGeometry math_shape(const PresetRequest& r) {
  return build_math_shape(r.name, r.w, r.h, adjust_value(r, 0), adjust_value(r, 1),
                          adjust_value(r, 2));
}

BuiltGeometry cloud_shape(const PresetRequest& r) {
  return build_cloud_shapes(r.name, r.w, r.h, adjust_value(r, 0), adjust_value(r, 1));
}

// Maps each preset name to its builder. The math and cloud names share builders that choose the
// shape from r.name.
constexpr NamedBuilder ARROWS[] = {
    {"rightArrow", block_arrow<ArrowDirection::Right>},
    {"leftArrow", block_arrow<ArrowDirection::Left>},
    {"upArrow", block_arrow<ArrowDirection::Up>},
    {"downArrow", block_arrow<ArrowDirection::Down>},
    {"notchedRightArrow", build_notched_right_arrow},
    {"stripedRightArrow", build_striped_right_arrow},
    {"leftRightArrow", double_arrow<false>},
    {"upDownArrow", double_arrow<true>},
    {"quadArrow", build_quad_arrow},
    {"leftRightUpArrow", build_left_right_up_arrow},
    {"leftUpArrow", build_left_up_arrow},
    {"bentUpArrow", build_bent_up_arrow},
    {"bentArrow", build_bent_arrow},
    {"uturnArrow", build_uturn_arrow},
    {"chevron", build_chevron},
    {"homePlate", build_home_plate},
    {"rightArrowCallout", arrow_callout<ArrowDirection::Right>},
    {"leftArrowCallout", arrow_callout<ArrowDirection::Left>},
    {"upArrowCallout", arrow_callout<ArrowDirection::Up>},
    {"downArrowCallout", arrow_callout<ArrowDirection::Down>},
    {"bracketPair", build_bracket_pair},
    {"leftBracket", build_left_bracket},
    {"rightBracket", build_right_bracket},
    {"bracePair", build_brace_pair},
    {"leftBrace", build_left_brace},
    {"rightBrace", build_right_brace},
    {"mathPlus", math_shape},
    {"mathMinus", math_shape},
    {"mathMultiply", math_shape},
    {"mathDivide", math_shape},
    {"mathEqual", math_shape},
    {"mathNotEqual", math_shape},
    {"cloud", cloud_shape},
    {"cloudCallout", cloud_shape},
};

}  // namespace

std::optional<BuiltGeometry> build_preset_arrows(const PresetRequest& r) {
  // Every name in ARROWS is 5 to 17 characters long ("cloud" to "notchedRightArrow"), so other
  // lengths are rejected before the table lookup.
  if (r.name.size() < 5 || r.name.size() > 17) return std::nullopt;
  return build_named(ARROWS, r);
}

// Maps points from the Right frame. Left mirrors x across w, Up sends (x,y) to (y, h - x), and
// Down swaps the coordinates, so for Up and Down the along axis runs over h. For example, the tip
// (100, 20) facing Up with h = 100 becomes (20, 0).
std::vector<Point> orient_arrow_points(std::span<const Point> points, ArrowDirection direction,
                                       double w, double h) {
  std::vector<Point> out;
  out.reserve(points.size());
  for (const Point& p : points) {
    switch (direction) {
      case ArrowDirection::Right:
        out.push_back(p);
        break;
      case ArrowDirection::Left:
        out.push_back({w - p.x, p.y});
        break;
      case ArrowDirection::Up:
        out.push_back({p.y, h - p.x});
        break;
      case ArrowDirection::Down:
        out.push_back({p.y, p.x});
        break;
    }
  }
  return out;
}

// For example, w = 200, h = 100, adj1 = 50000 and adj2 = 50000 give ss = 100, hd = 50, m = 50 and
// s = 25, so x1 = 150, y1 = 25 and y2 = 75.
BuiltGeometry build_block_arrow(ArrowDirection direction, double w, double h, double adj1,
                                double adj2) {
  const bool horizontal = is_horizontal(direction);
  const double len = horizontal ? w : h;
  const double across = horizontal ? h : w;
  const double ss = std::fmin(w, h);
  const double max_a2 = 100000 * len / guarded(ss);
  // A negative adj2 counts as 0. The head length is capped by max_a2 and by len, so x1 never goes
  // below 0.
  const double hd = std::fmin(std::fmin(std::fmax(adj2, 0), max_a2) * ss / 100000, len);
  const double m = across / 2;
  const double s = clamp_range(adj1, 0, 100000) / 100000 * m;
  const double x1 = len - hd;
  const double y1 = m - s;
  const double y2 = m + s;
  const Point pts[] = {{0, y1}, {x1, y1}, {x1, 0}, {len, m}, {x1, across}, {x1, y2}, {0, y2}};
  const std::vector<Point> mapped = orient_arrow_points(pts, direction, w, h);
  // The text rectangle runs into the head to x1 + y1*hd/m, where the slanted head edge crosses the
  // shaft's edge y1. That is 150 + 25*50/50 = 175 in the example. fmax keeps m = 0 from dividing
  // by zero.
  BuiltGeometry g = polygon_geometry(
      mapped, oriented_rect({0, y1}, {x1 + y1 * hd / std::fmax(m, 1e-9), y2}, direction, w, h), w,
      h);
  const Point ends[] = {{x1, m}, {len, m}};
  const std::vector<Point> anchors = orient_arrow_points(ends, direction, w, h);
  // y1 = m - adj1*m/100000, so each adj1 unit moves the shaft edge by -m/100000 across the arrow.
  const Point across_step = orient_vector({0, -m / 100000}, direction);
  g.handles.push_back(
      AdjustHandle{0, mapped[1], anchors[0], across_step.x, across_step.y, 0, 100000, false});
  // The head-length handle is added only when the head has a length. Its position uses the raw
  // adj2, which lands on the head's base x1 when the length is not capped.
  if (hd > 1e-9) {
    const Point along_step = orient_vector({-ss / 100000, 0}, direction);
    const Point tip = anchors[1];
    g.handles.push_back(AdjustHandle{1,
                                     {tip.x + adj2 * along_step.x, tip.y + adj2 * along_step.y},
                                     tip,
                                     along_step.x,
                                     along_step.y,
                                     0,
                                     max_a2,
                                     false});
  }
  return g;
}

// Both ends have heads, and hd is capped at len/2 so the two heads never cross. The text rectangle
// is the shaft between the heads' bases.
BuiltGeometry build_double_arrow(bool vertical, double w, double h, double adj1, double adj2) {
  const double len = vertical ? h : w;
  const double across = vertical ? w : h;
  const double hc = w / 2;
  const double vc = h / 2;
  const double hd = std::fmin(std::fmax(adj2, 0) * std::fmin(w, h) / 100000, len / 2);
  const double s = clamp_range(adj1, 0, 100000) / 100000 * across / 2;
  if (vertical) {
    const Point pts[] = {{hc, 0}, {0, hd},     {hc - s, hd},     {hc - s, h - hd}, {0, h - hd},
                         {hc, h}, {w, h - hd}, {hc + s, h - hd}, {hc + s, hd},     {w, hd}};
    return polygon_geometry(pts, Rect{hc - s, hd, hc + s, h - hd}, w, h);
  }
  const Point pts[] = {{0, vc}, {hd, 0},     {hd, vc - s},     {w - hd, vc - s}, {w - hd, 0},
                       {w, vc}, {w - hd, h}, {w - hd, vc + s}, {hd, vc + s},     {hd, h}};
  return polygon_geometry(pts, Rect{hd, vc - s, w - hd, vc + s}, w, h);
}

}  // namespace vantrel::geom
