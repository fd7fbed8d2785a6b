// The chart frame's decorations: the legend entries of each kind of chart,
// their estimated widths, where the legend goes and what it leaves for the
// plot, and the drawing of the title and the legend.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_draw.hpp"

namespace vantrel::render {

struct LegendOutline {
  model::PackedColor color{};
  double width = 0;  // points, 0..20
};

struct LegendEntry {
  std::string label;
  ChartSwatch swatch;
  std::optional<LegendOutline> outline;
};

// "Increase", "Decrease" and "Total" in series colours 0, 1 and 2.
std::vector<LegendEntry> waterfall_legend_entries(const model::StyleContext& style, const model::Chart& chart);
// One entry per category text, in the colour of wedge i of the first series.
std::vector<LegendEntry> category_legend_entries(const model::StyleContext& style, const model::Chart& chart);
// One entry per series, its swatch (and outline) by the series' kind.
std::vector<LegendEntry> series_legend_entries(const model::StyleContext& style, const model::Chart& chart);
// The entries of the chart's kind: waterfall, category or series entries,
// none for the chart-extension kinds.
std::vector<LegendEntry> chart_legend_entries(const model::StyleContext& style, const model::Chart& chart);

// Each entry's estimated width: 1.6 s plus 0.55 s per character of its label.
std::vector<double> legend_entry_widths(const std::vector<LegendEntry>& entries, double s);

// Where the legend stands and the plot box it leaves (frame points). Without
// a legend `shown` is false and the plot box is the frame inside its margins
// below `top`.
struct LegendLayout {
  bool shown = false;
  bool vertical = false;
  core::Point start;  // top-left of the first entry
  double width = 0;
  double height = 0;
  core::Rect plot;
};

LegendLayout layout_chart_legend(const std::vector<LegendEntry>& entries, const std::optional<std::string>& position,
                                 bool overlay, double w, double h, double top, double s);

// Draws the title (when the chart has one) and returns the top of what is
// left below it.
double draw_chart_title(ChartDrawContext& chart);

// Draws each entry's swatch, outline and label from the layout's start.
void draw_chart_legend(ChartDrawContext& chart, const std::vector<LegendEntry>& entries, const LegendLayout& layout);

}  // namespace vantrel::render
