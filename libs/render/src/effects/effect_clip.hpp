// Where a blurred effect layer can change pixels, and what it costs. Every
// blurred layer of a shape effect is pushed under the identity with a clip
// rectangle in device pixels around what it can change: the box of its paths
// under their transforms, grown by the reach of their strokes and three blur
// deviations, cut to the canvas. The rectangle bounds the layer's surface,
// and its area is what the layer charges the slide's blur budget.
#pragma once
#include <cmath>
#include <cstdint>
#include <optional>

#include "vantrel/core/path.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/render/slide_job.hpp"

namespace vantrel::render {

// A box in device pixels; empty until a finite point is added.
struct DeviceBox {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  bool empty() const { return !(x1 >= x0 && y1 >= y0); }
  void add(core::Point p);
  // The control points of the path under the transform, grown by `reach`
  // device pixels on every side.
  void add_path(const core::Path& path, const core::Affine& transform, double reach = 0);
  DeviceBox intersected(const DeviceBox& other) const;
};

// The most a transform stretches a length (the largest singular value of
// its linear part).
double transform_stretch(const core::Affine& transform);

// The clip rectangle of a blurred layer over `box`: grown by ceil(3 x
// deviation) and an antialiasing pixel, widened to whole pixels and cut to
// the canvas; none when nothing of it lies on the canvas.
std::optional<core::Rect> blurred_layer_clip(const DeviceBox& box, double deviation, const RasterContext& context);

// The clip rectangle's area in whole device pixels.
std::uint64_t clip_area(const core::Rect& clip);

// Charges the layer's area to the slide's blur budget; the slide's first
// refusal logs the budget's one warning, naming the shape.
bool pay_for_blurred_layer(SlideRenderState& state, std::uint32_t shape_id, const core::Rect& clip);

}  // namespace vantrel::render
