// Radar and filled radar charts: one spoke per category clockwise from the
// top, polygonal rings of the radial value scale, category names beyond the
// spoke tips, value labels up the top spoke, and each series as a closed
// polygon, stroked with round markers or filled.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "chart/cartesian.hpp"
#include "chart/series_marks.hpp"
#include "vantrel/core/utf.hpp"

namespace vantrel::render {
namespace {

// Hairline width shared by the rings and the spokes, in the same units as the frame transform.
constexpr double GRID_WIDTH = 0.75;
constexpr model::PackedColor GRID_COLOR = model::pack_rgba(217, 217, 217, 255);
// Tick budget passed to nice_axis_scale; it shapes the major unit and so the number of rings.
constexpr unsigned SCALE_TICK_BUDGET = 5;
// The ring count is kept to 1..20, so a tiny major unit over a wide span cannot produce hundreds
// of rings.
constexpr double MAX_RING_COUNT = 20;
// Filled radars draw at 75 % of the fill colour's own alpha: alpha 255 becomes round(191.25) =
// 191.
constexpr double FILL_ALPHA_FACTOR = 0.75;
// A value above the scale maximum may reach 1.2 times the radius. Values below the minimum are
// pinned to the centre.
constexpr double MAX_RADIUS_FRACTION = 1.2;
// Widths of a text of c characters at size s: c * s * 0.55 plus a margin.
constexpr double CHAR_WIDTH_FACTOR = 0.55;

// The radial scale: minimum m, major unit u, span and ring count.
struct RadarScale {
  // With no value-axis extent these defaults stand: minimum 0, maximum 1, unit 0.2, so radar_scale
  // gives span 1 and round(1 / 0.2) = 5 rings.
  double minimum = 0;
  double major_unit = 0.2;
  double span = 1;
  std::size_t rings = 1;
};

// Takes minimum, unit and maximum from nice_axis_scale over the value extent, with the chart's
// fixed min, max and unit, then derives span and ring count.
RadarScale radar_scale(const model::Chart& chart) {
  RadarScale scale;
  double maximum = 1;
  if (const auto extent = model::value_axis_extent(chart, false)) {
    const model::ValueAxisScale nice =
        model::nice_axis_scale(extent->first, extent->second, chart.value_axis_min, chart.value_axis_max,
                               chart.value_axis_major_unit, SCALE_TICK_BUDGET, true);
    scale.minimum = nice.minimum;
    scale.major_unit = nice.major_unit;
    maximum = nice.maximum;
  }
  const double span = maximum - scale.minimum;
  // A zero, negative or non-finite span becomes 1. Every later division by span therefore stays
  // finite.
  scale.span = span > 0 && std::isfinite(span) ? span : 1.0;
  // Example: span 100 with unit 20 gives 5 rings, while unit 1 gives 100 rings, clamped to 20. A
  // non-positive unit leaves rings at 1.
  if (scale.major_unit > 0)
    scale.rings = static_cast<std::size_t>(std::clamp(std::round(scale.span / scale.major_unit), 1.0, MAX_RING_COUNT));
  return scale;
}

// The unit direction of every spoke.
std::vector<core::Point> spoke_directions(std::size_t n) {
  std::vector<core::Point> directions;
  directions.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Angle i·2π/n − π/2 starts spoke 0 at (0, −1). For n = 4 the directions are (0,−1), (1,0),
    // (0,1), (−1,0), each step turning the same way.
    const double a = static_cast<double>(i) * 2 * std::numbers::pi / static_cast<double>(n) - std::numbers::pi / 2;
    directions.push_back({std::cos(a), std::sin(a)});
  }
  return directions;
}

// The first point opens the path, the rest join it with lines, and close() links the last point
// back to the first. Empty input yields a path holding only the close.
core::Path closed_polygon(const std::vector<core::Point>& points) {
  core::Path path;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i == 0)
      path.move_to(points[i]);
    else
      path.line_to(points[i]);
  }
  path.close();
  return path;
}

// The width of a label box: the text's character count times 0.55 s, plus
// a margin.
double text_width(std::string_view text, double s, double margin) {
  // Example: "Sales" at s = 10 with margin 10 gives 5 · 10 · 0.55 + 10 = 37.5.
  return static_cast<double>(core::utf8_length(text)) * s * CHAR_WIDTH_FACTOR + margin;
}

void draw_category_name(ChartDrawContext& chart, std::string_view name, core::Point centre, core::Point direction,
                        double radius) {
  const double s = chart.text_size;
  // The anchor sits 1.3 s beyond the spoke tip, along the spoke's direction.
  const double ax = centre.x + (radius + 1.3 * s) * direction.x;
  const double ay = centre.y + (radius + 1.3 * s) * direction.y;
  const double w = text_width(name, s, s);
  // The box is 1.4 s tall, centred on the anchor's y. Its x edges depend on which side of the
  // centre the anchor falls.
  core::Rect box{0, ay - 0.7 * s, 0, ay + 0.7 * s};
  std::uint8_t align = 0;
  // Anchors within s of the centre's x (top and bottom spokes) get a box centred on the anchor
  // with align 1. Right-side anchors start 0.3 s left of the anchor with align 0. Left-side
  // anchors end 0.3 s right of it with align 2.
  if (std::fabs(ax - centre.x) < s) {
    box.x0 = ax - w / 2;
    box.x1 = ax + w / 2;
    align = 1;
  } else if (ax > centre.x) {
    box.x0 = ax - 0.3 * s;
    box.x1 = box.x0 + w;
  } else {
    box.x0 = ax - w + 0.3 * s;
    box.x1 = ax + 0.3 * s;
    align = 2;
  }
  draw_chart_text(chart, chart.frame.transform, name, box, ChartTextStyle{s, chart.text_color, align, 1, false});
}

void draw_value_labels(ChartDrawContext& chart, const RadarScale& scale, core::Point centre, double radius) {
  const model::Chart& model_chart = chart.chart;
  const double s = chart.text_size;
  // The value axis's own format code is used if set, else "General".
  const std::string code = model_chart.value_axis_format ? *model_chart.value_axis_format : std::string("General");
  const ChartTextStyle style{0.9 * s, chart.text_color, 2, 1, false};
  // Draws rings + 1 labels, one at the centre (j = 0) and one per ring, each at minimum + j ·
  // unit.
  for (std::size_t j = 0; j <= scale.rings; ++j) {
    const std::string text =
        format_chart_number(chart, code, scale.minimum + static_cast<double>(j) * scale.major_unit);
    // Example: 5 rings and radius 100 put the labels 0, 20, 40, 60, 80 and 100 above the centre.
    const double d = static_cast<double>(j) / static_cast<double>(scale.rings) * radius;
    const double right = centre.x - 0.3 * s;
    // Each box ends 0.3 s left of the centre line, so labels sit beside the top spoke rather than
    // on it. Width is measured at s plus a 0.4 s margin, though the text is drawn at 0.9 s.
    const core::Rect box{right - text_width(text, s, 0.4 * s), centre.y - d - 0.6 * s, right,
                         centre.y - d + 0.6 * s};
    draw_chart_text(chart, chart.frame.transform, text, box, style);
  }
}

// A series' polygon (its points already charged), its markers and its
// labels; false once the mark budget is spent.
bool draw_radar_series(ChartDrawContext& chart, const model::ChartSeries& series, unsigned index,
                       const std::vector<core::Point>& points) {
  const model::Chart& model_chart = chart.chart;
  const core::Path polygon = closed_polygon(points);
  // Filled radars paint the polygon at scaled alpha and draw no markers. Plain radars stroke the
  // outline in the line colour and width.
  if (model_chart.plot_kind == model::PlotKind::RadarFilled) {
    set_chart_paint(chart, scale_alpha(series_fill_color(chart, series, index), FILL_ALPHA_FACTOR));
    chart.raster.fill_path(polygon);
  } else {
    const model::PackedColor color = series_line_color(chart, series, index);
    set_chart_stroke(chart, color, series_line_width(series));
    chart.raster.stroke_path(polygon);
    // Markers need a symbol that is not "none". Each marker charges one mark, and running out
    // stops the whole chart, not just this series.
    if (series.marker_symbol && !series_hides_markers(series)) {
      for (const core::Point& p : points) {
        if (!charge_chart_marks(chart, 1)) return false;
        fill_series_marker(chart, p, color);
      }
    }
  }

  if (!series_shows_values(model_chart, series)) return true;
  const double s = chart.text_size;
  // Number format precedence: the series' label format, then the value axis format, then
  // "General".
  const std::string code = series.label_format        ? *series.label_format
                           : model_chart.value_axis_format ? *model_chart.value_axis_format
                                                           : std::string("General");
  const ChartTextStyle style{0.9 * s, chart.text_color, 1, 2, false};
  // Points past the series' own values, and absent values, get no label, though their polygon
  // vertex still sits at the centre.
  const std::size_t count = std::min(points.size(), series.values.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (!series.values[i]) continue;
    const core::Point p = points[i];
    draw_chart_text(chart, chart.frame.transform, format_chart_number(chart, code, *series.values[i]),
                    core::Rect{p.x - 40, p.y - 1.4 * s, p.x + 40, p.y - 0.2 * s}, style);
  }
  return true;
}

}  // namespace

// Needs span > 0. radar_scale guarantees a positive, finite span.
std::vector<core::Point> radar_series_points(const model::ChartSeries& series, std::size_t n, core::Point centre,
                                             double radius, double m, double span) {
  const std::vector<core::Point> directions = spoke_directions(n);
  std::vector<core::Point> points;
  points.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Missing or absent values take the minimum m, which maps to radius 0 and puts the vertex at
    // the centre.
    const double v = i < series.values.size() && series.values[i] ? *series.values[i] : m;
    // Example: m = 0, span = 100, radius = 200. Value 50 gives r = 100, value 150 clamps 1.5 to
    // 1.2 for r = 240, and value −10 clamps to 0.
    const double r = std::clamp((v - m) / span, 0.0, MAX_RADIUS_FRACTION) * radius;
    points.push_back({centre.x + r * directions[i].x, centre.y + r * directions[i].y});
  }
  return points;
}

void draw_radar_chart(ChartDrawContext& chart) {
  const model::Chart& model_chart = chart.chart;
  std::size_t n = model_chart.categories.size();
  // The spoke count is the larger of the category count and the longest series. Series longer than
  // the category list get unnamed spokes.
  for (const model::ChartSeries& series : model_chart.series) n = std::max(n, series.values.size());
  // Fewer than three spokes cannot form a polygon, so nothing is drawn at all.
  if (n < 3) return;

  const core::Rect& plot = chart.plot;
  const double s = chart.text_size;
  const core::Point centre{(plot.x0 + plot.x1) / 2, (plot.y0 + plot.y1) / 2};
  // Half the smaller plot side, less 1.9 s for the category names, but never below s. Example: 300
  // × 200 plot, s = 10 gives 100 − 19 = 81.
  const double radius = std::fmax(0.5 * std::fmin(plot.width(), plot.height()) - 1.9 * s, s);
  const RadarScale scale = radar_scale(model_chart);
  const std::vector<core::Point> directions = spoke_directions(n);

  if (model_chart.major_gridlines) {
    // Ring k lies at k / rings of the radius, the last on the spoke tips. Each ring charges n
    // marks before it is stroked.
    for (std::size_t k = 1; k <= scale.rings; ++k) {
      if (!charge_chart_marks(chart, n)) return;
      const double r = radius * static_cast<double>(k) / static_cast<double>(scale.rings);
      std::vector<core::Point> ring;
      ring.reserve(n);
      for (const core::Point& d : directions) ring.push_back({centre.x + r * d.x, centre.y + r * d.y});
      set_chart_stroke(chart, GRID_COLOR, GRID_WIDTH);
      chart.raster.stroke_path(closed_polygon(ring));
    }
  }

  // Spokes are drawn even without gridlines, one mark each. Category names only go on spokes that
  // have a category.
  for (std::size_t i = 0; i < n; ++i) {
    if (!charge_chart_marks(chart, 1)) return;
    core::Path spoke;
    spoke.move_to(centre);
    spoke.line_to({centre.x + radius * directions[i].x, centre.y + radius * directions[i].y});
    set_chart_stroke(chart, GRID_COLOR, GRID_WIDTH);
    chart.raster.stroke_path(spoke);
    if (i < model_chart.categories.size())
      draw_category_name(chart, model_chart.categories[i], centre, directions[i], radius);
  }

  if (!model_chart.value_axis_labels_hidden) draw_value_labels(chart, scale, centre, radius);

  // Series are drawn in order, later ones over earlier. The original index k is kept even when
  // series are skipped, so default colours stay tied to position.
  for (std::size_t k = 0; k < model_chart.series.size(); ++k) {
    const model::ChartSeries& series = model_chart.series[k];
    if (!series_has_values(series)) continue;
    // The polygon's n points are charged here, before draw_radar_series, which charges only
    // markers.
    if (!charge_chart_marks(chart, n)) return;
    const std::vector<core::Point> points =
        radar_series_points(series, n, centre, radius, scale.minimum, scale.span);
    if (!draw_radar_series(chart, series, static_cast<unsigned>(k), points)) return;
  }
}

}  // namespace vantrel::render
