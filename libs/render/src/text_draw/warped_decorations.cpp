// One decoration band of warped text: its rectangles (a wavy band as one
// straight band of the wave's width) bent with the line nearest the band's
// middle, each filled in the band's colour.
#include <algorithm>

#include "text_draw/decoration_draw.hpp"
#include "text_draw/text_warp.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {

void draw_warped_decorations(const WarpedDrawing& drawing, const text::LaidOutText& laid,
                             std::span<const ParagraphOverride> overrides, const text::TextDecoration& decoration) {
  const AppliedOverride o = paragraph_override_for(overrides, decoration.paragraph);
  if (o.hidden) return;
  const std::optional<std::size_t> line =
      warped_line_of(laid, decoration.paragraph, (decoration.top + decoration.bottom) / 2);
  if (!line) return;
  RasterContext& context = drawing.context;
  context.set_transform(drawing.frame * core::Affine::translate(o.dx, o.dy));
  context.set_paint(color_to_paint(decoration.color, std::clamp(o.opacity, 0.0, 1.0)));
  for (const core::Rect& rect : dash_segments(decoration)) {
    const core::Path band = core::rect_path(rect);
    if (spend_warp_points(drawing.budget, drawing.budget_warned, count_bend_points(band, drawing.precision)))
      context.fill_path(bend_path(band, drawing.map, *line, drawing.precision));
    else
      context.fill_path(band);
  }
}

}  // namespace vantrel::render
