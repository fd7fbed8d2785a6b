/*
 * Converts a path's elements to runs of segments and back. split_segment_runs tracks the current
 * point and the sub-path start while it walks the elements. append_segment_run and append_segment
 * rebuild path elements from those segments.
 */
#include "stroke/subpaths.hpp"

namespace vantrel::render {

std::vector<SegmentRun> split_segment_runs(const core::Path& path) {
  std::vector<SegmentRun> runs;
  core::Point current;
  core::Point start;
  bool open_run = false;
  // Opens a new run at the current point when drawing follows a close without a move.
  auto run_for_drawing = [&]() -> SegmentRun& {
    if (!open_run) {
      runs.emplace_back();
      start = current;
      open_run = true;
    }
    return runs.back();
  };
  for (const core::PathElement& el : path.elements()) {
    switch (el.verb) {
      // Every move opens a run, so consecutive moves leave runs with no segments.
      case core::PathVerb::Move:
        runs.emplace_back();
        open_run = true;
        current = start = el.pts[0];
        break;
      case core::PathVerb::Line:
        run_for_drawing().segments.push_back(core::LineSeg{current, el.pts[0]});
        current = el.pts[0];
        break;
      case core::PathVerb::Quad:
        run_for_drawing().segments.push_back(core::QuadSeg{current, el.pts[0], el.pts[1]});
        current = el.pts[1];
        break;
      case core::PathVerb::Cubic:
        run_for_drawing().segments.push_back(core::CubicSeg{current, el.pts[0], el.pts[1], el.pts[2]});
        current = el.pts[2];
        break;
      case core::PathVerb::Close:
        // A close with no open run, after another close or before any move, marks nothing.
        if (open_run) {
          runs.back().closed = true;
          open_run = false;
        }
        // The next drawing element then starts from the sub-path's start point.
        current = start;
        break;
    }
  }
  return runs;
}

void append_segment(core::Path& out, const core::PathSeg& seg) {
  std::visit(
      [&](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, core::LineSeg>) {
          out.line_to(s.p1);
        } else if constexpr (std::is_same_v<S, core::QuadSeg>) {
          out.quad_to(s.p1, s.p2);
        } else {
          out.cubic_to(s.p1, s.p2, s.p3);
        }
      },
      seg);
}

void append_segment_run(core::Path& out, const SegmentRun& run) {
  // Runs left empty by bare moves emit nothing, not even a move.
  if (run.segments.empty()) return;
  out.move_to(core::seg_start(run.segments.front()));
  for (const core::PathSeg& seg : run.segments) append_segment(out, seg);
  if (run.closed) out.close();
}

}  // namespace vantrel::render
