/*
 * Works out line-end heads and how far a stroke is cut back under them. `line_end_size` turns the
 * size keywords and the line width into a head width and length. `line_end_inset` gives the
 * cut-back length for an end type, and `trim_path_ends` removes that arc length from the first and
 * last open sub-paths. `line_end_heads` finds each end's direction from the sub-path's element
 * points and maps them by the local transform. For each end, `head_at` builds a closed shape to
 * fill, or an open arrow with the stroke it is drawn with.
 */
#include <cmath>

#include "stroke/line_end_heads.hpp"
#include "stroke/subpaths.hpp"
#include "vantrel/render/line_ends.hpp"

namespace vantrel::render {
namespace {

// Heads never shrink below their size on a line of this width (points).
constexpr double kMinHeadLineWidth = 2.0;
// Accuracy of the arc lengths and their inverse when a path is shortened.
constexpr double kTrimAccuracy = 0.001;
// Accuracy of the oval head's curves.
constexpr double kOvalAccuracy = 0.05;
// Points closer than this do not give an end its direction.
constexpr double kDistinctPointDistance = 1e-6;
// The open arrow's miter limit: its corner always ends in a sharp tip.
constexpr double kArrowMiterLimit = 100.0;

// Any keyword other than "sm" or "lg", an empty one included, gets the middle multiplier 3.
double size_multiplier(const std::string& keyword) {
  if (keyword.size() == 2) {
    if (keyword == "sm") return 2.0;
    if (keyword == "lg") return 5.0;
  }
  return 3.0;
}

// How far the open arrow's corner moves back so that its miter tip lands on
// the end point; also how far the stroke stops short of an arrow end.
double arrow_inset(double width, HeadSize size) {
  // `f` is the sine of the half-angle at the arrow's tip, and a miter on a stroke of width w
  // reaches w/2/f beyond its corner. Example: a medium head on a 2-point line is 6 by 6, so f =
  // sin(atan2(3, 6)) ≈ 0.447 and the inset is 1/0.447 ≈ 2.24. That is below the head length of 6,
  // so it is kept.
  const double f = std::sin(std::atan2(size.width / 2.0, size.length));
  if (!(f > 1e-6)) return 0.0;
  return std::fmin(std::fmax(width, 0.75) * 0.5 / f, size.length);
}

double segment_length(const core::PathSeg& seg) { return core::arclen(seg, kTrimAccuracy); }

// Whole segments are subtracted from the start. The segment holding the cut is split at the
// parameter of the remaining arc length, and the segments before it are erased. A length covering
// the whole run empties it.
void trim_run_start(SegmentRun& run, double length) {
  double remaining = length;
  for (std::size_t i = 0; i < run.segments.size(); ++i) {
    const double seg_len = segment_length(run.segments[i]);
    if (seg_len > remaining) {
      const double t = core::inv_arclen(run.segments[i], remaining, kTrimAccuracy);
      run.segments[i] = core::subsegment(run.segments[i], t, 1.0);
      run.segments.erase(run.segments.begin(), run.segments.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
    remaining -= seg_len;
  }
  run.segments.clear();
}

// Works back from the end, popping whole segments. The cut parameter comes from `seg_len -
// remaining` because `inv_arclen` measures from the segment's start.
void trim_run_end(SegmentRun& run, double length) {
  double remaining = length;
  while (!run.segments.empty()) {
    core::PathSeg& last = run.segments.back();
    const double seg_len = segment_length(last);
    if (seg_len > remaining) {
      const double t = core::inv_arclen(last, seg_len - remaining, kTrimAccuracy);
      last = core::subsegment(last, 0.0, t);
      return;
    }
    remaining -= seg_len;
    run.segments.pop_back();
  }
}

// The points of a sub-path's elements in order: a move or line gives its
// point, a curve its control points and end point.
std::vector<core::Point> element_points(const core::Path& path) {
  std::vector<core::Point> points;
  for (const core::PathElement& el : path.elements()) {
    switch (el.verb) {
      case core::PathVerb::Move:
      case core::PathVerb::Line:
        points.push_back(el.pts[0]);
        break;
      case core::PathVerb::Quad:
        // A quad element holds its control and end points, a cubic its two controls and end. A
        // curved end therefore takes its direction from its nearest control point.
        points.insert(points.end(), el.pts.begin(), el.pts.begin() + 2);
        break;
      case core::PathVerb::Cubic:
        points.insert(points.end(), el.pts.begin(), el.pts.end());
        break;
      case core::PathVerb::Close:
        break;
    }
  }
  return points;
}

// The first point starts the polygon, the rest are joined by lines, and the shape is closed.
void append_polygon(core::Path& path, std::initializer_list<core::Point> points) {
  bool first = true;
  for (core::Point p : points) {
    if (first) path.move_to(p);
    else path.line_to(p);
    first = false;
  }
  path.close();
}

std::optional<LineEndHead> head_at(const model::LineEnd& end, core::Point tip, core::Point from, double width) {
  // "none" gives no head. Any type not matched below is drawn as the triangle.
  if (end.end_type == "none") return std::nullopt;
  const core::Point dir = tip - from;
  const double len = std::hypot(dir.x, dir.y);
  // A tip equal to `from` divides 0 by 0. The NaN is caught by the finite test that follows, not
  // by a length check.
  const core::Point d{dir.x / len, dir.y / len};
  if (!std::isfinite(d.x) || !std::isfinite(d.y)) return std::nullopt;
  const core::Point n{-d.y, d.x};
  const HeadSize size = line_end_size(end, width);
  const double hw = size.width / 2.0;
  const double hl = size.length;
  const core::Point base = tip - d * hl;

  LineEndHead head;
  if (end.end_type == "diamond") {
    // The diamond is centred on the end point and reaches L/2 along the line either way.
    append_polygon(head.path, {tip + d * (hl / 2.0), tip + n * hw, tip - d * (hl / 2.0), tip - n * hw});
  } else if (end.end_type == "stealth") {
    // The stealth head's notch sits 0.6 L back from the tip, between the two base corners.
    append_polygon(head.path, {tip, base + n * hw, tip - d * (0.6 * hl), base - n * hw});
  } else if (end.end_type == "oval") {
    // An ellipse centred on the tip, with radius L/2 along the line and W/2 across it.
    head.path = core::ellipse_path(tip, hl / 2.0, hw, std::atan2(d.y, d.x), kOvalAccuracy);
  } else if (end.end_type == "arrow") {
    // The arrow's corner moves back by the inset, so the miter of a stroke of width max(width,
    // 0.75) comes to its tip on the end point. The arms end in round caps.
    const core::Point back = d * arrow_inset(width, size);
    head.path.move_to(base + n * hw - back);
    head.path.line_to(tip - back);
    head.path.line_to(base - n * hw - back);
    StrokeSettings stroke;
    stroke.width = std::fmax(width, 0.75);
    stroke.join = LineJoin::Miter;
    stroke.miter_limit = kArrowMiterLimit;
    stroke.start_cap = stroke.end_cap = LineCap::Round;
    head.stroke = stroke;
  } else {
    append_polygon(head.path, {tip, base + n * hw, base - n * hw});
  }
  return head;
}

}  // namespace

HeadSize line_end_size(const model::LineEnd& end, double width) {
  // Lines thinner than 2 points get heads sized as for 2 points. Example: width 1 with "sm" width
  // and "lg" length gives W = 4 and L = 10.
  const double e = std::fmax(width, kMinHeadLineWidth);
  return {size_multiplier(end.width) * e, size_multiplier(end.length) * e};
}

double line_end_inset(double width, double extra, const std::optional<model::LineEnd>& end) {
  if (!end) return 0.0;
  const HeadSize size = line_end_size(*end, width);
  double inset = 0.0;
  // Only arrow, stealth and triangle ends shorten the stroke. Every other type returns 0 without
  // adding `extra`.
  if (end->end_type == "arrow") {
    inset = arrow_inset(width, size);
  } else if (end->end_type == "stealth") {
    // Where the notched base of the head is as wide as the line.
    inset = std::fmin((width * 0.4 / std::fmax(size.width, 1e-9) + 0.6) * size.length, size.length);
  } else if (end->end_type == "triangle") {
    inset = size.length;
  } else {
    return 0.0;
  }
  return inset + extra;
}

core::Path trim_path_ends(const core::Path& path, double start_length, double end_length) {
  std::vector<SegmentRun> runs = split_segment_runs(path);
  if (!runs.empty()) {
    // Only the first run's start and the last run's end are trimmed. Closed runs stay whole
    // because they have no ends.
    if (start_length > 0.0 && !runs.front().closed) trim_run_start(runs.front(), start_length);
    if (end_length > 0.0 && !runs.back().closed) trim_run_end(runs.back(), end_length);
  }
  core::Path out;
  for (const SegmentRun& run : runs) append_segment_run(out, run);
  return out;
}

std::vector<LineEndHead> line_end_heads(const model::Line& line, const core::Path& sub_path,
                                        const core::Affine& local_transform, double width) {
  const std::vector<core::Point> points = element_points(sub_path);
  const std::size_t count = points.size();
  if (count < 2) return {};

  // The start takes its direction from the first point more than 1e-6 away. If all points
  // coincide, it falls back to the second point, and `head_at` then rejects the zero direction.
  const core::Point s = points.front();
  core::Point s_from = points[1];
  for (std::size_t i = 1; i < count; ++i) {
    if (core::distance(points[i], s) > kDistinctPointDistance) {
      s_from = points[i];
      break;
    }
  }
  const core::Point t = points.back();
  core::Point t_from = points[count - 2];
  // Scans back from the next-to-last point, `i` running from count-2 down to 0.
  for (std::size_t i = count - 1; i-- > 0;) {
    if (core::distance(points[i], t) > kDistinctPointDistance) {
      t_from = points[i];
      break;
    }
  }

  std::vector<LineEndHead> heads;
  if (line.head_end) {
    // Points are mapped before the head is built, so head sizes stay in the mapped space and are
    // not scaled by `local_transform`. The head end is added before the tail end.
    if (auto head = head_at(*line.head_end, local_transform.apply(s), local_transform.apply(s_from), width))
      heads.push_back(std::move(*head));
  }
  if (line.tail_end) {
    if (auto head = head_at(*line.tail_end, local_transform.apply(t), local_transform.apply(t_from), width))
      heads.push_back(std::move(*head));
  }
  return heads;
}

}  // namespace vantrel::render
