// Chart-extension parts (histogram, pareto, box and whisker, waterfall,
// funnel, treemap, sunburst, region map): the chart section read into one
// Chart whose series take their values and categories from the data entries
// they name. The values and category texts copied into the chart are bounded
// by the part's series budget and charged to the reading's point budget;
// every series added is charged to the reading's series budget.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart_readers.hpp"
#include "chartex_readers.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/pptx/chart_reader.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/markup_compat.hpp"

namespace vantrel::pptx::chart {
namespace {

using model::PlotKind;

constexpr std::int64_t kMaxBinCount = 4'294'967'295;

// The kind a series' layoutId stands for; none for an id the table lacks.
std::optional<PlotKind> layout_kind(std::optional<std::string_view> layout_id) {
  if (layout_id == "clusteredColumn") return PlotKind::Histogram;
  if (layout_id == "paretoLine") return PlotKind::Pareto;
  if (layout_id == "boxWhisker") return PlotKind::BoxWhisker;
  if (layout_id == "waterfall") return PlotKind::Waterfall;
  if (layout_id == "funnel") return PlotKind::Funnel;
  if (layout_id == "treemap") return PlotKind::Treemap;
  if (layout_id == "sunburst") return PlotKind::Sunburst;
  if (layout_id == "regionMap") return PlotKind::RegionMap;
  return std::nullopt;
}

bool kind_between(PlotKind kind, PlotKind low, PlotKind high) {
  return static_cast<std::uint8_t>(kind) >= static_cast<std::uint8_t>(low) &&
         static_cast<std::uint8_t>(kind) <= static_cast<std::uint8_t>(high);
}

// Entries the series may copy into the chart: the part's own budget and the reading's.
struct SeriesBudget {
  std::uint64_t part = limits::kChartexSeriesPointBudget;
  ChartReadingBudgets& reading;
};

// How many of n entries are copied: at most `part_cap`, and no more than the
// reading has left. Both budgets are charged with the copied count.
std::size_t charge_copies(SeriesBudget& budget, std::size_t n, std::uint64_t part_cap) {
  const std::uint64_t allowed = std::min<std::uint64_t>(n, part_cap);
  const std::uint64_t copied = std::min(allowed, budget.reading.points);
  if (copied < allowed) note_reading_budget_refusal(budget.reading);
  budget.part -= std::min(copied, budget.part);
  budget.reading.points -= copied;
  return static_cast<std::size_t>(copied);
}

std::vector<std::string> copy_texts(const std::vector<std::string>& texts, SeriesBudget& budget) {
  const std::size_t n = charge_copies(budget, texts.size(), std::numeric_limits<std::uint64_t>::max());
  return std::vector<std::string>(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(n));
}

// The dimension whose values a series takes: "val", "size", "colorVal", else
// the one whose type is least in byte order; null when the entry has none.
const ChartexDimension* value_dimension(const ChartexDataEntry& entry) {
  for (const std::string_view type : {"val", "size", "colorVal"})
    if (auto found = entry.numeric_dimensions.find(type); found != entry.numeric_dimensions.end())
      return &found->second;
  return entry.numeric_dimensions.empty() ? nullptr : &entry.numeric_dimensions.begin()->second;
}

void read_layout_settings(model::Chart& chart, const XmlElement& series) {
  const XmlElement* layout = child(series, "layoutPr");
  if (layout == nullptr) return;
  if (const XmlElement* statistics = child(*layout, "statistics"))
    chart.quartile_inclusive = attr(*statistics, "quartileMethod") == "inclusive";
  if (const XmlElement* binning = child(*layout, "binning")) {
    chart.bin_count.reset();
    if (const XmlElement* count = child(*binning, "binCount")) {
      const std::int64_t value = std::clamp<std::int64_t>(attr_i64(*count, "val").value_or(0), 0, kMaxBinCount);
      if (value != 0) chart.bin_count = static_cast<std::uint32_t>(value);
    }
    const std::optional<double> size = whole_number(child_val(*binning, "binSize"));
    chart.bin_size = size && std::isfinite(*size) && *size > 0.0 ? size : std::nullopt;
  }
  if (const XmlElement* subtotals = child(*layout, "subtotals")) chart.subtotal_indices = collect_u32_vals(*subtotals);
}

std::string series_name(const XmlElement& series) {
  const XmlElement* tx = child(series, "tx");
  const XmlElement* v = tx != nullptr ? first_descendant(*tx, "v") : nullptr;
  return v != nullptr ? text_content(*v) : std::string();
}

std::uint8_t series_show_values(const XmlElement& series) {
  const XmlElement* labels = child(series, "dataLabels");
  if (labels == nullptr) return 2;
  return attr_bool(*labels, "hidden") == true ? 0 : 1;
}

// The series of the plot area region appended to the chart; false when one
// of them makes the part unreadable. `kind` is the chart kind so far.
bool read_chartex_series(model::Chart& chart, const XmlElement& region, const ChartexData& data,
                         std::optional<PlotKind>& kind, ChartReadingBudgets& reading) {
  SeriesBudget budget{limits::kChartexSeriesPointBudget, reading};
  bool pareto = false;
  bool categories_taken = false;
  std::size_t looked_at = 0;
  for (const XmlElement& element : children_named(region, "series")) {
    if (looked_at++ == limits::kMaxChartexSeries) break;
    const std::optional<PlotKind> layout = layout_kind(attr(element, "layoutId"));
    if (!layout) return false;
    if (*layout == PlotKind::Pareto) {
      pareto = true;
      kind = PlotKind::Pareto;
      continue;
    }
    if (attr_bool(element, "hidden") == true) continue;
    if (!pareto) kind = *layout;
    const XmlElement* data_id = child(element, "dataId");
    const std::string_view id = data_id != nullptr ? attr(*data_id, "val").value_or("0") : "0";
    const auto entry = data.find(id);
    if (entry == data.end()) return false;
    // The chart keeps its kind and the part stays a chart when the reading
    // has no series left; the series itself is passed over.
    if (reading.series == 0) {
      note_reading_budget_refusal(reading);
      continue;
    }
    --reading.series;

    model::ChartSeries series;
    if (const ChartexDimension* dimension = value_dimension(entry->second)) {
      const std::size_t n = charge_copies(budget, dimension->values.size(), budget.part);
      series.values.assign(dimension->values.begin(), dimension->values.begin() + static_cast<std::ptrdiff_t>(n));
      series.label_format = dimension->format_code;
    }
    const ChartexDataEntry& source = entry->second;
    if (!categories_taken && (!source.categories.empty() || !source.category_levels.empty())) {
      chart.categories = copy_texts(source.categories, budget);
      chart.category_levels.clear();
      for (const std::vector<std::string>& level : source.category_levels)
        chart.category_levels.push_back(copy_texts(level, budget));
      categories_taken = true;
    }
    read_layout_settings(chart, element);
    series.name = series_name(element);
    series.show_values_override = series_show_values(element);
    chart.series.push_back(std::move(series));
  }
  return true;
}

}  // namespace

std::optional<model::Chart> read_chartex_space(const XmlElement& root, ChartReadingBudgets& reading) {
  if (local_name(root.name) != "chartSpace") return std::nullopt;
  const XmlElement* chart_data = child(root, "chartData");
  if (chart_data == nullptr) return std::nullopt;
  std::uint64_t data_budget = limits::kChartexDataPointBudget;
  const ChartexData data = collect_chartex_data(*chart_data, data_budget);
  const XmlElement* chart_element = child(root, "chart");
  const XmlElement* plot_area = chart_element != nullptr ? child(*chart_element, "plotArea") : nullptr;
  const XmlElement* region = plot_area != nullptr ? child(*plot_area, "plotAreaRegion") : nullptr;
  if (region == nullptr) return std::nullopt;

  model::Chart chart = model::default_chart();
  chart.title.reset();
  chart.legend_position.reset();
  chart.categories.clear();
  chart.series.clear();
  chart.major_gridlines = false;
  if (const XmlElement* title = child(*chart_element, "title")) {
    const std::optional<std::string> text = read_chart_text(*title);
    chart.title = text && !text->empty() ? *text : "Chart Title";
  }
  if (const XmlElement* legend = child(*chart_element, "legend"))
    chart.legend_position = std::string(attr(*legend, "pos").value_or("t"));

  std::optional<PlotKind> kind;
  if (!read_chartex_series(chart, *region, data, kind, reading) || !kind) return std::nullopt;
  chart.plot_kind = *kind;
  chart.show_values = std::any_of(chart.series.begin(), chart.series.end(),
                                  [](const model::ChartSeries& s) { return s.show_values_override == 1; });
  chart.vary_colors = kind_between(*kind, PlotKind::Waterfall, PlotKind::Sunburst);
  chart.major_gridlines = kind_between(*kind, PlotKind::Histogram, PlotKind::Waterfall);
  return chart;
}

}  // namespace vantrel::pptx::chart

namespace vantrel::pptx {

std::optional<model::Chart> read_chartex_part(std::span<const std::uint8_t> bytes, ChartReadingBudgets& budgets) {
  auto tree = build_element_tree(bytes);
  if (!tree) return std::nullopt;
  XmlElement root = std::move(tree).value();
  resolve_alternate_content(root, 0);
  std::optional<model::Chart> chart = chart::read_chartex_space(root, budgets);
  if (!chart) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  chart->part_text = std::make_shared<const std::string>(core::utf8_lossy(text));
  return chart;
}

}  // namespace vantrel::pptx
