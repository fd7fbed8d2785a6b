// The line step of drawing one shape: the shape's effective line stroked
// along every stroked sub-path of its outline, with line ends where they
// apply (the first stroked sub-path shortened to make room for them), a
// translucent line with ends composed opaque and made translucent once, and a
// picture's border drawn wholly outside the picture.
#pragma once
#include <optional>
#include <span>

#include "vantrel/core/path.hpp"
#include "vantrel/geom/built_geometry.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

// What the line step reads of one shape being drawn.
struct ShapeLineRequest {
  const model::Shape* shape = nullptr;        // kind and geometry (preset name or custom)
  const geom::BuiltGeometry* geometry = nullptr;
  const model::Line* line = nullptr;          // the effective line
  std::optional<model::PackedColor> line_style_color;
  const model::EffectList* effects = nullptr;  // the effective effects, null when none
  std::span<const double> morph_opacities;     // stroke factor per sub-path; a missing entry counts 1
  core::Affine transform;  // the shape's box (points) to device pixels
  core::Affine base;       // the canvas part of `transform`
  core::Affine local;      // the shape's placement in slide points: transform = base * local
  double width = 0;        // the shape's own size in points
  double height = 0;
};

// Does nothing for a line without fill (absent or NoFill). Leaves the
// context's layer stack as it found it.
void draw_shape_line(RasterContext& context, const model::StyleContext& style, const ShapeLineRequest& request);

}  // namespace vantrel::render
