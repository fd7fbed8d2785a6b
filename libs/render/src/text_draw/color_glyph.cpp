// A colour glyph under one outer layer that carries the run's opacity, so
// that overlapping layers fade as one picture. The slide's budget is checked
// before the walk for the most one glyph can visit and charged what it did
// visit.
#include "text_draw/color_glyph.hpp"

#include <cmath>

#include "text_draw/color_glyph_painter.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/fonts/color_glyph.hpp"
#include "vantrel/render/limits.hpp"

namespace vantrel::render {
namespace {

constexpr const char* LOG_TARGET = "vantrel_render::renderer";

// True when the budget can cover one more colour glyph; the first refusal
// on a slide logs the warning.
bool budget_covers_glyph(const ColorGlyphBudget& budget) {
  if (budget.budget == nullptr || budget.budget->remaining >= MAX_COLOR_GLYPH_RECORDS) return true;
  if (budget.warned != nullptr && !*budget.warned) {
    *budget.warned = true;
    core::warn(LOG_TARGET, "render: colour glyphs drawn as outlines: the slide's colour-glyph budget is spent");
  }
  return false;
}

}  // namespace

bool draw_color_glyph(RasterContext& context, fonts::FontDb& db, const fonts::FaceHandle& face,
                      std::uint32_t glyph_id, const core::Affine& glyph_transform, double font_scale,
                      model::PackedColor run_color, double opacity, const ColorGlyphBudget& budget) {
  if (!face || !fonts::has_color_definition(*face, glyph_id) || !budget_covers_glyph(budget)) return false;
  ColorGlyphPainter painter =
      make_color_glyph_painter(context, db, face, fonts::color_palette(*face),
                               glyph_transform * core::Affine::scale(font_scale, -font_scale), run_color);
  context.push_layer(LayerSettings{std::nullopt, {}, static_cast<float>(std::fmin(std::fmax(opacity, 0.0), 1.0))});
  const fonts::ColorGlyphResult result = fonts::paint_color_glyph(*face, glyph_id, painter_sink(painter));
  while (!painter.layer_flags.empty()) painter_pop_layer(painter);
  context.pop_layer();
  if (budget.budget != nullptr && !budget.budget->try_charge(result.records_visited)) budget.budget->remaining = 0;
  return result.has_color_definition && result.completed;
}

}  // namespace vantrel::render
