/*
 * Offsets a path by a signed distance along each segment's left normal (-t.y, t.x). `offset_path`
 * splits the path into sub-paths and closes each closed one with a line. `offset_path_segments`
 * offsets every segment on its own: lines exactly, quads after raising them to cubics, and cubics
 * through the path library's offsetter. Segments that cannot be offset are dropped. Neighbours are
 * joined at their miter point: two lines by moving their shared end onto it, curves by routing
 * through it. When no usable miter exists, a straight line bridges the gap.
 */
#include "stroke/path_offset.hpp"

#include <cmath>

#include "stroke/limits.hpp"
#include "stroke/subpaths.hpp"

namespace vantrel::render {
namespace {

double cross(core::Point a, core::Point b) { return a.x * b.y - a.y * b.x; }
double dot(core::Point a, core::Point b) { return a.x * b.x + a.y * b.y; }
double squared_length(core::Point a) { return dot(a, a); }
// A squared-length cutoff of 1e-18, which means lengths up to 1e-9 count as zero.
bool is_nonzero(core::Point v) { return squared_length(v) > 1e-18; }

// Each point must be finite and below MAX_OFFSET_COORDINATE in both coordinates; one failing point
// rejects its whole segment.
bool point_is_offsettable(core::Point p) {
  return std::isfinite(p.x) && std::isfinite(p.y) &&
         std::fabs(p.x) < MAX_OFFSET_COORDINATE &&
         std::fabs(p.y) < MAX_OFFSET_COORDINATE;
}

bool segment_is_offsettable(const core::PathSeg& segment) {
  return std::visit(
      [](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, core::LineSeg>) {
          return point_is_offsettable(s.p0) && point_is_offsettable(s.p1);
        } else if constexpr (std::is_same_v<S, core::QuadSeg>) {
          return point_is_offsettable(s.p0) && point_is_offsettable(s.p1) &&
                 point_is_offsettable(s.p2);
        } else {
          return point_is_offsettable(s.p0) && point_is_offsettable(s.p1) &&
                 point_is_offsettable(s.p2) && point_is_offsettable(s.p3);
        }
      },
      segment);
}

std::optional<core::Path> offset_line(core::Point p0, core::Point p1, double distance) {
  const double length = std::hypot(p1.x - p0.x, p1.y - p0.y);
  if (!(length > 1e-12) || !std::isfinite(length)) return std::nullopt;
  // Example: p0 = (0,0), p1 = (10,0) and distance 2 give n = (0,2), so the offset line runs along
  // y = 2.
  const core::Point n{-(p1.y - p0.y) * distance / length, (p1.x - p0.x) * distance / length};
  core::Path pieces;
  pieces.move_to(p0 + n);
  pieces.line_to(p1 + n);
  return pieces;
}

std::optional<core::Path> offset_cubic_segment(const core::CubicSeg& c, double distance,
                                               double tolerance) {
  const core::Point chord = c.p3 - c.p0;
  if (!is_nonzero(chord)) {
    // A cubic that returns to its start is a loop, not a straight line; only
    // when its control points coincide with the ends too is there nothing to offset.
    if (!is_nonzero(c.p1 - c.p0) && !is_nonzero(c.p2 - c.p0)) return std::nullopt;
  } else {
    // The collinearity cutoff scales with the squared chord length, so the test does not depend on
    // the cubic's size. Controls within it are offset as the straight line p0 to p3.
    const double e = std::fmax(squared_length(chord), 1e-18) * 1e-9;
    if (std::fabs(cross(c.p1 - c.p0, chord)) <= e && std::fabs(cross(c.p2 - c.p0, chord)) <= e)
      return offset_line(c.p0, c.p3, distance);
  }
  // The path library's positive side is (t.y, -t.x), the opposite of ours.
  core::Path pieces = core::offset_cubic(c, -distance, tolerance);
  // Later steps read the first element as a move (`OffsetPiece::start`, `append_after_move`), so
  // any other result is rejected.
  if (pieces.empty() || pieces.elements().front().verb != core::PathVerb::Move) return std::nullopt;
  return pieces;
}

// The end point of an output element (a close has none; it is never the last
// element while a sub-path is being built).
core::Point& element_end(core::PathElement& el) {
  // Follows the point layout of `element_points`: a quad stores control then end, a cubic two
  // controls then end.
  switch (el.verb) {
    case core::PathVerb::Quad:
      return el.pts[1];
    case core::PathVerb::Cubic:
      return el.pts[2];
    default:
      return el.pts[0];
  }
}

bool is_line(const core::PathSeg& s) { return std::holds_alternative<core::LineSeg>(s); }

struct OffsetPiece {
  core::PathSeg segment;
  core::Path pieces;
  core::Point start() const { return pieces.elements().front().pts[0]; }
};

// Skips the pieces' leading move, so they continue the sub-path already being built in `output`.
void append_after_move(core::Path& output, const core::Path& pieces) {
  const auto& els = pieces.elements();
  for (std::size_t i = 1; i < els.size(); ++i) output.elements().push_back(els[i]);
}

}  // namespace

std::array<core::Point, 2> segment_end_tangents(const core::PathSeg& segment) {
  // Degenerate control points fall back to the next candidate. If every candidate is zero, the
  // result is (0,0), which `offset_join_point` rejects.
  auto first_nonzero = [](std::initializer_list<core::Point> candidates) {
    for (core::Point v : candidates)
      if (is_nonzero(v)) return v;
    return core::Point{};
  };
  return std::visit(
      [&](const auto& s) -> std::array<core::Point, 2> {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, core::LineSeg>) {
          return {s.p1 - s.p0, s.p1 - s.p0};
        } else if constexpr (std::is_same_v<S, core::QuadSeg>) {
          return {first_nonzero({s.p1 - s.p0, s.p2 - s.p0}), first_nonzero({s.p2 - s.p1, s.p2 - s.p0})};
        } else {
          return {first_nonzero({s.p1 - s.p0, s.p2 - s.p0, s.p3 - s.p0}),
                  first_nonzero({s.p3 - s.p2, s.p3 - s.p1, s.p3 - s.p0})};
        }
      },
      segment);
}

std::optional<core::Point> offset_join_point(const core::PathSeg& previous,
                                             const core::PathSeg& current, double distance) {
  const core::Point a = segment_end_tangents(previous)[1];
  const core::Point b = segment_end_tangents(current)[0];
  const double la = std::hypot(a.x, a.y);
  const double lb = std::hypot(b.x, b.y);
  if (!std::isfinite(la) || !std::isfinite(lb) || !(la > 1e-12) || !(lb > 1e-12)) return std::nullopt;
  const core::Point na{-a.y / la, a.x / la};
  const core::Point nb{-b.y / lb, b.x / lb};
  // `k` is 1 plus the cosine between the two normals, and m = corner + (na+nb)·d/k. Example: +x
  // then +y gives na = (0,1), nb = (-1,0), k = 1, so m = corner + (-d, d), where y = d meets x =
  // -d. With k ≤ 0.02, a turn back of about 168° or more, no miter is given.
  const double k = 1.0 + dot(na, nb);
  if (!(k > 0.02)) return std::nullopt;
  const core::Point m = core::seg_end(previous) + (na + nb) * (distance / k);
  if (!std::isfinite(m.x) || !std::isfinite(m.y)) return std::nullopt;
  return m;
}

std::optional<core::Path> offset_segment(const core::PathSeg& segment, double distance,
                                         double tolerance) {
  if (!std::isfinite(distance) || !segment_is_offsettable(segment)) return std::nullopt;
  return std::visit(
      [&](const auto& s) -> std::optional<core::Path> {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, core::LineSeg>) {
          return offset_line(s.p0, s.p1, distance);
        } else if constexpr (std::is_same_v<S, core::QuadSeg>) {
          // Degree elevation is exact, so the quad is offset as an identical cubic.
          const core::CubicSeg raised{s.p0, s.p0 + (s.p1 - s.p0) * (2.0 / 3.0),
                                      s.p2 + (s.p1 - s.p2) * (2.0 / 3.0), s.p2};
          return offset_cubic_segment(raised, distance, tolerance);
        } else {
          return offset_cubic_segment(s, distance, tolerance);
        }
      },
      segment);
}

void offset_path_segments(double distance, double tolerance, std::vector<core::PathSeg>& segments,
                          bool closed, core::Path& output) {
  std::vector<OffsetPiece> kept;
  kept.reserve(segments.size());
  for (const core::PathSeg& seg : segments) {
    if (auto pieces = offset_segment(seg, distance, tolerance))
      kept.push_back(OffsetPiece{seg, std::move(*pieces)});
  }
  // The caller's segment vector is emptied whether or not any segment survives.
  segments.clear();
  if (kept.empty()) return;

  // Remembers where this sub-path's move lands, so a closed run can move its start onto the
  // closing miter point.
  const std::size_t move_index = output.size();
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const core::Point b = kept[i].start();
    if (i == 0) {
      output.move_to(b);
    } else {
      const OffsetPiece& prev = kept[i - 1];
      const auto m = offset_join_point(prev.segment, kept[i].segment, distance);
      // Between two lines, the previous line's end moves onto the miter, and the next line
      // continues from there because its own move is skipped.
      if (m && is_line(prev.segment) && is_line(kept[i].segment)) {
        element_end(output.elements().back()) = *m;
      } else if (m) {
        output.line_to(*m);
        output.line_to(b);
      } else {
        // No miter, from near-reversed or degenerate tangents, leaves a straight bridge to the
        // next piece.
        output.line_to(b);
      }
    }
    append_after_move(output, kept[i].pieces);
  }
  if (!closed) return;
  // A closed run of lines gets a miter at its first point as well. For curves, the path just
  // returns to the first start, without passing through the miter.
  const auto m = offset_join_point(kept.back().segment, kept.front().segment, distance);
  if (m && is_line(kept.back().segment) && is_line(kept.front().segment)) {
    element_end(output.elements().back()) = *m;
    output.elements()[move_index].pts[0] = *m;
  } else {
    output.line_to(kept.front().start());
  }
  output.close();
}

core::Path offset_path(const core::Path& path, double distance, double tolerance) {
  // A distance under 1e-9 returns the path unchanged.
  if (std::fabs(distance) < 1e-9) return path;
  core::Path output;
  for (SegmentRun& run : split_segment_runs(path)) {
    if (run.closed && !run.segments.empty()) {
      const core::Point end = core::seg_end(run.segments.back());
      const core::Point start = core::seg_start(run.segments.front());
      // A closed run whose end differs from its start gets the closing side as a line, so that
      // side is offset too.
      if (core::distance(end, start) > 1e-9) run.segments.push_back(core::LineSeg{end, start});
    }
    offset_path_segments(distance, tolerance, run.segments, run.closed, output);
  }
  return output;
}

}  // namespace vantrel::render
