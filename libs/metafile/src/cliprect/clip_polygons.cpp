// Clip regions as convex polygons: normalising a point list, Sutherland-Hodgman
// intersection, union as a bounding rectangle, regions made from paths and
// mapped through matrices.
#include <algorithm>
#include <cmath>
#include <utility>

#include "cliprect/clip_region.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

constexpr double SAME_POINT = 1e-9;
constexpr double MIN_DOUBLED_AREA = 1e-12;
constexpr double CONVEX_TOLERANCE = 1e-9;
constexpr double COLLINEAR = 1e-12;

double cross(core::Point u, core::Point v) { return u.x * v.y - u.y * v.x; }

// Smallest box holding every point, or none for an empty span. When one operand is NaN, fmin and
// fmax return the other, so a NaN coordinate after the first point does not enter the box.
std::optional<ClipBox> bounds_of(std::span<const core::Point> points) {
  std::optional<ClipBox> box;
  for (const core::Point& p : points) {
    if (!box) {
      box = ClipBox{p.x, p.y, p.x, p.y};
      continue;
    }
    box->min_x = std::fmin(box->min_x, p.x);
    box->min_y = std::fmin(box->min_y, p.y);
    box->max_x = std::fmax(box->max_x, p.x);
    box->max_y = std::fmax(box->max_y, p.y);
  }
  return box;
}

// The rectangle of a box in the corner order of unions.
ClipRegion box_region(const ClipBox& b) {
  return {std::vector<core::Point>{{b.min_x, b.min_y}, {b.max_x, b.min_y}, {b.max_x, b.max_y}, {b.min_x, b.max_y}}};
}

// A normalised polygon as a region; one above the point limit becomes its
// bounding rectangle, since every drawing under a clip copies and tests it.
ClipRegion bounded_region(std::vector<core::Point> polygon) {
  // Only called here with a normalised polygon, which has at least 3 points, so bounds_of finds a
  // box and the dereference holds.
  if (polygon.size() > MAX_CLIP_REGION_POINTS) return box_region(*bounds_of(polygon));
  return {std::move(polygon)};
}

}  // namespace

// Merges near-equal neighbours, drops closing repeats of the first point, rejects polygons with
// too little area and reverses negative orientation. It then tests each vertex's turn: a reflex
// turn rejects the whole polygon, and a collinear vertex is dropped.
std::optional<std::vector<core::Point>> normalize_clip_polygon(std::span<const core::Point> points) {
  std::vector<core::Point> p;
  p.reserve(points.size());
  for (const core::Point& q : points) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return std::nullopt;
    // Each point is compared with the last kept point, not the previous input point, so a run of
    // tiny steps collapses until it has moved more than SAME_POINT.
    if (!p.empty() && std::abs(q.x - p.back().x) <= SAME_POINT && std::abs(q.y - p.back().y) <= SAME_POINT) continue;
    p.push_back(q);
  }
  if (p.empty()) return std::nullopt;
  while (p.size() >= 2 && p.back() == p.front()) p.pop_back();
  const std::size_t n = p.size();
  // Shoelace sum, which is twice the signed area. For the unit square (0,0),(1,0),(1,1),(0,1) it
  // is 0+1+1+0 = 2, which is positive, so the order is kept.
  double s = -0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const core::Point& a = p[i];
    const core::Point& b = p[(i + 1) % n];
    s += a.x * b.y - b.x * a.y;
  }
  if (n < 3 || std::abs(s) < MIN_DOUBLED_AREA) return std::nullopt;
  // Reversing flips the sign of every turn, so the convexity test below always runs on positive
  // orientation.
  if (s < 0) std::reverse(p.begin(), p.end());
  std::vector<core::Point> kept;
  kept.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const core::Point a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
    const double d = cross(b - a, c - a);
    // The tolerance grows with the area, so a large convex polygon with rounding noise in its
    // turns still passes.
    if (d < -CONVEX_TOLERANCE * (std::abs(s) + 1)) return std::nullopt;
    if (std::abs(d) > COLLINEAR) kept.push_back(b);
  }
  // Dropping collinear vertices can leave fewer than three.
  if (kept.size() < 3) return std::nullopt;
  return kept;
}

// Clips the subject against each clip edge in turn. It keeps the points with a cross product of at
// least 0, on or to the left of the edge, which is the inside of a positive-orientation clip.
std::vector<core::Point> intersect_clip_polygons(std::span<const core::Point> subject,
                                                 std::span<const core::Point> clip) {
  const std::uint64_t n = subject.size(), m = clip.size();
  // Caps the total work n·m before starting. An empty clip returns the subject unchanged.
  if (m != 0 && n > MAX_CLIP_INTERSECTION_WORK / m) return {};
  std::vector<core::Point> current(subject.begin(), subject.end());
  for (std::size_t i = 0; i < m; ++i) {
    // A pass can add points, so the cap is checked again against the edges still to go.
    if (current.size() > MAX_CLIP_INTERSECTION_WORK / (m - i)) return {};
    const core::Point start = clip[i];
    const core::Point edge = clip[(i + 1) % m] - start;
    std::vector<core::Point> next;
    next.reserve(current.size() + 4);
    for (std::size_t k = 0; k < current.size(); ++k) {
      const core::Point prev = current[(k + current.size() - 1) % current.size()];
      const core::Point cur = current[k];
      const double u = cross(edge, prev - start), w = cross(edge, cur - start);
      // Only called when exactly one of u and w is negative, so u - w is never zero. For example,
      // u = 1 and w = -3 give t = 0.25 along prev to cur.
      auto crossing = [&] { return prev + (cur - prev) * (u / (u - w)); };
      if (u >= 0 && w >= 0) {
        next.push_back(cur);
      } else if (u >= 0 && w < 0) {
        next.push_back(crossing());
      } else if (u < 0 && w >= 0) {
        next.push_back(crossing());
        next.push_back(cur);
      }
    }
    // Once nothing is left, later edges cannot add points back.
    if (next.empty()) return next;
    current = std::move(next);
  }
  return current;
}

// Unclipped is the identity of intersection and empty absorbs it. The clipped polygon is
// normalised again because Sutherland-Hodgman leaves collinear and repeated points.
ClipRegion intersect_clip_regions(const ClipRegion& a, const ClipRegion& b) {
  if (a.unclipped()) return b;
  if (b.unclipped()) return a;
  if (a.empty() || b.empty()) return ClipRegion::nothing();
  auto normalized = normalize_clip_polygon(intersect_clip_polygons(*a.polygon, *b.polygon));
  if (!normalized) return ClipRegion::nothing();
  return bounded_region(std::move(*normalized));
}

ClipRegion union_clip_regions(const ClipRegion& a, const ClipRegion& b) {
  if (a.unclipped() || b.unclipped()) return ClipRegion::everything();
  if (a.empty()) return b;
  if (b.empty()) return a;
  // Both vertex lists go into one bounding rectangle, so the result may cover area that neither
  // region covers.
  std::vector<core::Point> all = *a.polygon;
  all.insert(all.end(), b.polygon->begin(), b.polygon->end());
  const auto box = bounds_of(all);
  return box ? box_region(*box) : ClipRegion::nothing();
}

ClipRegion clip_region_from_path(const std::vector<PathSegment>& segments) {
  const std::vector<ClipSubpath> subpaths = flatten_path_for_clip(segments);
  // Only a single sub-path that normalises to a convex polygon keeps its shape. Several sub-paths,
  // or a non-convex one, fall back to the segment bounds.
  if (subpaths.size() == 1) {
    if (auto normalized = normalize_clip_polygon(subpaths.front().points))
      return bounded_region(std::move(*normalized));
  }
  const auto box = path_segment_bounds(segments);
  // A path with no bounds gives the empty region, never the unclipped one.
  return box ? box_region(*box) : ClipRegion::nothing();
}

// Maps each vertex with the XForm's row-vector convention, then normalises: a mirroring matrix
// reverses the orientation, and a singular one flattens the polygon, which then becomes empty.
ClipRegion transform_clip_region(const ClipRegion& region, const XForm& m) {
  if (region.unclipped()) return region;
  if (region.empty()) return ClipRegion::nothing();
  std::vector<core::Point> mapped;
  mapped.reserve(region.polygon->size());
  for (const core::Point& p : *region.polygon)
    mapped.push_back({m.m11 * p.x + m.m21 * p.y + m.dx, m.m12 * p.x + m.m22 * p.y + m.dy});
  auto normalized = normalize_clip_polygon(mapped);
  if (!normalized) return ClipRegion::nothing();
  return bounded_region(std::move(*normalized));
}

}  // namespace vantrel::metafile
