// The area budget of one metafile drawing: every item pays, before it is
// drawn, for the device pixels it may touch within the canvas and its clip;
// once the budget is spent the rest of the picture is skipped.
#pragma once
#include <cstdint>
#include <optional>

#include "vantrel/core/path.hpp"
#include "vantrel/core/work_budget.hpp"

namespace vantrel::render {

struct AreaBudget {
  core::WorkBudget budget;
  core::Rect canvas;
  core::Rect limit;  // the canvas within the current clip's bounds
  std::uint64_t charged = 0;
  bool spent = false;

  // A budget of `pixels` for a canvas of the given size.
  static AreaBudget for_canvas(double width, double height, std::uint64_t pixels);

  // Limits later charges to the clip's bounds (null: the whole canvas), and
  // further to `box` when given.
  void set_clip(const core::Path* clip, const std::optional<core::Rect>& box = std::nullopt);
  // The area of `bounds` within the limit, in pixels.
  double area_within(const core::Rect& bounds) const;
  // Pays `area` pixels (rounded up); false, and spent from then on, when the
  // budget cannot pay.
  bool charge(double area);
};

// The area a fill of `path` may touch.
double fill_area(const AreaBudget& budget, const core::Path& path);
// The area a stroke of `path` of the given width may touch: the lesser of its
// widened bounds and its length along the control points times (width + 2).
double stroke_area(const AreaBudget& budget, const core::Path& path, double width);

}  // namespace vantrel::render
