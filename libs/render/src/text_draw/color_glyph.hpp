// Colour glyphs: a glyph of a colour face drawn from its colour definition.
#pragma once
#include <cstdint>

#include "vantrel/core/path.hpp"
#include "vantrel/fonts/face.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

// Draws the glyph in colour under `glyph_transform` at `font_scale` points
// per font unit, with the run's colour for foreground layers and the
// opacity; false when it drew nothing, and the caller draws the outline.
bool draw_color_glyph(RasterContext& context, const fonts::FaceHandle& face, std::uint32_t glyph_id,
                      const core::Affine& glyph_transform, double font_scale, model::PackedColor run_color,
                      double opacity);

}  // namespace vantrel::render
