// Matching the contours of one sub-path pair: equal segment counts, then a
// common direction and starting point chosen by the least squared distance
// between the contours around their centres.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>

#include "vantrel/geom/morph.hpp"

namespace vantrel::geom {
namespace {

using core::Point;

// Common segment counts are least common multiples only up to this.
constexpr std::size_t MAX_COMMON_MULTIPLE = 60;
// Counts at or below this are raised to a multiple of at least this.
constexpr std::size_t MIN_SEGMENTS = 12;
// Starting points tried per contour pair.
constexpr std::size_t MAX_ROTATIONS = 128;

struct StagedPair {
  CubicContour a;
  CubicContour b;
  bool one_sided = false;
};

std::size_t segment_count(const CubicContour* c) { return c && !c->points.empty() ? (c->points.size() - 1) / 3 : 0; }

std::size_t common_segment_count(std::size_t sa, std::size_t sb) {
  std::size_t n = std::max({sa, sb, std::size_t{1}});
  if (sa != 0 && sb != 0) {
    const std::size_t g = std::gcd(sa, sb);
    if (sa / g <= MAX_COMMON_MULTIPLE / sb) n = sa / g * sb;
  }
  if (n <= MIN_SEGMENTS) n *= (MIN_SEGMENTS + n - 1) / n;
  return n;
}

Point box_centre(const std::optional<core::Rect>& box) {
  return box ? Point{(box->x0 + box->x1) / 2, (box->y0 + box->y1) / 2} : Point{};
}

double carry(double v, double own_min, double own_max, double other_min, double other_max) {
  const double extent = own_max - own_min;
  const double f = extent > 0 ? (v - own_min) / extent : 0.5;
  return f * (other_max - other_min) + other_min;
}

// The single point a missing partner of `present` collapses to.
CubicContour point_partner(const CubicContour& present, std::size_t n, const std::optional<core::Rect>& own,
                           const std::optional<core::Rect>& other) {
  const std::vector<CubicContour> list{present};
  Point x = box_centre(contour_bounds(std::span(&list, 1)));
  if (own && other)
    x = {carry(x.x, own->x0, own->x1, other->x0, other->x1), carry(x.y, own->y0, own->y1, other->y0, other->y1)};
  return CubicContour{std::vector<Point>(3 * n + 1, x), present.closed};
}

Point contour_centre(const CubicContour& c) {
  const std::vector<CubicContour> list{c};
  return box_centre(contour_bounds(std::span(&list, 1)));
}

// Point i of the contour started at point index j (point 0 skipped, as it
// repeats the last point of a closed contour).
const Point& rotated_point(const CubicContour& c, std::size_t j, std::size_t i) {
  const std::size_t tail = c.points.size() - j;
  return i < tail ? c.points[j + i] : c.points[1 + (i - tail)];
}

CubicContour rotated(const CubicContour& c, std::size_t j) {
  if (j == 0) return c;
  CubicContour out{{}, c.closed};
  out.points.reserve(c.points.size());
  for (std::size_t i = 0; i < c.points.size(); ++i) out.points.push_back(rotated_point(c, j, i));
  return out;
}

struct Alignment {
  std::size_t start = 0;  // point index the rotated contour starts at
  double cost = std::numeric_limits<double>::infinity();
};

// The best starting point of `moving` against `fixed`; only offset 0 when
// `rotate` is false.
Alignment best_alignment(const CubicContour& moving, const CubicContour& fixed, bool rotate) {
  const Point cm = contour_centre(moving), cf = contour_centre(fixed);
  const std::size_t length = std::min(moving.points.size(), fixed.points.size());
  const std::size_t s = moving.points.empty() ? 0 : (moving.points.size() - 1) / 3;
  const std::size_t step = std::max<std::size_t>(1, (s + MAX_ROTATIONS - 1) / MAX_ROTATIONS);
  Alignment best;
  for (std::size_t k = 0; k == 0 || (rotate && k < s); k += step) {
    const std::size_t j = moving.points.empty() ? 0 : std::min(3 * k, moving.points.size() - 1);
    double sum = 0;
    for (std::size_t i = 0; i < length && !(sum >= best.cost); ++i) {
      const Point r = rotated_point(moving, j, i) - cm;
      const Point f = fixed.points[i] - cf;
      const double dx = r.x - f.x, dy = r.y - f.y;
      sum += dx * dx + dy * dy;
    }
    if (sum < best.cost) best = {j, sum};
  }
  return best;
}

CubicContour reversed(CubicContour c) {
  std::reverse(c.points.begin(), c.points.end());
  return c;
}

struct PassResult {
  std::vector<CubicContour> a, b;
  double cost = 0;
};

PassResult align_pass(const std::vector<StagedPair>& pairs, bool reverse_b) {
  PassResult out;
  for (const StagedPair& pair : pairs) {
    CubicContour b = reverse_b ? reversed(pair.b) : pair.b;
    CubicContour a = pair.a;
    if (!pair.one_sided) {
      if (a.closed && !b.closed) {
        const Alignment best = best_alignment(a, b, true);
        a = rotated(a, best.start);
        out.cost += best.cost;
      } else {
        const Alignment best = best_alignment(b, a, a.closed || b.closed);
        b = rotated(b, best.start);
        out.cost += best.cost;
      }
    }
    out.a.push_back(std::move(a));
    out.b.push_back(std::move(b));
  }
  return out;
}

}  // namespace

std::pair<std::vector<CubicContour>, std::vector<CubicContour>> match_morph_contours(
    const std::vector<CubicContour>& contours_a, const std::vector<CubicContour>& contours_b,
    const std::optional<core::Rect>& bounds_a, const std::optional<core::Rect>& bounds_b) {
  std::vector<StagedPair> pairs;
  const std::size_t count = std::max(contours_a.size(), contours_b.size());
  for (std::size_t i = 0; i < count; ++i) {
    const CubicContour* a = i < contours_a.size() ? &contours_a[i] : nullptr;
    const CubicContour* b = i < contours_b.size() ? &contours_b[i] : nullptr;
    const std::size_t n = common_segment_count(segment_count(a), segment_count(b));
    if (a && b) {
      pairs.push_back({resample_contour(*a, n), resample_contour(*b, n), false});
    } else if (a) {
      CubicContour present = resample_contour(*a, n);
      CubicContour partner = point_partner(present, n, bounds_a, bounds_b);
      pairs.push_back({std::move(present), std::move(partner), true});
    } else {
      CubicContour present = resample_contour(*b, n);
      CubicContour partner = point_partner(present, n, bounds_b, bounds_a);
      pairs.push_back({std::move(partner), std::move(present), true});
    }
  }
  PassResult forward = align_pass(pairs, false);
  PassResult backward = align_pass(pairs, true);
  if (backward.cost < forward.cost) return {std::move(backward.a), std::move(backward.b)};
  return {std::move(forward.a), std::move(forward.b)};
}

}  // namespace vantrel::geom
