// Drawing one metafile text run: a one-line text engine of its own that
// resolves the run's face, maps symbol-font characters, picks a fallback face
// per missing character, shapes run by run, places the glyphs (natural
// advances, the run's advances or a stretch to its average character width),
// aligns them to the reference point and fills them, with synthetic italic
// and bold, a background box, and underline and strike-out bands.
// Right-to-left text keeps its logical order.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "metafile/area_budget.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/metafile/text_run.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/text/run_shaping.hpp"

namespace vantrel::render {

// Draws the run with the faces of `db` (the process-wide database when
// drawing pictures); `transform` maps the run's text space (x along the baseline,
// y down the glyphs) to canvas pixels. Every glyph, the background and the
// bands pay their area to the budget first; once it is spent the rest is skipped.
void draw_metafile_text(fonts::FontDb& db, RasterContext& context, const metafile::MetafileTextRun& run,
                        const core::Affine& transform, AreaBudget& budget);

// The characters of the text, symbol-font characters mapped for the face and family.
std::vector<char32_t> collect_symbol_mapped_chars(std::string_view text, const fonts::FontFace& face,
                                                  std::string_view family);

// One face per character: the primary face where it has the glyph (and for
// white space and controls), else a fallback face for the character.
std::vector<fonts::FaceHandle> choose_metafile_text_faces(fonts::FontDb& db, std::span<const char32_t> chars,
                                                          const fonts::FaceHandle& primary, std::string_view style);

// The text shaped one directional run at a time, each run in logical order.
std::vector<text::ShapedGlyph> shape_metafile_text(const fonts::FontFace& face, std::string_view text,
                                                   std::span<const text::ShapeFeature> features);

// A metafile colour as the rasterizer's straight colour (each byte / 255).
ColorF metafile_color(model::PackedColor packed);

// The style name a run asks for: "Regular", "Italic", "Bold" or "Bold Italic".
std::string_view metafile_text_style(std::uint16_t weight, bool italic);

// The em size in text units of a run's height for a face.
struct MetafileFontScale {
  double ascent = 0;   // font units, >= 0
  double descent = 0;  // font units, >= 0
  double em = 12;
};
MetafileFontScale metafile_font_scale(const fonts::FontFace& face, float height);

}  // namespace vantrel::render
