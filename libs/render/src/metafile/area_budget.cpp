/*
 * Meters the device pixels that a metafile drawing may touch against one WorkBudget. for_canvas
 * sets the pixel allowance and the canvas rectangle, set_clip narrows the limit before each item,
 * fill_area and stroke_area estimate the item's area within that limit, and charge pays for it.
 * The first refused charge marks the budget spent, and every charge after it fails.
 */
#include "metafile/area_budget.hpp"

#include <algorithm>
#include <cmath>

#include "vantrel/core/numbers.hpp"

namespace vantrel::render {

AreaBudget AreaBudget::for_canvas(double width, double height, std::uint64_t pixels) {
  AreaBudget b;
  b.budget.remaining = pixels;
  b.canvas = {0, 0, width, height};
  b.limit = b.canvas;
  return b;
}

void AreaBudget::set_clip(const core::Path* clip, const std::optional<core::Rect>& box) {
  limit = canvas;
  if (clip) {
    const auto bounds = clip->bounding_box();
    // A clip with no bounding box allows nothing, so later areas come to zero.
    limit = bounds ? limit.intersected(*bounds) : core::Rect{};
  }
  if (box) limit = limit.intersected(*box);
}

double AreaBudget::area_within(const core::Rect& bounds) const {
  const core::Rect r = bounds.intersected(limit);
  if (r.is_empty()) return 0.0;
  const double area = r.width() * r.height();
  // An infinite or NaN area counts as zero.
  return std::isfinite(area) ? area : 0.0;
}

bool AreaBudget::charge(double area) {
  if (spent) return false;
  // A negative area pays nothing, a fraction rounds up (0.2 pixels costs 1 unit), and a huge area
  // saturates instead of wrapping.
  const auto units = core::saturating_cast<std::uint64_t>(std::ceil(std::fmax(area, 0.0)));
  if (!budget.try_charge(units)) {
    spent = true;
    return false;
  }
  charged += units;
  return true;
}

double fill_area(const AreaBudget& budget, const core::Path& path) {
  const auto box = path.bounding_box();
  return box ? budget.area_within(*box) : 0.0;
}

double stroke_area(const AreaBudget& budget, const core::Path& path, double width) {
  const auto box = path.bounding_box();
  if (!box) return 0.0;
  // Half the stroke width plus one pixel on each side for anti-aliasing; a width of 4 widens the
  // box by 3.
  const double half = width * 0.5 + 1.0;
  const double bounded =
      budget.area_within({box->x0 - half, box->y0 - half, box->x1 + half, box->y1 + half});
  double length = 0;
  core::Point last{0, 0};
  core::Point start{0, 0};
  for (const core::PathElement& e : path.elements()) {
    std::size_t n = 0;
    switch (e.verb) {
      case core::PathVerb::Move:
        last = start = e.pts[0];
        continue;
      case core::PathVerb::Line: n = 1; break;
      case core::PathVerb::Quad: n = 2; break;
      case core::PathVerb::Cubic: n = 3; break;
      case core::PathVerb::Close:
        // A Close adds the segment back to the start of the sub-path.
        length += core::distance(last, start);
        last = start;
        continue;
    }
    for (std::size_t i = 0; i < n; ++i) {
      length += core::distance(last, e.pts[i]);
      last = e.pts[i];
    }
  }
  // A long thin stroke may have large bounds but cover little: a 1000-pixel diagonal of width 2
  // costs at most 4000 pixels rather than its whole box.
  const double along = length * (width + 2.0);
  return std::isfinite(along) ? std::fmin(bounded, along) : bounded;
}

}  // namespace vantrel::render
