#include "covered_segments.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "vantrel/render/limits.hpp"

namespace vantrel::render::raster {
namespace {

using Interval = std::pair<double, double>;

// Width of the slabs in which coverage is kept, device pixels.
constexpr double COVER_SLAB_PIXELS = 0.25;
// Width of the windows of columns whose rows a few members are chosen to
// span, device pixels.
constexpr double COVER_WINDOW_PIXELS = 1.0;
// How far beyond the columns coverage is checked, device pixels.
constexpr double COVER_QUERY_MARGIN_PIXELS = 1.0;
// Segments shorter than this, device pixels, may vanish in cairo's
// fixed-point numbers (a degenerate segment draws nothing of its own) and
// are not counted on to cover others.
constexpr double COVER_MIN_SEGMENT_LENGTH = 1.0 / 64;

// A segment's extent along both device axes, and whether it is long enough
// to be counted on to cover others.
struct Extent {
  double x0, x1, y0, y1;
  bool solid;
};

Extent extent_of(const std::vector<core::Point>& device, std::size_t i) {
  const core::Point a = device[i], b = device[i + 1];
  return {std::fmin(a.x, b.x), std::fmax(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.y, b.y),
          core::distance(a, b) >= COVER_MIN_SEGMENT_LENGTH};
}

bool checkable(const Extent& e) { return e.x1 - e.x0 <= STROKE_COVER_MAX_SEGMENT_PIXELS; }

// Device columns cut into narrow slabs, each holding the rows the kept
// segments' strokes certainly cover across the whole slab.
class Slabs {
 public:
  Slabs(double x0, double x1)
      : x0_(x0), count_(static_cast<std::size_t>(std::ceil((x1 - x0) / COVER_SLAB_PIXELS))), covered_(count_) {}

  // The slabs [first, last) overlapping [x0, x1].
  std::pair<std::size_t, std::size_t> within(double x0, double x1) const {
    const double first = std::floor((x0 - x0_) / COVER_SLAB_PIXELS);
    const double last = std::floor((x1 - x0_) / COVER_SLAB_PIXELS) + 1;
    const auto clamp = [&](double k) {
      return static_cast<std::size_t>(std::clamp(k, 0.0, static_cast<double>(count_)));
    };
    return {clamp(first), clamp(last)};
  }
  double left(std::size_t k) const { return x0_ + static_cast<double>(k) * COVER_SLAB_PIXELS; }
  double right(std::size_t k) const { return left(k + 1); }

  // A segment's stroke of radius r covers, across slab k, every row within
  // h of its rows: each of those rows holds a point of the segment no
  // further than D along the row from any point of the slab, D being the
  // width of the slab and the segment together, and h^2 + D^2 = r^2.
  void cover(const Extent& e, double r) {
    const auto [first, last] = within(e.x0 - r, e.x1 + r);
    for (std::size_t k = first; k < last; ++k) {
      const double across = std::fmax(right(k), e.x1) - std::fmin(left(k), e.x0);
      if (!(across < r)) continue;
      const double h = std::sqrt(r * r - across * across);
      covered_[k].emplace_back(e.y0 - h, e.y1 + h);
    }
  }

  // Each slab's rows merged into disjoint intervals, in order.
  void merge() {
    for (std::vector<Interval>& rows : covered_) {
      std::sort(rows.begin(), rows.end());
      std::size_t kept = 0;
      for (const Interval& r : rows) {
        if (kept > 0 && r.first <= rows[kept - 1].second)
          rows[kept - 1].second = std::fmax(rows[kept - 1].second, r.second);
        else
          rows[kept++] = r;
      }
      rows.resize(kept);
    }
  }

  // Whether everything within r of the segment, in every slab, is covered.
  bool covers(const Extent& e, double r) const {
    const auto [first, last] = within(e.x0 - r, e.x1 + r);
    for (std::size_t k = first; k < last; ++k) {
      const double apart = std::max({0.0, left(k) - e.x1, e.x0 - right(k)});
      if (!(apart < r)) continue;
      const double h = std::sqrt(r * r - apart * apart);
      const double top = e.y0 - h, bottom = e.y1 + h;
      const std::vector<Interval>& rows = covered_[k];
      auto it = std::upper_bound(rows.begin(), rows.end(), Interval{top, std::numeric_limits<double>::infinity()});
      if (it == rows.begin() || std::prev(it)->second < bottom) return false;
    }
    return true;
  }

 private:
  double x0_;
  std::size_t count_;
  std::vector<std::vector<Interval>> covered_;
};

// A few members whose rows together span the rows of all members in each
// window of columns: sorted by their top row, each next one the member
// reaching furthest down among those starting above the rows spanned so far.
std::vector<bool> spanning_members(const std::vector<Extent>& extents, double x0) {
  std::vector<bool> chosen(extents.size(), false);
  std::vector<std::pair<double, std::size_t>> order;  // (window, member)
  for (std::size_t m = 0; m < extents.size(); ++m)
    if (extents[m].solid && checkable(extents[m]))
      order.emplace_back(std::floor(((extents[m].x0 + extents[m].x1) / 2 - x0) / COVER_WINDOW_PIXELS), m);
  std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : extents[a.second].y0 < extents[b.second].y0;
  });
  for (std::size_t i = 0; i < order.size();) {
    const double window = order[i].first;
    double spanned = -std::numeric_limits<double>::infinity();
    while (i < order.size() && order[i].first == window) {
      const double limit = std::fmax(spanned, extents[order[i].second].y0);
      std::size_t best = order[i].second;
      for (; i < order.size() && order[i].first == window && extents[order[i].second].y0 <= limit; ++i)
        if (extents[order[i].second].y1 > extents[best].y1) best = order[i].second;
      if (extents[best].y1 > spanned) {
        chosen[best] = true;
        spanned = extents[best].y1;
      }
    }
  }
  return chosen;
}

}  // namespace

std::vector<bool> covered_segments(const std::vector<core::Point>& device, std::span<const std::size_t> members,
                                   double x0, double x1, const StrokeRadii& radii) {
  std::vector<bool> covered(members.size(), false);
  if (!(radii.inner > 0) || members.empty()) return covered;
  std::vector<Extent> extents;
  extents.reserve(members.size());
  for (const std::size_t i : members) extents.push_back(extent_of(device, i));
  Slabs slabs(x0 - COVER_QUERY_MARGIN_PIXELS, x1 + COVER_QUERY_MARGIN_PIXELS);
  const std::vector<bool> spanning = spanning_members(extents, x0);
  for (std::size_t m = 0; m < members.size(); ++m)
    if (spanning[m]) slabs.cover(extents[m], radii.inner);
  slabs.merge();
  for (std::size_t m = 0; m < members.size(); ++m)
    if (!spanning[m] && checkable(extents[m])) covered[m] = slabs.covers(extents[m], radii.outer);
  return covered;
}

}  // namespace vantrel::render::raster
