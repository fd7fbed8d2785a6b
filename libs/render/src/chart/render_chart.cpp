// The door into chart drawing: render_chart builds the frame and the draw
// context once per chart; draw_chart paints what every kind shares (fill,
// title, legend, plot box) and dispatches by kind.
#include <cmath>

#include "chart/chart_draw.hpp"
#include "chart/legend.hpp"
#include "chartex/box_whisker_draw.hpp"
#include "slide/shape_draw.hpp"
#include "vantrel/model/histogram.hpp"

namespace vantrel::render {
namespace {

// The base text size when the chart sets none: the frame's smaller side
// over 22, kept to 7..18 points.
constexpr double TEXT_SIZE_DIVISOR = 22.0;
// Text size bounds applied only when the chart sets no size of its own.
constexpr double MIN_TEXT_SIZE = 7.0;
constexpr double MAX_TEXT_SIZE = 18.0;
// The default text colour: tx1 at 65 % luminance plus 35 %.
constexpr std::int32_t TEXT_LUM_MOD = 65000;
constexpr std::int32_t TEXT_LUM_OFF = 35000;

// The chart's own text colour if set, else the scheme's tx1 with lumMod 65000 and lumOff 35000,
// resolved against the style.
model::PackedColor default_text_color(const model::StyleContext& style, const model::Chart& chart) {
  using Kind = model::ColorTransformKind;
  const model::Color color =
      chart.text_color
          ? *chart.text_color
          : model::scheme_color(model::SchemeColor::tx1, {{Kind::lumMod, TEXT_LUM_MOD}, {Kind::lumOff, TEXT_LUM_OFF}});
  return model::resolve_color(style, color, std::nullopt);
}

// An explicit size is returned unclamped. Otherwise, for example, a 440 × 300 frame gives 300 / 22
// ≈ 13.6; 100 × 100 gives 4.5, raised to 7; 600 × 800 gives 27.3, cut to 18.
double base_text_size(const model::Chart& chart, double w, double h) {
  if (chart.text_size) return *chart.text_size;
  return std::fmin(std::fmax(std::fmin(w, h) / TEXT_SIZE_DIVISOR, MIN_TEXT_SIZE), MAX_TEXT_SIZE);
}

// Order matters here: text colour and size are set before the title and legend use them. The
// legend layout then yields the plot rectangle that each kind draws into.
void draw_chart(ChartDrawContext& draw) {
  const model::Chart& chart = draw.chart;
  draw.text_color = default_text_color(draw.style, chart);
  // The chart-space fill covers the whole frame, from (0, 0) to its width and height, beneath
  // everything else.
  if (chart.chart_space_fill)
    fill_chart_area(draw, *chart.chart_space_fill, core::Rect{0, 0, draw.frame.width, draw.frame.height});
  draw.text_size = base_text_size(chart, draw.frame.width, draw.frame.height);
  // The title's result is handed to the legend layout as its top, so the legend and plot are
  // placed below the title.
  const double top = draw_chart_title(draw);
  const std::vector<LegendEntry> entries = chart_legend_entries(draw.style, chart);
  const LegendLayout legend = layout_chart_legend(entries, chart.legend_position, chart.legend_overlay,
                                                  draw.frame.width, draw.frame.height, top, draw.text_size);
  draw_chart_legend(draw, entries, legend);
  draw.plot = legend.plot;
  // Once the mark budget warning has been raised, the plot body is skipped, leaving the fill,
  // title and legend.
  if (draw.state.chart_mark_budget_warned) return;
  using Kind = model::PlotKind;
  // Every kind not listed, including the derived histogram and box charts, takes the cartesian
  // path.
  switch (chart.plot_kind) {
    case Kind::Pie:
    case Kind::Doughnut:
      draw_pie_chart(draw);
      break;
    case Kind::Funnel:
    case Kind::Treemap:
    case Kind::Sunburst:
    case Kind::RegionMap:
      draw_chartex(draw);
      break;
    case Kind::Radar:
    case Kind::RadarFilled:
      draw_radar_chart(draw);
      break;
    default:
      draw_cartesian_chart(draw);
      break;
  }
}

}  // namespace

void render_chart(SlideRenderState& state, RasterContext& context, const model::StyleContext& style,
                  const model::Chart& chart, const core::Affine& transform, double w, double h) {
  using Kind = model::PlotKind;
  // The warning lives in the slide state, so once one chart spends the budget, later charts on the
  // same slide draw nothing.
  if (state.chart_mark_budget_warned) return;
  // One number-format cache per render_chart call, shared by reference with the draw context.
  ChartNumberFormats formats;
  const auto draw_derived = [&](const model::Chart& drawn, const BoxStats* box_statistics) {
    const ChartFrame frame{transform, w, h, box_statistics};
    ChartDrawContext draw{state, context, style, drawn, frame, slide_text_resources(state), formats};
    draw_chart(draw);
  };
  switch (chart.plot_kind) {
    case Kind::Histogram:
    case Kind::Pareto:
      draw_derived(model::histogram_chart(chart), nullptr);
      break;
    // box outlives the draw because the frame keeps a pointer to box.stats, and both live in this
    // block.
    case Kind::BoxWhisker: {
      const BoxChart box = box_whisker_chart(chart);
      draw_derived(box.chart, &box.stats);
      break;
    }
    default:
      draw_derived(chart, nullptr);
      break;
  }
}

}  // namespace vantrel::render
