// One series (ser) of a plot group: name, fill and outline, smoothing,
// marker symbol and fill, value labels and their format, data points,
// trendlines, error bars, categories or x values, values and bubble sizes.
// The data sources are read in a fixed order, since they share the chart
// part's point budget.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart_readers.hpp"
#include "vantrel/core/text.hpp"

namespace vantrel::pptx::chart {
namespace {

constexpr std::int64_t kMaxPointIndex = 4'294'967'295;
// Forward, backward and intercept values whose magnitude exceeds this are dropped rather than
// clamped.
constexpr double kMaxTrendlineExtent = 1e12;
constexpr std::size_t kMaxTrendlineNameChars = 255;

// Only these kinds read numeric x values and filter error bars by direction.
bool is_scatter_like(model::PlotKind kind) {
  return kind == model::PlotKind::Scatter || kind == model::PlotKind::Bubble;
}

bool child_flag(const XmlElement& element, std::string_view name) {
  const XmlElement* flag = child(element, name);
  // An absent val or one that does not parse as a bool counts as false.
  return flag != nullptr && attr_bool(*flag, "val") == true;
}

// The name is the first point of the tx data source, and reading it is charged to the point
// budget. An empty source gives no name.
std::optional<std::string> read_series_name(const XmlElement& ser, PointBudget& budget) {
  const XmlElement* tx = child(ser, "tx");
  if (tx == nullptr) return std::nullopt;
  std::vector<std::string> texts = read_data_cache(*tx, budget);
  if (texts.empty()) return std::nullopt;
  return std::move(texts.front());
}

std::optional<model::Line> read_series_line(const XmlElement* sp_pr) {
  const XmlElement* ln = sp_pr != nullptr ? child(*sp_pr, "ln") : nullptr;
  if (ln == nullptr) return std::nullopt;
  model::Line line;
  // w is in EMU, 12,700 per point. For example, w 25400 gives a width of 2.0.
  if (auto w = attr_i64(*ln, "w")) line.width = static_cast<double>(*w) / 12'700.0;
  line.fill = read_chart_fill(ln);
  return line;
}

// The symbol as written, "none" included: a series whose file hides its
// markers differs from one that names no symbol.
std::optional<std::string> read_marker_symbol(const XmlElement& marker) {
  const XmlElement* symbol = child(marker, "symbol");
  if (symbol == nullptr) return std::nullopt;
  const auto val = attr(*symbol, "val");
  // A symbol element without val counts the same as no symbol.
  if (!val) return std::nullopt;
  return std::string(*val);
}

std::uint8_t read_show_values(const XmlElement& ser, GroupLabelSetting group_setting) {
  // 0 means hidden and 1 means shown for this series; a showVal with no readable val counts as
  // shown. 2 means the series follows its group.
  if (const XmlElement* show = child_path(ser, {"dLbls", "showVal"}))
    return attr_bool(*show, "val") == false ? 0 : 1;
  return group_setting == GroupLabelSetting::Off ? 0 : 2;
}

std::optional<model::TrendlineKind> trendline_kind(std::optional<std::string_view> type) {
  if (type == "exp") return model::TrendlineKind::Exponential;
  if (type == "linear") return model::TrendlineKind::Linear;
  if (type == "log") return model::TrendlineKind::Logarithmic;
  if (type == "movingAvg") return model::TrendlineKind::MovingAverage;
  if (type == "poly") return model::TrendlineKind::Polynomial;
  if (type == "power") return model::TrendlineKind::Power;
  // A missing or unrecognised type gives none, and read_trendline then drops the element.
  return std::nullopt;
}

std::optional<std::uint32_t> clamped_count(const XmlElement& trendline, std::string_view name, std::int64_t low,
                                           std::int64_t high) {
  const XmlElement* element = child(trendline, name);
  if (element == nullptr) return std::nullopt;
  const auto value = attr_i64(*element, "val");
  if (!value) return std::nullopt;
  // For example, a period of 1 becomes 2 and an order of 9 becomes 6. A missing element or val
  // gives none instead.
  return static_cast<std::uint32_t>(std::clamp(*value, low, high));
}

std::optional<double> trendline_extent(const XmlElement& trendline, std::string_view name) {
  const auto value = whole_number(child_val(trendline, name));
  if (!value || !std::isfinite(*value) || std::fabs(*value) > kMaxTrendlineExtent) return std::nullopt;
  return value;
}

std::optional<model::ChartTrendline> read_trendline(const XmlElement& element) {
  const auto kind = trendline_kind(child_val(element, "trendlineType"));
  if (!kind) return std::nullopt;
  model::ChartTrendline trendline;
  trendline.kind = *kind;
  if (const XmlElement* name = child(element, "name")) {
    // The name is cut to 255 characters before trimming. A name that is empty or all white space
    // leaves trendline.name unset.
    const std::string cut = sanitize_xml_chars(text_content(*name), kMaxTrendlineNameChars);
    const std::string_view trimmed = core::trim_unicode_white_space(cut);
    if (!trimmed.empty()) trendline.name = std::string(trimmed);
  }
  // Period is read only for moving averages, and order only for polynomials. The other kinds leave
  // both unset.
  if (*kind == model::TrendlineKind::MovingAverage) trendline.period = clamped_count(element, "period", 2, 255);
  if (*kind == model::TrendlineKind::Polynomial) trendline.order = clamped_count(element, "order", 2, 6);
  trendline.forward = trendline_extent(element, "forward");
  trendline.backward = trendline_extent(element, "backward");
  trendline.intercept = trendline_extent(element, "intercept");
  trendline.display_equation = child_flag(element, "dispEq");
  trendline.display_r_squared = child_flag(element, "dispRSqr");
  return trendline;
}

// The formatCode of a data-label numFmt that is not linked to the source.
std::optional<std::string> unlinked_label_code(const XmlElement& owner) {
  const XmlElement* num_fmt = child_path(owner, {"dLbls", "numFmt"});
  // Only the exact text "1" counts as linked; an absent sourceLinked is unlinked.
  if (num_fmt == nullptr || attr(*num_fmt, "sourceLinked") == "1") return std::nullopt;
  const auto code = attr(*num_fmt, "formatCode");
  if (!code) return std::nullopt;
  return std::string(*code);
}

std::optional<model::NumberFormat> read_label_format(const XmlElement& ser, const XmlElement& group) {
  // Lookup order: the series' own unlinked label code, then the group's, then the format code of
  // the value cache. An empty code in the end gives none.
  std::optional<std::string> code = unlinked_label_code(ser);
  if (!code) code = unlinked_label_code(group);
  if (!code) code = value_cache_format_code(ser);
  if (code && code->empty()) return std::nullopt;
  return code;
}

std::vector<model::ChartDataPoint> read_data_points(const XmlElement& ser) {
  std::vector<model::ChartDataPoint> points;
  for (const XmlElement& d_pt : children_named(ser, "dPt")) {
    const XmlElement* idx = child(d_pt, "idx");
    const auto index = idx != nullptr ? attr_i64(*idx, "val") : std::nullopt;
    auto fill = read_chart_fill(child(d_pt, "spPr"));
    // A dPt is kept only when it has both an idx val and a readable fill.
    if (!index || !fill) continue;
    points.push_back({static_cast<std::uint32_t>(std::clamp<std::int64_t>(*index, 0, kMaxPointIndex)),
                      std::move(*fill)});
  }
  return points;
}

const XmlElement* counting_error_bars(const XmlElement& ser, model::PlotKind kind) {
  // Other kinds take the first errBars. Scatter and bubble take the first without a direction, or
  // with direction y, and return null when every errBars is for x.
  if (!is_scatter_like(kind)) return child(ser, "errBars");
  for (const XmlElement& bars : children_named(ser, "errBars")) {
    const XmlElement* dir = child(bars, "errDir");
    if (dir == nullptr) return &bars;
    const auto val = attr(*dir, "val");
    if (!val || *val == "y") return &bars;
  }
  return nullptr;
}

std::vector<std::optional<double>> read_numbers(const XmlElement* source, PointBudget& budget) {
  if (source == nullptr) return {};
  return collect_finite_numbers(read_data_cache(*source, budget));
}

model::ErrorBars read_error_bars(const XmlElement& element, PointBudget& budget) {
  model::ErrorBars bars = model::default_error_bars();
  // Missing type texts default to "both" and "fixedVal". A missing or non-finite val defaults to
  // 1.0.
  bars.bar_type = std::string(child_val(element, "errBarType").value_or("both"));
  bars.value_type = std::string(child_val(element, "errValType").value_or("fixedVal"));
  const auto value = whole_number(child_val(element, "val"));
  bars.value = value && std::isfinite(*value) ? *value : 1.0;
  // Plus is read before minus because both draw on the same point budget.
  bars.plus_values = read_numbers(child(element, "plus"), budget);
  bars.minus_values = read_numbers(child(element, "minus"), budget);
  bars.end_caps = !child_flag(element, "noEndCap");
  return bars;
}

const XmlElement* first_of(const XmlElement& ser, std::string_view name, std::string_view fallback) {
  const XmlElement* element = child(ser, name);
  return element != nullptr ? element : child(ser, fallback);
}

}  // namespace

model::ChartSeries read_chart_series(const XmlElement& ser, const GroupOfSeries& group, model::Chart& chart,
                                     PointBudget& budget) {
  model::ChartSeries series;
  // Name, categories, values, error bars and bubble sizes are read in this order, so when the
  // budget runs short the later sources come back shorter.
  series.name = read_series_name(ser, budget).value_or("");
  const XmlElement* sp_pr = child(ser, "spPr");
  series.fill = read_chart_fill(sp_pr);
  series.line = read_series_line(sp_pr);
  series.smooth = child_flag(ser, "smooth");
  if (const XmlElement* marker = child(ser, "marker")) {
    series.marker_symbol = read_marker_symbol(*marker);
    series.marker_fill = read_chart_fill(child(*marker, "spPr"));
  }
  series.show_values_override = read_show_values(ser, group.labels);
  std::size_t examined = 0;
  for (const XmlElement& element : children_named(ser, "trendline")) {
    // Invalid trendline elements count toward the limit as well.
    if (examined++ == limits::kMaxChartTrendlines) break;
    if (auto trendline = read_trendline(element)) series.trendlines.push_back(std::move(*trendline));
  }
  series.label_format = read_label_format(ser, group.element);
  series.data_points = read_data_points(ser);
  if (const XmlElement* categories = first_of(ser, "cat", "xVal")) {
    std::vector<std::string> texts = read_data_cache(*categories, budget);
    // X values keep every parsed number without the finiteness filter that values get.
    if (is_scatter_like(group.kind)) series.x_values = collect_parsed_numbers(texts);
    // The chart takes its categories from the first series whose source yields any text; later
    // series never replace them.
    if (chart.categories.empty()) chart.categories = std::move(texts);
  }
  series.values = read_numbers(first_of(ser, "val", "yVal"), budget);
  if (const XmlElement* bars = counting_error_bars(ser, group.kind)) series.error_bars = read_error_bars(*bars, budget);
  series.bubble_sizes = read_numbers(child(ser, "bubbleSize"), budget);
  series.plot_kind = group.kind;
  series.secondary_axis = group.secondary;
  return series;
}

}  // namespace vantrel::pptx::chart
