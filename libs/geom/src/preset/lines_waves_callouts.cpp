// The third inline group: lines and connectors, the two waves, and the
// ellipse-wedge and border callouts; ribbons, scrolls and the rectangular
// wedge callouts are handed to their family builders.
#include <cmath>

#include "preset/builders.hpp"
#include "preset/families.hpp"
#include "preset/path_builder.hpp"

namespace vantrel::geom {
namespace {

using core::Point;
using core::Rect;

// This is 180/pi, the inverse of DEGREES_TO_RADIANS. It turns atan2 results back into the degrees
// that the preset formulas and path_arc_to work in.
constexpr double RADIANS_TO_DEGREES = 57.29577951308232;

// One open, stroked, unfilled sub-path between the box's corners.
BuiltGeometry connector(const PresetRequest& r, PathBuilder&& b) {
  BuiltGeometry g;
  // The flags give a stroked, non-zero, unfilled sub-path. A connector is drawn as an open line,
  // so nothing here closes it or fills it.
  g.paths.push_back(OutlinePath{std::move(b.elements), true, FillRule::nonzero, PathFillMode::none});
  // Every builder that calls connector starts its path at (0, 0) and ends it at (w, h), so the two
  // sites are exactly the connector's two ends.
  g.sites = {{0, 0}, {r.w, r.h}};
  g.text_rect = Rect{0, 0, r.w, r.h};
  return g;
}

BuiltGeometry build_line(const PresetRequest& r) {
  PathBuilder b;
  path_move_to(b, 0, 0);
  path_line_to(b, r.w, r.h);
  return connector(r, std::move(b));
}

BuiltGeometry build_bent_connector2(const PresetRequest& r) {
  PathBuilder b;
  path_move_to(b, 0, 0);
  path_line_to(b, r.w, 0);
  path_line_to(b, r.w, r.h);
  return connector(r, std::move(b));
}

// bentConnector3 to 5 all take the one-elbow form; a1 is not clamped.
BuiltGeometry build_bent_connector(const PresetRequest& r) {
  // For a = 50000 and w = 200, x1 = 100, so the vertical run sits mid-width. For a = 150000, x1 =
  // 300 and the elbow lies outside the box.
  const double x1 = r.w * adjust_value(r, 0) / 100000;
  PathBuilder b;
  path_move_to(b, 0, 0);
  path_line_to(b, x1, 0);
  path_line_to(b, x1, r.h);
  path_line_to(b, r.w, r.h);
  BuiltGeometry g = connector(r, std::move(b));
  // The handle sits on the vertical run at mid-height. Its y factor is 0, so it moves only
  // horizontally, at w/100000 per adjust unit measured from x = 0. The ±1e6 bounds leave it
  // effectively free, matching the unclamped adjust.
  g.handles.push_back({0, {x1, r.h / 2}, {0, r.h / 2}, r.w / 100000, 0, -1e6, 1e6, false});
  return g;
}

BuiltGeometry curved_connector(const PresetRequest& r, double a) {
  // The two cubics meet at (x1, h/2). For w = 100, h = 80 and a = 50000, x1 = 50. The first curve
  // runs (0,0) to (50,40) with controls (25,0) and (50,20). The second runs to (100,80) with
  // controls (50,60) and (75,80).
  const double x1 = r.w * a / 100000;
  const double w = r.w;
  const double h = r.h;
  PathBuilder b;
  path_move_to(b, 0, 0);
  path_cubic_to(b, x1 / 2, 0, x1, h / 4, x1, h / 2);
  path_cubic_to(b, x1, 3 * h / 4, (w + x1) / 2, h, w, h);
  return connector(r, std::move(b));
}

// Fixing the adjust at 100000 makes x1 = w, so the bend sits on the right edge.
BuiltGeometry build_curved_connector2(const PresetRequest& r) { return curved_connector(r, 100000); }

BuiltGeometry build_curved_connector(const PresetRequest& r) {
  // curvedConnector3 to 5 read only the first adjust value. Unlike the bent connectors, they add
  // no handle.
  return curved_connector(r, adjust_value(r, 0));
}

// The quantities both waves share.
struct WaveFrame {
  // a1 is clamped to [0, a1_max]: 20000 for wave and 12500 for doubleWave.
  double a1;  // clamped
  // y1 is the top baseline and y4 = h - y1 the bottom one. y2/y3 and y5/y6 are control heights dy2
  // above and below each baseline.
  double y1, y2, y3, y4, y5, y6;
  // dx2 is never positive and dx5 never negative, both taken from the skew a2. The top edge runs
  // from x2 to x5 and the bottom edge from x6 to x10.
  double dx2, x2, x5, x6, x10;
};

WaveFrame wave_frame(const PresetRequest& r, double a1_max) {
  const double a1 = clamp_range(adjust_value(r, 0), 0, a1_max);
  const double a2 = clamp_range(adjust_value(r, 1), -10000, 10000);
  WaveFrame f{};
  f.a1 = a1;
  f.y1 = r.h * a1 / 100000;
  // For h = 100 and a1 = 10000, y1 = 10 and dy2 ≈ 33.3, so the top controls lie at y2 ≈ -23.3 and
  // y3 ≈ 43.3.
  const double dy2 = f.y1 * 10 / 3;
  f.y2 = f.y1 - dy2;
  f.y3 = f.y1 + dy2;
  f.y4 = r.h - f.y1;
  f.y5 = f.y4 - dy2;
  f.y6 = f.y4 + dy2;
  // Only one side of the skew is applied. For w = 200 and a2 = 5000, of2 = 20: the top spans 0 to
  // 180 and the bottom 20 to 200. For a2 = -5000, the top spans 20 to 200 and the bottom 0 to 180.
  const double of2 = r.w * a2 / 50000;
  f.dx2 = std::fmin(of2, 0);
  const double dx5 = std::fmax(of2, 0);
  f.x2 = -f.dx2;
  f.x5 = r.w - dx5;
  f.x6 = dx5;
  f.x10 = r.w + f.dx2;
  return f;
}

BuiltGeometry finish_wave(const PresetRequest& r, const WaveFrame& f, PathBuilder&& b) {
  // The inset is 2·y1. Horizontally the text rect keeps only the overlap of the top and bottom
  // spans: the later of the two starts and the earlier of the two ends.
  const double inset = r.h * f.a1 / 50000;
  return finish_single_path_geometry(
      std::move(b.elements),
      Rect{std::fmax(f.x2, f.x6), inset, std::fmin(f.x5, f.x10), r.h - inset}, r.w, r.h);
}

BuiltGeometry build_wave(const PresetRequest& r) {
  const WaveFrame f = wave_frame(r, 20000);
  // Because x2 = -dx2, dx2 + x5 equals x5 - x2, so dx3 is a third of the top edge's length.
  const double dx3 = (f.dx2 + f.x5) / 3;
  const double x3 = f.x2 + dx3;
  const double x4 = (x3 + f.x5) / 2;
  const double x7 = f.x6 + dx3;
  const double x8 = (x7 + f.x10) / 2;
  PathBuilder b;
  path_move_to(b, f.x2, f.y1);
  path_cubic_to(b, x3, f.y2, x4, f.y3, f.x5, f.y1);
  path_line_to(b, f.x10, f.y4);
  // The bottom edge runs right to left with the control heights swapped (y6 first, then y5). Read
  // left to right, it therefore repeats the top's up-then-down pattern, shifted by x6 - x2.
  path_cubic_to(b, x8, f.y6, x7, f.y5, f.x6, f.y4);
  path_close(b);
  return finish_wave(r, f, std::move(b));
}

BuiltGeometry build_double_wave(const PresetRequest& r) {
  const WaveFrame f = wave_frame(r, 12500);
  // d6 and d3 are a sixth and a third of the top length, and xm and xb are the midpoints of the
  // top and bottom spans. Each edge gets two humps, split at its midpoint.
  const double d6 = (f.dx2 + f.x5) / 6;
  const double d3 = (f.dx2 + f.x5) / 3;
  const double xm = (f.x2 + f.x5) / 2;
  const double xb = (f.x6 + f.x10) / 2;
  PathBuilder b;
  path_move_to(b, f.x2, f.y1);
  path_cubic_to(b, f.x2 + d6, f.y2, f.x2 + d3, f.y3, xm, f.y1);
  path_cubic_to(b, xm + d6, f.y2, (xm + d6 + f.x5) / 2, f.y3, f.x5, f.y1);
  path_line_to(b, f.x10, f.y4);
  path_cubic_to(b, (xb + d6 + f.x10) / 2, f.y6, xb + d6, f.y5, xb, f.y4);
  path_cubic_to(b, f.x6 + d3, f.y6, f.x6 + d6, f.y5, f.x6, f.y4);
  path_close(b);
  return finish_wave(r, f, std::move(b));
}

// The parameter angle (degrees) of the ellipse point seen from the centre in
// direction `deg`.
double ellipse_parameter_angle(double deg, double rx, double ry) {
  // A point at parameter t is (rx·cos t, ry·sin t), so tan t = rx·tan(phi)/ry. For rx = 200, ry =
  // 100 and deg = 45, the result is about 63.4.
  const double phi = deg * DEGREES_TO_RADIANS;
  return std::atan2(std::sin(phi) * rx, std::cos(phi) * ry) * RADIANS_TO_DEGREES;
}

BuiltGeometry build_wedge_ellipse_callout(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const Point tip{w / 2 + w * adjust_value(r, 0) / 100000, h / 2 + h * adjust_value(r, 1) / 100000};
  // theta is the visual direction from the centre to the tip. The wedge's base spans 10 degrees on
  // either side of it.
  const double theta = std::atan2(tip.y - h / 2, tip.x - w / 2) * RADIANS_TO_DEGREES;
  const double s = ellipse_parameter_angle(theta + 10, w / 2, h / 2);
  const double e = ellipse_parameter_angle(theta - 10, w / 2, h / 2);
  // Since s is taken from theta + 10 and e from theta - 10, the arc goes the long way round,
  // leaving the gap facing the tip. For w = h and the tip due right, s = 10 and e = -10, so sweep
  // = -20 + 360 = 340. The negated test also turns a zero sweep into a full 360.
  double sweep = e - s;
  if (!(sweep > 0)) sweep += 360;
  PathBuilder b;
  // Starting at the point of parameter s lets path_arc_to, given the same s, recover the centre
  // (w/2, h/2).
  path_move_to(b, w / 2 + w / 2 * std::cos(s * DEGREES_TO_RADIANS),
               h / 2 + h / 2 * std::sin(s * DEGREES_TO_RADIANS));
  path_arc_to(b, w / 2, h / 2, s, sweep);
  path_line_to(b, tip.x, tip.y);
  path_close(b);
  BuiltGeometry g = finish_single_path_geometry(
      std::move(b.elements), Rect{0.14645 * w, 0.14645 * h, 0.85355 * w, 0.85355 * h}, w, h);
  // Adjusts 0 and 1 are tip offsets from the centre in 1/100000 of the width and height. For w =
  // 120 and adj0 = -20833, tip.x ≈ 60 - 25 = 35.
  g.handles.push_back({0, tip, {w / 2, h / 2}, w / 100000, h / 100000, -1e6, 1e6, false});
  return g;
}

BuiltGeometry build_border_callout1(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const Point box[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  BuiltGeometry g = polygon_geometry(box, Rect{0, 0, w, h}, w, h);
  PathBuilder leader;
  // The adjusts come in y, x order: adj0/adj1 give the leader's start (y, x) and adj2/adj3 its
  // end. The leader is a second, stroked, unfilled sub-path beside the filled box.
  path_move_to(leader, w * adjust_value(r, 1) / 100000, h * adjust_value(r, 0) / 100000);
  path_line_to(leader, w * adjust_value(r, 3) / 100000, h * adjust_value(r, 2) / 100000);
  g.paths.push_back(
      OutlinePath{std::move(leader.elements), true, FillRule::nonzero, PathFillMode::none});
  return g;
}

// Hand-overs to the family builders.
BuiltGeometry build_ribbon_preset(const PresetRequest& r) {
  // Only the name "ribbon2" selects the first form. The other table entry, "ribbon", passes false.
  return build_ribbon(r.name == "ribbon2", r.w, r.h, adjust_value(r, 0), adjust_value(r, 1));
}

BuiltGeometry build_scroll_preset(const PresetRequest& r) {
  // "verticalScroll" passes true; "horizontalScroll" passes false.
  return build_scroll(r.name == "verticalScroll", r.w, r.h, adjust_value(r, 0));
}

BuiltGeometry build_wedge_rect_callout_preset(const PresetRequest& r) {
  // This variant passes a corner radius of 0. The round-rect variant below supplies a computed
  // radius instead.
  return build_wedge_rect_callout(r.w, r.h, adjust_value(r, 0), adjust_value(r, 1), 0);
}

BuiltGeometry build_wedge_round_rect_callout_preset(const PresetRequest& r) {
  // For w = 200 and h = 100, with adj2 = 16667 left unchanged by clamp_adjust, the radius is
  // 100·16667/100000 ≈ 16.7.
  const double radius = std::fmin(r.w, r.h) * clamp_adjust(adjust_value(r, 2), 50000) / 100000;
  return build_wedge_rect_callout(r.w, r.h, adjust_value(r, 0), adjust_value(r, 1), radius);
}

// Several names share one builder: both straight lines, bentConnector3 to 5, curvedConnector3 to
// 5, and the ribbon and scroll pairs, which the builders tell apart by name.
constexpr NamedBuilder THIRD_GROUP[] = {
    {"line", build_line},
    {"straightConnector1", build_line},
    {"bentConnector2", build_bent_connector2},
    {"bentConnector3", build_bent_connector},
    {"bentConnector4", build_bent_connector},
    {"bentConnector5", build_bent_connector},
    {"curvedConnector2", build_curved_connector2},
    {"curvedConnector3", build_curved_connector},
    {"curvedConnector4", build_curved_connector},
    {"curvedConnector5", build_curved_connector},
    {"wave", build_wave},
    {"doubleWave", build_double_wave},
    {"wedgeEllipseCallout", build_wedge_ellipse_callout},
    {"borderCallout1", build_border_callout1},
    {"ribbon", build_ribbon_preset},
    {"ribbon2", build_ribbon_preset},
    {"verticalScroll", build_scroll_preset},
    {"horizontalScroll", build_scroll_preset},
    {"wedgeRectCallout", build_wedge_rect_callout_preset},
    {"wedgeRoundRectCallout", build_wedge_round_rect_callout_preset},
};

}  // namespace

std::optional<BuiltGeometry> build_third_inline_group(const PresetRequest& r) {
  return build_named(THIRD_GROUP, r);
}

}  // namespace vantrel::geom
