// Laid-out text drawn through a warp: every glyph outline is placed in
// layout coordinates and gives its line ink and a reference height, the
// lines are fitted onto the warp's guides, and each outline and band is bent
// with its line and filled. Gradients, colour glyphs, shadows and glows are
// not drawn for warped text: runs are filled in their solid colour.
#include <algorithm>
#include <cmath>

#include "text_draw/glyph_draw.hpp"
#include "text_draw/outline_cache.hpp"
#include "text_draw/text_warp.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {
namespace {

// Synthetic bold: a stroke of this fraction of the size around the outline.
constexpr double SYNTHETIC_BOLD_STROKE_SIZE = 0.025;
// Where a face's reference height lies between its descender and ascender.
constexpr double REFERENCE_ASCENT_SHARE = 0.375;

struct WarpedGlyph {
  core::Path outline;  // layout coordinates
  const text::GlyphRun* run = nullptr;
  std::size_t line = 0;
  AppliedOverride applied;
};

// Every drawn glyph placed in layout coordinates, with what it gives its line.
std::vector<WarpedGlyph> place_glyphs(const TextResources& resources, const text::LaidOutText& laid,
                                      std::span<const ParagraphOverride> overrides, std::vector<WarpLineInk>& ink) {
  std::vector<WarpedGlyph> items;
  for (const text::GlyphRun& run : laid.runs) {
    if (!run.face) continue;
    const double s = run_font_scale(run);
    const double k = run.synthetic_italic ? SYNTHETIC_ITALIC_SLANT : 0.0;
    for (const text::PositionedGlyph& glyph : run.glyphs) {
      const std::optional<std::size_t> line = warped_line_of(laid, run.paragraph, glyph.y);
      if (!line) continue;
      const fonts::GlyphOutline outline = fetch_glyph_outline(resources.db, run.face, glyph.glyph_id);
      if (!outline || outline->empty()) continue;
      WarpLineInk& got = ink[*line];
      const double offset = warp_reference_offset(run);
      got.reference_offset = got.reference_offset ? std::fmax(*got.reference_offset, offset) : offset;
      core::Path placed = outline->transformed(core::Affine{s, 0, k * s, s, glyph.x, glyph.y});
      if (const std::optional<core::Rect> bounds = placed.bounding_box()) {
        const bool finite = std::isfinite(bounds->x0) && std::isfinite(bounds->y0) && std::isfinite(bounds->x1) &&
                            std::isfinite(bounds->y1);
        if (finite) got.ink = got.ink ? got.ink->united(*bounds) : *bounds;
      }
      items.push_back(WarpedGlyph{std::move(placed), &run, *line, paragraph_override_for(overrides, run.paragraph)});
    }
  }
  return items;
}

void draw_glyph_item(const WarpedDrawing& drawing, const WarpedGlyph& item) {
  const text::GlyphRun& run = *item.run;
  const double f = run.opacity * item.applied.opacity;
  const bool fills = f > 0 && model::unpack_rgba(run.color).a != 0;
  if (!fills && !run.outline) return;
  const bool bent =
      spend_warp_points(drawing.budget, drawing.budget_warned, count_bend_points(item.outline, drawing.precision));
  const core::Path shape = bent ? bend_path(item.outline, drawing.map, item.line, drawing.precision) : item.outline;
  RasterContext& context = drawing.context;
  context.set_transform(drawing.frame * core::Affine::translate(item.applied.dx, item.applied.dy));
  if (fills) {
    context.set_paint(color_to_paint(run.color, f));
    context.fill_path(shape);
    if (run.synthetic_bold) {
      context.set_stroke(round_stroke(SYNTHETIC_BOLD_STROKE_SIZE * run.size));
      context.stroke_path(shape);
    }
  }
  if (run.outline) {
    context.set_paint(color_to_paint(run.outline->color, item.applied.opacity));
    context.set_stroke(round_stroke(std::fmax(run.outline->width, 0.0)));
    context.stroke_path(shape);
  }
}

}  // namespace

double warp_reference_offset(const text::GlyphRun& run) {
  if (!run.face) return 0.0;
  const fonts::FaceMetrics& m = run.face->metrics;
  const double s = run.size / std::fmax(m.units_per_em, 1.0);
  const double v = s * (REFERENCE_ASCENT_SHARE * (m.ascender + m.descender) - m.descender);
  return std::clamp(v, -run.size, run.size);
}

void draw_warped_text(RasterContext& context, const TextResources& resources, const text::LaidOutText& laid,
                      const core::Rect& box, const core::Affine& transform,
                      std::span<const ParagraphOverride> overrides, const geom::MeasuredGuides& warp) {
  const core::Affine frame = text_frame_transform(transform, box, laid.angle);
  std::vector<WarpLineInk> ink(laid.lines.size());
  const std::vector<WarpedGlyph> items = place_glyphs(resources, laid, overrides, ink);

  // Without the slide's budget (a caller outside a slide) the body gets one
  // of its own.
  core::WorkBudget own_budget{WARPED_TEXT_POINT_BUDGET};
  bool own_warned = false;
  core::WorkBudget& budget = resources.warp_budget != nullptr ? *resources.warp_budget : own_budget;
  bool& warned = resources.warp_budget_warned != nullptr ? *resources.warp_budget_warned : own_warned;

  const std::vector<geom::WarpTextLine> lines = warp_line_geometry(laid.lines, ink);
  const geom::TextWarpMap map = geom::build_text_warp_map(warp, lines, laid.content_box, budget.remaining);
  std::uint64_t offset_points = 0;
  for (const geom::MeasuredPath& path : map.offset_paths) offset_points += path.points.size();
  budget.try_charge(offset_points);

  const WarpedDrawing drawing{context, budget, warned, frame, map, warp_precision(frame, map.magnification)};
  context.set_fill_rule(FillRule::NonZero);
  for (const text::TextDecoration& decoration : laid.decorations)
    if (decoration.behind_text) draw_warped_decorations(drawing, laid, overrides, decoration);
  for (const WarpedGlyph& item : items)
    if (!item.applied.hidden) draw_glyph_item(drawing, item);
  for (const text::TextDecoration& decoration : laid.decorations)
    if (!decoration.behind_text) draw_warped_decorations(drawing, laid, overrides, decoration);
  context.set_fill_rule(FillRule::NonZero);
}

}  // namespace vantrel::render
