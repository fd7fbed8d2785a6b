// The classic chart part: the chart space read into one Chart, its plot
// groups with their kinds and settings, the single-kind-or-combination rule,
// the axes, and the text size and colour found in text properties.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart_readers.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/pptx/chart_reader.hpp"
#include "vantrel/pptx/markup_compat.hpp"
#include "vantrel/pptx/smartart.hpp"

namespace vantrel::pptx::chart {
namespace {

using model::PlotKind;

// Used when the chart space has no "style" child or its val is not an integer that fits.
constexpr std::uint32_t kDefaultStyle = 2;

// A group with no grouping child counts as clustered.
std::string_view grouping_of(const XmlElement& group) { return child_val(group, "grouping").value_or("clustered"); }

bool some_series_without_markers(const XmlElement& group) {
  for (const XmlElement& ser : children_named(group, "ser")) {
    const XmlElement* symbol = child_path(ser, {"marker", "symbol"});
    if (symbol != nullptr && attr(*symbol, "val") == "none") return true;
  }
  return false;
}

bool is_bar_group(std::string_view name) { return name == "barChart" || name == "bar3DChart"; }

// The kind of a plot group; none for an element the kind table does not list.
std::optional<PlotKind> group_kind(const XmlElement& group) {
  const std::string_view name = local_name(group.name);
  if (is_bar_group(name)) {
    const std::string_view grouping = grouping_of(group);
    const bool horizontal = child_val(group, "barDir") == "bar";
    if (grouping == "stacked") return horizontal ? PlotKind::BarStacked : PlotKind::ColumnStacked;
    if (grouping == "percentStacked") return horizontal ? PlotKind::BarPercentStacked : PlotKind::ColumnPercentStacked;
    return horizontal ? PlotKind::BarClustered : PlotKind::ColumnClustered;
  }
  if (name == "lineChart" || name == "line3DChart") {
    const std::string_view grouping = grouping_of(group);
    if (grouping == "stacked") return PlotKind::LineStacked;
    if (grouping == "percentStacked") return PlotKind::LinePercentStacked;
    const auto marker = child_val(group, "marker");
    // A line group is LineMarkers only if the group turns markers on and no series sets its marker
    // symbol to "none".
    if ((marker == "true" || marker == "1") && !some_series_without_markers(group)) return PlotKind::LineMarkers;
    return PlotKind::Line;
  }
  if (name == "areaChart" || name == "area3DChart") {
    const std::string_view grouping = grouping_of(group);
    if (grouping == "stacked") return PlotKind::AreaStacked;
    if (grouping == "percentStacked") return PlotKind::AreaPercentStacked;
    return PlotKind::Area;
  }
  if (name == "pieChart" || name == "pie3DChart" || name == "ofPieChart") return PlotKind::Pie;
  if (name == "doughnutChart") return PlotKind::Doughnut;
  if (name == "scatterChart") return PlotKind::Scatter;
  if (name == "bubbleChart") return PlotKind::Bubble;
  if (name == "radarChart") return child_val(group, "radarStyle") == "filled" ? PlotKind::RadarFilled : PlotKind::Radar;
  if (name == "stockChart") return PlotKind::Stock;
  if (name == "surfaceChart" || name == "surface3DChart") return PlotKind::Surface;
  return std::nullopt;
}

// A group setting's number; NaN counts as missing, infinities are clamped.
std::optional<double> setting_number(const XmlElement& group, std::string_view name) {
  // Infinities pass through here and are clamped by the callers' fmin/fmax.
  const auto number = whole_number(child_val(group, name));
  return number && !std::isnan(*number) ? number : std::nullopt;
}

// Writes chart-wide fields, so each later group overwrites vary_colors, gap_width and overlap set
// by earlier groups. Bar groups without a gapWidth or overlap reset these to 1.5 and 0. Other
// groups leave the earlier values. The returned setting is passed to each series of this group.
GroupLabelSetting read_group_settings(model::Chart& chart, const XmlElement& group, PlotKind kind) {
  if (const XmlElement* vary = child(group, "varyColors")) {
    const auto val = attr(*vary, "val");
    // A varyColors element without a val counts as true.
    chart.vary_colors = !val || *val == "true" || *val == "1";
  } else {
    chart.vary_colors = true;
  }
  const bool bar = is_bar_group(local_name(group.name));
  if (auto gap = setting_number(group, "gapWidth")) {
    // gapWidth is a percentage: 150 gives 1.5, and 800 is clamped to 5.
    chart.gap_width = std::fmin(std::fmax(*gap / 100.0, 0.0), 5.0);
  } else if (bar) {
    chart.gap_width = 1.5;
  }
  if (auto overlap = setting_number(group, "overlap")) {
    chart.overlap = std::fmin(std::fmax(*overlap / 100.0, -1.0), 1.0);
  } else if (bar) {
    chart.overlap = 0.0;
  }
  // holeSize 50 gives 0.5, and 95 is clamped to 0.9.
  if (auto hole = setting_number(group, "holeSize")) chart.doughnut_hole_size = std::fmin(std::fmax(*hole / 100.0, 0.0), 0.9);
  if (kind == PlotKind::Stock) chart.up_down_bars = child(group, "upDownBars") != nullptr;
  const XmlElement* show = child_path(group, {"dLbls", "showVal"});
  if (show == nullptr) return GroupLabelSetting::NotStated;
  // Only a val that reads as false turns labels off. A missing or unreadable val counts as On.
  // show_values is only ever set to true here, so an Off group never clears another group's On.
  if (attr_bool(*show, "val") == false) return GroupLabelSetting::Off;
  chart.show_values = true;
  return GroupLabelSetting::On;
}

std::uint32_t read_style(const XmlElement& chart_space) {
  const auto val = child_val(chart_space, "style");
  if (!val) return kDefaultStyle;
  return core::parse_int<std::uint32_t>(*val).value_or(kDefaultStyle);
}

struct SeriesAllowance {
  std::size_t part_left = limits::kMaxChartSeries;
  ChartReadingBudgets& reading;
};

// Three caps stop the loop: a per-group count, the per-part allowance, and the reading's series
// budget. Only the reading's budget logs a refusal. The allowance and the point budget are shared
// by every group of the part, so earlier groups can starve later ones.
void read_group_series(model::Chart& chart, const GroupOfSeries& group, SeriesAllowance& allowance,
                       PointBudget& budget) {
  std::size_t in_group = 0;
  for (const XmlElement& ser : children_named(group.element, "ser")) {
    if (in_group == limits::kMaxChartGroupSeries || allowance.part_left == 0) break;
    if (allowance.reading.series == 0) {
      note_reading_budget_refusal(allowance.reading);
      break;
    }
    ++in_group;
    --allowance.part_left;
    --allowance.reading.series;
    chart.series.push_back(read_chart_series(ser, group, chart, budget));
  }
}

std::optional<double> text_size_of(const XmlElement* owner) {
  const XmlElement* tx_pr = owner != nullptr ? child(*owner, "txPr") : nullptr;
  return tx_pr != nullptr ? find_text_size(*tx_pr, 0) : std::nullopt;
}

std::optional<model::Color> text_color_of(const XmlElement* owner) {
  const XmlElement* tx_pr = owner != nullptr ? child(*owner, "txPr") : nullptr;
  return tx_pr != nullptr ? find_text_color(*tx_pr, 0) : std::nullopt;
}

// The title's own rich-text run properties take precedence over the title's txPr.
std::optional<double> read_title_size(const XmlElement& chart_element) {
  const XmlElement* title = child(chart_element, "title");
  if (title == nullptr) return std::nullopt;
  if (const XmlElement* rich = child_path(*title, {"tx", "rich"}))
    if (auto size = find_text_size(*rich, 0)) return size;
  return text_size_of(title);
}

bool is_run_properties(const XmlElement& element) {
  const std::string_view name = local_name(element.name);
  return name == "defRPr" || name == "rPr";
}

}  // namespace

// Depth-first search in document order. The first rPr or defRPr with a finite positive sz wins. sz
// is in hundredths of a point: 1800 gives 18, 50 is clamped to 1, and 50000 is clamped to 400. Run
// properties without a usable size are still searched inside.
std::optional<double> find_text_size(const XmlElement& element, std::size_t depth) {
  if (depth >= limits::kMaxChartTextSearchDepth) return std::nullopt;
  for (const XmlNode& node : element.children) {
    const auto* c = std::get_if<XmlElement>(&node);
    if (c == nullptr) continue;
    if (is_run_properties(*c)) {
      const auto sz = attr(*c, "sz") ? core::parse_f64(*attr(*c, "sz")) : std::nullopt;
      if (sz && std::isfinite(*sz) && *sz > 0.0) return std::fmin(std::fmax(*sz / 100.0, 1.0), 400.0);
    }
    if (auto size = find_text_size(*c, depth + 1)) return size;
  }
  return std::nullopt;
}

// Same walk as find_text_size, but only a solid fill counts. A gradient or pattern fill does not
// stop the search.
std::optional<model::Color> find_text_color(const XmlElement& element, std::size_t depth) {
  if (depth >= limits::kMaxChartTextSearchDepth) return std::nullopt;
  for (const XmlNode& node : element.children) {
    const auto* c = std::get_if<XmlElement>(&node);
    if (c == nullptr) continue;
    if (is_run_properties(*c)) {
      const auto fill = read_chart_fill(c);
      if (const auto* solid = fill ? std::get_if<model::SolidFill>(&*fill) : nullptr) return solid->color;
    }
    if (auto color = find_text_color(*c, depth + 1)) return color;
  }
  return std::nullopt;
}

std::optional<model::Chart> read_chart_space(const XmlElement& chart_space, ChartReadingBudgets& reading) {
  const XmlElement* chart_element = child(chart_space, "chart");
  const XmlElement* plot_area = chart_element != nullptr ? child(*chart_element, "plotArea") : nullptr;
  if (plot_area == nullptr) return std::nullopt;

  // Starts from the model defaults, then clears the title, legend and gridlines so that only what
  // the part states turns them on.
  model::Chart chart = model::default_chart();
  chart.title.reset();
  chart.legend_position.reset();
  chart.major_gridlines = false;
  PointBudget budget{limits::kMaxChartPartPoints, reading};
  SeriesAllowance allowance{limits::kMaxChartSeries, reading};
  std::vector<PlotKind> group_kinds;

  chart.style = read_style(chart_space);
  const XmlElement* title = child(*chart_element, "title");
  // A title element with no readable text still gives the chart a title.
  if (title != nullptr) chart.title = read_chart_text(*title).value_or("Chart Title");
  // autoTitleDeleted counts only with a boolean val: true drops the title,
  // false lets a single series name the chart.
  bool title_deleted = false;
  bool title_kept = false;
  if (const XmlElement* auto_deleted = child(*chart_element, "autoTitleDeleted")) {
    const auto val = attr_bool(*auto_deleted, "val");
    title_deleted = val.value_or(false);
    title_kept = !val.value_or(true);
  }
  if (title_deleted) chart.title.reset();
  const XmlElement* legend = child(*chart_element, "legend");
  if (legend != nullptr) {
    const XmlElement* pos = child(*legend, "legendPos");
    const auto val = pos != nullptr ? attr(*pos, "val") : std::nullopt;
    // A legend without a legendPos val is placed on the right.
    chart.legend_position = std::string(val.value_or("r"));
    const XmlElement* overlay = child(*legend, "overlay");
    // Overlay is set only when its val reads as true.
    chart.legend_overlay = overlay != nullptr && attr_bool(*overlay, "val") == true;
  }
  chart.chart_space_fill = read_chart_fill(child(chart_space, "spPr"));
  chart.plot_area_fill = read_chart_fill(child(*plot_area, "spPr"));

  const ValueAxisMaps maps = build_value_axis_maps(*plot_area);
  // The primary axis is chosen before the groups are read, so each group can be compared against
  // it.
  const std::optional<std::string_view> primary_id = primary_value_axis_id(*plot_area, maps);
  for (const XmlNode& node : plot_area->children) {
    const auto* group = std::get_if<XmlElement>(&node);
    // Only children whose name ends in "Chart" are plot groups. Groups of unknown kind are skipped
    // and neither read nor counted.
    if (group == nullptr || !local_name(group->name).ends_with("Chart")) continue;
    const std::optional<PlotKind> kind = group_kind(*group);
    if (!kind) continue;
    const GroupLabelSetting labels = read_group_settings(chart, *group, *kind);
    group_kinds.push_back(*kind);
    const auto axis_id = plot_group_value_axis_id(*group, maps.orientations);
    // A group with no value-axis id counts as primary.
    const bool secondary = axis_id && axis_id != primary_id;
    read_group_series(chart, GroupOfSeries{*group, *kind, secondary, labels}, allowance, budget);
  }

  // A lone series names the chart only when there is no title element and autoTitleDeleted has val
  // false.
  if (title == nullptr && title_kept && chart.series.size() == 1)
    chart.title = nonempty_string(chart.series.front().name);
  // Series were already read and charged to the budgets before this check, but with no recognised
  // group there is no chart.
  if (group_kinds.empty()) return std::nullopt;
  // When every group has the same kind, the chart takes that kind. Each series then defers to the
  // chart and drops its secondary-axis flag. Mixed kinds make a combination in which the series
  // keep what read_chart_series gave them.
  if (std::all_of(group_kinds.begin(), group_kinds.end(), [&](PlotKind k) { return k == group_kinds.front(); })) {
    chart.plot_kind = group_kinds.front();
    for (model::ChartSeries& series : chart.series) {
      series.plot_kind = PlotKind::AsChart;
      series.secondary_axis = false;
    }
  } else {
    chart.plot_kind = PlotKind::Combo;
  }
  if (const XmlElement* lang = child(chart_space, "lang")) {
    if (auto val = attr(*lang, "val")) chart.language = std::string(*val);
  }

  const ChosenAxes axes = read_chart_axes(chart, *plot_area, primary_id);
  // The text size is taken from the first txPr found on the value axis, the category axis or the
  // legend, in that order. The chart space is used only if none of them gives a size. Null owners
  // are skipped.
  for (const XmlElement* owner : {axes.value_axis, axes.category_axis, legend}) {
    if (auto size = text_size_of(owner)) {
      chart.text_size = size;
      break;
    }
  }
  if (!chart.text_size) chart.text_size = text_size_of(&chart_space);
  for (const XmlElement* owner : {axes.value_axis, axes.category_axis, legend, &chart_space}) {
    if (auto color = text_color_of(owner)) {
      chart.text_color = color;
      break;
    }
  }
  chart.title_size = read_title_size(*chart_element);
  return chart;
}

}  // namespace vantrel::pptx::chart

namespace vantrel::pptx {

// Alternate content is resolved before the root name is checked. The whole part is kept as lossy
// UTF-8 text beside the chart.
std::optional<model::Chart> read_chart_part(std::span<const std::uint8_t> bytes, ChartReadingBudgets& budgets) {
  auto tree = build_element_tree(bytes);
  if (!tree) return std::nullopt;
  XmlElement root = std::move(tree).value();
  resolve_alternate_content(root, 0);
  if (local_name(root.name) != "chartSpace") return std::nullopt;
  std::optional<model::Chart> chart = chart::read_chart_space(root, budgets);
  if (!chart) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  chart->part_text = std::make_shared<const std::string>(core::utf8_lossy(text));
  return chart;
}

}  // namespace vantrel::pptx
