// Colour glyphs: a glyph of a colour face drawn from its colour definition
// (COLR layers or paint graph, CPAL palette 0) through a painter that turns
// its paint operations into layers, clips, transforms and fills.
#pragma once
#include <cstdint>

#include "vantrel/core/path.hpp"
#include "vantrel/core/work_budget.hpp"
#include "vantrel/fonts/face.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

// The slide's colour-glyph budget (paint records) and the flag of its one
// warning; without a budget every colour glyph may be drawn in colour.
struct ColorGlyphBudget {
  core::WorkBudget* budget = nullptr;
  bool* warned = nullptr;
};

// The blend of a COLR composite mode (0..27; any other value is
// source-over with normal mixing).
BlendMode color_composite_blend(std::uint8_t composite_mode);

// Draws the glyph in colour under `glyph_transform` at `font_scale` points
// per font unit, with the run's colour for foreground references and the
// run's opacity over the whole glyph. True when the glyph has a colour
// definition and it was painted to the end; false when it has none or the
// budget cannot cover it (nothing drawn), or when painting stopped on an
// error (what was painted stays). Every layer it opens is closed again.
bool draw_color_glyph(RasterContext& context, fonts::FontDb& db, const fonts::FaceHandle& face,
                      std::uint32_t glyph_id, const core::Affine& glyph_transform, double font_scale,
                      model::PackedColor run_color, double opacity, const ColorGlyphBudget& budget = {});

}  // namespace vantrel::render
