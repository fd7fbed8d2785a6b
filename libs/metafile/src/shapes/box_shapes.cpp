// Shapes built from boxes: rectangles, ellipses, rounded rectangles, arcs,
// chords and pies, with elliptic arcs as at most a fixed number of cubics.
#include <cmath>
#include <numbers>

#include "shapes/shapes.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

constexpr double PI = std::numbers::pi;
// The smallest normal double: radii of zero still give finite angles.
constexpr double MIN_RADIUS_DIVISOR = 2.2250738585072014e-308;
// Start and end angles this close together count as a full turn rather than an empty arc.
constexpr double FULL_TURN_EPSILON = 1e-12;

PathSegment move_segment(double x, double y) { return {SegmentKind::Move, {core::Point{x, y}}}; }
PathSegment line_segment(double x, double y) { return {SegmentKind::Line, {core::Point{x, y}}}; }
PathSegment close_segment() { return {SegmentKind::Close, {}}; }

void append_arc(std::vector<PathSegment>& out, double cx, double cy, double rx, double ry, double start, double sweep) {
  const std::vector<PathSegment> cubics = arc_to_beziers(cx, cy, rx, ry, start, sweep);
  out.insert(out.end(), cubics.begin(), cubics.end());
}

struct Ellipse {
  double cx, cy, rx, ry;
};

// Absolute half-widths make a box given right-to-left or bottom-to-top give the same ellipse.
Ellipse ellipse_of(const LogicalRect& box) {
  return {(box.left + box.right) / 2, (box.top + box.bottom) / 2, std::abs(box.right - box.left) / 2,
          std::abs(box.bottom - box.top) / 2};
}

}  // namespace

std::vector<PathSegment> arc_to_beziers(double cx, double cy, double rx, double ry, double start, double sweep) {
  // One cubic per quarter turn or part of one: a sweep of 2π gives 4 cubics, 3π/4 gives 2.
  std::size_t n = core::saturating_cast<std::size_t>(std::ceil(std::abs(sweep) / (PI / 2)));
  // A zero sweep still yields one degenerate cubic that ends where it starts.
  if (n == 0) n = 1;
  // Past the cap each cubic spans more than a quarter turn, trading accuracy for a bounded segment
  // count.
  if (n > MAX_ARC_CUBICS) n = MAX_ARC_CUBICS;
  const double step = sweep / static_cast<double>(n);
  // Control-arm length for an arc of `step` radians; a quarter turn gives 4/3·tan(π/8), about
  // 0.552. A negative step makes k negative, which turns the tangents for clockwise sweeps.
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  std::vector<PathSegment> cubics;
  cubics.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double a0 = start + static_cast<double>(i) * step, a1 = a0 + step;
    const core::Point p0{cx + rx * std::cos(a0), cy + ry * std::sin(a0)};
    const core::Point p3{cx + rx * std::cos(a1), cy + ry * std::sin(a1)};
    // The control points lie along the ellipse tangent (−rx·sin a, ry·cos a) at each end, the
    // first leaving p0 and the second arriving at p3.
    cubics.push_back({SegmentKind::Cubic,
                      {core::Point{p0.x - k * rx * std::sin(a0), p0.y + k * ry * std::cos(a0)},
                       core::Point{p3.x + k * rx * std::sin(a1), p3.y - k * ry * std::cos(a1)}, p3}});
  }
  return cubics;
}

std::vector<PathSegment> rect_path(double x0, double y0, double x1, double y1) {
  return {move_segment(x0, y0), line_segment(x1, y0), line_segment(x1, y1), line_segment(x0, y1), close_segment()};
}

std::vector<PathSegment> ellipse_path(const LogicalRect& box) {
  const Ellipse e = ellipse_of(box);
  // The path starts at angle 0, where the full-turn arc begins.
  std::vector<PathSegment> out{move_segment(e.cx + e.rx, e.cy)};
  append_arc(out, e.cx, e.cy, e.rx, e.ry, 0, 2 * PI);
  out.push_back(close_segment());
  return out;
}

std::vector<PathSegment> round_rect_path(const LogicalRect& box, double corner_width, double corner_height) {
  const double x0 = std::fmin(box.left, box.right), x1 = std::fmax(box.left, box.right);
  const double y0 = std::fmin(box.top, box.bottom), y1 = std::fmax(box.top, box.bottom);
  // Corner radii are clamped to half the box, e.g. a 100×40 box with 60×60 corners gets rx 30 and
  // ry 20.
  const double rx = std::fmin((x1 - x0) / 2, std::abs(corner_width) / 2);
  const double ry = std::fmin((y1 - y0) / 2, std::abs(corner_height) / 2);
  std::vector<PathSegment> out{move_segment(x0 + rx, y0), line_segment(x1 - rx, y0)};
  // Edges and corners alternate in order top, right, bottom, left, each corner a quarter turn
  // continuing from the last.
  append_arc(out, x1 - rx, y0 + ry, rx, ry, -PI / 2, PI / 2);
  out.push_back(line_segment(x1, y1 - ry));
  append_arc(out, x1 - rx, y1 - ry, rx, ry, 0, PI / 2);
  out.push_back(line_segment(x0 + rx, y1));
  append_arc(out, x0 + rx, y1 - ry, rx, ry, PI / 2, PI / 2);
  out.push_back(line_segment(x0, y0 + ry));
  append_arc(out, x0 + rx, y0 + ry, rx, ry, PI, PI / 2);
  out.push_back(close_segment());
  return out;
}

std::vector<PathSegment> arc_chord_pie_path(const LogicalRect& box, core::Point start, core::Point end, ArcKind kind) {
  const Ellipse e = ellipse_of(box);
  // The floor keeps a flat ellipse's divisions finite or infinite, never NaN, so atan2 still gives
  // an angle.
  const double dx = std::fmax(e.rx, MIN_RADIUS_DIVISOR), dy = std::fmax(e.ry, MIN_RADIUS_DIVISOR);
  // Angles are taken after scaling by the radii, so the arc starts on the ellipse at that angle,
  // not at the given point itself.
  const double ts = std::atan2((start.y - e.cy) / dy, (start.x - e.cx) / dx);
  const double te = std::atan2((end.y - e.cy) / dy, (end.x - e.cx) / dx);
  // The arc runs from start toward end with decreasing angle: ts = π/2, te = 0 gives m = π/2 and a
  // sweep of −π/2; equal angles give a full turn.
  double m = std::fmod(ts - te, 2 * PI);
  if (m < 0) m += 2 * PI;
  const double sweep = m < FULL_TURN_EPSILON ? -2 * PI : -m;
  const double sx = e.cx + e.rx * std::cos(ts), sy = e.cy + e.ry * std::sin(ts);
  std::vector<PathSegment> out;
  // A pie starts at the centre and draws a line out to the arc start.
  if (kind == ArcKind::Pie) {
    out.push_back(move_segment(e.cx, e.cy));
    out.push_back(line_segment(sx, sy));
  } else {
    out.push_back(move_segment(sx, sy));
  }
  append_arc(out, e.cx, e.cy, e.rx, e.ry, ts, sweep);
  if (kind == ArcKind::Chord) {
    out.push_back(close_segment());
  } else if (kind == ArcKind::Pie) {
    out.push_back(line_segment(e.cx, e.cy));
    out.push_back(close_segment());
  }
  return out;
}

}  // namespace vantrel::metafile
