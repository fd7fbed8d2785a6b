// One glyph of a glyph run on the raster context: in colour for a colour
// face, else its outline filled with the run's colour or a line's gradient,
// thickened for synthetic bold, slanted for synthetic italic and stroked
// with the run's text outline.
#pragma once
#include <cstdint>

#include "text_draw/color_glyph.hpp"
#include "vantrel/core/path.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/text/laid_out_text.hpp"

namespace vantrel::render {

// How far a synthetic-italic glyph leans: x moves by this times y (font
// units, y down), so the glyph leans right.
inline constexpr double SYNTHETIC_ITALIC_SLANT = -0.2;

// A line's gradient paint and its paint transform, which maps layout
// coordinates to the glyph's pen position.
struct GlyphGradient {
  const Paint* paint = nullptr;
  core::Affine paint_transform;
};

// Points per font unit of the run: size / max(units per em, 1).
double run_font_scale(const text::GlyphRun& run);

// Font units of the run's glyphs to their pen position: the font scale and
// the synthetic-italic slant.
core::Affine glyph_units_transform(const text::GlyphRun& run);

// Layout coordinates of a glyph's pen position: a translation to its pen x
// and baseline y; for a vertical run also a turn by -90 degrees about a
// pivot half its advance right of the pen and 0.38 of the size above the
// baseline.
core::Affine glyph_placement(const text::GlyphRun& run, const text::PositionedGlyph& glyph);

// Draws the glyph; `glyph_transform` maps its pen position to the canvas.
// A colour glyph is drawn in colour while `color_budget` covers it.
void draw_glyph(RasterContext& context, fonts::FontDb& db, const text::GlyphRun& run, std::uint32_t glyph_id,
                const core::Affine& glyph_transform, double override_opacity, const GlyphGradient* gradient,
                const ColorGlyphBudget& color_budget = {});

}  // namespace vantrel::render
