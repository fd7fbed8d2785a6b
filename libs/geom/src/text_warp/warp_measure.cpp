// Guides mapped into a text box and measured by arc length: flattening,
// cumulative lengths, the point at a length, and offset copies.
#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <variant>
#include <vector>

#include "vantrel/geom/text_warp.hpp"

namespace vantrel::geom {
namespace {

using core::Point;

// Accuracy of the cubics that replace an arc, in unit-box units.
constexpr double ARC_ACCURACY = 1e-5;
// Flattening tolerance of a guide in the text box, in points.
constexpr double GUIDE_FLATTEN_TOLERANCE = 0.02;
// A final arc sweeping at least this many degrees closes its guide.
constexpr double CLOSED_SWEEP = 359.999;
// Flattened points kept for measuring: room for the repeats that measuring
// drops, without holding every point of a huge guide.
constexpr std::size_t MAX_FLATTENED_POINTS = 4 * MAX_MEASURED_PATH_POINTS;

// A point counts only when both coordinates are finite; measure_polyline skips the others.
bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Returns v scaled to length 1. It returns the +x unit (1, 0) when v is shorter than 1e-12, or
// when its length is NaN, because the negated comparison also catches NaN. Callers therefore
// always get a usable direction, even for a zero-length segment.
Point unit_or_x(Point v) {
  const double len = std::hypot(v.x, v.y);
  if (!(len > 1e-12)) return {1, 0};
  return {v.x / len, v.y / len};
}

}  // namespace

// Builds two parallel arrays, where lengths[i] is the arc length from the first kept point to
// points[i]. Non-finite points are skipped, and so are points within 1e-9 of the last kept one, so
// every stored segment has positive length. For example, (0,0),(0,0),(3,4),(3,4),(6,8) keeps three
// points with lengths 0, 5, 10. Input past MAX_MEASURED_PATH_POINTS kept points is ignored.
MeasuredPath measure_polyline(std::span<const Point> points, bool closed) {
  MeasuredPath out;
  out.closed = closed;
  for (const Point& p : points) {
    if (!finite(p)) continue;
    if (out.points.empty()) {
      out.points.push_back(p);
      out.lengths.push_back(0.0);
      continue;
    }
    const double d = core::distance(out.points.back(), p);
    // The negated test also drops a NaN distance.
    if (!(d > 1e-9)) continue;
    out.points.push_back(p);
    out.lengths.push_back(out.lengths.back() + d);
    if (out.points.size() >= MAX_MEASURED_PATH_POINTS) break;
  }
  return out;
}

// Turns guide commands given in the unit box into one Bézier path, maps that path into box,
// flattens it and measures the polyline. A quad or cubic is ignored until a move, line or arc has
// opened a subpath. A line with nothing open starts a subpath instead. Each arc is joined by a
// line to its start point, or by a move if nothing is open, then replaced by cubics.
MeasuredPath flatten_guide(const GuidePath& path, const core::Rect& box) {
  core::Path bezier;
  bool open = false;
  bool closed = false;
  for (const GuideCommand& command : path) {
    if (const auto* m = std::get_if<GuideMoveTo>(&command)) {
      bezier.move_to(m->p);
      open = true;
    } else if (const auto* l = std::get_if<GuideLineTo>(&command)) {
      open ? bezier.line_to(l->p) : bezier.move_to(l->p);
      open = true;
    } else if (const auto* q = std::get_if<GuideQuadTo>(&command)) {
      if (open) bezier.quad_to(q->c, q->p);
    } else if (const auto* c = std::get_if<GuideCubicTo>(&command)) {
      if (open) bezier.cubic_to(c->c1, c->c2, c->p);
    } else if (const auto* a = std::get_if<GuideArc>(&command)) {
      // Guide angles are in degrees and core::Arc takes radians, so a start of 90 becomes π/2.
      const core::Arc arc{{a->cx, a->cy}, a->rx, a->ry, a->start * M_PI / 180.0, a->sweep * M_PI / 180.0, 0.0};
      const Point start = core::arc_start(arc);
      open ? bezier.line_to(start) : bezier.move_to(start);
      open = true;
      core::append_arc_cubics(bezier, arc, ARC_ACCURACY);
      // Only the last arc command decides closedness: a later arc with a smaller sweep resets it
      // to false, while lines and curves leave it unchanged.
      closed = std::fabs(a->sweep) >= CLOSED_SWEEP;
    }
  }
  // Maps the unit square onto box, scaling by its width and height and translating by (x0, y0).
  // For box {10, 20, 110, 60}, the unit point (0.5, 1) lands at (60, 60).
  bezier.transform(core::Affine{box.x1 - box.x0, 0, 0, box.y1 - box.y0, box.x0, box.y0});
  std::vector<Point> points;
  // Each non-Close element contributes its pts[0]; closedness comes from the flag rather than from
  // Close. The cap leaves measure_polyline room for the repeats it drops.
  core::flatten(bezier, GUIDE_FLATTEN_TOLERANCE, [&](const core::PathElement& e) {
    if (e.verb != core::PathVerb::Close && points.size() < MAX_FLATTENED_POINTS) points.push_back(e.pts[0]);
  });
  return measure_polyline(points, closed);
}

// Produces one output per guide, in order. A single guide keeps its role; a pair measures top and
// bottom separately. Any variant that is not SingleGuide is read with std::get<PairGuide>, which
// throws bad_variant_access on any other alternative.
std::vector<MeasuredGuide> measure_warp_guides(const std::vector<WarpGuide>& guides, const core::Rect& box) {
  std::vector<MeasuredGuide> out;
  out.reserve(guides.size());
  for (const WarpGuide& guide : guides) {
    if (const auto* s = std::get_if<SingleGuide>(&guide))
      out.emplace_back(MeasuredSingle{flatten_guide(s->path, box), s->role});
    else {
      const auto& p = std::get<PairGuide>(guide);
      out.emplace_back(MeasuredPair{flatten_guide(p.top, box), flatten_guide(p.bottom, box)});
    }
  }
  return out;
}

// Returns nullopt if any box coordinate is not finite, or if build_warp_guides yields nothing for
// name. The box is normalised before measuring, so {100, 50, 0, 0} becomes {0, 0, 100, 50}. The
// result is a shared pointer to a const vector of measured guides.
std::optional<MeasuredGuides> build_text_warp(std::string_view name, std::span<const double> given,
                                              const core::Rect& box) {
  if (!std::isfinite(box.x0) || !std::isfinite(box.y0) || !std::isfinite(box.x1) || !std::isfinite(box.y1))
    return std::nullopt;
  const core::Rect normal{std::fmin(box.x0, box.x1), std::fmin(box.y0, box.y1), std::fmax(box.x0, box.x1),
                          std::fmax(box.y0, box.y1)};
  const std::optional<std::vector<WarpGuide>> guides = build_warp_guides(name, given, warp_default_adjusts(name));
  if (!guides) return std::nullopt;
  return std::make_shared<const std::vector<MeasuredGuide>>(measure_warp_guides(*guides, normal));
}

// Returns the point at arc length `length` and the unit direction of its segment. An empty path
// gives (0,0) with +x; a single point or a zero total gives that point with +x. Non-finite lengths
// read as 0. A closed path wraps s into [0, total), so total 10 with length −3 gives 7. An open
// path extrapolates along its first or last segment, because seg is clamped but s is not.
std::pair<Point, Point> point_on_measured_path(const MeasuredPath& path, double length) {
  // Using the shorter array keeps every index valid if the two sizes ever differ.
  const std::size_t n = std::min(path.points.size(), path.lengths.size());
  if (n == 0) return {{0, 0}, {1, 0}};
  const double total = path.lengths[n - 1];
  if (n == 1 || !(total > 1e-9)) return {path.points[0], {1, 0}};
  double s = std::isfinite(length) ? length : 0.0;
  if (path.closed) {
    s = std::fmod(s, total);
    if (s < 0) s += total;
  }
  std::size_t seg = 0;
  if (s <= 0) {
    seg = 0;
  } else if (s >= total) {
    seg = n - 2;
  } else {
    // The last point whose cumulative length is at most s.
    const auto it = std::upper_bound(path.lengths.begin(), path.lengths.begin() + static_cast<std::ptrdiff_t>(n), s);
    seg = static_cast<std::size_t>(it - path.lengths.begin()) - 1;
    seg = std::min(seg, n - 2);
  }
  const Point p = path.points[seg];
  const Point q = path.points[seg + 1];
  const Point dir = unit_or_x(q - p);
  return {p + dir * (s - path.lengths[seg]), dir};
}

// Moves each point sideways along the normal (d.y, −d.x) of the averaged direction of its
// neighbouring segments, then remeasures. For a run heading +x with distance 2, points move to y −
// 2. On an open path, each end uses only its one segment. On a closed path, point 0 also uses the
// last segment (n−2 to n−1), and the last point also uses the first segment.
MeasuredPath offset_measured_path(const MeasuredPath& path, double distance) {
  const std::size_t n = path.points.size();
  // A non-finite or zero distance, or fewer than two points, returns an unchanged copy.
  if (!std::isfinite(distance) || distance == 0 || n < 2) return path;
  std::vector<Point> moved(n);
  // Direction of the segment from point i to point i + 1.
  const auto seg_dir = [&](std::size_t i) { return unit_or_x(path.points[i + 1] - path.points[i]); };
  for (std::size_t i = 0; i < n; ++i) {
    Point sum{0, 0};
    if (i > 0) sum = sum + seg_dir(i - 1);
    else if (path.closed) sum = sum + seg_dir(n - 2);
    if (i + 1 < n) sum = sum + seg_dir(i);
    else if (path.closed) sum = sum + seg_dir(0);
    // If the neighbouring directions cancel, as at a full reversal, unit_or_x falls back to +x, so
    // that point moves by −distance in y.
    const Point d = unit_or_x(sum);
    moved[i] = Point{path.points[i].x + distance * d.y, path.points[i].y - distance * d.x};
  }
  // Remeasuring drops points that the offset brought within 1e-9 of their neighbour, so the result
  // can have fewer points than path.
  return measure_polyline(moved, path.closed);
}

}  // namespace vantrel::geom
