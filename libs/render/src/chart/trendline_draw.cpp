// Trendlines of cartesian charts: each trendline of a series is fitted to
// the series' points, sampled over its (extended) x range, mapped into the
// plot like the series, clipped to the plot rectangle and stroked dashed in
// one of four colours; its equation and R² label sits in the corner of the
// plot rectangle farthest from the drawn curve, the labels of one chart
// stacking inwards from the corners.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "chart/cartesian.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/model/limits.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {
namespace {

// The colours of a series' trendlines, by position in its list, cycling.
constexpr std::array<model::PackedColor, 4> TRENDLINE_COLORS = {
    model::pack_rgba(0x22, 0x22, 0x22, 0xFF), model::pack_rgba(0xB0, 0x30, 0x30, 0xFF),
    model::pack_rgba(0x1A, 0x5C, 0x7A, 0xFF), model::pack_rgba(0xA0, 0x68, 0x00, 0xFF)};
constexpr double TRENDLINE_WIDTH = 1.6;
constexpr double DASH_ON = 6;
constexpr double DASH_OFF = 3.5;
// Clipped segments whose ends lie this close in x and y join into one line.
constexpr double JOIN_DISTANCE = 0.6;
// A coordinate difference below this runs parallel to a pair of sides.
constexpr double PARALLEL_EPSILON = 1e-12;
constexpr double LABEL_INSET = 4;
constexpr double LABEL_GAP = 2;
constexpr double LABEL_MIN_WIDTH = 48;
constexpr double LABEL_CHAR_WIDTH = 0.62;     // of s per character
constexpr double LABEL_MAX_PLOT_SHARE = 0.72;  // of the plot width
constexpr double LABEL_LINE_HEIGHT = 1.3;      // of s per line
constexpr model::PackedColor LABEL_BACKGROUND = model::pack_rgba(0xFF, 0xFF, 0xFF, 0xFF);

// How the samples of one series' trendlines are placed along the category axis.
struct CurvePlacement {
  bool scatter_like = false;
  bool by_x = false;  // by x value between `lower` and `upper`, else by category number
  double lower = 0;
  double upper = 0;
  bool on_secondary = false;
};

CurvePlacement curve_placement(const model::Chart& chart, const CartesianLayout& layout,
                               const model::ChartSeries& series) {
  CurvePlacement placement;
  const model::PlotKind kind = chart.plot_kind == model::PlotKind::Combo ? series.plot_kind : chart.plot_kind;
  placement.scatter_like = kind == model::PlotKind::Scatter || kind == model::PlotKind::Bubble;
  placement.on_secondary = series.secondary_axis && layout.secondary_scale.has_value();
  if (!placement.scatter_like) return placement;
  std::optional<std::pair<double, double>> bounds;
  if (layout.x_scale) {
    bounds = std::pair{layout.x_scale->minimum, layout.x_scale->maximum};
  } else {
    for (const auto& x : series.x_values) {
      if (!x || !std::isfinite(*x)) continue;
      bounds = bounds ? std::pair{std::fmin(bounds->first, *x), std::fmax(bounds->second, *x)} : std::pair{*x, *x};
    }
  }
  if (bounds && bounds->first < bounds->second) {
    placement.by_x = true;
    placement.lower = bounds->first;
    placement.upper = bounds->second;
  }
  return placement;
}

// A sample (x, v) as a frame point; none when a coordinate is not finite.
std::optional<core::Point> frame_point(const CartesianLayout& layout, const CurvePlacement& placement, double x,
                                       double v) {
  const core::Rect& plot = layout.plot;
  double along = 0;
  if (placement.by_x) {
    along = plot.x0 + (x - placement.lower) / (placement.upper - placement.lower) * plot.width();
  } else {
    const double c = x - 1;
    const double n = static_cast<double>(layout.category_count);
    const double slots = layout.reversed ? n - 1 - c + layout.forward : c + layout.backward;
    along = (layout.horizontal ? plot.y0 : plot.x0) + (slots + 0.5) * layout.slot;
  }
  const double value = series_value_position(layout, placement.on_secondary, v);
  const core::Point point = !placement.scatter_like && layout.horizontal ? core::Point{value, along}
                                                                          : core::Point{along, value};
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return std::nullopt;
  return point;
}

// The part of the segment a-b inside `r` (Liang–Barsky); none when it lies
// wholly outside.
std::optional<std::pair<core::Point, core::Point>> clip_segment(core::Point a, core::Point b, const core::Rect& r) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  double t0 = 0;
  double t1 = 1;
  // One side: p·t <= q keeps the segment inside it.
  const auto side = [&t0, &t1](double p, double q) {
    if (std::fabs(p) < PARALLEL_EPSILON) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::fmax(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::fmin(t1, t);
    }
    return true;
  };
  if (!side(-dx, a.x - r.x0) || !side(dx, r.x1 - a.x) || !side(-dy, a.y - r.y0) || !side(dy, r.y1 - a.y))
    return std::nullopt;
  return std::pair{core::Point{a.x + t0 * dx, a.y + t0 * dy}, core::Point{a.x + t1 * dx, a.y + t1 * dy}};
}

// The smallest distance from any of `points` to the box (0 inside it).
double distance_to_box(const std::vector<core::Point>& points, const core::Rect& box) {
  double nearest = std::numeric_limits<double>::infinity();
  for (const core::Point& p : points) {
    const double dx = std::fmax(std::fmax(box.x0 - p.x, p.x - box.x1), 0.0);
    const double dy = std::fmax(std::fmax(box.y0 - p.y, p.y - box.y1), 0.0);
    nearest = std::fmin(nearest, std::hypot(dx, dy));
  }
  return nearest;
}

// The label box of a chart's next label, `stacked` points in from the
// corners (the heights of the labels already drawn, each with its gap, so
// that a short label never lands on a taller one): the corner box farthest
// from the kept curve points, ties going to top-left, top-right, bottom-left.
core::Rect label_box(const core::Rect& plot, double s, std::string_view text, double stacked,
                     const std::vector<core::Point>& kept) {
  const double lines = static_cast<double>(std::count(text.begin(), text.end(), '\n') + 1);
  const double h = lines * LABEL_LINE_HEIGHT * s + 2;
  const double chars = static_cast<double>(max_line_char_count(text));
  const double w = std::fmin(LABEL_MAX_PLOT_SHARE * plot.width(), std::fmax(LABEL_MIN_WIDTH, chars * s * LABEL_CHAR_WIDTH));
  const double left = plot.x0 + LABEL_INSET;
  const double right = std::fmax(plot.x1 - w - LABEL_INSET, left);
  const double bottom = std::fmax(plot.y1 - h - LABEL_INSET - stacked, plot.y0 + LABEL_INSET);
  const double top = std::fmin(plot.y0 + LABEL_INSET + stacked, bottom);
  const core::Rect top_left{left, top, left + w, top + h};
  const core::Rect top_right{right, top, right + w, top + h};
  const core::Rect bottom_left{left, bottom, left + w, bottom + h};
  const core::Rect bottom_right{right, bottom, right + w, bottom + h};
  if (kept.empty()) return top_left;
  const double tl = distance_to_box(kept, top_left);
  const double tr = distance_to_box(kept, top_right);
  const double bl = distance_to_box(kept, bottom_left);
  const double br = distance_to_box(kept, bottom_right);
  if (br > tl && br > tr && br > bl) return bottom_right;
  if (bl > tl && bl > tr) return bottom_left;
  if (tr > tl) return top_right;
  return top_left;
}

// Draws one fitted trendline and its label; false once the mark budget is spent.
bool draw_trendline(ChartDrawContext& chart, const CartesianLayout& layout, const CurvePlacement& placement,
                    const model::ChartTrendline& trendline, const model::TrendlineFit& fit, std::size_t position,
                    double& stacked_labels) {
  const auto [from, to] = model::trendline_x_range(trendline, fit);
  std::vector<std::optional<core::Point>> points;
  for (const auto& [x, v] : model::sample_trendline_curve(fit, from, to))
    points.push_back(frame_point(layout, placement, x, v));
  const ClippedCurve curve = clip_trendline_curve(points, layout.plot);
  if (curve.segments == 0) return true;
  if (!charge_chart_marks(chart, curve.segments)) return false;

  RasterContext& raster = chart.raster;
  raster.set_transform(chart.frame.transform);
  raster.set_paint(color_to_paint(TRENDLINE_COLORS[position % TRENDLINE_COLORS.size()], 1.0));
  StrokeSettings stroke = round_stroke(TRENDLINE_WIDTH);
  stroke.dashes = {DASH_ON, DASH_OFF};
  stroke.dash_offset = 0;
  raster.set_stroke(std::move(stroke));
  raster.stroke_path(curve.path);

  const std::string text = model::trendline_label(trendline, fit);
  if (text.empty()) return true;
  const double s = chart.text_size;
  const core::Rect box = label_box(layout.plot, s, text, stacked_labels, curve.kept);
  raster.set_transform(chart.frame.transform);
  raster.set_paint(color_to_paint(LABEL_BACKGROUND, 1.0));
  raster.fill_rect(box);
  ChartTextStyle style;
  style.size = std::clamp(0.9 * s, 8.0, 13.0);
  style.color = chart.text_color;
  draw_chart_text(chart, chart.frame.transform, text, box, style);
  stacked_labels += box.height() + LABEL_GAP;
  return !chart_marks_spent(chart);
}

}  // namespace

ClippedCurve clip_trendline_curve(const std::vector<std::optional<core::Point>>& points, const core::Rect& plot) {
  ClippedCurve curve;
  bool previous_kept = false;
  core::Point previous_end;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const auto& a = points[i - 1];
    const auto& b = points[i];
    const auto clipped = a && b ? clip_segment(*a, *b, plot) : std::nullopt;
    if (!clipped) {
      previous_kept = false;
      continue;
    }
    const auto& [start, end] = *clipped;
    const bool joins = previous_kept && std::fabs(start.x - previous_end.x) <= JOIN_DISTANCE &&
                       std::fabs(start.y - previous_end.y) <= JOIN_DISTANCE;
    if (!joins) curve.path.move_to(start);
    curve.path.line_to(end);
    ++curve.segments;
    if (curve.kept.size() < MAX_TRENDLINE_LABEL_POINTS) {
      curve.kept.push_back(start);
      curve.kept.push_back(end);
    }
    previous_kept = true;
    previous_end = end;
  }
  return curve;
}

std::size_t max_line_char_count(std::string_view text) {
  std::size_t widest = 0;
  while (true) {
    const std::size_t feed = text.find('\n');
    std::string_view line = text.substr(0, feed);
    if (feed != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    widest = std::max(widest, core::utf8_length(line));
    if (feed == std::string_view::npos) return widest;
    text.remove_prefix(feed + 1);
  }
}

void draw_trendlines(ChartDrawContext& chart, const CartesianLayout& layout) {
  double stacked_labels = 0;
  for (const model::ChartSeries& series : chart.chart.series) {
    if (series.trendlines.empty()) continue;
    const CurvePlacement placement = curve_placement(chart.chart, layout, series);
    const model::TrendlineInput input = model::trendline_input(series, placement.scatter_like, layout.category_count);
    const std::size_t count = std::min(series.trendlines.size(), model::MAX_SERIES_TRENDLINES);
    for (std::size_t t = 0; t < count; ++t) {
      const model::ChartTrendline& trendline = series.trendlines[t];
      const auto fit = model::fit_trendline(trendline, input.xs, input.ys);
      if (!fit) continue;
      if (!draw_trendline(chart, layout, placement, trendline, *fit, t, stacked_labels)) return;
    }
  }
}

}  // namespace vantrel::render
