// Helpers shared by the preset family tests: building a preset, reading the
// end points of a sub-path, and comparing points and rectangles.
#pragma once
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "vantrel/geom/preset.hpp"

namespace vantrel::geom::testing {

inline BuiltGeometry build(std::string_view name, double w, double h,
                           std::vector<double> adjusts = {}) {
  auto g = build_preset_geometry(name, w, h, adjusts);
  EXPECT_TRUE(g.has_value()) << name;
  return g.value_or(BuiltGeometry{});
}

// The end points of a sub-path's elements in order (none for close).
inline std::vector<core::Point> end_points(const BuiltGeometry& g, std::size_t path = 0) {
  std::vector<core::Point> pts;
  for (const auto& el : g.paths.at(path).elements.elements()) {
    switch (el.verb) {
      case core::PathVerb::Move:
      case core::PathVerb::Line:
        pts.push_back(el.pts[0]);
        break;
      case core::PathVerb::Quad:
        pts.push_back(el.pts[1]);
        break;
      case core::PathVerb::Cubic:
        pts.push_back(el.pts[2]);
        break;
      case core::PathVerb::Close:
        break;
    }
  }
  return pts;
}

// The points of the sub-path's move and line elements only.
inline std::vector<core::Point> vertex_points(const BuiltGeometry& g, std::size_t path = 0) {
  std::vector<core::Point> pts;
  for (const auto& el : g.paths.at(path).elements.elements()) {
    if (el.verb == core::PathVerb::Move || el.verb == core::PathVerb::Line) {
      pts.push_back(el.pts[0]);
    }
  }
  return pts;
}

inline void expect_rect(const core::Rect& got, const core::Rect& want, double eps = 1e-6) {
  EXPECT_NEAR(got.x0, want.x0, eps);
  EXPECT_NEAR(got.y0, want.y0, eps);
  EXPECT_NEAR(got.x1, want.x1, eps);
  EXPECT_NEAR(got.y1, want.y1, eps);
}

inline void expect_point(core::Point got, core::Point want, double eps = 1e-6) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
}

inline void expect_points(const std::vector<core::Point>& got, const std::vector<core::Point>& want,
                          double eps = 1e-6) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    expect_point(got[i], want[i], eps);
  }
}

// The bounds of every point of a sub-path, control points included.
inline core::Rect bounds(const BuiltGeometry& g, std::size_t path = 0) {
  core::Rect r{1e300, 1e300, -1e300, -1e300};
  for (const auto& el : g.paths.at(path).elements.elements()) {
    std::size_t n = 0;
    switch (el.verb) {
      case core::PathVerb::Move:
      case core::PathVerb::Line:
        n = 1;
        break;
      case core::PathVerb::Quad:
        n = 2;
        break;
      case core::PathVerb::Cubic:
        n = 3;
        break;
      case core::PathVerb::Close:
        n = 0;
        break;
    }
    for (std::size_t i = 0; i < n; ++i) {
      r.x0 = std::fmin(r.x0, el.pts[i].x);
      r.y0 = std::fmin(r.y0, el.pts[i].y);
      r.x1 = std::fmax(r.x1, el.pts[i].x);
      r.y1 = std::fmax(r.y1, el.pts[i].y);
    }
  }
  return r;
}

}  // namespace vantrel::geom::testing
