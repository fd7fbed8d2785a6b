// Outline morphing: turns one built outline into another over a progress t
// from 0 to 1. prepare_morph matches the two outlines once (every sub-path
// as chains of cubics with paired contours brought to equal segment counts,
// a common direction and starting point); morph_at interpolates the plan at
// any t into sub-paths with (fill, stroke) opacities and a text rectangle.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/geom/built_geometry.hpp"

namespace vantrel::geom {

// One chain of cubic curves: the start point, then three points (control,
// control, end) per segment.
struct CubicContour {
  std::vector<core::Point> points;
  bool closed = false;
  friend bool operator==(const CubicContour&, const CubicContour&) = default;
};

// The stroke, fill-rule and fill-mode flags of one sub-path.
struct MorphPathFlags {
  bool stroke = true;
  FillRule fill_rule = FillRule::nonzero;
  PathFillMode fill_mode = PathFillMode::norm;
  friend bool operator==(const MorphPathFlags&, const MorphPathFlags&) = default;
};

// One sub-path index of each outline, matched: after matching both lists
// have as many contours, and partners as many points. A flag set is absent
// when that outline has no sub-path at this index.
struct MorphPair {
  std::vector<CubicContour> contours_a;
  std::vector<CubicContour> contours_b;
  std::optional<MorphPathFlags> flags_a;
  std::optional<MorphPathFlags> flags_b;
};

struct MorphPlan {
  std::vector<MorphPair> pairs;  // one per sub-path index of the longer outline
  core::Rect text_rect_a;
  core::Rect text_rect_b;
};

// Per-axis factors applied to an outline's coordinates.
struct MorphScale {
  double sx = 1;
  double sy = 1;
};

struct MorphOpacity {
  double fill = 1;
  double stroke = 1;
  friend bool operator==(const MorphOpacity&, const MorphOpacity&) = default;
};

// The interpolated outline (no handles, no sites) and one opacity pair per
// sub-path, in the same order.
struct MorphedOutline {
  BuiltGeometry geometry;
  std::vector<MorphOpacity> opacities;
};

MorphPlan prepare_morph(const BuiltGeometry& a, const BuiltGeometry& b);
// t is clamped to 0..1 (not finite: 0); the scales multiply A's and B's
// coordinates before interpolation.
MorphedOutline morph_at(const MorphPlan& plan, double t, MorphScale scale_a, MorphScale scale_b);

// Every drawable sub-path of `path` as a cubic chain; contours of fewer than
// 4 points or with a non-finite coordinate are dropped.
std::vector<CubicContour> to_cubic_contour(const core::Path& path);
// Pairs contours by index and aligns them (see prepare_morph); a contour
// missing on one side becomes a single point at the matching place of the
// other outline's bounds. Returns A's and B's aligned lists.
std::pair<std::vector<CubicContour>, std::vector<CubicContour>> match_morph_contours(
    const std::vector<CubicContour>& contours_a, const std::vector<CubicContour>& contours_b,
    const std::optional<core::Rect>& bounds_a, const std::optional<core::Rect>& bounds_b);
// The contour cut into n segments; unchanged when it already has n or more.
CubicContour resample_contour(const CubicContour& contour, std::size_t n);
CubicContour interpolate_contour_pair(const CubicContour& a, const CubicContour& b, MorphScale scale_a,
                                      MorphScale scale_b, double t);
core::Path contours_to_path(const std::vector<CubicContour>& contours);
// The bounds of every point (control points included); none without points.
std::optional<core::Rect> contour_bounds(std::span<const std::vector<CubicContour>> lists);

}  // namespace vantrel::geom
