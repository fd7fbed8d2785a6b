// The chart's area fills (chart space and plot area) and its title.
#include "chart/legend.hpp"
#include "vantrel/render/fill_paint.hpp"

namespace vantrel::render {
namespace {

constexpr double FRAME_MARGIN = 0.04;
// Title size as a multiple of s when the chart sets none; its box height and
// the room it takes, as multiples of the title size.
constexpr double TITLE_SCALE = 1.4;
constexpr double TITLE_BOX = 1.3;
constexpr double TITLE_ROOM = 1.7;

}  // namespace

void fill_chart_area(ChartDrawContext& chart, const model::Fill& fill, const core::Rect& rect) {
  static const model::Presentation no_presentation;
  const model::Presentation& presentation = chart.style.presentation ? *chart.style.presentation : no_presentation;
  chart.raster.set_transform(chart.frame.transform);
  chart.raster.set_fill_rule(FillRule::NonZero);
  apply_fill(chart.raster, chart.style, fill, std::nullopt, core::rect_path(rect), rect, chart.frame.transform,
             model::PathFillMode::norm, 1.0, presentation, chart.state.work_budget);
}

double draw_chart_title(ChartDrawContext& chart) {
  const double w = chart.frame.width;
  const double top = FRAME_MARGIN * chart.frame.height;
  if (!chart.chart.title) return top;
  const double t = chart.chart.title_size.value_or(TITLE_SCALE * chart.text_size);
  draw_chart_text(chart, chart.frame.transform, *chart.chart.title, core::Rect{0, top, w, top + TITLE_BOX * t},
                  ChartTextStyle{t, chart.text_color, 1, 0, false});
  return top + TITLE_ROOM * t;
}

}  // namespace vantrel::render
