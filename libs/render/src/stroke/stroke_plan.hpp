// What stroking one path hands to the rasterizer, worked out before any
// drawing: the stroke passes (the path itself, or one per compound band) and
// the square-cap patches filled after them.
#pragma once
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

// The miter limit of every outline stroke; the limit stored with a line is not used.
inline constexpr double kOutlineMiterLimit = 8.0;

struct StrokePass {
  core::Path path;
  StrokeSettings settings;
};

struct StrokePlan {
  std::vector<StrokePass> passes;
  // Filled with the line's paint (non-zero rule) after the passes; often empty.
  core::Path cap_patches;
};

// Device pixels per point of a transform, never below 1e-6.
double transform_scale(const core::Affine& transform);

StrokePlan plan_stroke(const model::Line& line, const core::Path& path, const core::Affine& transform,
                       double width);

}  // namespace vantrel::render
