// The door into chart drawing: render_chart builds the frame and the draw
// context and dispatches by kind.
#include "chart/chart_draw.hpp"
#include "slide/shape_draw.hpp"

namespace vantrel::render {

void render_chart(SlideRenderState& state, RasterContext& context, const model::StyleContext& style,
                  const model::Chart& chart, const core::Affine& transform, double w, double h) {
  const ChartFrame frame{transform, w, h};
  ChartNumberFormats formats;
  ChartDrawContext draw{state, context, style, chart, frame, slide_text_resources(state), formats};
  draw.plot = core::Rect{0, 0, w, h};
  switch (chart.plot_kind) {
    case model::PlotKind::Pie:
    case model::PlotKind::Doughnut:
      draw_pie_chart(draw);
      break;
    case model::PlotKind::Radar:
    case model::PlotKind::RadarFilled:
      draw_radar_chart(draw);
      break;
    default:
      draw_cartesian_chart(draw);
      break;
  }
}

}  // namespace vantrel::render
