// Flattening curves into lines within a tolerance.
//
// A curve split into n equal parameter steps stays within h^2/8 * max|B''|
// of its chords (h = 1/n), so n follows from the largest second difference
// of the control points: exact bounds, no sampling.
#include <cmath>

#include "bezier.hpp"
#include "limits.hpp"

namespace vantrel::core {
namespace {

std::size_t clamp_steps(double n) {
  if (!(n >= 1)) return 1;
  const auto cap = static_cast<double>(path_limits::MAX_FLATTEN_LINES_PER_CURVE);
  return n >= cap ? path_limits::MAX_FLATTEN_LINES_PER_CURVE : static_cast<std::size_t>(n);
}

// |B''| <= 2 |p0 - 2p1 + p2| for a quadratic, so the error is dd / (4 n^2).
std::size_t quad_steps(const QuadSeg& q, double tolerance) {
  const double dd = bezier::length(q.p0 - q.p1 * 2 + q.p2);
  return clamp_steps(std::ceil(std::sqrt(dd / (4 * tolerance))));
}

// |B''| <= 6 max|second differences|, so the error is 0.75 dd / n^2.
std::size_t cubic_steps(const CubicSeg& c, double tolerance) {
  const double dd = std::fmax(bezier::length(c.p0 - c.p1 * 2 + c.p2),
                              bezier::length(c.p1 - c.p2 * 2 + c.p3));
  return clamp_steps(std::ceil(std::sqrt(0.75 * dd / tolerance)));
}

void emit_line(const std::function<void(const PathElement&)>& sink, Point p) {
  sink(PathElement{PathVerb::Line, {p, {}, {}}});
}

void emit_curve(const PathSeg& seg, std::size_t steps,
                const std::function<void(const PathElement&)>& sink) {
  for (std::size_t i = 1; i < steps; ++i) {
    emit_line(sink, eval(seg, static_cast<double>(i) / static_cast<double>(steps)));
  }
  emit_line(sink, seg_end(seg));
}

// Walks the path as flattening sees it: moves, lines and closes go to
// `element`, each curve with its number of lines to `curve`.
template <class Element, class Curve>
void walk(const Path& path, double tolerance, Element&& element, Curve&& curve) {
  Point start;
  Point cur;
  for (const PathElement& el : path.elements()) {
    switch (el.verb) {
      case PathVerb::Move:
        start = cur = el.pts[0];
        element(el);
        break;
      case PathVerb::Line:
        cur = el.pts[0];
        element(el);
        break;
      case PathVerb::Quad: {
        const QuadSeg q{cur, el.pts[0], el.pts[1]};
        curve(PathSeg{q}, quad_steps(q, tolerance));
        cur = q.p2;
        break;
      }
      case PathVerb::Cubic: {
        const CubicSeg c{cur, el.pts[0], el.pts[1], el.pts[2]};
        curve(PathSeg{c}, cubic_steps(c, tolerance));
        cur = c.p3;
        break;
      }
      case PathVerb::Close:
        cur = start;
        element(el);
        break;
    }
  }
}

}  // namespace

void flatten(const Path& path, double tolerance,
             const std::function<void(const PathElement&)>& sink) {
  walk(
      path, tolerance, [&](const PathElement& el) { sink(el); },
      [&](const PathSeg& seg, std::size_t steps) { emit_curve(seg, steps, sink); });
}

std::size_t flattened_size(const Path& path, double tolerance) {
  std::size_t size = 0;
  walk(
      path, tolerance, [&](const PathElement&) { ++size; }, [&](const PathSeg&, std::size_t steps) { size += steps; });
  return size;
}

}  // namespace vantrel::core
