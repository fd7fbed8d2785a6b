// The chart-extension layouts without axes, drawn into the plot box:
// funnels (one centred bar per value), region maps (regions as tiles on a
// two-colour value scale), treemaps (squarified tiles, flat or grouped by
// the category tree) and sunbursts (ring segments, flat or one ring per
// tree level). Every fill and text charges the slide's chart mark budget;
// the drawers stop once it is spent.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/cartesian.hpp"
#include "chart/chart_draw.hpp"
#include "vantrel/model/category_tree.hpp"

namespace vantrel::render {

// ---- Shared by the layouts ----

// The first series' values for funnels, treemaps and sunbursts: a present
// value above 0 as it is, everything else (missing, negative, zero, NaN) 0.
std::vector<double> chartex_value_list(const model::ChartSeries& series);

// The code every number of these layouts is written with: the series'
// label format, else the chart's value-axis format, else "General".
std::string chartex_number_code(const model::Chart& chart, const model::ChartSeries& series);

// A colour channel: rounded half away from zero and clamped to 0..255
// (not a number gives 0).
std::uint8_t round_channel(double value);

// Each of red, green and blue moved towards white by `m` (0..1), rounded
// half away from zero and clamped to 0..255; alpha 255.
model::PackedColor lighten_color(model::PackedColor color, double m);

// Fills `rect` (frame points) with `color` under the frame transform,
// straight through the rasterizer's clipped rectangle fill.
void fill_chartex_rect(ChartDrawContext& chart, const core::Rect& rect, model::PackedColor color);

// Draws a non-empty `text` in `box` under the frame transform; an empty
// one is left out (it would show nothing and still cost its marks).
void draw_chartex_text(ChartDrawContext& chart, std::string_view text, const core::Rect& box,
                       const ChartTextStyle& style);

// ---- Funnel and region map ----

// One region of a region map: a non-empty category name with the first
// series' value at the same category index, when present.
struct ChartexLabelItem {
  std::string name;
  std::optional<double> value;
  friend bool operator==(const ChartexLabelItem&, const ChartexLabelItem&) = default;
};

// The regions of a region map in category order; empty names are skipped
// and the others keep the value of their own index.
std::vector<ChartexLabelItem> collect_chartex_label_items(const std::vector<std::string>& categories,
                                                          const model::ChartSeries& first_series);

// A funnel of `values` (the value list) in the plot box.
void draw_funnel(ChartDrawContext& chart, std::span<const double> values);
// A region map of the chart's categories and first series in the plot box.
void draw_region_map(ChartDrawContext& chart);

// ---- Treemaps ----

// When present, tile labels also show their value, written with the code
// of the first series.
struct ValueLabelContext {
  const model::Chart* chart = nullptr;
  const model::ChartSeries* series = nullptr;
};

// The squarified layout of `values` in `rect`: one rectangle per value in
// input order, the largest values first in rows along the shorter side. A
// value at or below 0 (or NaN), or one left over when the free space runs
// out, keeps the all-zero rectangle.
std::vector<core::Rect> squarify_treemap(std::span<const double> values, const core::Rect& rect);

// The indices first .. last - 1 whose value is above 0, in increasing order.
std::vector<std::size_t> collect_positive_value_indices(std::span<const double> values, std::size_t first,
                                                        std::size_t last);

// One tile per value of the value list in the plot box, in series colour i,
// labelled with category i.
void draw_flat_treemap(ChartDrawContext& chart, std::span<const double> values,
                       const std::optional<ValueLabelContext>& labels);

// The nodes as tiles in `rect`: groups carry a header band with their label
// and hold their children in a lighter colour; `depth` is 0 for the
// top-level nodes. Returns false once the mark budget is spent.
bool draw_treemap_levels(ChartDrawContext& chart, const std::vector<model::CategoryTreeNode>& nodes,
                         const core::Rect& rect, const ChartColorSource& colors,
                         const std::optional<ValueLabelContext>& labels, std::size_t depth);

// ---- Sunbursts ----

// The rings of a levelled sunburst: centre, radius of the innermost ring's
// inner edge, width of each ring, and the sum of the top-level values.
struct RingGeometry {
  core::Point centre;
  double inner_radius = 0;
  double ring_width = 0;
  double total = 0;
};

// The ring segment between radii `inner` and `outer` from angle `start`
// over `sweep` (radians, clockwise on the page), closed.
core::Path sunburst_wedge_path(core::Point centre, double inner, double outer, double start, double sweep);

// One ring of the value list in the plot box, clockwise from twelve
// o'clock, in series colours, labelled with the categories.
void draw_flat_sunburst(ChartDrawContext& chart, std::span<const double> values);

// The nodes as segments of ring `level` sharing out `sweep` from `start`,
// each followed by its children in the next ring outwards. Returns false
// once the mark budget is spent.
bool draw_sunburst_rings(ChartDrawContext& chart, const std::vector<model::CategoryTreeNode>& nodes, double start,
                         double sweep, std::size_t level, const RingGeometry& rings, const ChartColorSource& colors);

// 0 for no nodes, else 1 + the deepest of the nodes' children.
std::size_t category_tree_depth(const std::vector<model::CategoryTreeNode>& nodes);

}  // namespace vantrel::render
