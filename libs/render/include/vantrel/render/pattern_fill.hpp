// Preset pattern fills: the 54 DrawingML two-colour 8 x 8 patterns, painted
// in canvas space from the canvas origin, so that a pattern keeps its size
// and orientation under any shape transform and lines up across shapes. One
// pattern pixel is 0.75 user units at the transform's mean scale.
#pragma once
#include <cstdint>
#include <string_view>

#include "vantrel/core/path.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

// The 8 x 8 mask of a preset: byte y is row y (0 = top), bit 7 - x is
// pixel x; a set bit shows the foreground. Unknown names give "pct50".
std::uint64_t pattern_mask(std::string_view preset);

// Fills `path` (user units) with the pattern; colours already resolved.
// Draws nothing under a singular or non-finite transform.
void draw_pattern_fill(RasterContext& context, std::string_view preset, model::PackedColor foreground,
                       model::PackedColor background, double opacity, const core::Path& path,
                       const core::Affine& transform);

}  // namespace vantrel::render
