// What a drawing call costs the context's drawing budget, in the drawing
// units of limits.hpp: the pieces the raster context adds up for a fill, a
// stroke or a layer before it paints.
#pragma once
#include "device_path.hpp"
#include "vantrel/core/path.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render::raster {

// A path's control polygon in device pixels: the rows and columns its
// segments cross within a box (the rasterizer walks each edge row by row),
// and its whole length.
struct PathSpan {
  double rows = 0;
  double columns = 0;
  double length = 0;
};
// With `close`, each sub-path's closing edge counts too, as a fill closes it.
PathSpan path_span(const core::Path& path, const core::Affine& t, const DeviceBox& box, bool close);

// The units of the edges and elements of a path that the rasterizer walks
// `sides` times (a fill once, a stroke's outline along both of its sides).
double edge_cost(const PathSpan& span, std::size_t elements, double sides);

// Units per device pixel covered by the paint; `paint_to_device` maps the
// paint's own space (an image's pixels) to device pixels.
double paint_pixel_cost(const Paint& paint, const core::Affine& paint_to_device);

double box_area(const DeviceBox& box);

}  // namespace vantrel::render::raster
