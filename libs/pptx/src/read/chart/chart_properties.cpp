// Small readers every part of a chart uses: value-axis format codes (followed
// through "sourceLinked" to the series' value cache), fills of chart
// elements, and the plain text of titles.
#include <optional>
#include <string>
#include <string_view>

#include "chart_readers.hpp"
#include "vantrel/pptx/drawingml.hpp"

namespace vantrel::pptx::chart {

// Checks the series' "val" child first and falls back to "yVal". The code is taken from the first
// "numCache" found anywhere below that child, so a cache nested inside a reference is still found.
// If any of val/yVal, numCache or formatCode is absent, the result is none.
std::optional<std::string> value_cache_format_code(const XmlElement& ser) {
  const XmlElement* values = child(ser, "val");
  if (values == nullptr) values = child(ser, "yVal");
  if (values == nullptr) return std::nullopt;
  const XmlElement* cache = first_descendant(*values, "numCache");
  if (cache == nullptr) return std::nullopt;
  const XmlElement* code = child(*cache, "formatCode");
  if (code == nullptr) return std::nullopt;
  return text_content(*code);
}

// Scans every element child of the plot area in document order. A child counts if any of its
// "axId" children has a val equal to axis_id. When axis_id is none, an axId without a val also
// matches. Children without "ser" children, such as the axes, yield nothing. The first series
// whose value cache has a format code decides the result.
std::optional<std::string> linked_format_code(const XmlElement& plot_area, std::optional<std::string_view> axis_id) {
  for (const XmlNode& node : plot_area.children) {
    const auto* group = std::get_if<XmlElement>(&node);
    if (group == nullptr) continue;
    bool uses_axis = false;
    for (const XmlElement& ax_id : children_named(*group, "axId"))
      if (attr(ax_id, "val") == axis_id) {
        uses_axis = true;
        break;
      }
    if (!uses_axis) continue;
    for (const XmlElement& ser : children_named(*group, "ser"))
      if (auto code = value_cache_format_code(ser)) return code;
  }
  return std::nullopt;
}

// An axis's own code is used directly unless sourceLinked is exactly "1". For a linked or absent
// numFmt, the series' cached code wins unless it is empty or "General". For example,
// formatCode="0%" with sourceLinked="1" and a cache code of "0.00" gives "0.00", while a cache
// code of "General" gives "0%".
std::optional<model::NumberFormat> read_axis_number_format(const XmlElement& plot_area, const XmlElement& axis) {
  const XmlElement* num_fmt = child(axis, "numFmt");
  auto own_code = [&]() -> std::optional<model::NumberFormat> {
    if (num_fmt == nullptr) return std::nullopt;
    if (auto code = attr(*num_fmt, "formatCode")) return std::string(*code);
    return std::nullopt;
  };
  if (num_fmt != nullptr && attr(*num_fmt, "sourceLinked") != "1") return own_code();
  const std::optional<std::string> linked = linked_format_code(plot_area, child_val(axis, "axId"));
  if (linked && !linked->empty() && *linked != "General") return linked;
  return own_code();
}

// Children that are not fill kinds are skipped, but the first fill child found decides the result.
std::optional<model::Fill> read_chart_fill(const XmlElement* element) {
  if (element == nullptr) return std::nullopt;
  for (const XmlNode& node : element->children) {
    const auto* fill = std::get_if<XmlElement>(&node);
    if (fill == nullptr) continue;
    const std::string_view name = local_name(fill->name);
    if (name == "noFill") return model::NoFill{};
    if (name == "solidFill") {
      if (auto color = read_first_color(*fill)) return model::SolidFill{*color};
      // A solidFill without a readable colour gives no fill, rather than letting a later fill
      // child count.
      return std::nullopt;
    }
    if (name == "gradFill") return read_gradient_fill(*fill);
    if (name == "pattFill") return read_pattern_fill(*fill);
  }
  return std::nullopt;
}

// Rich text is preferred over a cached value. Without rich text, the text of the first "v"
// anywhere under "tx" is used.
std::optional<std::string> read_chart_text(const XmlElement& title) {
  const XmlElement* tx = child(title, "tx");
  if (tx == nullptr) return std::nullopt;
  if (const XmlElement* rich = child(*tx, "rich")) return plain_paragraphs_text(*rich);
  const XmlElement* v = first_descendant(*tx, "v");
  if (v == nullptr) return std::nullopt;
  return text_content(*v);
}

}  // namespace vantrel::pptx::chart
