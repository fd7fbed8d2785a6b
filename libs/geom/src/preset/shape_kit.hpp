// Small pieces the family builders share: sub-paths with their flags, the
// usual handle kinds, grid coordinates and the ellipse-based text rectangle.
#pragma once
#include <cmath>
#include <cstddef>
#include <utility>

#include "preset/path_builder.hpp"
#include "preset/request.hpp"

namespace vantrel::geom {

// A stroked, non-zero sub-path with the given fill mode.
inline OutlinePath stroked_path(PathBuilder&& b, PathFillMode mode = PathFillMode::norm) {
  return OutlinePath{std::move(b.elements), true, FillRule::nonzero, mode};
}

// A handle moving along x (dx) or y (dy) from `origin`, standing at `value`.
inline AdjustHandle line_handle(std::size_t index, core::Point origin, double dx, double dy,
                                double value, double lo, double hi) {
  return AdjustHandle{index, {origin.x + value * dx, origin.y + value * dy}, origin, dx, dy, lo, hi,
                      false};
}

inline AdjustHandle x_handle(std::size_t index, core::Point origin, double step, double value,
                             double lo, double hi) {
  return line_handle(index, origin, step, 0, value, lo, hi);
}

inline AdjustHandle y_handle(std::size_t index, core::Point origin, double step, double value,
                             double lo, double hi) {
  return line_handle(index, origin, 0, step, value, lo, hi);
}

// A two-dimensional tip handle driven by adjust values 0 and 1.
inline AdjustHandle tip_handle(core::Point tip, double w, double h) {
  return AdjustHandle{0, tip, {w / 2, h / 2}, w / 100000, h / 100000, -1e6, 1e6, false};
}

// The text rectangle of the ellipse-based shapes.
inline core::Rect ellipse_text_rect(double w, double h) {
  return {0.14645 * w, 0.14645 * h, 0.85355 * w, 0.85355 * h};
}

// The divisor used wherever a formula divides by the shorter side.
inline double guarded(double v) { return std::fmax(v, 1e-9); }

}  // namespace vantrel::geom
