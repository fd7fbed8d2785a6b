// Fuzz target for colour glyphs. The input is a font file: its first face is
// built and glyph ids 0 to 255 are drawn through the colour-glyph painter on
// a 64 x 64 canvas (the 1,000-unit em about 48 pixels), under the real
// per-slide paint budget. Every layer the painter opens must be closed again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "text_draw/color_glyph.hpp"
#include "vantrel/fonts/face.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/raster_context.hpp"

namespace {

namespace core = vantrel::core;
namespace fonts = vantrel::fonts;
namespace model = vantrel::model;
namespace render = vantrel::render;

constexpr std::uint32_t kGlyphs = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::unique_ptr<fonts::FontDb> db = fonts::new_font_db({});
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
  const fonts::FaceHandle face = fonts::build_font_face(fonts::SharedFontFile(bytes), 0, "Fuzz", "Regular", {});
  if (!face) return 0;
  render::RasterContext context(64, 64);
  const double g = 48.0 / std::fmax(face->metrics.units_per_em, 1.0);
  core::WorkBudget budget{render::COLOR_GLYPH_PAINT_BUDGET};
  bool warned = false;
  for (std::uint32_t id = 0; id < kGlyphs; ++id) {
    render::draw_color_glyph(context, *db, face, id, core::Affine::translate(8, 56), g,
                             model::pack_rgba(20, 40, 60, 200), 0.8, render::ColorGlyphBudget{&budget, &warned});
    if (context.layer_depth() != 0) std::abort();
  }
  context.finish();
  return 0;
}
