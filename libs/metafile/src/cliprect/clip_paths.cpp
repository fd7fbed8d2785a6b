// Paths under a clip polygon: bounds, flattening into sub-paths, clipped fill
// outlines (polygon intersection) and clipped stroke runs (Cyrus-Beck).
#include <cmath>

#include "cliprect/clip_region.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

constexpr double INSIDE_TOLERANCE = 1e-9;

double cross(core::Point u, core::Point v) { return u.x * v.y - u.y * v.x; }

// The points a segment carries: three for a cubic (two controls and its end), none for a close,
// one for a move or line.
std::size_t points_of(SegmentKind kind) { return kind == SegmentKind::Cubic ? 3 : kind == SegmentKind::Close ? 0 : 1; }

// Bernstein form of the cubic: t = 0 gives p0 and t = 1 gives p3.
core::Point bezier_at(core::Point p0, core::Point p1, core::Point p2, core::Point p3, double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

PathSegment move_segment(core::Point p) { return {SegmentKind::Move, {p}}; }
PathSegment line_segment(core::Point p) { return {SegmentKind::Line, {p}}; }

}  // namespace

// Every box corner must lie on the non-negative side of every edge within tolerance; the negated
// test makes a NaN corner fail.
bool rect_inside_clip_polygon(const ClipBox& box, std::span<const core::Point> clip) {
  const core::Point corners[] = {
      {box.min_x, box.min_y}, {box.max_x, box.min_y}, {box.max_x, box.max_y}, {box.min_x, box.max_y}};
  for (std::size_t i = 0; i < clip.size(); ++i) {
    const core::Point start = clip[i];
    const core::Point edge = clip[(i + 1) % clip.size()] - start;
    for (const core::Point& c : corners)
      if (!(cross(edge, c - start) >= -INSIDE_TOLERANCE)) return false;
  }
  return true;
}

std::optional<ClipBox> path_segment_bounds(const std::vector<PathSegment>& segments) {
  // NaN seeds work because fmin and fmax return the other operand, so the first point replaces
  // them.
  ClipBox box{NAN, NAN, NAN, NAN};
  bool any = false;
  for (const PathSegment& s : segments) {
    for (std::size_t i = 0; i < points_of(s.kind); ++i) {
      any = true;
      box.min_x = std::fmin(box.min_x, s.points[i].x);
      box.min_y = std::fmin(box.min_y, s.points[i].y);
      box.max_x = std::fmax(box.max_x, s.points[i].x);
      box.max_y = std::fmax(box.max_y, s.points[i].y);
    }
  }
  if (!any) return std::nullopt;
  return box;
}

// A move starts a sub-path, a line with none open starts one, a cubic appends CLIP_CUBIC_CHORDS
// points from the current end and is skipped with no current point, and a close marks the sub-path
// closed then opens a new one at its first point.
std::vector<ClipSubpath> flatten_path_for_clip(const std::vector<PathSegment>& segments) {
  std::vector<ClipSubpath> subpaths;
  for (const PathSegment& s : segments) {
    switch (s.kind) {
      case SegmentKind::Move:
        subpaths.push_back({{s.points[0]}, false});
        break;
      case SegmentKind::Line:
        if (subpaths.empty()) {
          subpaths.push_back({{s.points[0]}, false});
        } else {
          subpaths.back().points.push_back(s.points[0]);
        }
        break;
      case SegmentKind::Cubic: {
        if (subpaths.empty() || subpaths.back().points.empty()) break;
        std::vector<core::Point>& pts = subpaths.back().points;
        const core::Point p0 = pts.back();
        for (std::size_t k = 1; k <= CLIP_CUBIC_CHORDS; ++k) {
          const double t = static_cast<double>(k) / static_cast<double>(CLIP_CUBIC_CHORDS);
          pts.push_back(bezier_at(p0, s.points[0], s.points[1], s.points[2], t));
        }
        break;
      }
      case SegmentKind::Close:
        if (subpaths.empty()) break;
        subpaths.back().closed = true;
        if (!subpaths.back().points.empty()) subpaths.push_back({{subpaths.back().points.front()}, false});
        break;
    }
  }
  // Drops sub-paths with fewer than two points, such as the lone start left after a final close or
  // move.
  std::erase_if(subpaths, [](const ClipSubpath& s) { return s.points.size() < 2; });
  return subpaths;
}

// Each sub-path is intersected with the clip on its own and emitted as move, lines and close;
// results under three points are skipped.
std::vector<PathSegment> clip_fill_subpaths(const std::vector<ClipSubpath>& subpaths,
                                            std::span<const core::Point> clip) {
  std::vector<PathSegment> out;
  for (const ClipSubpath& s : subpaths) {
    const std::vector<core::Point> piece = intersect_clip_polygons(s.points, clip);
    if (piece.size() < 3) continue;
    out.push_back(move_segment(piece.front()));
    for (std::size_t i = 1; i < piece.size(); ++i) out.push_back(line_segment(piece[i]));
    out.push_back(PathSegment{SegmentKind::Close, {}});
  }
  return out;
}

std::vector<PathSegment> clip_stroke_subpaths(const std::vector<ClipSubpath>& subpaths,
                                              std::span<const core::Point> clip) {
  std::vector<PathSegment> out;
  for (const ClipSubpath& s : subpaths) {
    std::vector<core::Point> pts = s.points;
    // A closed sub-path gets its closing edge back to its first point.
    if (s.closed && !pts.empty()) pts.push_back(pts.front());
    bool new_run = true;
    core::Point last_end{};
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      const core::Point p0 = pts[i];
      const core::Point d = pts[i + 1] - p0;
      double t_enter = 0, t_exit = 1;
      bool rejected = false;
      for (std::size_t k = 0; k < clip.size() && !rejected; ++k) {
        const core::Point a = clip[k];
        const core::Point e = clip[(k + 1) % clip.size()] - a;
        // w compares the segment's direction with the edge; n gives the side of p0. A parallel
        // segment (w 0) is rejected when p0 lies strictly outside, otherwise that edge sets no
        // limit.
        const double w = cross(e, d), n = cross(e, p0 - a);
        if (w == 0) {
          rejected = n < 0;
          continue;
        }
        // The parameter where the segment meets the edge's line; w > 0 means it enters there, w <
        // 0 that it leaves.
        const double t = -n / w;
        if (w > 0) {
          t_enter = std::fmax(t_enter, t);
        } else {
          t_exit = std::fmin(t_exit, t);
        }
      }
      // An empty or rejected piece breaks the run so the next visible piece starts with a move.
      if (rejected || !(t_exit >= t_enter)) {
        new_run = true;
        continue;
      }
      const core::Point start = p0 + d * t_enter, end = p0 + d * t_exit;
      // Consecutive pieces share one run when each starts where the last ended.
      if (new_run || !(start == last_end)) out.push_back(move_segment(start));
      out.push_back(line_segment(end));
      last_end = end;
      new_run = false;
    }
  }
  return out;
}

}  // namespace vantrel::metafile
