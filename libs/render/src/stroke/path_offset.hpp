// The parallel of a path at a signed distance, segment by segment, with
// neighbouring offset segments joined at their miter point. The stroker draws
// the bands of compound lines along it.
//
// Sign: a point with tangent t moves by distance * (-t.y, t.x) / |t|; with y
// growing downwards a positive distance moves to the right of the direction
// of travel as seen on the page.
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "vantrel/core/path.hpp"

namespace vantrel::render {

// One output sub-path per input sub-path with an offsettable segment, closed
// where the input was; curves are approximated within `tolerance`.
core::Path offset_path(const core::Path& path, double distance, double tolerance);

// Offsets the collected segments of one sub-path, appends the result to
// `output` and empties `segments`.
void offset_path_segments(double distance, double tolerance, std::vector<core::PathSeg>& segments,
                          bool closed, core::Path& output);

// A move to the offset start followed by a line or cubics; none for a segment
// of zero length, with a non-finite value or a coordinate of 1e7 or more.
std::optional<core::Path> offset_segment(const core::PathSeg& segment, double distance,
                                         double tolerance);

// Where the offsets of two consecutive segments meet; none when a tangent is
// missing or the turn is sharper than about 168.5 degrees.
std::optional<core::Point> offset_join_point(const core::PathSeg& previous,
                                             const core::PathSeg& current, double distance);

// The tangents at the start and at the end (not normalised; zero when none).
std::array<core::Point, 2> segment_end_tangents(const core::PathSeg& segment);

}  // namespace vantrel::render
