// The path under construction through which every preset builder writes, and
// the pieces many presets share: cornered rectangles, polygons, ellipses,
// star vertices, grid outlines, standard connection sites.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/geom/built_geometry.hpp"

namespace vantrel::geom {

// Arcs of preset outlines are converted within this many points.
inline constexpr double OUTLINE_ARC_TOLERANCE = 0.05;
// Preset formulas give angles in degrees.
inline constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;

struct PathBuilder {
  core::Path elements;
  core::Point current;  // a construction aid: close leaves it at the last point drawn
};

void path_move_to(PathBuilder& b, double x, double y);
void path_line_to(PathBuilder& b, double x, double y);
void path_quad_to(PathBuilder& b, double cx, double cy, double x, double y);
void path_cubic_to(PathBuilder& b, double c1x, double c1y, double c2x, double c2y, double x,
                   double y);
void path_close(PathBuilder& b);
// The DrawingML arcTo: radii, start angle and sweep in degrees (parameter
// angles); the arc starts at the current point.
void path_arc_to(PathBuilder& b, double wr, double hr, double st_ang, double sw_ang);
// The same arc with visual angles: the directions, seen from the centre, of
// its start and end on the ellipse (degrees).
void path_arc_to_visual(PathBuilder& b, double wr, double hr, double st_ang, double sw_ang);
// Move to the first point, lines to the others, close; no points: a lone close.
void path_polygon(PathBuilder& b, std::span<const core::Point> points);
// A closed ellipse from its rightmost point, clockwise on the screen.
void path_ellipse(PathBuilder& b, double cx, double cy, double rx, double ry);

enum class CornerKind : std::uint8_t { Square = 0, Round = 1, Snip = 2 };
struct CornerSpec {
  CornerKind kind = CornerKind::Square;
  double size = 0;  // round radius, or the length a snip cuts off each edge
};

// Corners top-left, top-right, bottom-right, bottom-left; clockwise from
// (top-left size, 0).
core::Path rect_with_corners_path(double w, double h, const std::array<CornerSpec, 4>& corners);
// Top, top-left, left, bottom-left, bottom, bottom-right, right, top-right.
std::vector<core::Point> ellipse_connection_sites(double w, double h);
// Top, left, bottom, right.
std::vector<core::Point> edge_midpoint_sites(double w, double h);
// The 2n vertices of a star from its outer top point, clockwise.
std::vector<core::Point> star_points(int n, double w, double h, double inner_ratio);
using GridPoint = std::array<std::int32_t, 2>;
// Points on the 21600 x 21600 grid scaled to w x h.
std::vector<core::Point> scale_grid_points(std::span<const GridPoint> points, double w, double h);
// A polygon as one stroked, non-zero, norm sub-path (as finish_single_path_geometry).
BuiltGeometry polygon_geometry(std::span<const core::Point> points, core::Rect text_rect, double w,
                               double h);
// One stroked, non-zero, norm sub-path with the edge-midpoint sites and no handles.
BuiltGeometry finish_single_path_geometry(core::Path path, core::Rect text_rect, double w,
                                          double h);

}  // namespace vantrel::geom
