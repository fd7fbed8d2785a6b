// Decoration bands of laid-out text (highlights, underlines, strikethroughs)
// on the raster context: solid and dashed bands filled as rectangles, wavy
// bands stroked as a zigzag between the band's edges.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/render/shape_state.hpp"
#include "vantrel/text/laid_out_text.hpp"

namespace vantrel::render {

// Draws the band under `frame_transform`, after its paragraph's override.
void draw_text_decoration(std::span<const ParagraphOverride> overrides, const core::Affine& frame_transform,
                          RasterContext& context, const text::TextDecoration& decoration);

// Draws the band with the context's current transform and paint.
void fill_decoration_band(RasterContext& context, const text::TextDecoration& decoration);

// The rectangles a band fills: the band itself, its dashes (at most
// MAX_DECORATION_DASHES, the last cut at the band's end), or for a wavy band
// a straight strip of the wave's width about its middle.
std::vector<core::Rect> dash_segments(const text::TextDecoration& decoration);

// The n + 1 corners of a zigzag from `left` in steps of `step`, alternating
// between `top` (even corners) and `bottom`, cut at `right`.
std::vector<core::Point> wavy_line_points(double left, double top, double right, double bottom, double step,
                                          std::uint64_t n);

}  // namespace vantrel::render
