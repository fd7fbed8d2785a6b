// Line ends: the triangle, stealth, diamond, oval or open arrow heads at the
// start (head end) and end (tail end) of a line.
//
// Shape drawing asks line_end_inset how far the stroke must stop short of
// each end, shortens the first stroked sub-path with trim_path_ends, strokes
// it, and then draws the heads at the unshortened end points with
// draw_line_ends. Heads are sized by the line width, never below the size
// they have on a 2-point line.
#pragma once
#include <optional>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/geom/built_geometry.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

// How far the stroke stops short of the end: the head's own inset plus
// `extra` (half the width for square caps) for the kinds that shorten the
// line (triangle, stealth, arrow); 0 for no end and for every other kind.
double line_end_inset(double width, double extra, const std::optional<model::LineEnd>& end);

// The path with `start_length` of arc length removed from the start of its
// first sub-path and `end_length` from the end of its last one; closed
// sub-paths are left whole, and sub-paths left without segments disappear.
core::Path trim_path_ends(const core::Path& path, double start_length, double end_length);

// Draws the heads of the first stroked sub-path of `outline_paths`, whose
// points are mapped by `local_transform`, under `transform`; `width` is the
// line width in points as passed to stroke_outline.
void draw_line_ends(RasterContext& context, const model::StyleContext& style, const model::Line& line,
                    std::optional<model::PackedColor> style_color,
                    const std::vector<geom::OutlinePath>& outline_paths, const core::Affine& local_transform,
                    const core::Affine& transform, double width);

}  // namespace vantrel::render
