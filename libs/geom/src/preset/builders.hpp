// The builder steps of the preset dispatcher, in the order it tries them; each
// gives no result for a name it does not build.
#pragma once
#include "preset/request.hpp"

namespace vantrel::geom {

// Rectangles, ellipse, diamond, triangles, parallelogram, trapezoid, nine
// flowchart shapes and the action buttons.
std::optional<BuiltGeometry> build_first_inline_group(const PresetRequest& r);
// Polygons, arcs, frames, solids and symbols, and three flowchart drums.
std::optional<BuiltGeometry> build_preset_flowchart_misc(const PresetRequest& r);
// Block arrows, arrow callouts, brackets and braces; math shapes and clouds handed on.
std::optional<BuiltGeometry> build_preset_arrows(const PresetRequest& r);
// Stars, irregular seals and sixteen flowchart shapes.
std::optional<BuiltGeometry> build_second_inline_group(const PresetRequest& r);
// Lines, connectors, waves, the callouts built inline, ribbons and scrolls.
std::optional<BuiltGeometry> build_third_inline_group(const PresetRequest& r);
// The extra set: callouts with leaders, tabs, chart markers, gears, curved and
// circular arrows and the remaining ribbons.
std::optional<BuiltGeometry> build_preset_extra(const PresetRequest& r);

}  // namespace vantrel::geom
