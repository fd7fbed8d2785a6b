// Legend entries by kind of chart, the legend's place beside the plot, and
// its drawing.
#include <algorithm>
#include <cmath>
#include <variant>

#include "chart/legend.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/model/category_tree.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {
namespace {

// Frame margins and legend metrics, in fractions of the frame or multiples
// of the base text size s.
constexpr double FRAME_MARGIN = 0.04;
// The swatch square spans 0.3 s to 1 s below the entry's top and is 0.7 s wide, so it is 0.7 s on
// each side; the label box starts LABEL_INDENT s to the right of the entry's left edge.
constexpr double SWATCH_OFFSET = 0.3;
constexpr double SWATCH_SIDE = 0.7;
constexpr double LABEL_INDENT = 1.0;
constexpr double LABEL_HEIGHT = 1.3;
constexpr double LABEL_CHAR_WIDTH = 0.55;
// 1.6 s equals the horizontal advance in draw_chart_legend beyond the text width: the s added to
// the label box plus ENTRY_GAP s, so estimated and drawn widths agree.
constexpr double ENTRY_PADDING = 1.6;
constexpr double ROW_PITCH = 1.5;
constexpr double ROW_HEIGHT = 1.4;
constexpr double ENTRY_GAP = 0.6;
constexpr double PLOT_GAP = 0.5;
// Caps on the legend's width, as fractions of the frame width w; a longer legend is still drawn at
// full length and may spill past its box.
constexpr double MAX_VERTICAL_WIDTH = 0.4;
constexpr double MAX_HORIZONTAL_WIDTH = 0.9;
// Outline width in points when the series line gives none; stored widths are clamped to
// 0..MAX_OUTLINE_WIDTH, and drawing further caps them at OUTLINE_SIZE_CAP s.
constexpr double DEFAULT_OUTLINE_WIDTH = 0.75;
constexpr double MAX_OUTLINE_WIDTH = 20.0;
constexpr double OUTLINE_SIZE_CAP = 0.2;

// Yields a colour only for a SolidFill; no fill and every other fill kind give none.
std::optional<model::PackedColor> solid_color(const model::StyleContext& style,
                                              const std::optional<model::Fill>& fill) {
  if (!fill) return std::nullopt;
  if (const auto* solid = std::get_if<model::SolidFill>(&*fill))
    return model::resolve_color(style, solid->color, std::nullopt);
  return std::nullopt;
}

// The colour of an area: the solid fill, a pattern's foreground, else the
// series colour.
model::PackedColor area_color(const model::StyleContext& style, const model::Chart& chart,
                              const model::ChartSeries& series, unsigned i) {
  if (const std::optional<model::PackedColor> solid = solid_color(style, series.fill)) return *solid;
  // A pattern's background is never used for the legend colour; only its foreground is.
  if (series.fill)
    if (const auto* pattern = std::get_if<model::PatternFill>(&*series.fill))
      return model::resolve_color(style, pattern->foreground, std::nullopt);
  return series_color(style, chart, i);
}

// A series line counts only when it exists and its fill is solid; otherwise callers fall back to
// the area colour.
std::optional<model::PackedColor> line_color(const model::StyleContext& style, const model::ChartSeries& series) {
  return series.line ? solid_color(style, series.line->fill) : std::nullopt;
}

// In a combo chart a series whose own kind is Combo or AsChart counts as bar-like, matching the
// line stage, which skips those series.
bool legend_bar_like(const model::Chart& chart, const model::ChartSeries& series) {
  if (chart.plot_kind != model::PlotKind::Combo) return model::is_bar_like_kind(chart.plot_kind);
  return series.plot_kind == model::PlotKind::Combo || series.plot_kind == model::PlotKind::AsChart ||
         model::is_bar_like_kind(series.plot_kind);
}

// Combo charts take each series' own kind; other charts apply the chart kind to every series.
model::PlotKind legend_kind(const model::Chart& chart, const model::ChartSeries& series) {
  return chart.plot_kind == model::PlotKind::Combo ? series.plot_kind : chart.plot_kind;
}

LegendEntry series_entry(const model::StyleContext& style, const model::Chart& chart, const model::ChartSeries& series,
                         unsigned i) {
  // Starts with no fill and no outline; the branches below replace the swatch and may add the
  // outline.
  LegendEntry entry{series.name, swatch::NoFill{}, std::nullopt};
  if (legend_bar_like(chart, series)) {
    const model::PackedColor color = series_color(style, chart, i);
    // A single varied-colour series without its own fill shows a solid series colour; otherwise
    // the series fill decides, with the series colour passed along.
    entry.swatch = chart.vary_colors && chart.series.size() == 1 && !series.fill
                       ? ChartSwatch{swatch::Solid{color}}
                       : chart_fill_swatch(style, series.fill, color);
    if (const std::optional<model::PackedColor> outline = line_color(style, series)) {
      // Widths are clamped into 0..20, so 30 becomes 20 and -1 becomes 0; a zero width is later
      // skipped when drawing.
      const double width = series.line->width.value_or(DEFAULT_OUTLINE_WIDTH);
      entry.outline = LegendOutline{*outline, std::clamp(width, 0.0, MAX_OUTLINE_WIDTH)};
    }
  } else if (model::is_filled_area_kind(legend_kind(chart, series))) {
    entry.swatch = swatch::Solid{area_color(style, chart, series, i)};
  } else {
    const std::optional<model::PackedColor> line = line_color(style, series);
    // Line-like series show their solid line colour, else the same colour an area would use.
    entry.swatch = swatch::Solid{line ? *line : area_color(style, chart, series, i)};
  }
  return entry;
}

}  // namespace

std::vector<LegendEntry> waterfall_legend_entries(const model::StyleContext& style, const model::Chart& chart) {
  std::vector<LegendEntry> entries;
  // i++ runs once per label in order, so the three labels take series colours 0, 1 and 2
  // regardless of how many series the chart has.
  unsigned i = 0;
  for (const char* label : {"Increase", "Decrease", "Total"})
    entries.push_back(LegendEntry{label, swatch::Solid{series_color(style, chart, i++)}, std::nullopt});
  return entries;
}

std::vector<LegendEntry> category_legend_entries(const model::StyleContext& style, const model::Chart& chart) {
  // Each swatch shows its wedge's colour, taken from the first series as the wedges are.
  const std::size_t count = chart.categories.size();
  // With no series every wedge colour is looked up with a null data point.
  const std::vector<const model::ChartDataPoint*> points =
      chart.series.empty() ? std::vector<const model::ChartDataPoint*>(count, nullptr)
                           : first_points_by_index(chart.series.front(), count);
  std::vector<LegendEntry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    entries.push_back(LegendEntry{chart.categories[i], swatch::Solid{wedge_color(style, chart, points[i], i)},
                                  std::nullopt});
  return entries;
}

std::vector<LegendEntry> series_legend_entries(const model::StyleContext& style, const model::Chart& chart) {
  std::vector<LegendEntry> entries;
  entries.reserve(chart.series.size());
  for (std::size_t i = 0; i < chart.series.size(); ++i)
    entries.push_back(series_entry(style, chart, chart.series[i], static_cast<unsigned>(i)));
  return entries;
}

// Funnel and RegionMap return no entries, so layout_chart_legend reports no legend for them; every
// kind not listed uses one entry per series.
std::vector<LegendEntry> chart_legend_entries(const model::StyleContext& style, const model::Chart& chart) {
  using Kind = model::PlotKind;
  switch (chart.plot_kind) {
    case Kind::Waterfall:
      return waterfall_legend_entries(style, chart);
    case Kind::Pie:
    case Kind::Doughnut:
      return category_legend_entries(style, chart);
    case Kind::Treemap:
    case Kind::Sunburst:
      return tree_legend_entries(style, chart, model::category_tree(chart));
    case Kind::Funnel:
    case Kind::RegionMap:
      return {};
    default:
      return series_legend_entries(style, chart);
  }
}

// Example: label "Sales" (length 5 by core::utf8_length) at s = 10 gives 16 + 0.55 × 10 × 5 =
// 43.5.
std::vector<double> legend_entry_widths(const std::vector<LegendEntry>& entries, double s) {
  std::vector<double> widths;
  widths.reserve(entries.size());
  for (const LegendEntry& entry : entries)
    widths.push_back(ENTRY_PADDING * s + LABEL_CHAR_WIDTH * s * static_cast<double>(core::utf8_length(entry.label)));
  return widths;
}

LegendLayout layout_chart_legend(const std::vector<LegendEntry>& entries, const std::optional<std::string>& position,
                                 bool overlay, double w, double h, double top, double s) {
  LegendLayout layout;
  // With w = 400 and h = 300 the inner box runs x 16..384 and y top..288.
  const core::Rect inner{FRAME_MARGIN * w, top, (1 - FRAME_MARGIN) * w, (1 - FRAME_MARGIN) * h};
  layout.plot = inner;
  // Empty entries or a missing position leave shown false and the plot at the inner box.
  if (entries.empty() || !position) return layout;
  layout.shown = true;
  const std::string& p = *position;
  // Only "r", "l" and "tr" stack entries in a column; "t", "b" and any other string lay them in
  // one row.
  layout.vertical = p == "r" || p == "l" || p == "tr";
  const std::vector<double> widths = legend_entry_widths(entries, s);
  if (layout.vertical) {
    double widest = 0;
    for (const double width : widths) widest = std::fmax(widest, width);
    layout.width = std::fmin(widest, MAX_VERTICAL_WIDTH * w);
    // Each row takes ROW_PITCH s, so three entries at s = 10 are 45 tall.
    layout.height = static_cast<double>(entries.size()) * ROW_PITCH * s;
  } else {
    double sum = 0;
    for (const double width : widths) sum += width;
    layout.width = std::fmin(sum, MAX_HORIZONTAL_WIDTH * w);
    // A row legend is one row high.
    layout.height = ROW_HEIGHT * s;
  }
  const double W = layout.width;
  const double H = layout.height;
  // Centres the legend between top and the inner bottom, but never above top when the legend is
  // taller than that span.
  const double mid = std::fmax((top + inner.y1) / 2 - H / 2, top);
  core::Rect plot = inner;
  if (p == "l") {
    layout.start = {inner.x0, mid};
    plot.x0 = inner.x0 + W + PLOT_GAP * s;
  } else if (p == "t") {
    // Top and bottom legends are centred on the full frame width w, not the inner box.
    layout.start = {0.5 * w - W / 2, top};
    plot.y0 = top + H + PLOT_GAP * s;
  } else if (p == "b") {
    layout.start = {0.5 * w - W / 2, inner.y1 - H};
    plot.y1 = inner.y1 - H - PLOT_GAP * s;
  } else if (p == "tr") {
    layout.start = {inner.x1 - W, top};
    plot.x1 = inner.x1 - W - PLOT_GAP * s;
  } else {
    // "r" and every unrecognised position are placed at the right, vertically centred.
    layout.start = {inner.x1 - W, mid};
    plot.x1 = inner.x1 - W - PLOT_GAP * s;
  }
  // With overlay the plot keeps the whole inner box and the legend is drawn over it.
  if (!overlay) layout.plot = plot;
  return layout;
}

void draw_chart_legend(ChartDrawContext& chart, const std::vector<LegendEntry>& entries, const LegendLayout& layout) {
  if (!layout.shown) return;
  const double s = chart.text_size;
  double x = layout.start.x;
  double y = layout.start.y;
  const ChartTextStyle label_style{s, chart.text_color, 0, 1, false};
  for (const LegendEntry& entry : entries) {
    // Stops before each entry once the mark budget has been exceeded; draw_chart_text charges the
    // marks that trip it.
    if (chart.state.chart_mark_budget_warned) return;
    const core::Rect square{x, y + SWATCH_OFFSET * s, x + SWATCH_SIDE * s, y + s};
    fill_chart_swatch(chart, entry.swatch, square);
    // Outlines with zero width are skipped.
    if (entry.outline && entry.outline->width > 0) {
      chart.raster.set_transform(chart.frame.transform);
      chart.raster.set_paint(color_to_paint(entry.outline->color, 1.0));
      // Stroke width is capped at 0.2 s: at s = 10 a 0.75 outline stays 0.75 and a 20 outline
      // draws as 2.
      chart.raster.set_stroke(round_stroke(std::fmin(entry.outline->width, OUTLINE_SIZE_CAP * s)));
      chart.raster.stroke_path(core::rect_path(square));
    }
    // Same width estimate as legend_entry_widths, so drawn spacing matches the layout.
    const double text_width = LABEL_CHAR_WIDTH * s * static_cast<double>(core::utf8_length(entry.label));
    const core::Rect box{x + LABEL_INDENT * s, y, x + LABEL_INDENT * s + text_width + s, y + LABEL_HEIGHT * s};
    draw_chart_text(chart, chart.frame.transform, entry.label, box, label_style);
    // Columns step down by ROW_PITCH s; rows step right by the text width plus 1.6 s.
    if (layout.vertical)
      y += ROW_PITCH * s;
    else
      x += text_width + s + ENTRY_GAP * s;
  }
}

}  // namespace vantrel::render
