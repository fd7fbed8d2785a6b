// The lit relief of a shape's top bevel: a raster of the box whose pixels
// slope down towards the nearest edge of the outline within the bevel width,
// coloured by the lighting model, painted through the outline.
#pragma once
#include <cstdint>
#include <optional>

#include "three_d/raw_3d.hpp"
#include "vantrel/core/path.hpp"
#include "vantrel/core/work_budget.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

// The raster's size in pixels for a box under a transform.
struct BevelRasterSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};
BevelRasterSize bevel_raster_size(const core::Rect& box, const core::Affine& transform);

// Draws the bevel (width and height in box units) over the box under the
// transform: with a base colour the lit colour covers the outline, without
// one a white or black overlay brightens or darkens it. The raster's work
// (pixels times outline segments) is charged to the budget first; returns
// false, drawing nothing, when the budget cannot pay for it.
bool rasterize_bevel(RasterContext& canvas, const BevelSettings& bevel, std::optional<model::PackedColor> base_color,
                     const core::Path& path, const core::Rect& box, const core::Affine& transform, double opacity,
                     core::WorkBudget& budget);

}  // namespace vantrel::render
