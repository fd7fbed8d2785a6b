// The solids and symbols among the presets of the flowchart-and-misc step.
#pragma once
#include "preset/request.hpp"

namespace vantrel::geom {

// cube, bevel, can, donut, noSmoking and sun read adjust value 0 and add one handle for it.
// smileyFace, moon, foldedCorner and teardrop read value 0 without a handle.
BuiltGeometry build_cube(const PresetRequest& r);
BuiltGeometry build_bevel(const PresetRequest& r);
BuiltGeometry build_can(const PresetRequest& r);
// The magnetic disk, drum, heart and bolt use no adjust value.
BuiltGeometry build_flow_chart_magnetic_disk(const PresetRequest& r);
BuiltGeometry build_flow_chart_magnetic_drum(const PresetRequest& r);
BuiltGeometry build_folded_corner(const PresetRequest& r);
BuiltGeometry build_donut(const PresetRequest& r);
BuiltGeometry build_no_smoking(const PresetRequest& r);
BuiltGeometry build_smiley_face(const PresetRequest& r);
BuiltGeometry build_sun(const PresetRequest& r);
BuiltGeometry build_moon(const PresetRequest& r);
BuiltGeometry build_heart(const PresetRequest& r);
BuiltGeometry build_teardrop(const PresetRequest& r);
BuiltGeometry build_lightning_bolt(const PresetRequest& r);

}  // namespace vantrel::geom
