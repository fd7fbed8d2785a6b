// Sunbursts: values as segments of a ring clockwise from twelve o'clock,
// one ring for the value list, or one ring per level of the category tree
// with each node's children sharing out its angle in the next ring.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/series_marks.hpp"
#include "chartex/chartex.hpp"
#include "vantrel/core/numbers.hpp"

namespace vantrel::render {
namespace {

// Flat sunburst: outer radius as a fraction of half the plot box's smaller
// side, inner radius as a fraction of the outer one.
constexpr double OUTER_FRACTION = 0.95;
constexpr double INNER_FRACTION = 0.35;
// Half the size of a flat sunburst's label box, points wide and text sizes high.
constexpr double FLAT_LABEL_HALF_WIDTH = 50;
// A flat segment is labelled when its sweep exceeds this, radians.
constexpr double FLAT_LABEL_MIN_SWEEP = 0.25;
// A ring segment is labelled when its arc at the label radius exceeds this
// many text sizes; its label box is at least this fraction of the ring
// width wide on each side, and its text this size.
constexpr double RING_LABEL_MIN_ARC = 2.5;
constexpr double RING_LABEL_HALF_WIDTH = 0.48;
constexpr double RING_LABEL_SIZE = 0.9;
// Each ring outwards is this much lighter than its parent segment.
constexpr double CHILD_LIGHTEN = 0.15;
constexpr double OUTLINE_WIDTH = 1.5;

core::Point on_circle(core::Point centre, double radius, double angle) {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// Fills the segment in `color` and outlines it in white.
void draw_wedge(ChartDrawContext& chart, const core::Path& wedge, model::PackedColor color) {
  set_chart_paint(chart, color);
  chart.raster.fill_path(wedge);
  set_chart_stroke(chart, model::OPAQUE_WHITE, OUTLINE_WIDTH);
  chart.raster.stroke_path(wedge);
}

void draw_centred_label(ChartDrawContext& chart, std::string_view text, core::Point at, double half_width,
                        double half_height, double size) {
  draw_chartex_text(chart, text, {at.x - half_width, at.y - half_height, at.x + half_width, at.y + half_height},
                    {size, model::OPAQUE_WHITE, 1, 1, false});
}

}  // namespace

core::Path sunburst_wedge_path(core::Point centre, double inner, double outer, double start, double sweep) {
  core::Path path;
  path.move_to(on_circle(centre, inner, start));
  path.line_to(on_circle(centre, outer, start));
  core::append_arc_cubics(path, core::Arc{centre, outer, outer, start, sweep, 0}, CHART_ARC_ACCURACY);
  path.line_to(on_circle(centre, inner, start + sweep));
  core::append_arc_cubics(path, core::Arc{centre, inner, inner, start + sweep, -sweep, 0}, CHART_ARC_ACCURACY);
  path.close();
  return path;
}

std::size_t category_tree_depth(const std::vector<model::CategoryTreeNode>& nodes) {
  std::size_t depth = 0;
  for (const model::CategoryTreeNode& node : nodes) depth = std::max(depth, 1 + category_tree_depth(node.children));
  return depth;
}

void draw_flat_sunburst(ChartDrawContext& chart, std::span<const double> values) {
  const model::Chart& data = chart.chart;
  const core::Rect& plot = chart.plot;
  const double s = chart.text_size;
  double total = -0.0;
  for (double v : values) total += v;
  const core::Point centre{(plot.x0 + plot.x1) / 2, (plot.y0 + plot.y1) / 2};
  const double outer = std::fmin(plot.width(), plot.height()) * 0.5 * OUTER_FRACTION;
  const double inner = INNER_FRACTION * outer;
  const double label_radius = (outer + inner) / 2;
  double angle = -std::numbers::pi / 2;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double sweep = values[i] / total * (2 * std::numbers::pi);
    if (!(sweep > 0)) continue;
    if (!charge_chart_marks(chart, 1)) return;
    draw_wedge(chart, sunburst_wedge_path(centre, inner, outer, angle, sweep),
               series_color(chart.style, data, core::saturating_int_cast<unsigned>(i)));
    if (i < data.categories.size() && sweep > FLAT_LABEL_MIN_SWEEP)
      draw_centred_label(chart, data.categories[i], on_circle(centre, label_radius, angle + sweep / 2),
                         FLAT_LABEL_HALF_WIDTH, s, s);
    angle += sweep;
  }
}

bool draw_sunburst_rings(ChartDrawContext& chart, const std::vector<model::CategoryTreeNode>& nodes, double start,
                         double sweep, std::size_t level, const RingGeometry& rings, const ChartColorSource& colors) {
  double total = -0.0;
  for (const model::CategoryTreeNode& node : nodes) total += node.value;
  if (!(total > 0)) return true;
  const double s = chart.text_size;
  const double inner = rings.inner_radius + rings.ring_width * static_cast<double>(level);
  const double outer = rings.inner_radius + rings.ring_width * static_cast<double>(level + 1);
  const double label_radius = (inner + outer) / 2;
  const double half_width = std::fmax(RING_LABEL_HALF_WIDTH * rings.ring_width, s);
  double angle = start;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const model::CategoryTreeNode& node = nodes[i];
    const double t = node.value / total * sweep;
    if (!(t > 0)) continue;
    if (!charge_chart_marks(chart, 1)) return false;
    const model::PackedColor color = source_color(colors, core::saturating_int_cast<unsigned>(i));
    draw_wedge(chart, sunburst_wedge_path(rings.centre, inner, outer, angle, t), color);
    if (label_radius * t > RING_LABEL_MIN_ARC * s)
      draw_centred_label(chart, node.label, on_circle(rings.centre, label_radius, angle + t / 2), half_width, s,
                         RING_LABEL_SIZE * s);
    if (!node.children.empty() &&
        !draw_sunburst_rings(chart, node.children, angle, t, level + 1, rings,
                             fixed_color_source(lighten_color(color, CHILD_LIGHTEN))))
      return false;
    angle += t;
  }
  return true;
}

}  // namespace vantrel::render
