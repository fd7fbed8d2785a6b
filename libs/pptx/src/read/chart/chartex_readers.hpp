// The pieces of the chart-extension reader: the data section read into
// entries by data id, each holding its category texts and its numeric
// dimensions by type, and the chart section that turns series naming those
// entries into one Chart. The data budget bounds the point texts read from
// the data section of one part.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/model/chart.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx::chart {

// One numDim: the finite numbers of its first level and that level's format code.
struct ChartexDimension {
  std::vector<std::optional<double>> values;  // absent: no point or no finite number
  std::optional<std::string> format_code;
};

// One data element.
struct ChartexDataEntry {
  std::vector<std::string> categories;                   // first level of the category dimension
  std::vector<std::vector<std::string>> category_levels;  // its further levels, second first
  // By type text (possibly ""); ordered by bytes, so the least type comes first.
  std::map<std::string, ChartexDimension, std::less<>> numeric_dimensions;
};

// The data of one part by data id.
using ChartexData = std::map<std::string, ChartexDataEntry, std::less<>>;

// None when the root is no chart-extension chart space or a series makes the part unreadable.
std::optional<model::Chart> read_chartex_space(const XmlElement& root, ChartReadingBudgets& reading);

ChartexData collect_chartex_data(const XmlElement& chart_data, std::uint64_t& data_budget);
ChartexDataEntry read_chartex_data_entry(const XmlElement& data, std::uint64_t& data_budget);
// The point texts of one lvl by index ("" for a point not given).
std::vector<std::string> read_chartex_points(const XmlElement& lvl, std::uint64_t& data_budget);
// The point lists of the second and further lvl of a category dimension.
std::vector<std::vector<std::string>> collect_category_levels(const XmlElement& dimension,
                                                              std::uint64_t& data_budget);
// The point indices named by the idx children of a subtotals element.
std::vector<std::uint64_t> collect_u32_vals(const XmlElement& subtotals);

}  // namespace vantrel::pptx::chart
