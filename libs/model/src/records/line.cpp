// Line merging and dash patterns.
#include <array>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "vantrel/model/drawing.hpp"

namespace vantrel::model {
namespace {

// A preset dash name and its pattern, with dash and gap lengths in alternation.
struct DashPreset {
  std::string_view name;
  std::vector<double> pattern;
};

// Built once on the first call and returned by reference, so each dash_pattern lookup copies a
// pattern without rebuilding the table.
const std::array<DashPreset, 10>& dash_presets() {
  static const std::array<DashPreset, 10> presets{{
      {"dot", {1, 3}},
      {"dash", {4, 3}},
      {"lgDash", {8, 3}},
      {"dashDot", {4, 3, 1, 3}},
      {"lgDashDot", {8, 3, 1, 3}},
      {"lgDashDotDot", {8, 3, 1, 3, 1, 3}},
      {"sysDot", {1, 1}},
      {"sysDash", {3, 1}},
      {"sysDashDot", {3, 1, 1, 1}},
      {"sysDashDotDot", {3, 1, 1, 1, 1, 1}},
  }};
  return presets;
}

}  // namespace

// Each of the ten line settings that the child leaves unset is filled from the parent; any setting
// the child already has is kept.
void merge_line_properties(Line& child, const Line& parent) {
  copy_if_unset(child.fill, parent.fill);
  copy_if_unset(child.width, parent.width);
  copy_if_unset(child.dash, parent.dash);
  copy_if_unset(child.miter_limit, parent.miter_limit);
  copy_if_unset(child.alignment, parent.alignment);
  copy_if_unset(child.cap, parent.cap);
  copy_if_unset(child.join, parent.join);
  copy_if_unset(child.compound, parent.compound);
  copy_if_unset(child.head_end, parent.head_end);
  copy_if_unset(child.tail_end, parent.tail_end);
}

// A custom dash flattens to dash, space pairs, so stops (2, 1) and (5, 2) give {2, 1, 5, 2}. A
// preset is looked up by its exact, case-sensitive name.
std::vector<double> dash_pattern(const LineDash& dash) {
  if (const auto* custom = std::get_if<CustomDash>(&dash)) {
    std::vector<double> pattern;
    pattern.reserve(custom->stops.size() * 2);
    for (const DashStop& stop : custom->stops) {
      pattern.push_back(stop.dash);
      pattern.push_back(stop.space);
    }
    return pattern;
  }
  const auto& name = std::get<PresetDash>(dash).name;
  for (const DashPreset& preset : dash_presets())
    if (preset.name == name) return preset.pattern;
  // A preset name that is not in the table gives an empty pattern.
  return {};
}

}  // namespace vantrel::model
