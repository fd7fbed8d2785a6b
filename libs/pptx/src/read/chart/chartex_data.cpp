// The data section of a chart-extension part: data entries by id, their
// category and numeric dimensions, and the point lists of their levels, all
// bounded by the part's data budget.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "chart_readers.hpp"
#include "chartex_readers.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx::chart {
namespace {

// The upper bound that clamped_index and collect_u32_vals clamp to.
constexpr std::int64_t kMaxPointIndex = 4'294'967'295;

std::uint64_t clamped_index(std::optional<std::int64_t> value) {
  // A missing or negative index becomes 0.
  return static_cast<std::uint64_t>(std::clamp<std::int64_t>(value.value_or(0), 0, kMaxPointIndex));
}

enum class DimensionRole { PassedOver, Categories, Numbers };

DimensionRole role_of(const XmlElement& dimension, std::string_view type, const ChartexDataEntry& entry) {
  const std::string_view name = local_name(dimension.name);
  if (name == "strDim") {
    // The first strDim of any type supplies categories. A later strDim only replaces them if its
    // type is "cat".
    if (type == "cat" || entry.categories.empty()) return DimensionRole::Categories;
    return DimensionRole::PassedOver;
  }
  if (name == "numDim") return type == "cat" ? DimensionRole::Categories : DimensionRole::Numbers;
  return DimensionRole::PassedOver;
}

}  // namespace

// At most cap pt elements are looked at, and indices at or past cap are dropped. Gaps are filled
// with "". The budget is charged with the resulting length, not with the count of pt elements. For
// example, with a budget of 10, points at idx 0 and 7 give length 8 and leave 2. A level with
// nothing kept charges nothing.
std::vector<std::string> read_chartex_points(const XmlElement& lvl, std::uint64_t& data_budget) {
  std::vector<std::string> points;
  if (data_budget == 0) return points;
  const std::uint64_t cap = std::min(data_budget, limits::kMaxChartexLevelPoints);
  std::uint64_t looked_at = 0;
  bool kept = false;
  for (const XmlElement& pt : children_named(lvl, "pt")) {
    if (looked_at++ == cap) break;
    const std::uint64_t idx = clamped_index(attr_i64(pt, "idx"));
    if (idx >= cap) continue;
    // Growing to the largest index kept so far and assigning in document
    // order lets a later pt with the same index win.
    if (idx >= points.size()) points.resize(static_cast<std::size_t>(idx) + 1);
    points[static_cast<std::size_t>(idx)] = text_content(pt);
    kept = true;
  }
  if (!kept) return {};
  data_budget -= std::min<std::uint64_t>(points.size(), data_budget);
  return points;
}

std::vector<std::vector<std::string>> collect_category_levels(const XmlElement& dimension,
                                                              std::uint64_t& data_budget) {
  std::vector<std::vector<std::string>> levels;
  bool first = true;
  for (const XmlElement& lvl : children_named(dimension, "lvl")) {
    // The first level is skipped because the caller reads it as the plain categories.
    if (first) {
      first = false;
      continue;
    }
    if (levels.size() == limits::kMaxChartexCategoryLevels) break;
    levels.push_back(read_chartex_points(lvl, data_budget));
  }
  return levels;
}

ChartexDataEntry read_chartex_data_entry(const XmlElement& data, std::uint64_t& data_budget) {
  ChartexDataEntry entry;
  std::size_t looked_at = 0;
  for (const XmlNode& node : data.children) {
    const auto* dimension = std::get_if<XmlElement>(&node);
    if (dimension == nullptr) continue;
    // Dimension children without a "lvl" still count toward the child cap. The loop also stops
    // once the data budget reaches zero.
    if (looked_at++ == limits::kMaxChartexDataChildren || data_budget == 0) break;
    const XmlElement* first_level = child(*dimension, "lvl");
    if (first_level == nullptr) continue;
    const std::string_view type = attr(*dimension, "type").value_or("");
    switch (role_of(*dimension, type, entry)) {
      case DimensionRole::PassedOver:
        break;
      case DimensionRole::Categories:
        entry.categories = read_chartex_points(*first_level, data_budget);
        entry.category_levels = collect_category_levels(*dimension, data_budget);
        break;
      case DimensionRole::Numbers: {
        ChartexDimension numbers;
        numbers.values = collect_finite_numbers(read_chartex_points(*first_level, data_budget));
        if (auto code = attr(*first_level, "formatCode")) numbers.format_code = std::string(*code);
        // Numeric dimensions are keyed by type, so a later dimension of the same type replaces an
        // earlier one.
        entry.numeric_dimensions.insert_or_assign(std::string(type), std::move(numbers));
        break;
      }
    }
  }
  return entry;
}

ChartexData collect_chartex_data(const XmlElement& chart_data, std::uint64_t& data_budget) {
  ChartexData data;
  std::size_t read = 0;
  for (const XmlElement& element : children_named(chart_data, "data")) {
    if (read++ == limits::kMaxChartexDataElements) break;
    // An entry without an id is stored under "0", and a repeated id keeps the last entry. All
    // entries draw on the one data budget.
    std::string id(attr(element, "id").value_or("0"));
    data.insert_or_assign(std::move(id), read_chartex_data_entry(element, data_budget));
  }
  return data;
}

std::vector<std::uint64_t> collect_u32_vals(const XmlElement& subtotals) {
  std::vector<std::uint64_t> indices;
  for (const XmlElement& idx : children_named(subtotals, "idx")) {
    if (indices.size() == limits::kMaxChartexSubtotals) break;
    // idx elements without a val are skipped and do not count toward the subtotal cap.
    if (auto val = attr_i64(idx, "val")) indices.push_back(clamped_index(val));
  }
  return indices;
}

}  // namespace vantrel::pptx::chart
