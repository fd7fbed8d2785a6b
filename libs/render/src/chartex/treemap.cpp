// Treemaps: the squarified layout (largest values first, in rows laid
// along the shorter side of the free space so that tiles stay close to
// square), the flat treemap of the value list and the treemap grouped by
// the category tree, each group a tile with a header band around its
// children.
#include <algorithm>
#include <cmath>

#include "chart/series_marks.hpp"
#include "chartex/chartex.hpp"
#include "vantrel/core/numbers.hpp"

namespace vantrel::render {
namespace {

// The layout stops once the shorter free side is this small, points.
constexpr double MIN_FREE_SIDE = 1e-9;
// Labels stand this far inside their tile, in text sizes.
constexpr double LABEL_INSET = 0.3;
// Group headers: height at most 1.5 text sizes and 30 % of the tile; the
// label needs a tile wider than 2 text sizes and a band above 0.8.
constexpr double HEADER_HEIGHT = 1.5;
constexpr double HEADER_FRACTION = 0.3;
constexpr double HEADER_MIN_TILE_WIDTH = 2;
constexpr double HEADER_MIN_HEIGHT = 0.8;
// Children sit this far inside their group's sides and bottom, points.
constexpr double CHILD_INSET = 1;
// Children are lighter than their group by 12 % per level of depth, at
// most 80 %.
constexpr double LIGHTEN_STEP = 0.12;
constexpr double MAX_LIGHTEN = 0.8;
// Leaf labels of grouped treemaps, in text sizes.
constexpr double LEAF_LABEL_SIZE = 0.9;
// White outlines of flat tiles, grouped leaves and groups, points.
constexpr double FLAT_OUTLINE = 1.5;
constexpr double LEAF_OUTLINE = 1;
constexpr double GROUP_OUTLINE = 2;

bool has_area(const core::Rect& tile) { return (tile.x1 - tile.x0) * (tile.y1 - tile.y0) > 0; }

unsigned color_position(std::size_t i) { return core::saturating_int_cast<unsigned>(i); }

void outline_tile(ChartDrawContext& chart, const core::Rect& tile, double width) {
  set_chart_stroke(chart, model::OPAQUE_WHITE, width);
  chart.raster.stroke_path(core::rect_path(tile));
}

// A tile's label at its top left, when the inset box has room for the
// text: the label, with the value on a second line when values are shown.
void draw_tile_label(ChartDrawContext& chart, const core::Rect& tile, std::string_view label, double value,
                     const std::optional<ValueLabelContext>& labels, double size) {
  const double s = chart.text_size;
  const core::Rect box{tile.x0 + LABEL_INSET * s, tile.y0 + LABEL_INSET * s, tile.x1 - LABEL_INSET * s,
                       tile.y1 - LABEL_INSET * s};
  if (!(s < box.width() && s < box.height())) return;
  std::string text(label);
  if (labels) text += "\n" + format_chart_number(chart, chartex_number_code(*labels->chart, *labels->series), value);
  draw_chartex_text(chart, text, box, {size, model::OPAQUE_WHITE, 0, 0, false});
}

// Draws a group: its tile, header label, children and outline.
bool draw_group(ChartDrawContext& chart, const model::CategoryTreeNode& node, const core::Rect& tile,
                model::PackedColor color, const std::optional<ValueLabelContext>& labels, std::size_t depth) {
  const double s = chart.text_size;
  fill_chartex_rect(chart, tile, color);
  const double band = std::fmin(HEADER_HEIGHT * s, HEADER_FRACTION * tile.height());
  if (tile.width() > HEADER_MIN_TILE_WIDTH * s && band > HEADER_MIN_HEIGHT * s)
    draw_chartex_text(chart, node.label,
                      {tile.x0 + LABEL_INSET * s, tile.y0, tile.x1 - LABEL_INSET * s, tile.y0 + band},
                      {s, model::OPAQUE_WHITE, 0, 1, true});
  const core::Rect inner{tile.x0 + CHILD_INSET, tile.y0 + band, tile.x1 - CHILD_INSET, tile.y1 - CHILD_INSET};
  const double lift = std::fmin(static_cast<double>(depth + 1) * LIGHTEN_STEP, MAX_LIGHTEN);
  if (!draw_treemap_levels(chart, node.children, inner, fixed_color_source(lighten_color(color, lift)), labels,
                           depth + 1))
    return false;
  outline_tile(chart, tile, GROUP_OUTLINE);
  return true;
}

}  // namespace

std::vector<std::size_t> collect_positive_value_indices(std::span<const double> values, std::size_t first,
                                                        std::size_t last) {
  std::vector<std::size_t> indices;
  last = std::min(last, values.size());
  for (std::size_t i = first; i < last; ++i)
    if (values[i] > 0) indices.push_back(i);
  return indices;
}

std::vector<core::Rect> squarify_treemap(std::span<const double> values, const core::Rect& rect) {
  std::vector<core::Rect> tiles(values.size());
  double total = -0.0;
  for (double v : values) total += v;
  const double area = (rect.x1 - rect.x0) * (rect.y1 - rect.y0);
  if (!(total > 0 || std::isnan(total)) || !(area > 0)) return tiles;
  const double scale = area / total;

  std::vector<std::size_t> order = collect_positive_value_indices(values, 0, values.size());
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return core::total_cmp(values[a], values[b]) > 0; });
  auto area_of = [&](std::size_t position) { return values[order[position]] * scale; };

  // Only the free rectangle's left and top edges move.
  double x = rect.x0;
  double y = rect.y0;
  std::size_t j = 0;
  while (j < order.size()) {
    const double free_w = rect.x1 - x;
    const double free_h = rect.y1 - y;
    const double side = std::fmin(free_w, free_h);
    if (!(side > MIN_FREE_SIDE) || !std::isfinite(side)) break;

    // Grow the row while its worst aspect ratio does not get worse.
    const double side_sq = side * side;
    double sum = area_of(j);
    std::size_t end = j + 1;
    if (end < order.size()) {
      double worst = std::fmax(sum / side_sq, side_sq / sum);
      double smallest = sum;
      double largest = sum;
      for (; end < order.size(); ++end) {
        const double a = area_of(end);
        const double next_sum = sum + a;
        const double next_smallest = std::fmin(smallest, a);
        const double next_largest = std::fmax(largest, a);
        const double next_worst = std::fmax(next_sum * next_sum / (side_sq * next_smallest),
                                            side_sq * next_largest / (next_sum * next_sum));
        if (!(std::isfinite(next_worst) && next_worst <= worst)) break;
        sum = next_sum;
        worst = next_worst;
        smallest = next_smallest;
        largest = next_largest;
      }
    }

    const double thickness = sum / side;
    if (!std::isfinite(thickness) || !(thickness > 0)) break;
    double offset = 0;
    const bool vertical_strip = free_w >= free_h;
    for (std::size_t p = j; p < end; ++p) {
      const double length = area_of(p) / thickness;
      core::Rect& tile = tiles[order[p]];
      tile = vertical_strip ? core::Rect{x, y + offset, x + thickness, y + offset + length}
                            : core::Rect{x + offset, y, x + offset + length, y + thickness};
      offset += length;
    }
    if (vertical_strip)
      x += thickness;
    else
      y += thickness;
    j = end;
  }
  return tiles;
}

void draw_flat_treemap(ChartDrawContext& chart, std::span<const double> values,
                       const std::optional<ValueLabelContext>& labels) {
  const model::Chart& data = chart.chart;
  const std::vector<core::Rect> tiles = squarify_treemap(values, chart.plot);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const core::Rect& tile = tiles[i];
    if (!has_area(tile)) continue;
    if (!charge_chart_marks(chart, 1)) return;
    fill_chartex_rect(chart, tile, series_color(chart.style, data, color_position(i)));
    outline_tile(chart, tile, FLAT_OUTLINE);
    const std::string_view name = i < data.categories.size() ? std::string_view(data.categories[i]) : "";
    draw_tile_label(chart, tile, name, values[i], labels, chart.text_size);
  }
}

bool draw_treemap_levels(ChartDrawContext& chart, const std::vector<model::CategoryTreeNode>& nodes,
                         const core::Rect& rect, const ChartColorSource& colors,
                         const std::optional<ValueLabelContext>& labels, std::size_t depth) {
  std::vector<double> values;
  values.reserve(nodes.size());
  for (const model::CategoryTreeNode& node : nodes) values.push_back(node.value);
  const std::vector<core::Rect> tiles = squarify_treemap(values, rect);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const core::Rect& tile = tiles[i];
    if (!has_area(tile)) continue;
    if (!charge_chart_marks(chart, 1)) return false;
    const model::CategoryTreeNode& node = nodes[i];
    const model::PackedColor color = source_color(colors, color_position(i));
    if (!node.children.empty()) {
      if (!draw_group(chart, node, tile, color, labels, depth)) return false;
      continue;
    }
    fill_chartex_rect(chart, tile, color);
    outline_tile(chart, tile, LEAF_OUTLINE);
    draw_tile_label(chart, tile, node.label, node.value, labels, LEAF_LABEL_SIZE * chart.text_size);
  }
  return true;
}

}  // namespace vantrel::render
