// The boxes of a box-and-whisker chart: per series and group a filled box
// from the first to the third quartile, the whiskers with their caps and the
// median as one stroked path, the box outline, a cross at the mean and a
// circle per outlier. With the value axis horizontal the drawing is
// mirrored: the value runs along x and the bands along y.
#include <algorithm>
#include <cmath>
#include <utility>

#include "chart/series_marks.hpp"
#include "chartex/box_whisker_draw.hpp"

namespace vantrel::render {
namespace {

constexpr model::PackedColor BOX_LINE_COLOR = model::pack_rgba(64, 64, 64, 255);
constexpr double BOX_LINE_WIDTH = 1.25;
constexpr double MAX_BOX_GAP = 5;
// Within its band a box spans from 10 % to 90 %.
constexpr double BOX_INSET = 0.1;
constexpr double CAP_HALF_BAND = 0.2;
// The mean cross and outlier radius: 8 % of the band, kept to 1.5..5 points.
constexpr double MARKER_BAND = 0.08;
constexpr double MIN_MARKER = 1.5;
constexpr double MAX_MARKER = 5;

// Where the boxes of one chart lie along the category axis.
struct BoxBands {
  double start = 0;      // the axis start: x0, or y0 when horizontal
  double slot = 0;       // one category slot
  double lead = 0;       // before the first band of a slot
  double width = 0;      // w: one series' band
  double cap_half = 0;   // half the length of a whisker cap
  double marker = 0;     // r: half-size of the mean cross, outlier radius
};

BoxBands box_bands(const CartesianLayout& layout, double gap_width, std::size_t series_count) {
  BoxBands bands;
  const double gap = std::fmin(std::fmax(gap_width, 0.0), MAX_BOX_GAP);
  const double group = layout.slot / (gap + 1);
  bands.start = layout.horizontal ? layout.plot.y0 : layout.plot.x0;
  bands.slot = layout.slot;
  bands.lead = (layout.slot - group) / 2;
  bands.width = group / static_cast<double>(std::max<std::size_t>(series_count, 1));
  bands.cap_half = CAP_HALF_BAND * bands.width;
  bands.marker = std::fmin(std::fmax(MARKER_BAND * bands.width, MIN_MARKER), MAX_MARKER);
  return bands;
}

// (a, v): a point at a along the category axis and v along the value axis.
core::Point at(const CartesianLayout& layout, double a, double v) {
  return layout.horizontal ? core::Point{v, a} : core::Point{a, v};
}

void add_segment(core::Path& path, const CartesianLayout& layout, double a0, double v0, double a1, double v1) {
  path.move_to(at(layout, a0, v0));
  path.line_to(at(layout, a1, v1));
}

void stroke_box_line(ChartDrawContext& chart, const core::Path& path) {
  set_chart_stroke(chart, BOX_LINE_COLOR, BOX_LINE_WIDTH);
  chart.raster.stroke_path(path);
}

// Draws one box between `left` and `right` along the category axis; false
// once the mark budget is spent.
bool draw_box(ChartDrawContext& chart, const CartesianLayout& layout, const BoxBands& bands,
              const model::BoxWhiskerStats& stats, double left, double right, model::PackedColor color) {
  const ValueAxisMapping& map = layout.primary;
  const double centre = (left + right) / 2;
  const double q1 = map(stats.first_quartile);
  const double q3 = map(stats.third_quartile);
  const core::Point corner = at(layout, left, std::fmin(q1, q3));
  const core::Point opposite = at(layout, right, std::fmax(q1, q3));
  const core::Rect box{corner.x, corner.y, opposite.x, opposite.y};
  // The rasterizer clips rectangle fills itself: no layer is needed.
  if (!charge_chart_marks(chart, 1)) return false;
  set_chart_paint(chart, color);
  chart.raster.fill_rect(box);

  if (!charge_chart_marks(chart, 1)) return false;
  core::Path whiskers;
  for (const auto& [quartile, whisker] :
       {std::pair{q3, map(stats.upper_whisker)}, std::pair{q1, map(stats.lower_whisker)}}) {
    add_segment(whiskers, layout, centre, quartile, centre, whisker);
    add_segment(whiskers, layout, centre - bands.cap_half, whisker, centre + bands.cap_half, whisker);
  }
  const double median = map(stats.median);
  add_segment(whiskers, layout, left, median, right, median);
  stroke_box_line(chart, whiskers);
  stroke_box_line(chart, core::rect_path(box));

  if (!charge_chart_marks(chart, 1)) return false;
  const double r = bands.marker;
  const double mean = map(stats.mean);
  core::Path cross;
  add_segment(cross, layout, centre - r, mean - r, centre + r, mean + r);
  add_segment(cross, layout, centre - r, mean + r, centre + r, mean - r);
  stroke_box_line(chart, cross);

  for (const double outlier : stats.outliers) {
    if (!charge_chart_marks(chart, 1)) return false;
    const core::Path circle = core::circle_path(at(layout, centre, map(outlier)), r, CHART_ARC_ACCURACY);
    set_chart_paint(chart, color);
    chart.raster.fill_path(circle);
    stroke_box_line(chart, circle);
  }
  return true;
}

}  // namespace

void draw_box_whisker_series(ChartDrawContext& chart, const CartesianLayout& layout, const BoxStats& stats) {
  const BoxBands bands = box_bands(layout, chart.chart.gap_width, stats.size());
  for (std::size_t s = 0; s < stats.size(); ++s) {
    const model::PackedColor color = series_color(chart.style, chart.chart, static_cast<unsigned>(s));
    const double band = bands.start + bands.lead + static_cast<double>(s) * bands.width;
    for (std::size_t i = 0; i < stats[s].size(); ++i) {
      if (!stats[s][i]) continue;
      const double base = band + static_cast<double>(i) * bands.slot;
      const double left = base + BOX_INSET * bands.width;
      const double right = base + (1 - BOX_INSET) * bands.width;
      if (!draw_box(chart, layout, bands, *stats[s][i], left, right, color)) return;
    }
  }
}

}  // namespace vantrel::render
