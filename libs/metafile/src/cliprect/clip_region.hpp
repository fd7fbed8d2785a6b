// Polygon clipping of the EMF+ player: ClipRegion (unclipped, empty or one
// convex polygon), its set operations (intersection, union as a bounding
// rectangle, transformation, a path turned into a region), the path helpers
// clipping needs (bounds, flattening, clipped fills and strokes), and
// clip_draw_to_region, which cuts a recorded drawing down to a clip polygon.
//
// A polygon region is kept in positive orientation (the sum of x_i y_(i+1) -
// x_(i+1) y_i is positive: clockwise on a y-down device), convex, without
// collinear or repeated points. Anything that is not convex becomes its
// bounding rectangle, and so does a region of more than MAX_CLIP_REGION_POINTS
// points, so that a clip stays cheap to copy and to test drawings against.
#pragma once
#include <optional>
#include <span>
#include <vector>

#include "device_context/device_context.hpp"
#include "records/records.hpp"

namespace vantrel::metafile {

// Unclipped when `polygon` is absent; empty when it holds fewer than 3 points.
struct ClipRegion {
  std::optional<std::vector<core::Point>> polygon;

  bool unclipped() const { return !polygon.has_value(); }
  bool empty() const { return polygon && polygon->size() < 3; }
  // Unclipped: an infinite region.
  static ClipRegion everything() { return {}; }
  // Empty: nothing drawn under it is visible.
  static ClipRegion nothing() { return {std::vector<core::Point>{}}; }
};

// One flattened sub-path.
struct ClipSubpath {
  std::vector<core::Point> points;
  bool closed = false;
};

// (min x, min y, max x, max y).
struct ClipBox {
  double min_x = 0;
  double min_y = 0;
  double max_x = 0;
  double max_y = 0;
};

// The canonical convex polygon of the points; none for non-finite points, fewer
// than 3 distinct points, no area or a reflex vertex.
std::optional<std::vector<core::Point>> normalize_clip_polygon(std::span<const core::Point> points);
// The part of the subject inside the convex clip polygon (Sutherland-Hodgman),
// not normalised; empty past MAX_CLIP_INTERSECTION_WORK.
std::vector<core::Point> intersect_clip_polygons(std::span<const core::Point> subject,
                                                 std::span<const core::Point> clip);
ClipRegion intersect_clip_regions(const ClipRegion& a, const ClipRegion& b);
// Unclipped with either unclipped; otherwise the bounding rectangle of both.
ClipRegion union_clip_regions(const ClipRegion& a, const ClipRegion& b);
// One convex sub-path as itself, anything else as its bounding rectangle; never unclipped.
ClipRegion clip_region_from_path(const std::vector<PathSegment>& segments);
ClipRegion transform_clip_region(const ClipRegion& region, const XForm& matrix);

// True when the four corners of the box lie inside every clip edge (within 1e-9).
bool rect_inside_clip_polygon(const ClipBox& box, std::span<const core::Point> clip);
// The bounds of the moves, lines and all three points of cubics; NaN values skipped.
std::optional<ClipBox> path_segment_bounds(const std::vector<PathSegment>& segments);
// Sub-paths of at least 2 points, each cubic as CLIP_CUBIC_CHORDS chords.
std::vector<ClipSubpath> flatten_path_for_clip(const std::vector<PathSegment>& segments);
// Each sub-path intersected with the clip, as closed polygons.
std::vector<PathSegment> clip_fill_subpaths(const std::vector<ClipSubpath>& subpaths,
                                            std::span<const core::Point> clip);
// The pieces of each sub-path's segments inside the clip (Cyrus-Beck), as open runs.
std::vector<PathSegment> clip_stroke_subpaths(const std::vector<ClipSubpath>& subpaths,
                                              std::span<const core::Point> clip);

// The drawings (zero, one or two) that remain of `record` inside the clip
// polygon; a clip of fewer than 3 points drops every drawing.
std::vector<DrawRecord> clip_draw_to_region(DrawRecord record, std::span<const core::Point> clip);

}  // namespace vantrel::metafile
