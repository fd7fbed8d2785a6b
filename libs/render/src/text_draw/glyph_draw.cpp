#include "text_draw/glyph_draw.hpp"

#include <cmath>

#include "text_draw/color_glyph.hpp"
#include "text_draw/outline_cache.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {
namespace {

// Synthetic bold: a stroke of this fraction of an em around the outline.
constexpr double SYNTHETIC_BOLD_STROKE_EM = 0.025;
// How far above the baseline a vertical glyph turns, as a fraction of the size.
constexpr double VERTICAL_PIVOT_RISE = 0.38;
// Smallest font scale an outline width is divided by.
constexpr double MIN_FONT_SCALE = 1e-9;

double units_per_em(const text::GlyphRun& run) { return run.face ? run.face->metrics.units_per_em : 1.0; }

}  // namespace

double run_font_scale(const text::GlyphRun& run) { return run.size / std::fmax(units_per_em(run), 1.0); }

core::Affine glyph_units_transform(const text::GlyphRun& run) {
  const double g = run_font_scale(run);
  const double k = run.synthetic_italic ? SYNTHETIC_ITALIC_SLANT : 0.0;
  return core::Affine::scale(g, g) * core::Affine{1, 0, k, 1, 0, 0};
}

core::Affine glyph_placement(const text::GlyphRun& run, const text::PositionedGlyph& glyph) {
  const core::Affine pen = core::Affine::translate(glyph.x, glyph.y);
  if (!run.vertical || !run.face) return pen;
  const double advance = fonts::glyph_advance(*run.face, glyph.glyph_id);
  const core::Point pivot{glyph.x + 0.5 * advance * run_font_scale(run), glyph.y - VERTICAL_PIVOT_RISE * run.size};
  return core::Affine::rotate_about(-M_PI / 2, pivot) * pen;
}

void draw_glyph(RasterContext& context, fonts::FontDb& db, const text::GlyphRun& run, std::uint32_t glyph_id,
                const core::Affine& glyph_transform, double override_opacity, const GlyphGradient* gradient,
                const ColorGlyphBudget& color_budget) {
  if (!run.face) return;
  const double f = run.opacity * override_opacity;
  const double g = run_font_scale(run);
  const bool has_fill = model::unpack_rgba(run.color).a != 0;
  if ((!has_fill || !(f > 0)) && !run.outline) return;

  // A colour glyph takes precedence over a gradient and gets no synthetic
  // bold or italic; a run with a text outline is always drawn by outlines.
  if (f > 0 && !run.outline && fonts::face_is_color(*run.face) &&
      draw_color_glyph(context, db, run.face, glyph_id, glyph_transform, g, run.color, f, color_budget))
    return;

  const fonts::GlyphOutline outline = fetch_glyph_outline(db, run.face, glyph_id);
  if (!outline || outline->empty()) return;

  const core::Affine units = glyph_units_transform(run);
  context.set_transform(glyph_transform * units);
  if (gradient != nullptr && gradient->paint != nullptr && f > 0) {
    if (const std::optional<core::Affine> to_units = units.inverse()) {
      context.set_paint(*gradient->paint);
      context.set_paint_transform(*to_units * gradient->paint_transform);
      context.fill_path(*outline);
      context.set_paint_transform(core::Affine::identity());
    }
  } else if (f > 0 && has_fill) {
    context.set_paint(color_to_paint(run.color, f));
    context.fill_glyph(outline);
    if (run.synthetic_bold) {
      context.set_stroke(round_stroke(SYNTHETIC_BOLD_STROKE_EM * units_per_em(run)));
      context.stroke_path(*outline);
    }
  }
  if (run.outline) {
    context.set_paint(color_to_paint(run.outline->color, override_opacity));
    context.set_stroke(round_stroke(run.outline->width / std::fmax(g, MIN_FONT_SCALE)));
    context.stroke_path(*outline);
  }
}

}  // namespace vantrel::render
