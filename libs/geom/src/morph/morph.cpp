// Preparing a morph between two outlines and evaluating it at a progress.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "vantrel/geom/morph.hpp"

namespace vantrel::geom {
namespace {

using core::Point;

// Returns the stroke, fill rule and fill mode of path i, or none when the geometry has no path at
// that index. morph_at uses the missing case to emit the other side's style unchanged.
std::optional<MorphPathFlags> flags_at(const BuiltGeometry& g, std::size_t i) {
  if (i >= g.paths.size()) return std::nullopt;
  const OutlinePath& p = g.paths[i];
  return MorphPathFlags{p.stroke, p.fill_rule, p.fill_mode};
}

// Scales each coordinate separately about the origin. It is applied to contour points and to text
// rectangle corners before they are mixed.
Point scaled(Point p, MorphScale s) { return {p.x * s.sx, p.y * s.sy}; }

// Linear interpolation: t = 0 gives a and t = 1 gives b. For example, a = (0,0), b = (10,4) and t
// = 0.25 give (2.5,1).
Point mix(Point a, Point b, double t) { return a + (b - a) * t; }

// Pushes the path and its opacity together, so geometry.paths and opacities keep the same length
// and index i of one belongs to index i of the other.
void emit(MorphedOutline& out, const core::Path& path, bool stroke, FillRule rule, PathFillMode mode,
          MorphOpacity opacity) {
  out.geometry.paths.push_back(OutlinePath{path, stroke, rule, mode});
  out.opacities.push_back(opacity);
}

// The one or two outputs of a pair whose sub-paths are both present.
void emit_pair(MorphedOutline& out, const core::Path& path, const MorphPathFlags& a, const MorphPathFlags& b,
               double t) {
  // Identical styles need no cross-fade, so one output is drawn at full opacity.
  if (a == b) {
    emit(out, path, a.stroke, a.fill_rule, a.fill_mode, {1, 1});
    return;
  }
  const bool stroke = a.stroke || b.stroke;
  // sigma is the stroke factor passed as the second opacity value. It is 1 when both sides stroke,
  // fades out as 1 - t when only a strokes, fades in as t when only b strokes, and is 0 otherwise.
  // For example, t = 0.3 with only a stroked gives 0.7.
  const double sigma = a.stroke && b.stroke ? 1.0 : a.stroke ? 1 - t : b.stroke ? t : 0.0;
  const bool a_none = a.fill_mode == PathFillMode::none, b_none = b.fill_mode == PathFillMode::none;
  // When a has no fill, b's fill style is faded in with t. If b has no fill either, the fill value
  // is 0 and only the stroke differs.
  if (a_none) {
    emit(out, path, stroke, b.fill_rule, b.fill_mode, {b_none ? 0.0 : t, sigma});
  } else if (b_none) {
    // When only b has no fill, a's fill style is kept and faded out with 1 - t.
    emit(out, path, stroke, a.fill_rule, a.fill_mode, {1 - t, sigma});
  } else if (a.fill_rule == FillRule::nonzero && b.fill_rule == FillRule::evenodd) {
    emit(out, path, stroke, FillRule::evenodd, b.fill_mode, {1, sigma});
    emit(out, path, false, FillRule::nonzero, a.fill_mode, {1 - t, 0});
  } else {
    emit(out, path, stroke, a.fill_rule, a.fill_mode, {1, sigma});
    emit(out, path, false, b.fill_rule, b.fill_mode, {t, 0});
  }
}

}  // namespace

// Converts every path of both geometries to cubic contours and pairs them by path index up to the
// longer list. match_morph_contours receives the bounds of each whole side for every pair. The
// side with no path at an index gets empty contours and no flags.
MorphPlan prepare_morph(const BuiltGeometry& a, const BuiltGeometry& b) {
  std::vector<std::vector<CubicContour>> la, lb;
  for (const OutlinePath& p : a.paths) la.push_back(to_cubic_contour(p.elements));
  for (const OutlinePath& p : b.paths) lb.push_back(to_cubic_contour(p.elements));
  const std::optional<core::Rect> bounds_a = contour_bounds(la), bounds_b = contour_bounds(lb);
  MorphPlan plan;
  // Passed for the side that has no path at index i.
  const std::vector<CubicContour> none;
  const std::size_t count = std::max(la.size(), lb.size());
  for (std::size_t i = 0; i < count; ++i) {
    auto [ca, cb] = match_morph_contours(i < la.size() ? la[i] : none, i < lb.size() ? lb[i] : none, bounds_a,
                                         bounds_b);
    plan.pairs.push_back(MorphPair{std::move(ca), std::move(cb), flags_at(a, i), flags_at(b, i)});
  }
  // Kept whole so morph_at can interpolate the text rectangle with the same scales and progress as
  // the paths.
  plan.text_rect_a = a.text_rect;
  plan.text_rect_b = b.text_rect;
  return plan;
}

// Scales each side's points by its own scale, then mixes them point by point. Only the shorter
// point count is used, so 12 and 9 points give 9. The result is closed only when both inputs are
// closed.
CubicContour interpolate_contour_pair(const CubicContour& a, const CubicContour& b, MorphScale scale_a,
                                      MorphScale scale_b, double t) {
  CubicContour out{{}, a.closed && b.closed};
  const std::size_t n = std::min(a.points.size(), b.points.size());
  out.points.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.points.push_back(mix(scaled(a.points[i], scale_a), scaled(b.points[i], scale_b), t));
  return out;
}

MorphedOutline morph_at(const MorphPlan& plan, double t, MorphScale scale_a, MorphScale scale_b) {
  // Progress is clamped to [0,1], so 1.4 becomes 1 and -0.2 becomes 0. NaN or infinite progress
  // becomes 0, which is a's shape.
  const double tc = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.0;
  MorphedOutline out;
  for (const MorphPair& pair : plan.pairs) {
    if (!pair.flags_a && !pair.flags_b) continue;
    std::vector<CubicContour> contours;
    // Contours are paired by index up to the shorter list; extra contours on either side are
    // dropped.
    const std::size_t n = std::min(pair.contours_a.size(), pair.contours_b.size());
    for (std::size_t i = 0; i < n; ++i)
      contours.push_back(interpolate_contour_pair(pair.contours_a[i], pair.contours_b[i], scale_a, scale_b, tc));
    const core::Path path = contours_to_path(contours);
    // A path present on one side only keeps that side's style at full opacity for the whole morph,
    // with no fade.
    if (!pair.flags_a) {
      const MorphPathFlags& f = *pair.flags_b;
      emit(out, path, f.stroke, f.fill_rule, f.fill_mode, {1, 1});
    } else if (!pair.flags_b) {
      const MorphPathFlags& f = *pair.flags_a;
      emit(out, path, f.stroke, f.fill_rule, f.fill_mode, {1, 1});
    } else {
      emit_pair(out, path, *pair.flags_a, *pair.flags_b, tc);
    }
  }
  const core::Rect& ra = plan.text_rect_a;
  const core::Rect& rb = plan.text_rect_b;
  // The two corners are scaled and mixed separately. A negative scale can swap their order, which
  // the fmin/fmax below undoes. For example, sx = -1 maps x0 = 0 and x1 = 10 to 0 and -10, which
  // reorder to -10..0.
  const Point p0 = mix(scaled({ra.x0, ra.y0}, scale_a), scaled({rb.x0, rb.y0}, scale_b), tc);
  const Point p1 = mix(scaled({ra.x1, ra.y1}, scale_a), scaled({rb.x1, rb.y1}, scale_b), tc);
  out.geometry.text_rect = {std::fmin(p0.x, p1.x), std::fmin(p0.y, p1.y), std::fmax(p0.x, p1.x),
                            std::fmax(p0.y, p1.y)};
  return out;
}

}  // namespace vantrel::geom
