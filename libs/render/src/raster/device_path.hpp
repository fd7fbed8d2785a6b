// Paths in device space: the device box of a path under a transform, and
// a path handed to cairo. Shared by the raster context and its glyph masks.
#pragma once
#include <cairo.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "vantrel/core/path.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render::raster {

inline constexpr double INF = std::numeric_limits<double>::infinity();

// A box in device pixels; empty while nothing has been added.
struct DeviceBox {
  double x0 = INF, y0 = INF, x1 = -INF, y1 = -INF;
  bool empty() const { return !(x1 > x0 && y1 > y0); }
  // True once a point was added, even when the box has no area (the bounds
  // of a horizontal or vertical line), so that widening it gives an area.
  bool has_points() const { return x1 >= x0 && y1 >= y0; }
  void add(core::Point p) {
    x0 = std::fmin(x0, p.x);
    y0 = std::fmin(y0, p.y);
    x1 = std::fmax(x1, p.x);
    y1 = std::fmax(y1, p.y);
  }
  void unite(const DeviceBox& o) {
    if (!o.has_points()) return;
    add({o.x0, o.y0});
    add({o.x1, o.y1});
  }
  DeviceBox intersected(const DeviceBox& o) const {
    return {std::fmax(x0, o.x0), std::fmax(y0, o.y0), std::fmin(x1, o.x1), std::fmin(y1, o.y1)};
  }
  DeviceBox expanded(double m) const {
    return has_points() ? DeviceBox{x0 - m, y0 - m, x1 + m, y1 + m} : *this;
  }
};

// Points an element holds.
std::size_t point_count(core::PathVerb verb);

// Device bounds of every point of the path (control points included, so the
// curves lie inside); none when a point is not finite or beyond the
// rasterizer's range.
std::optional<DeviceBox> device_bounds(const core::Path& path, const core::Affine& t);

// Appends the path to cairo's current path in user units. A segment without
// a preceding move starts at its own first point.
void append_path(cairo_t* cr, const core::Path& path);

// The context's fill rule, line cap and line join as cairo's.
cairo_fill_rule_t cairo_fill_rule(FillRule rule);
cairo_line_cap_t cairo_cap(LineCap cap);
cairo_line_join_t cairo_join(LineJoin join);

}  // namespace vantrel::render::raster
