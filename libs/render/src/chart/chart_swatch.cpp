// Painting a chart swatch (a legend square or a bar) over a rectangle.
#include <variant>

#include "chart/chart_draw.hpp"
#include "vantrel/render/pattern_fill.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {

// Solid swatches set the frame transform themselves; patterns hand it to draw_pattern_fill with
// the rectangle as a path. Any other swatch kind, such as swatch::NoFill, paints nothing.
void fill_chart_swatch(ChartDrawContext& chart, const ChartSwatch& swatch, const core::Rect& frame_rect) {
  RasterContext& raster = chart.raster;
  if (const auto* solid = std::get_if<swatch::Solid>(&swatch)) {
    raster.set_transform(chart.frame.transform);
    raster.set_fill_rule(FillRule::NonZero);
    raster.set_paint(color_to_paint(solid->color, 1.0));
    raster.fill_rect(frame_rect);
  } else if (const auto* pattern = std::get_if<swatch::Pattern>(&swatch)) {
    // The fill rule is set before the pattern call, which receives the raster with it already in
    // place.
    raster.set_fill_rule(FillRule::NonZero);
    draw_pattern_fill(raster, pattern->preset, pattern->foreground, pattern->background, 1.0,
                      core::rect_path(frame_rect), chart.frame.transform);
  }
}

}  // namespace vantrel::render
