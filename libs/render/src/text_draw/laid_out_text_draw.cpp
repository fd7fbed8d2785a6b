/*
 * Draws laid-out text in a fixed order. text_frame_transform builds the frame: the shape's
 * transform, un-mirrored for mirrored shapes and rotated about the box centre. Onto it go
 * decorations behind the text, then the effect passes, then the glyphs, then the remaining
 * decorations. In the glyph pass each run is skipped when invisible or when its paragraph is
 * hidden, and shifted by its paragraph override. Gradient runs get one gradient paint per line,
 * spanning that line's caret extent. slide_text_resources gathers the font database and the
 * slide's budgets for these calls.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "text_draw/decoration_draw.hpp"
#include "text_draw/glyph_draw.hpp"
#include "text_draw/paragraph_override.hpp"
#include "text_draw/text_draw.hpp"
#include "text_draw/text_effects.hpp"
#include "vantrel/render/gradient_paint.hpp"

namespace vantrel::render {
namespace {

// Stop colours arrive resolved; a scheme colour left in a stop resolves
// against this map and comes out opaque black.
model::ResolvedColorMap black_color_map() {
  // Every entry of the map is opaque black.
  model::ResolvedColorMap map;
  map.colors.fill(model::OPAQUE_BLACK);
  return map;
}

// The line a glyph of a gradient run sits on: among its paragraph's lines
// the one whose baseline is nearest (the earlier on a tie); line 0 when the
// paragraph has no lines.
std::size_t line_of_glyph(const text::LaidOutText& laid, std::uint64_t paragraph, double y) {
  const std::size_t count = laid.lines.size();
  std::optional<std::size_t> best;
  double best_distance = 0;
  const auto consider = [&](std::size_t i) {
    const double distance = std::fabs(laid.lines[i].baseline - y);
    // The strict < keeps the earlier line on a tie; baselines 10 and 30 with y = 20 give the line
    // at 10.
    if (!best || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  };
  // The paragraph's recorded line range is used when it is known and starts inside the line list;
  // otherwise all lines are scanned for the paragraph.
  if (paragraph < laid.paragraph_lines.size()) {
    const auto [first, lines] = laid.paragraph_lines[paragraph];
    if (lines == 0) return 0;
    if (first < count) {
      // The range is cut to the line count, so a recorded count past the end cannot overrun.
      const std::uint64_t end = std::min<std::uint64_t>(first + std::min<std::uint64_t>(lines, count), count);
      for (std::uint64_t i = first; i < end; ++i) consider(static_cast<std::size_t>(i));
      // With lines ≥ 1 and first < count the range is non-empty, so best is set.
      return *best;
    }
  }
  for (std::size_t i = 0; i < count; ++i)
    if (laid.lines[i].paragraph == paragraph) consider(i);
  return best.value_or(0);
}

// The rectangle a line's gradient spans: the line's caret extent and its
// top and bottom, or the whole box when the line has no usable extent.
core::Rect gradient_rect(const text::LaidOutText& laid, std::size_t line, const core::Rect& box) {
  if (line >= laid.lines.size()) return box;
  const text::TextLine& l = laid.lines[line];
  // A line with no carets leaves ±infinity, which fails the finiteness test below.
  double left = INFINITY, right = -INFINITY;
  for (const double x : l.carets) {
    left = std::fmin(left, x);
    right = std::fmax(right, x);
  }
  const core::Rect rect{left, l.top, right, l.bottom};
  const bool usable = std::isfinite(left) && std::isfinite(right) && std::isfinite(l.top) &&
                      std::isfinite(l.bottom) && left < right && l.top < l.bottom;
  return usable ? rect : box;
}

Paint line_gradient_paint(const text::GlyphRun& run, const text::LaidOutText& laid, std::size_t line,
                          const core::Rect& box, double opacity) {
  // The black map is built once and shared by all calls.
  static const model::ResolvedColorMap black = black_color_map();
  GradientStops stops;
  stops.reserve(run.gradient->stops.size());
  for (const model::GradientStop& stop : run.gradient->stops)
    stops.emplace_back(stop.position, model::resolve_color_with_map(stop.color, black, std::nullopt));
  return make_gradient_paint(*run.gradient, std::move(stops), gradient_rect(laid, line, box), opacity);
}

void draw_glyph_pass(RasterContext& context, const TextResources& resources, const text::LaidOutText& laid,
                     const core::Rect& box, const core::Affine& frame,
                     std::span<const ParagraphOverride> overrides) {
  for (const text::GlyphRun& run : laid.runs) {
    // A run is skipped only when it is neither filled nor outlined.
    const bool filled = run.opacity > 0 && model::unpack_rgba(run.color).a != 0;
    if (!filled && !run.outline) continue;
    const AppliedOverride o = paragraph_override_for(overrides, run.paragraph);
    if (o.hidden) continue;
    const core::Affine shifted = frame * core::Affine::translate(o.dx, o.dy);
    const bool gradient = run.gradient && !run.gradient->stops.empty();
    // All runs share the slide's budget pointers, so the colour-glyph budget is drawn down across
    // the whole text.
    const ColorGlyphBudget color_budget{resources.color_glyph_budget, resources.color_glyph_budget_warned};
    // Gradient paints of this run, built once per line.
    std::vector<std::pair<std::size_t, Paint>> paints;
    for (const text::PositionedGlyph& glyph : run.glyphs) {
      const core::Affine glyph_transform = shifted * glyph_placement(run, glyph);
      if (!gradient) {
        draw_glyph(context, resources.db, run, glyph.glyph_id, glyph_transform, o.opacity, nullptr, color_budget);
        continue;
      }
      const std::size_t line = line_of_glyph(laid, run.paragraph, glyph.y);
      auto it = std::find_if(paints.begin(), paints.end(), [&](const auto& p) { return p.first == line; });
      if (it == paints.end()) {
        // The paint takes the override's opacity times the run's opacity.
        paints.emplace_back(line, line_gradient_paint(run, laid, line, box, o.opacity * run.opacity));
        it = std::prev(paints.end());
      }
      // Translating by minus the pen position maps layout coordinates to the glyph's pen space, so
      // glyphs on one line share one continuous gradient.
      const GlyphGradient paint{&it->second, core::Affine::translate(-glyph.x, -glyph.y)};
      draw_glyph(context, resources.db, run, glyph.glyph_id, glyph_transform, o.opacity, &paint, color_budget);
    }
  }
}

}  // namespace

TextResources slide_text_resources(SlideRenderState& state) {
  return TextResources{fonts::font_db(),         state.text_budget,         state.blur_budget,
                       state.blur_budget_warned,  &state.warp_budget,        &state.warp_budget_warned,
                       &state.color_glyph_budget, &state.color_glyph_budget_warned};
}

core::Affine text_frame_transform(const core::Affine& transform, const core::Rect& box, double angle_degrees) {
  const double cx = (box.x0 + box.x1) / 2;
  const double cy = (box.y0 + box.y1) / 2;
  // A non-finite box centre leaves the transform with no un-mirroring and no rotation.
  if (!std::isfinite(cx) || !std::isfinite(cy)) return transform;
  core::Affine frame = transform;
  // Text reads forwards inside a mirrored shape; a vertical flip thus shows
  // it turned by 180 degrees.
  if (transform.b * transform.c > transform.a * transform.d) frame = frame * core::Affine{-1, 0, 0, 1, 2 * cx, 0};
  // A zero or non-finite angle adds no rotation.
  if (std::isfinite(angle_degrees) && angle_degrees != 0)
    frame = frame * core::Affine::rotate_about(angle_degrees * M_PI / 180, {cx, cy});
  return frame;
}

void draw_laid_out_text(RasterContext& context, const TextResources& resources, const text::LaidOutText& laid,
                        const core::Rect& box, const core::Affine& transform,
                        std::span<const ParagraphOverride> overrides) {
  const core::Affine frame = text_frame_transform(transform, box, laid.angle);
  for (const text::TextDecoration& decoration : laid.decorations)
    if (decoration.behind_text) draw_text_decoration(overrides, frame, context, decoration);
  draw_text_effect_passes(context, resources, laid, frame, overrides);
  draw_glyph_pass(context, resources, laid, box, frame, overrides);
  for (const text::TextDecoration& decoration : laid.decorations)
    if (!decoration.behind_text) draw_text_decoration(overrides, frame, context, decoration);
}

void layout_and_draw_text_body(RasterContext& context, const TextResources& resources,
                               const model::StyleContext& style, const model::Shape& shape,
                               const model::TextBody& body, const core::Affine& transform,
                               const text::TextLayoutRequest& request) {
  // The body is laid out with autofit under the text budget and drawn without paragraph overrides.
  const text::LaidOutText laid =
      text::layout_text_body_autofit(resources.db, style, shape, body, request, resources.text_budget);
  draw_laid_out_text(context, resources, laid, request.box, transform, {});
}

}  // namespace vantrel::render
