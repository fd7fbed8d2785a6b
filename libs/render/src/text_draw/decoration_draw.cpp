/*
 * Draws text decoration bands. draw_text_decoration applies the paragraph's override (hidden,
 * offset, opacity) and sets transform and paint, then calls fill_decoration_band. Solid and dashed
 * bands fill the rectangles from dash_segments. Wavy bands stroke a zigzag built by
 * wavy_line_points.
 */
#include "text_draw/decoration_draw.hpp"

#include <cmath>

#include "text_draw/glyph_draw.hpp"
#include "text_draw/paragraph_override.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/render_helpers.hpp"
#include "vantrel/text/underline.hpp"

namespace vantrel::render {
namespace {

// Smallest dash unit and wave step, in points.
constexpr double MIN_DASH_UNIT = 0.1;
constexpr double MIN_WAVE_STEP = 0.1;
// Thinnest wave line, in points.
constexpr double MIN_WAVE_WIDTH = 0.01;

// `x` cut at `right`; `x` itself when `right` is not a number.
double cut_at(double x, double right) { return std::isnan(right) ? x : std::fmin(x, right); }

}  // namespace

void draw_text_decoration(std::span<const ParagraphOverride> overrides, const core::Affine& frame_transform,
                          RasterContext& context, const text::TextDecoration& decoration) {
  const AppliedOverride o = paragraph_override_for(overrides, decoration.paragraph);
  if (o.hidden) return;
  // The override's offset is applied inside the frame, in layout coordinates.
  context.set_transform(frame_transform * core::Affine::translate(o.dx, o.dy));
  context.set_paint(color_to_paint(decoration.color, o.opacity));
  fill_decoration_band(context, decoration);
}

void fill_decoration_band(RasterContext& context, const text::TextDecoration& decoration) {
  const text::TextDecoration& d = decoration;
  if (d.kind != text::DecorationKind::Wavy) {
    for (const core::Rect& rect : dash_segments(d)) context.fill_rect(rect);
    return;
  }
  // Each zigzag segment is half a wavelength; for example, wavelength 4 over a band 10 wide gives
  // step 2, five steps and six points.
  const double step = std::fmax(d.wavelength * 0.5, MIN_WAVE_STEP);
  const double steps = std::ceil(std::fmax(d.right - d.left, 0.0) / step);
  // saturating_cast keeps an infinite or huge step count finite, and MAX_WAVE_STEPS caps it.
  const std::uint64_t n = std::min(core::saturating_cast<std::uint64_t>(steps), MAX_WAVE_STEPS);
  const std::vector<core::Point> points = wavy_line_points(d.left, d.top, d.right, d.bottom, step, n);
  core::Path wave;
  // The point list always holds n + 1 ≥ 1 points, so front() exists.
  wave.move_to(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) wave.line_to(points[i]);
  context.set_stroke(round_stroke(std::fmax(d.wave_width, MIN_WAVE_WIDTH)));
  context.stroke_path(wave);
}

std::vector<core::Rect> dash_segments(const text::TextDecoration& decoration) {
  const text::TextDecoration& d = decoration;
  if (d.kind == text::DecorationKind::Wavy) {
    const double middle = (d.top + d.bottom) / 2;
    return {core::Rect{d.left, middle - d.wave_width / 2, d.right, middle + d.wave_width / 2}};
  }
  const std::span<const double> pattern = text::dash_preset_pattern(d.dash_preset);
  // A preset outside the table (no layout makes one) draws a solid band.
  if (d.kind == text::DecorationKind::Solid || pattern.empty()) return {core::Rect{d.left, d.top, d.right, d.bottom}};
  // Dash and gap lengths are pattern entries times the band's thickness; thickness 2 and entry 3
  // give a 6-point dash.
  const double unit = std::fmax(d.bottom - d.top, MIN_DASH_UNIT);
  std::vector<core::Rect> dashes;
  double x = d.left;
  // Even pattern entries are dashes and odd ones are gaps. The loop ends at the band's right edge
  // or at MAX_DECORATION_DASHES; a NaN right edge stops it at once.
  for (std::size_t i = 0; d.right > x && dashes.size() < MAX_DECORATION_DASHES; ++i) {
    const double next = x + pattern[i % pattern.size()] * unit;
    if (i % 2 == 0) dashes.push_back(core::Rect{x, d.top, cut_at(next, d.right), d.bottom});
    x = next;
  }
  return dashes;
}

std::vector<core::Point> wavy_line_points(double left, double top, double right, double bottom, double step,
                                          std::uint64_t n) {
  std::vector<core::Point> points;
  points.reserve(static_cast<std::size_t>(n) + 1);
  for (std::uint64_t i = 0; i <= n; ++i)
    points.push_back({cut_at(left + static_cast<double>(i) * step, right), i % 2 == 0 ? top : bottom});
  return points;
}

}  // namespace vantrel::render
