// A path cut into sub-paths of segments, as line trimming and square-cap
// patches walk it: a move starts a sub-path, each drawing element adds one
// segment from the current point, a close marks the sub-path closed.
#pragma once
#include <vector>

#include "vantrel/core/path.hpp"

namespace vantrel::render {

struct SegmentRun {
  std::vector<core::PathSeg> segments;
  bool closed = false;
};

// A close adds no segment. Drawing after a close without a move continues in
// a new sub-path from the closed one's start point.
std::vector<SegmentRun> split_segment_runs(const core::Path& path);

// Appends a move to the first segment's start, one element per segment and a
// close when the run is closed; a run without segments adds nothing.
void append_segment_run(core::Path& out, const SegmentRun& run);

// One element drawing the segment from the current point.
void append_segment(core::Path& out, const core::PathSeg& seg);

}  // namespace vantrel::render
