// Sweep gradients, which cairo has no pattern for: the colours are worked
// out per device pixel over the box that can show them and handed to cairo
// as an image.
#pragma once
#include <cairo.h>

#include "device_path.hpp"
#include "vantrel/core/path.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render::raster {

// A pattern (the caller destroys it) holding the gradient's colour at the
// centre of every device pixel of `region` (the canvas pixels that may show
// it), placed for drawing under `user_to_device`; `paint_to_device` maps
// the gradient's own space to the canvas. Null when the gradient cannot be
// drawn (a value that is not finite, a singular transform) or the region
// holds no pixel.
cairo_pattern_t* sweep_pattern(const SweepGradient& sweep, const core::Affine& paint_to_device,
                               const core::Affine& user_to_device, const DeviceBox& region);

}  // namespace vantrel::render::raster
