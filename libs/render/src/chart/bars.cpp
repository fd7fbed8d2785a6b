// Bars and columns: one rectangle per category and bar-like series,
// clustered, stacked, percent-stacked or floating (waterfall), painted,
// outlined, given their error bars and labelled in category-major order.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "chart/cartesian.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {
namespace {

using model::PlotKind;

// The fixed grey and width of the waterfall connectors drawn by stroke_connector.
constexpr model::PackedColor CONNECTOR_COLOR = model::pack_rgba(0xA6, 0xA6, 0xA6, 0xFF);
constexpr double CONNECTOR_WIDTH = 0.75;
constexpr double DEFAULT_OUTLINE_WIDTH = 0.75;
// stroke_outline clamps an outline width to 0..MAX_OUTLINE_WIDTH, so a width of 25 is drawn at 20.
constexpr double MAX_OUTLINE_WIDTH = 20;
// The percent-stacked total below which a category counts as empty.
constexpr double EMPTY_TOTAL = 1e-9;

// What the loop keeps of one bar series that has values to draw.
struct BarSeries {
  std::size_t index = 0;     // among all series: the default colour
  std::size_t position = 0;  // j: among the bar series
  const model::ChartSeries* series = nullptr;
  bool on_secondary = false;
  bool labelled = false;
  std::string label_code;
  // The first data point of each point index: the per-point fills.
  std::unordered_map<std::uint32_t, const model::ChartDataPoint*> points;
  model::PackedColor point_default{};  // the colour of point fills a bar cannot show
  bool varied = false;                 // each category takes its own series colour
  ChartSwatch paint;                   // the series' own paint
  model::SeriesValueStats stats;       // what its error bars are measured by
};

// The series' colour for point fills: its solid colour or pattern
// foreground, else its default series colour.
model::PackedColor point_default_color(ChartDrawContext& chart, const model::ChartSeries& series, std::size_t index) {
  // Only solid and pattern fills give a colour here; a series with no fill or any other fill kind
  // falls back to its default series colour.
  if (series.fill) {
    if (const auto* solid = std::get_if<model::SolidFill>(&*series.fill))
      return model::resolve_color(chart.style, solid->color, std::nullopt);
    if (const auto* pattern = std::get_if<model::PatternFill>(&*series.fill))
      return model::resolve_color(chart.style, pattern->foreground, std::nullopt);
  }
  return series_color(chart.style, chart.chart, static_cast<unsigned>(index));
}

// An index past the end of the values reads as absent, the same as a stored gap, so a short series
// leaves its later categories empty.
std::optional<double> value_at(const model::ChartSeries& series, std::size_t i) {
  return i < series.values.size() ? series.values[i] : std::nullopt;
}

// A series whose values are empty or all absent is skipped by draw_bar_series, though it keeps its
// slot position.
bool has_present_value(const model::ChartSeries& series) {
  return std::any_of(series.values.begin(), series.values.end(), [](const auto& v) { return v.has_value(); });
}

// The paint of bar i: its data point's fill, else one colour per category
// (vary colours), else the series' own paint.
ChartSwatch bar_swatch(ChartDrawContext& chart, const BarSeries& bar, std::size_t i) {
  // An index above UINT32_MAX cannot be a point key, so the lookup is skipped and the bar falls
  // through to the other paints.
  const auto found = i <= UINT32_MAX ? bar.points.find(static_cast<std::uint32_t>(i)) : bar.points.end();
  if (found != bar.points.end()) return chart_fill_swatch(chart.style, found->second->fill, bar.point_default);
  // With varied colours the category index picks the series colour, so category 3 takes the fourth
  // series colour.
  if (bar.varied) return swatch::Solid{series_color(chart.style, chart.chart, static_cast<unsigned>(i))};
  return bar.paint;
}

// Only solid outline fills are stroked. The width defaults to 0.75 and is clamped to 0..20; a NaN
// width becomes 0 through fmax, so a NaN or zero width draws nothing.
void stroke_outline(ChartDrawContext& chart, const model::ChartSeries& series, const core::Rect& rect) {
  if (!series.line || !series.line->fill) return;
  const auto* solid = std::get_if<model::SolidFill>(&*series.line->fill);
  if (!solid) return;
  const double width = std::fmin(std::fmax(series.line->width.value_or(DEFAULT_OUTLINE_WIDTH), 0.0), MAX_OUTLINE_WIDTH);
  if (!(width > 0)) return;
  RasterContext& raster = chart.raster;
  // The transform, paint and stroke are set on every call because the raster context is shared
  // with every other chart mark.
  raster.set_transform(chart.frame.transform);
  raster.set_paint(color_to_paint(model::resolve_color(chart.style, solid->color, std::nullopt), 1.0));
  raster.set_stroke(round_stroke(width));
  raster.stroke_path(core::rect_path(rect));
}

// A horizontal line from (x, y) running `length` points to the right, in the fixed connector grey.
void stroke_connector(ChartDrawContext& chart, double x, double y, double length) {
  core::Path line;
  line.move_to({x, y});
  line.line_to({x + length, y});
  RasterContext& raster = chart.raster;
  raster.set_transform(chart.frame.transform);
  raster.set_paint(color_to_paint(CONNECTOR_COLOR, 1.0));
  raster.set_stroke(round_stroke(CONNECTOR_WIDTH));
  raster.stroke_path(line);
}

}  // namespace

// In a Combo chart the first series decides: a series of kind Combo or AsChart counts as clustered
// columns, and a bar-like series gives its own kind. Series of other kinds are passed over.
std::optional<PlotKind> bar_kind(const model::Chart& chart) {
  if (model::is_bar_like_kind(chart.plot_kind)) return chart.plot_kind;
  if (chart.plot_kind != PlotKind::Combo) return std::nullopt;
  for (const auto& series : chart.series) {
    if (series.plot_kind == PlotKind::Combo || series.plot_kind == PlotKind::AsChart) return PlotKind::ColumnClustered;
    if (model::is_bar_like_kind(series.plot_kind)) return series.plot_kind;
  }
  return std::nullopt;
}

// A bar-like chart takes every series. A Combo chart takes only series that are bar-like, Combo or
// AsChart. Any other chart gives an empty list.
std::vector<std::pair<std::size_t, const model::ChartSeries*>> collect_bar_like_series(
    const std::vector<model::ChartSeries>& series, const model::Chart& chart) {
  std::vector<std::pair<std::size_t, const model::ChartSeries*>> out;
  const bool combo = chart.plot_kind == PlotKind::Combo;
  if (!combo && !model::is_bar_like_kind(chart.plot_kind)) return out;
  for (std::size_t i = 0; i < series.size(); ++i) {
    const PlotKind kind = series[i].plot_kind;
    if (!combo || model::is_bar_like_kind(kind) || kind == PlotKind::Combo || kind == PlotKind::AsChart)
      out.emplace_back(i, &series[i]);
  }
  return out;
}

// The floor keeps the divisor positive: a category whose magnitudes sum to 0 divides by 1e-9, so
// every share is 0. A NaN sum also fails the comparison and gets the floor.
double percent_stack_total(double magnitude_sum) {
  return magnitude_sum > EMPTY_TOTAL ? magnitude_sum : EMPTY_TOTAL;
}

BarGeometry bar_geometry(double slot, std::size_t bar_series, bool stacked, double overlap, double gap_width) {
  const double k = static_cast<double>(std::max<std::size_t>(bar_series, 1));
  const double o = stacked ? 1.0 : std::fmin(std::fmax(overlap, -1.0), 1.0);
  const double g = std::fmin(std::fmax(gap_width, 0.0), 5.0);
  BarGeometry geometry;
  geometry.width = slot / (k - (k - 1) * o + g);
  geometry.step = (1 - o) * geometry.width;
  geometry.lead = (slot - ((k - 1) * geometry.step + geometry.width)) / 2;
  return geometry;
}

void draw_bar_series(ChartDrawContext& chart, const CartesianLayout& layout, std::vector<ErrorBarMark>& marks) {
  const model::Chart& data = chart.chart;
  const auto kind = bar_kind(data);
  if (!kind || data.series.empty()) return;
  const auto listed = collect_bar_like_series(data.series, data);
  const bool stacked = model::is_stacked_kind(*kind);
  const bool percent = model::is_percent_stacked_kind(*kind);
  const bool waterfall = *kind == PlotKind::Waterfall;
  const bool combo = data.plot_kind == PlotKind::Combo;
  // The geometry counts every listed series, including those skipped below for having no values,
  // so the remaining bars keep their places.
  const BarGeometry geometry = bar_geometry(layout.slot, listed.size(), stacked, data.overlap, data.gap_width);
  // fmin keeps the bar width when 0.8 × s is not a number.
  const double cap_half_length = std::fmin(geometry.width, 0.8 * chart.text_size) / 2;

  // Series without a present value keep their place (j) but draw nothing.
  std::vector<BarSeries> drawn;
  for (std::size_t j = 0; j < listed.size(); ++j) {
    const auto& [index, series] = listed[j];
    if (!has_present_value(*series)) continue;
    BarSeries bar;
    bar.index = index;
    bar.position = j;
    bar.series = series;
    // A series is mapped on the secondary axis only in a Combo chart, only when it asks for it and
    // only when the layout built a secondary scale.
    bar.on_secondary = combo && series->secondary_axis && layout.secondary_scale.has_value();
    bar.labelled = series_shows_values(data, *series);
    if (bar.labelled) bar.label_code = bar_label_format(data, *series);
    // emplace keeps the first data point for each index, so a later duplicate is ignored.
    for (const auto& point : series->data_points) bar.points.emplace(point.point_index, &point);
    bar.point_default = point_default_color(chart, *series, index);
    // Varied colours apply only when the whole chart has a single series and that series has no
    // fill of its own.
    bar.varied = data.vary_colors && data.series.size() == 1 && !series->fill;
    bar.paint = chart_fill_swatch(chart.style, series->fill, series_color(chart.style, data, static_cast<unsigned>(index)));
    bar.stats = model::series_value_stats(*series);
    drawn.push_back(std::move(bar));
  }
  if (drawn.empty()) return;

  std::vector<std::pair<double, double>> floating;
  std::vector<bool> is_subtotal;
  std::array<model::PackedColor, 3> step_colors{};  // increase, decrease, total
  if (waterfall) {
    for (unsigned c = 0; c < step_colors.size(); ++c) step_colors[c] = series_color(chart.style, data, c);
    // Each bar-like series in category i takes the same floating span floating[i]. Subtotal
    // indices beyond the category count are dropped.
    floating = model::waterfall_bars(data);
    is_subtotal.assign(layout.category_count, false);
    for (std::uint64_t index : data.subtotal_indices)
      if (index < is_subtotal.size()) is_subtotal[static_cast<std::size_t>(index)] = true;
  }

  const core::Rect& plot = layout.plot;
  const std::size_t n = layout.category_count;
  for (std::size_t i = 0; i < n; ++i) {
    // Without percent stacking the divisor stays 1, so v is the raw value.
    double total = 1;
    if (percent) {
      double sum = 0;
      // Magnitudes are summed so that negative values count too: the values 3 and −1 give a total
      // of 4 and shares of 0.75 and −0.25.
      for (const BarSeries& bar : drawn)
        if (const auto v = value_at(*bar.series, i)) sum += std::fabs(*v);
      total = percent_stack_total(sum);
    }
    double positive = 0;
    double negative = 0;
    const double slot_start = layout.category_centre(i) - layout.slot / 2 + geometry.lead;
    for (const BarSeries& bar : drawn) {
      const std::optional<double> stored = value_at(*bar.series, i);
      // A missing value counts as 0, so its bar has zero length but is still filled and charged
      // against the mark budget.
      const double v = stored.value_or(0.0) / total;
      double start = 0;
      double end = 0;
      if (waterfall) {
        // A category beyond the waterfall spans keeps 0..0.
        if (i < floating.size()) std::tie(start, end) = floating[i];
      } else if (stacked) {
        // Positive and negative values stack apart from 0: the values 2, −1 and 3 give the spans
        // 0..2, −1..0 and 2..5.
        if (v >= 0) {
          start = positive;
          end = positive + v;
          positive += v;
        } else {
          end = negative;
          start = negative + v;
          negative += v;
        }
      } else {
        start = std::fmin(v, 0.0);
        end = std::fmax(v, 0.0);
      }
      // Stacked bars share one place in the slot. Clustered bars shift by position × step, and
      // that position counts skipped series too.
      const double a = slot_start + (stacked ? 0.0 : static_cast<double>(bar.position) * geometry.step);
      core::Rect rect;
      // Horizontal bars always map through the primary axis. This matches the error bar, which
      // uses the secondary axis only for vertical charts. fmin and fmax normalise the rectangle
      // whichever way the values run.
      if (layout.horizontal) {
        const double from = layout.primary(start);
        const double to = layout.primary(end);
        rect = {std::fmin(from, to), plot.y0 + a, std::fmax(from, to), plot.y0 + a + geometry.width};
      } else {
        const double from = series_value_position(layout, bar.on_secondary, start);
        const double to = series_value_position(layout, bar.on_secondary, end);
        rect = {plot.x0 + a, std::fmin(from, to), plot.x0 + a + geometry.width, std::fmax(from, to)};
      }
      // Once the mark budget refuses a mark, the whole drawing stops at once, leaving every later
      // bar, error bar and label undrawn.
      if (!charge_chart_marks(chart, 1)) return;
      if (waterfall) {
        // Subtotals take the third colour. A falling step (start > end, say 10 to 7) takes the
        // second, and every other step takes the first.
        const std::size_t colour = is_subtotal[i] ? 2 : start > end ? 1 : 0;
        fill_chart_swatch(chart, swatch::Solid{step_colors[colour]}, rect);
        // Columns other than the last draw a connector from the bar's right edge at its end value,
        // slot − width long. With one series the lead is (slot − width)/2, so the connector
        // reaches the next bar's left edge.
        if (!layout.horizontal && i + 1 < n)
          stroke_connector(chart, rect.x1, layout.primary(end), layout.slot - geometry.width);
      } else {
        fill_chart_swatch(chart, bar_swatch(chart, bar, i), rect);
        stroke_outline(chart, *bar.series, rect);
      }
      // The error bar starts from the bar's far end: its end value when v is
      // at least 0, its start value below 0.
      add_error_bar_mark(layout, *bar.series, bar.stats, bar.on_secondary && !layout.horizontal, i,
                         v >= 0 ? end : start,
                         layout.horizontal ? (rect.y0 + rect.y1) / 2 : (rect.x0 + rect.x1) / 2, cap_half_length,
                         marks);
      // The label shows the stored value, not the percent share, and a missing value gets no
      // label.
      if (bar.labelled && stored) draw_bar_value_label(chart, layout, bar.label_code, *stored, rect);
    }
  }
}

}  // namespace vantrel::render
