// The picture-fill step: a picture stretched or tiled over a rectangle.
#pragma once
#include <optional>

#include "vantrel/core/path.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/model/presentation.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

// Draws `fill` over `rect` (user units) under `transform`; `animation_time`
// in seconds picks the frame of an animated picture.
void draw_picture_fill(RasterContext& context, const model::Presentation& presentation, const model::BlipFill& fill,
                       const core::Rect& rect, const core::Affine& transform, std::optional<double> animation_time);

}  // namespace vantrel::render
