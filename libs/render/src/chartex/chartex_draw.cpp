// The entry of the chart-extension layouts: the first series' value list,
// then the funnel, region map, treemap or sunburst of the chart's kind; and
// the colours, fills and texts the layouts share.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/series_marks.hpp"
#include "chartex/chartex.hpp"
#include "vantrel/core/numbers.hpp"

namespace vantrel::render {
namespace {

// A levelled sunburst: outer radius as a fraction of half the plot box's
// smaller side, and the innermost radius as a fraction of the outer one.
constexpr double SUNBURST_RADIUS_FRACTION = 0.95;
constexpr double SUNBURST_CORE_FRACTION = 0.2;

// Draws nothing for an empty tree or a top-level sum that is not above 0 (NaN included).
void draw_sunburst_levels(ChartDrawContext& chart) {
  const std::vector<model::CategoryTreeNode> tree = model::category_tree(chart.chart);
  if (tree.empty()) return;
  double total = -0.0;
  for (const model::CategoryTreeNode& node : tree) total += node.value;
  if (!(total > 0)) return;
  // At least one ring, so the ring width below never divides by zero.
  const std::size_t depth = std::max<std::size_t>(category_tree_depth(tree), 1);
  const core::Rect& plot = chart.plot;
  // A 400 by 300 plot gives outer 142.5 and inner 28.5, so a tree 3 levels deep has rings 38 wide.
  const double outer = std::fmin(plot.width(), plot.height()) * 0.5 * SUNBURST_RADIUS_FRACTION;
  const double inner = SUNBURST_CORE_FRACTION * outer;
  const RingGeometry rings{{(plot.x0 + plot.x1) / 2, (plot.y0 + plot.y1) / 2},
                           inner,
                           (outer - inner) / static_cast<double>(depth),
                           total};
  // The angle -pi/2 is twelve o'clock because page y grows downwards; the top level shares the
  // whole circle as level 0.
  draw_sunburst_rings(chart, tree, -std::numbers::pi / 2, 2 * std::numbers::pi, 0, rings,
                      series_color_source(chart.style, chart.chart));
}

}  // namespace

std::vector<double> chartex_value_list(const model::ChartSeries& series) {
  std::vector<double> values;
  values.reserve(series.values.size());
  // One entry per series value, so index i stays aligned with category i even where a value is
  // dropped to 0.
  for (const std::optional<double>& v : series.values) values.push_back(v && *v > 0 ? *v : 0.0);
  return values;
}

std::string chartex_number_code(const model::Chart& chart, const model::ChartSeries& series) {
  if (series.label_format) return *series.label_format;
  return chart.value_axis_format.value_or("General");
}

std::uint8_t round_channel(double value) { return core::saturating_cast<std::uint8_t>(std::round(value)); }

model::PackedColor lighten_color(model::PackedColor color, double m) {
  const model::Rgba8 c = model::unpack_rgba(color);
  // Moves a channel towards 255 by the fraction m: channel 100 with m 0.5 gives 177.5, rounded to
  // 178.
  auto lift = [m](std::uint8_t channel) { return round_channel((255.0 - channel) * m + channel); };
  return model::pack_rgba(lift(c.r), lift(c.g), lift(c.b), 255);
}

void fill_chartex_rect(ChartDrawContext& chart, const core::Rect& rect, model::PackedColor color) {
  set_chart_paint(chart, color);
  chart.raster.fill_rect(rect);
}

void draw_chartex_text(ChartDrawContext& chart, std::string_view text, const core::Rect& box,
                       const ChartTextStyle& style) {
  if (text.empty()) return;
  draw_chart_text(chart, chart.frame.transform, text, box, style);
}

void draw_chartex(ChartDrawContext& chart) {
  const model::Chart& data = chart.chart;
  // Without a series nothing is drawn.
  if (data.series.empty()) return;
  const model::ChartSeries& series = data.series.front();
  using Kind = model::PlotKind;
  if (data.plot_kind == Kind::RegionMap) {
    // Region maps are handled before the value list, since they use the categories and raw values
    // and keep missing ones.
    draw_region_map(chart);
    return;
  }
  const std::vector<double> values = chartex_value_list(series);
  // Every layout is skipped when no value is above 0.
  if (std::none_of(values.begin(), values.end(), [](double v) { return v > 0; })) return;
  switch (data.plot_kind) {
    case Kind::Funnel:
      draw_funnel(chart, values);
      break;
    case Kind::Treemap: {
      std::optional<ValueLabelContext> labels;
      // Tile values are shown only when the series asks for value labels.
      if (series_shows_values(data, series)) labels = ValueLabelContext{&data, &series};
      if (data.category_levels.empty()) {
        draw_flat_treemap(chart, values, labels);
        break;
      }
      const std::vector<model::CategoryTreeNode> tree = model::category_tree(data);
      // The tree fills the whole plot box at depth 0; a spent budget just ends the drawing.
      draw_treemap_levels(chart, tree, chart.plot, series_color_source(chart.style, data), labels, 0);
      break;
    }
    case Kind::Sunburst:
      if (data.category_levels.empty())
        draw_flat_sunburst(chart, values);
      else
        draw_sunburst_levels(chart);
      break;
    // Other plot kinds draw nothing here.
    default:
      break;
  }
}

}  // namespace vantrel::render
