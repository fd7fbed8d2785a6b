// Cubic contours of a path, their bounds, the path back from them, and
// resampling to more segments.
#include <array>
#include <cmath>
#include <cstddef>
#include <queue>
#include <tuple>

#include "vantrel/geom/morph.hpp"

namespace vantrel::geom {
namespace {

using core::Point;

// An empty contour counts as finite.
bool all_finite(const CubicContour& contour) {
  for (const Point& p : contour.points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

// Keeps only contours with at least one whole segment (start plus three points). It resets
// `current` in every case, so the next verb starts a new contour.
void finish(std::optional<CubicContour>& current, std::vector<CubicContour>& out) {
  if (current && current->points.size() >= 4 && all_finite(*current)) out.push_back(std::move(*current));
  current.reset();
}

// A line becomes a cubic with controls at one and two thirds, so the curve is the straight segment
// traced at even speed. `points` must not be empty.
void append_line(std::vector<Point>& points, Point p) {
  const Point p0 = points.back();
  points.push_back(p0 + (p - p0) * (1.0 / 3.0));
  points.push_back(p0 + (p - p0) * (2.0 / 3.0));
  points.push_back(p);
}

// The four points of segment i.
std::array<Point, 4> segment(const CubicContour& c, std::size_t i) {
  // Segments share end points: segment 1 is points 3, 4, 5 and 6.
  return {c.points[3 * i], c.points[3 * i + 1], c.points[3 * i + 2], c.points[3 * i + 3]};
}

// A NaN length (from a non-finite point) counts as the shortest, which keeps
// the ordering of the piece queue sound.
double segment_length(const std::array<Point, 4>& s) {
  // The mean of the control-polygon length and the chord. For a line from (0,0) to (3,0) both are
  // 3, giving 3 + 1e-9; the 1e-9 keeps zero-length segments above 0.
  const double length = (core::distance(s[0], s[1]) + core::distance(s[1], s[2]) + core::distance(s[2], s[3]) +
                         core::distance(s[0], s[3])) / 2 + 1e-9;
  return std::isnan(length) ? 0.0 : length;
}

// Appends the segment cut into `pieces` parts at equal parameter steps (the
// start point is already in `out`).
void append_pieces(std::array<Point, 4> s, std::size_t pieces, std::vector<Point>& out) {
  // Each pass splits what remains at t = 1/k by de Casteljau, which cuts off equal parameter
  // steps. For 3 pieces it splits at 1/3 and then at 1/2. p01, q0 and mid are the piece cut off;
  // mid, q1, p23 and s[3] are the rest.
  for (std::size_t k = pieces; k > 1; --k) {
    const double t = 1.0 / static_cast<double>(k);
    const Point p01 = core::lerp(s[0], s[1], t), p12 = core::lerp(s[1], s[2], t), p23 = core::lerp(s[2], s[3], t);
    const Point q0 = core::lerp(p01, p12, t), q1 = core::lerp(p12, p23, t);
    const Point mid = core::lerp(q0, q1, t);
    out.insert(out.end(), {p01, q0, mid});
    s = {mid, q1, p23, s[3]};
  }
  out.insert(out.end(), {s[1], s[2], s[3]});
}

}  // namespace

std::vector<CubicContour> to_cubic_contour(const core::Path& path) {
  std::vector<CubicContour> out;
  std::optional<CubicContour> current;
  Point last_move;
  // After a Close resets `current`, a drawing verb reopens a contour at the last Move point.
  // Before any Move, that is a default-constructed Point.
  auto open = [&]() -> std::vector<Point>& {
    if (!current) current = CubicContour{{last_move}, false};
    return current->points;
  };
  for (const core::PathElement& e : path.elements()) {
    switch (e.verb) {
      case core::PathVerb::Move:
        finish(current, out);
        current = CubicContour{{e.pts[0]}, false};
        last_move = e.pts[0];
        break;
      case core::PathVerb::Line:
        append_line(open(), e.pts[0]);
        break;
      case core::PathVerb::Quad: {
        std::vector<Point>& points = open();
        // Degree elevation of a quadratic. With p0 = (0,0), q = (3,3) and p = (6,0), the controls
        // are (2,2) and (4,2).
        const Point p0 = points.back(), q = e.pts[0], p = e.pts[1];
        points.push_back(p0 + (q - p0) * (2.0 / 3.0));
        points.push_back(p + (q - p) * (2.0 / 3.0));
        points.push_back(p);
        break;
      }
      case core::PathVerb::Cubic: {
        std::vector<Point>& points = open();
        points.insert(points.end(), e.pts.begin(), e.pts.end());
        break;
      }
      case core::PathVerb::Close: {
        if (!current) break;
        // A Close before any segment discards the lone start point without emitting it.
        if (current->points.size() < 4) {
          current.reset();
          break;
        }
        const Point first = current->points.front();
        const Point last = current->points.back();
        // A NaN coordinate compares unequal, so it gets the closing segment.
        if (!(first.x == last.x && first.y == last.y)) append_line(current->points, first);
        // The closing segment makes the last point equal the first, which rotated_point relies on
        // when it skips point 0.
        current->closed = true;
        finish(current, out);
        break;
      }
    }
  }
  // Emits a trailing contour that no Close ended, as an open contour.
  finish(current, out);
  return out;
}

std::optional<core::Rect> contour_bounds(std::span<const std::vector<CubicContour>> lists) {
  std::optional<core::Rect> box;
  for (const auto& list : lists)
    for (const CubicContour& c : list)
      for (const Point& p : c.points) {
        if (!box) {
          box = core::Rect{p.x, p.y, p.x, p.y};
        } else {
          // fmin and fmax return the number when one operand is NaN, so a NaN seeded from the
          // first point is replaced by the next point's coordinate.
          box->x0 = std::fmin(box->x0, p.x);
          box->y0 = std::fmin(box->y0, p.y);
          box->x1 = std::fmax(box->x1, p.x);
          box->y1 = std::fmax(box->y1, p.y);
        }
      }
  return box;
}

core::Path contours_to_path(const std::vector<CubicContour>& contours) {
  core::Path path;
  for (const CubicContour& c : contours) {
    if (c.points.empty()) continue;
    path.move_to(c.points[0]);
    // Stops at the last complete group of three points; leftover points are not drawn.
    for (std::size_t i = 1; i + 2 < c.points.size(); i += 3) path.cubic_to(c.points[i], c.points[i + 1], c.points[i + 2]);
    if (c.closed) path.close();
  }
  return path;
}

CubicContour resample_contour(const CubicContour& contour, std::size_t n) {
  if (contour.points.size() < 4) return contour;
  // Thirteen points give (13 - 1) / 3 = 4 segments.
  const std::size_t count = (contour.points.size() - 1) / 3;
  if (count >= n) return contour;
  std::vector<double> lengths(count);
  std::vector<std::size_t> pieces(count, 1);
  // The segment with the largest length per piece first, the lowest index on a tie.
  using Item = std::tuple<double, std::size_t>;
  auto less = [](const Item& l, const Item& r) {
    return std::get<0>(l) < std::get<0>(r) || (std::get<0>(l) == std::get<0>(r) && std::get<1>(l) > std::get<1>(r));
  };
  std::priority_queue<Item, std::vector<Item>, decltype(less)> queue(less);
  for (std::size_t i = 0; i < count; ++i) {
    lengths[i] = segment_length(segment(contour, i));
    queue.emplace(lengths[i], i);
  }
  // Each extra piece goes to the segment with the most length per piece. With lengths 10 and 4 and
  // n = 4, it pops 10 (now 5) and then 5 (now 3.33), so the pieces are 3 and 1.
  for (std::size_t extra = n - count; extra > 0; --extra) {
    const std::size_t i = std::get<1>(queue.top());
    queue.pop();
    ++pieces[i];
    queue.emplace(lengths[i] / static_cast<double>(pieces[i]), i);
  }
  // Each piece adds three points after the shared start, 3n + 1 points in all.
  CubicContour out{{contour.points.front()}, contour.closed};
  out.points.reserve(3 * n + 1);
  for (std::size_t i = 0; i < count; ++i) append_pieces(segment(contour, i), pieces[i], out.points);
  return out;
}

}  // namespace vantrel::geom
