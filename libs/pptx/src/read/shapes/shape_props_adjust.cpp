// Adjust guides ("gd" with name "adjN" and formula "val N") as preset
// geometries and text warps write them, and the white-space trimming that
// their formulas need.
#include <cmath>
#include <optional>
#include <string_view>

#include "shape_tree_readers.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/core/text.hpp"

namespace vantrel::pptx::shapes {
// "adj" alone is index 0 and "adj3" is 2; "adj0", a number above max_number and digits that do not
// parse give none.
std::optional<std::size_t> adjust_index(std::string_view name, std::uint64_t max_number) {
  if (!name.starts_with("adj")) return std::nullopt;
  const std::string_view digits = name.substr(3);
  if (digits.empty()) return 0;
  const auto number = core::parse_u64(digits);
  if (!number || *number < 1 || *number > max_number) return std::nullopt;
  return static_cast<std::size_t>(*number - 1);
}

// White space is trimmed around the whole formula and after "val", so " val 50000 " reads 50000;
// NaN and infinities are refused.
std::optional<double> adjust_formula_value(std::string_view formula) {
  const std::string_view trimmed = core::trim_unicode_white_space(formula);
  if (!trimmed.starts_with("val")) return std::nullopt;
  const auto value = core::parse_f64(core::trim_unicode_white_space(trimmed.substr(3)));
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// Both name and fmla are required, and a guide failing any step is dropped whole rather than read
// as 0.
std::optional<AdjustGuide> read_adjust_guide(const XmlElement& gd, std::uint64_t max_number) {
  const auto name = attr(gd, "name");
  const auto formula = attr(gd, "fmla");
  if (!name || !formula) return std::nullopt;
  const auto index = adjust_index(*name, max_number);
  if (!index) return std::nullopt;
  const auto value = adjust_formula_value(*formula);
  if (!value) return std::nullopt;
  return AdjustGuide{*index, *value};
}

}  // namespace vantrel::pptx::shapes
