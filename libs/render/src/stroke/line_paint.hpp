// The paint a line is drawn with, shared by outline strokes and line-end
// heads: its solid colour scaled by an opacity, a gradient laid over the
// bounds of the drawn path grown by half the line width, opaque black
// (scaled by the opacity) for any other fill.
#pragma once
#include <optional>

#include "vantrel/core/path.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

// `bounds_path` places a gradient; `width` is the line width in points.
Paint line_paint(const model::StyleContext& style, const model::Line& line,
                 std::optional<model::PackedColor> style_color, double opacity, const core::Path& bounds_path,
                 double width);

}  // namespace vantrel::render
