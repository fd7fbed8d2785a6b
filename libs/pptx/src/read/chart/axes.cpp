// Chart axes: which value axis is primary and which one each plot group uses
// (read before the groups, so that groups on another axis are secondary),
// then the primary, secondary and category axis elements and their settings.
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "chart_readers.hpp"

namespace vantrel::pptx::chart {
namespace {

using Orientations = std::unordered_map<std::string_view, bool>;

// Axes at l or r count as vertical; t, b or a missing axPos do not.
bool is_vertical_position(const XmlElement& axis) {
  const auto pos = child_val(axis, "axPos");
  return pos == "l" || pos == "r";
}

std::optional<double> finite_val(const XmlElement* element, std::string_view name) {
  if (element == nullptr) return std::nullopt;
  // A non-finite number is dropped as if absent, and a null element also gives nothing.
  const auto number = whole_number(child_val(*element, name));
  return number && std::isfinite(*number) ? number : std::nullopt;
}

// Shown unless the gridlines' line says noFill.
bool gridlines_shown(const XmlElement& axis, std::string_view name) {
  const XmlElement* gridlines = child(axis, name);
  // A missing gridlines element means none are shown. One without spPr/ln is shown with its
  // default line.
  if (gridlines == nullptr) return false;
  const XmlElement* ln = child_path(*gridlines, {"spPr", "ln"});
  return ln == nullptr || child(*ln, "noFill") == nullptr;
}

bool labels_hidden(const XmlElement& axis) {
  // Labels are hidden by delete val=true or by tickLblPos none.
  if (const XmlElement* del = child(axis, "delete"); del != nullptr && attr_bool(*del, "val") == true) return true;
  return child_val(axis, "tickLblPos") == "none";
}

std::optional<std::string> axis_title(const XmlElement& axis) {
  const XmlElement* title = child(axis, "title");
  if (title == nullptr) return std::nullopt;
  // A title whose text cannot be read gets the placeholder Axis Title. No title element gives
  // nothing.
  return read_chart_text(*title).value_or("Axis Title");
}

const XmlElement* first_value_axis(const XmlElement& plot_area, auto&& accept) {
  // Returns the first valAx in document order that accept takes, or null.
  for (const XmlElement& axis : children_named(plot_area, "valAx"))
    if (accept(axis)) return &axis;
  return nullptr;
}

const XmlElement* choose_primary(const XmlElement& plot_area, std::optional<std::string_view> primary_id) {
  // The order of preference is the valAx with the requested axId, then the first vertical valAx,
  // then the last valAx. The result is null only when the plot area has no valAx.
  if (primary_id) {
    if (const XmlElement* axis = first_value_axis(
            plot_area, [&](const XmlElement& a) { return child_val(a, "axId") == primary_id; }))
      return axis;
  }
  if (const XmlElement* axis = first_value_axis(plot_area, is_vertical_position)) return axis;
  const XmlElement* last = nullptr;
  for (const XmlElement& axis : children_named(plot_area, "valAx")) last = &axis;
  return last;
}

const XmlElement* choose_category(const XmlElement& plot_area) {
  if (const XmlElement* axis = child(plot_area, "catAx")) return axis;
  if (const XmlElement* axis = child(plot_area, "dateAx")) return axis;
  // Without catAx or dateAx, the first non-vertical valAx serves as the category axis.
  return first_value_axis(plot_area, [](const XmlElement& a) { return !is_vertical_position(a); });
}

void read_primary(model::Chart& chart, const XmlElement& plot_area, const XmlElement& axis) {
  chart.major_gridlines = gridlines_shown(axis, "majorGridlines");
  chart.minor_gridlines = gridlines_shown(axis, "minorGridlines");
  const XmlElement* scaling = child(axis, "scaling");
  chart.value_axis_min = finite_val(scaling, "min");
  chart.value_axis_max = finite_val(scaling, "max");
  const auto log_base = finite_val(scaling, "logBase");
  // Log bases below 2 are discarded: logBase 1.5 leaves the axis linear, while 10 is kept.
  chart.value_axis_log_base = log_base && *log_base >= 2.0 ? log_base : std::nullopt;
  chart.value_axis_title = axis_title(axis);
  chart.value_axis_major_unit = finite_val(&axis, "majorUnit");
  chart.value_axis_format = read_axis_number_format(plot_area, axis);
  chart.value_axis_labels_hidden = labels_hidden(axis);
}

// The secondary axis takes scaling, major unit, format and label visibility, but not gridlines,
// title or log base.
void read_secondary(model::Chart& chart, const XmlElement& plot_area, const XmlElement& axis) {
  const XmlElement* scaling = child(axis, "scaling");
  chart.secondary_axis_min = finite_val(scaling, "min");
  chart.secondary_axis_max = finite_val(scaling, "max");
  chart.secondary_axis_major_unit = finite_val(&axis, "majorUnit");
  chart.secondary_axis_format = read_axis_number_format(plot_area, axis);
  chart.secondary_axis_labels_hidden = labels_hidden(axis);
}

}  // namespace

ValueAxisMaps build_value_axis_maps(const XmlElement& plot_area) {
  ValueAxisMaps maps;
  for (const XmlElement& axis : children_named(plot_area, "valAx")) {
    const auto id = child_val(axis, "axId");
    if (!id) continue;
    // A later valAx with a repeated axId replaces an earlier one. The keys are views into the XML,
    // so the maps must not outlive plot_area.
    maps.orientations.insert_or_assign(*id, is_vertical_position(axis));
    maps.elements.insert_or_assign(*id, &axis);
  }
  return maps;
}

std::vector<std::pair<std::string_view, bool>> collect_group_value_axis_ids(const XmlElement& group,
                                                                            const Orientations& orientations) {
  std::vector<std::pair<std::string_view, bool>> ids;
  for (const XmlElement& ax_id : children_named(group, "axId")) {
    const auto id = attr(ax_id, "val");
    if (!id) continue;
    // Only ids naming a valAx are kept, so a group's category-axis id drops out here.
    if (auto found = orientations.find(*id); found != orientations.end()) ids.emplace_back(*id, found->second);
  }
  return ids;
}

std::optional<std::string_view> plot_group_value_axis_id(const XmlElement& group, const Orientations& orientations) {
  const auto ids = collect_group_value_axis_ids(group, orientations);
  // A group's first vertical value axis wins; failing that, its first value axis, or nothing when
  // none is known.
  for (const auto& [id, vertical] : ids)
    if (vertical) return id;
  if (ids.empty()) return std::nullopt;
  return ids.front().first;
}

std::vector<std::string_view> collect_plot_axis_ids(const XmlElement& plot_area, const Orientations& orientations) {
  std::vector<std::string_view> ids;
  for (const XmlNode& node : plot_area.children) {
    const auto* group = std::get_if<XmlElement>(&node);
    // Plot groups are children whose local name ends in Chart, such as barChart or lineChart.
    if (group == nullptr || !local_name(group->name).ends_with("Chart")) continue;
    if (auto id = plot_group_value_axis_id(*group, orientations)) ids.push_back(*id);
  }
  return ids;
}

std::optional<std::string_view> primary_value_axis_id(const XmlElement& plot_area, const ValueAxisMaps& maps) {
  const std::vector<std::string_view> ids = collect_plot_axis_ids(plot_area, maps.orientations);
  if (ids.empty()) return std::nullopt;
  for (const std::string_view id : ids) {
    const auto found = maps.elements.find(id);
    if (found == maps.elements.end()) continue;
    const XmlElement& axis = *found->second;
    const auto pos = child_val(axis, "axPos");
    // Axes that cross at max or sit at t or r are passed over. A bar group on an axis at l and a
    // line group on one at r give the bar group's id. When every group's axis is passed over, the
    // first group's id is used.
    if (child_val(axis, "crosses") == "max" || pos == "t" || pos == "r") continue;
    return id;
  }
  return ids.front();
}

ChosenAxes read_chart_axes(model::Chart& chart, const XmlElement& plot_area,
                           std::optional<std::string_view> primary_id) {
  ChosenAxes chosen;
  chosen.value_axis = choose_primary(plot_area, primary_id);
  if (chosen.value_axis != nullptr) read_primary(chart, plot_area, *chosen.value_axis);
  bool any_secondary = false;
  // This reads chart.series and chart.plot_kind, so both must be set before read_chart_axes runs.
  for (const model::ChartSeries& series : chart.series) any_secondary = any_secondary || series.secondary_axis;
  if (chart.plot_kind == model::PlotKind::Combo && any_secondary) {
    const auto primary_element_id =
        chosen.value_axis != nullptr ? child_val(*chosen.value_axis, "axId") : std::nullopt;
    if (const XmlElement* secondary = first_value_axis(plot_area, [&](const XmlElement& a) {
          // The secondary axis is the first vertical valAx whose axId differs from the primary's.
          // With no primary, any vertical valAx that has an axId qualifies.
          return child_val(a, "axId") != primary_element_id && is_vertical_position(a);
        }))
      read_secondary(chart, plot_area, *secondary);
  }
  chosen.category_axis = choose_category(plot_area);
  if (chosen.category_axis != nullptr) {
    const XmlElement* orientation = child_path(*chosen.category_axis, {"scaling", "orientation"});
    // Only an orientation of maxMin reverses the categories; missing scaling or orientation keeps
    // their order.
    chart.categories_reversed = orientation != nullptr && attr(*orientation, "val") == "maxMin";
    chart.category_axis_title = axis_title(*chosen.category_axis);
    chart.category_axis_labels_hidden = labels_hidden(*chosen.category_axis);
  }
  return chosen;
}

}  // namespace vantrel::pptx::chart
