// The pieces of the classic chart reader: data caches and their numbers,
// format codes, fills and titles, the axes, one series, and the point
// budget a chart part's data sources share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vantrel/model/chart.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx::chart {

inline constexpr std::string_view kChartLogTarget = "vantrel_pptx::read::chart";

// Points the data sources of one chart part may still yield, and the
// reading's budgets, which every source and series is charged to as well.
struct PointBudget {
  std::uint64_t part = limits::kMaxChartPartPoints;
  ChartReadingBudgets& reading;
};

// Logs the one warning of a reading whose chart budgets refused something.
void note_reading_budget_refusal(ChartReadingBudgets& reading);

// A val-style number: the whole text as a decimal float; none when unreadable.
std::optional<double> whole_number(std::optional<std::string_view> text);

// ---- Data caches ----

// The point texts of a data source by point index ("" for a point not given).
std::vector<std::string> read_data_cache(const XmlElement& source, PointBudget& budget);
// One entry per text: the trimmed text as a finite number, else none.
std::vector<std::optional<double>> collect_finite_numbers(std::vector<std::string> texts);
// The same, keeping infinities and NaN as numbers.
std::vector<std::optional<double>> collect_parsed_numbers(const std::vector<std::string>& texts);

// ---- Format codes, fills, texts ----

std::optional<std::string> value_cache_format_code(const XmlElement& ser);
std::optional<std::string> linked_format_code(const XmlElement& plot_area, std::optional<std::string_view> axis_id);
std::optional<model::NumberFormat> read_axis_number_format(const XmlElement& plot_area, const XmlElement& axis);
// The fill the element's first fill child states.
std::optional<model::Fill> read_chart_fill(const XmlElement* element);
// The plain text of a chart or axis title.
std::optional<std::string> read_chart_text(const XmlElement& title);

// ---- Axes ----

// The plot area's value axes by id text, borrowed from the tree.
struct ValueAxisMaps {
  std::unordered_map<std::string_view, bool> orientations;  // true: vertical (axPos l or r)
  std::unordered_map<std::string_view, const XmlElement*> elements;
};

ValueAxisMaps build_value_axis_maps(const XmlElement& plot_area);
std::vector<std::pair<std::string_view, bool>> collect_group_value_axis_ids(
    const XmlElement& group, const std::unordered_map<std::string_view, bool>& orientations);
std::optional<std::string_view> plot_group_value_axis_id(
    const XmlElement& group, const std::unordered_map<std::string_view, bool>& orientations);
std::vector<std::string_view> collect_plot_axis_ids(const XmlElement& plot_area,
                                                    const std::unordered_map<std::string_view, bool>& orientations);
std::optional<std::string_view> primary_value_axis_id(const XmlElement& plot_area, const ValueAxisMaps& maps);

struct ChosenAxes {
  const XmlElement* value_axis = nullptr;
  const XmlElement* category_axis = nullptr;
};
ChosenAxes read_chart_axes(model::Chart& chart, const XmlElement& plot_area,
                           std::optional<std::string_view> primary_id);

// ---- Series ----

// Whether a plot group's data labels show values.
enum class GroupLabelSetting : std::uint8_t { NotStated, Off, On };

struct GroupOfSeries {
  const XmlElement& element;
  model::PlotKind kind;
  bool secondary = false;
  GroupLabelSetting labels = GroupLabelSetting::NotStated;
};

model::ChartSeries read_chart_series(const XmlElement& ser, const GroupOfSeries& group, model::Chart& chart,
                                     PointBudget& budget);

// ---- Chart space ----

std::optional<double> find_text_size(const XmlElement& element, std::size_t depth);
std::optional<model::Color> find_text_color(const XmlElement& element, std::size_t depth);
std::optional<model::Chart> read_chart_space(const XmlElement& chart_space, ChartReadingBudgets& reading);

}  // namespace vantrel::pptx::chart
