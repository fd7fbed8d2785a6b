/*
 * Measures text in one face at a point size by shaping it and summing glyph advances scaled from
 * font units; each glyph's x is its offset plus the pen before it. A null face yields an empty,
 * zero-width measure.
 */
#include <cmath>

#include "vantrel/text/line_building.hpp"
#include "vantrel/text/run_shaping.hpp"

namespace vantrel::text {

TextMeasure measure_text_width(const fonts::FaceHandle& face, double size, std::string_view text) {
  TextMeasure measure;
  if (!face) return measure;
  const std::vector<ShapedGlyph> glyphs = shape_text_by_direction(*face, text, {});
  const double scale = size / std::fmax(face->metrics.units_per_em, 1.0);
  measure.glyphs.reserve(glyphs.size());
  double pen = 0.0;
  for (const ShapedGlyph& glyph : glyphs) {
    measure.glyphs.push_back({glyph.glyph_id, glyph.x_offset * scale + pen});
    pen += glyph.x_advance * scale;
  }
  measure.width = pen;
  return measure;
}

}  // namespace vantrel::text
