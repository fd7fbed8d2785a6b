// Chart drawing: what draw_chart fixes once for a chart (frame, text colour,
// base text size, plot box) and the helpers every kind of chart draws
// through: chart texts, series colours and swatches, the slide's mark budget
// and the drawing's cache of parsed number formats.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "text_draw/text_draw.hpp"
#include "vantrel/core/path.hpp"
#include "vantrel/model/category_tree.hpp"
#include "vantrel/model/box_whisker.hpp"
#include "vantrel/model/chart.hpp"
#include "vantrel/model/numfmt.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/render/slide_job.hpp"

namespace vantrel::render {

// Box-and-whisker statistics: per series, per box group, none where the
// series has no value in the group.
using BoxStats = std::vector<std::vector<std::optional<model::BoxWhiskerStats>>>;

// Where a chart is drawn: frame points (origin top-left, y down) to canvas
// pixels, and the frame's size in points; a box-and-whisker chart also
// carries its statistics, which it draws in place of bars and series.
struct ChartFrame {
  core::Affine transform;
  double width = 0;
  double height = 0;
  const BoxStats* box_statistics = nullptr;
};

// Each distinct number format code of one chart drawing, parsed once.
struct ChartNumberFormats {
  std::unordered_map<std::string, model::ParsedNumberFormat> parsed;
  // Codes parsed so far, and whether an over-long code was reported.
  std::uint64_t parse_count = 0;
  bool long_code_warned = false;
};

// What draw_chart fixes before any kind is drawn, handed to every step.
struct ChartDrawContext {
  SlideRenderState& state;
  RasterContext& raster;
  const model::StyleContext& style;
  const model::Chart& chart;
  const ChartFrame& frame;
  TextResources text;
  ChartNumberFormats& formats;
  model::PackedColor text_color{};  // every chart text's colour
  double text_size = 0;             // the base text size s, points
  core::Rect plot;                  // the plot box, frame points
};

struct ChartTextStyle {
  double size = 0;
  model::PackedColor color{};
  std::uint8_t align = 0;   // 0 left, 1 centre, 2 right
  std::uint8_t anchor = 0;  // 0 top, 1 middle, 2 bottom
  bool bold = false;
};

// The paint of a legend swatch or a bar.
namespace swatch {
struct Solid {
  model::PackedColor color{};
};
struct NoFill {};
struct Pattern {
  std::string preset;
  model::PackedColor foreground{};
  model::PackedColor background{};
};
}  // namespace swatch
using ChartSwatch = std::variant<swatch::Solid, swatch::NoFill, swatch::Pattern>;

// A colour rule by index: the chart's series colours, or one fixed colour.
struct SeriesColorSource {
  const model::StyleContext* style = nullptr;
  const model::Chart* chart = nullptr;
};
struct FixedColorSource {
  model::PackedColor color{};
};
using ChartColorSource = std::variant<SeriesColorSource, FixedColorSource>;

ChartColorSource series_color_source(const model::StyleContext& style, const model::Chart& chart);
ChartColorSource fixed_color_source(model::PackedColor color);
model::PackedColor source_color(const ChartColorSource& source, unsigned n);

// The default colour of series (or point) n: the accent cycle, varied on
// each later cycle; monochrome colour styles vary accent1.
model::PackedColor series_color(const model::StyleContext& style, const model::Chart& chart, unsigned n);

// The first data point of each point index below `count` of a series (null
// where it has none): the per-point fills of pie and doughnut wedges.
std::vector<const model::ChartDataPoint*> first_points_by_index(const model::ChartSeries& series, std::size_t count);
// The colour of pie or doughnut wedge `index`, and of its legend swatch: its
// data point's solid fill; any other fill of the point, or no point, gives
// the default colour of the index.
model::PackedColor wedge_color(const model::StyleContext& style, const model::Chart& chart,
                               const model::ChartDataPoint* point, std::size_t index);

// The swatch of a series or point fill; fills a chart cannot show as a
// swatch give the default colour.
ChartSwatch chart_fill_swatch(const model::StyleContext& style, const std::optional<model::Fill>& fill,
                              model::PackedColor default_color);

// Paints `swatch` over `frame_rect` (frame points) under the frame
// transform: a solid rectangle fill, a preset pattern, or nothing.
void fill_chart_swatch(ChartDrawContext& chart, const ChartSwatch& swatch, const core::Rect& frame_rect);

// Paints `fill` over `rect` (frame points, path and bounds alike) under the
// frame transform, as the chart-space and plot-area fills are painted.
void fill_chart_area(ChartDrawContext& chart, const model::Fill& fill, const core::Rect& rect);

// Draws `text` in `box` (frame points) placed by `transform`, through the
// text engine, unwrapped; charges CHART_TEXT_MARKS and draws nothing once
// the mark budget is spent.
void draw_chart_text(ChartDrawContext& chart, const core::Affine& transform, std::string_view text,
                     const core::Rect& box, const ChartTextStyle& style);

// The body draw_chart_text lays out: one paragraph per line, no insets, no
// wrapping, the style's anchor, alignment, size, weight and colour.
model::TextBody chart_text_body(std::string_view text, const ChartTextStyle& style);

// Receives chart texts in place of the text engine while installed on the
// calling thread (tests observe chart texts through it).
using ChartTextSeam = std::function<void(std::string_view text, const core::Rect& box, const ChartTextStyle& style,
                                         const core::Affine& transform)>;
struct ScopedChartTextSeam {
  explicit ScopedChartTextSeam(ChartTextSeam seam);
  ~ScopedChartTextSeam();
  ScopedChartTextSeam(const ScopedChartTextSeam&) = delete;
  ScopedChartTextSeam& operator=(const ScopedChartTextSeam&) = delete;

 private:
  ChartTextSeam previous_;
};

// Charges `marks` to the slide's chart mark budget. Once a charge is refused
// the budget is spent (every later charge fails) and one warning is logged
// for the slide; the caller then draws nothing more.
bool charge_chart_marks(ChartDrawContext& chart, std::uint64_t marks);

// `value` written with `code` (parsed once per drawing); a code longer than
// MAX_NUMBER_FORMAT_CODE_BYTES reads as "General" with one warning per
// drawing. The chart's language is used.
std::string format_chart_number(ChartDrawContext& chart, std::string_view code, double value);

// ---- The kinds of chart, each drawn into the plot box ----

// Every cartesian kind: axes, gridlines, bars, stock marks, line-like
// series and the category axis line.
void draw_cartesian_chart(ChartDrawContext& chart);
// Pie (11) and doughnut (12) charts.
void draw_pie_chart(ChartDrawContext& chart);
// Radar (15) and filled radar (16) charts.
void draw_radar_chart(ChartDrawContext& chart);
// Funnel (23), treemap (24), sunburst (25) and region map (26) charts.
void draw_chartex(ChartDrawContext& chart);
// The legend of treemaps and sunbursts: one entry per top-level node of the
// category tree, its label in series colour i; none for an empty tree.
struct LegendEntry;
std::vector<LegendEntry> tree_legend_entries(const model::StyleContext& style, const model::Chart& chart,
                                             const std::vector<model::CategoryTreeNode>& nodes);
// One point per spoke i < n of a radar of radius `radius` about `centre`:
// the value at i (m when missing) at (v - m) / span of the radius, clamped
// to 0..1.2; spoke 0 points up and the spokes run clockwise.
std::vector<core::Point> radar_series_points(const model::ChartSeries& series, std::size_t n, core::Point centre,
                                             double radius, double m, double span);

}  // namespace vantrel::render
