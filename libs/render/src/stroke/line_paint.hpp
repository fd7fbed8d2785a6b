// The paint a line is drawn with, shared by outline strokes and line-end
// heads: its solid colour scaled by an opacity, opaque black (scaled by the
// opacity) for any other fill.
#pragma once
#include <optional>

#include "vantrel/model/drawing.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

// A straight colour with its alpha scaled by the opacity (clamped to 0..1).
ColorF line_color(model::PackedColor color, double opacity);

Paint line_paint(const model::StyleContext& style, const model::Line& line,
                 std::optional<model::PackedColor> style_color, double opacity);

}  // namespace vantrel::render
