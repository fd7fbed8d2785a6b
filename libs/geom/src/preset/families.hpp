// Builders and helpers the preset families share across files: regular
// polygons, the arrow figures and their orientation, and the family builders
// that the dispatcher and the arrow step hand whole presets to.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "vantrel/geom/built_geometry.hpp"

namespace vantrel::geom {

// n vertices clockwise from `start` degrees, stretched to touch all four sides of w x h.
std::vector<core::Point> regular_polygon_points(int n, double w, double h, double start);

enum class ArrowDirection : std::uint8_t { Right = 0, Left = 1, Up = 2, Down = 3 };

// rightArrow, leftArrow, upArrow, downArrow.
BuiltGeometry build_block_arrow(ArrowDirection direction, double w, double h, double adj1,
                                double adj2);
// leftRightArrow (vertical false) and upDownArrow (vertical true).
BuiltGeometry build_double_arrow(bool vertical, double w, double h, double adj1, double adj2);
// Maps (along, across) points of a right-pointing arrow into the box for `direction`.
std::vector<core::Point> orient_arrow_points(std::span<const core::Point> points,
                                             ArrowDirection direction, double w, double h);

// wedgeRectCallout (r = 0) and wedgeRoundRectCallout (r the corner radius).
BuiltGeometry build_wedge_rect_callout(double w, double h, double adj1, double adj2, double r);
// The twelve action buttons: the button and a simplified icon.
BuiltGeometry build_action_button(std::string_view name, double w, double h);
// mathPlus, mathMinus, mathEqual, mathDivide, mathNotEqual; any other name mathMultiply.
BuiltGeometry build_math_shape(std::string_view name, double w, double h, double adj1, double adj2,
                               double adj3);
// cloud and cloudCallout.
BuiltGeometry build_cloud_shapes(std::string_view name, double w, double h, double adj1,
                                 double adj2);
// ribbon (up false) and ribbon2 (up true).
BuiltGeometry build_ribbon(bool up, double w, double h, double adj1, double adj2);
// horizontalScroll (vertical false) and verticalScroll (vertical true).
BuiltGeometry build_scroll(bool vertical, double w, double h, double adj1);

}  // namespace vantrel::geom
