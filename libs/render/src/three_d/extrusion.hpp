// The side walls of an extruded shape seen through its camera, painted from
// the farthest to the nearest, and the lit contour rim around an outline.
#pragma once
#include "three_d/camera.hpp"
#include "three_d/lighting.hpp"
#include "vantrel/core/path.hpp"
#include "vantrel/core/work_budget.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

// One side wall: four points, how near its centre is to the viewer (larger
// is nearer) and its lit colour.
struct ExtrusionFace {
  core::Path path;
  double depth_key = 0;
  model::PackedColor color = 0;
};

// Draws the walls of `path` (box units, box w x h) pushed back by `depth`
// box units: `transform` is the shape's transform without the camera affine.
// Every face is charged its device area plus EXTRUSION_FACE_COST before it
// is built; returns false when the budget refused one, and then no face is
// drawn (the faces already built keep their charge).
bool draw_extrusion_faces(RasterContext& canvas, const core::Path& path, double w, double h, const Camera3D& camera,
                          double depth, const core::Affine& transform, const core::Affine& camera_affine,
                          model::PackedColor color, const LightingSetup& lighting, core::WorkBudget& budget);

// Strokes the outline with twice the contour width in the colour lit as a
// surface facing the viewer.
void shaded_face_paint(RasterContext& canvas, const core::Path& path, const core::Affine& transform, double width,
                       model::PackedColor color, const LightingSetup& lighting);

}  // namespace vantrel::render
