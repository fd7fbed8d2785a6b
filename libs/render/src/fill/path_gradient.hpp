// Path gradients of kinds "rect" and "shape", which the rasterizer has no
// paint for: computed on a coarse grid of cells over the reference rectangle
// and painted as an image. "rect" grows from the fillToRect box to the
// rectangle's edges, "shape" from the box to the outline along rays from the
// box centre.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/geom/outline.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/render/gradient_paint.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/core/work_budget.hpp"

namespace vantrel::render {

using GradientRamp = std::array<model::PackedColor, 256>;

// The grid laid over a reference rectangle of w x h user units under a
// transform of scale s: at most the canvas resolution and
// PATH_GRADIENT_MAX_CELLS_PER_SIDE cells on the longer side.
struct GradientGrid {
  std::uint32_t cols = 1;
  std::uint32_t rows = 1;
};
GradientGrid path_gradient_grid(double w, double h, double scale);

// `stops` resolved, fill-mode adjusted, sorted and normalised. The outline
// work (cells x segments) is charged to `budget`; what it cannot pay is
// thinned away, down to the rectangle mode, and then skipped.
void rasterize_shape_gradient(RasterContext& context, std::string_view kind,
                              const model::RelativeRect& fill_to_rect, const GradientStops& stops,
                              const core::Rect& rect, const core::Path& path, const core::Affine& transform,
                              double opacity, core::WorkBudget& budget);

// Entry i is the colour at i / 255; opaque black everywhere without stops.
GradientRamp build_gradient_ramp(const GradientStops& stops);

// Polyline thinning for the outline mode.
void drop_close_points(std::vector<geom::Polyline>& polylines, double min_distance);
geom::Polyline decimate_polyline(const geom::Polyline& points, std::size_t k);
void keep_polylines_within_budget(std::vector<geom::Polyline>& polylines, std::uint64_t budget);

}  // namespace vantrel::render
