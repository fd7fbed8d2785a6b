// The two preset-name tests of shape drawing: open paths (whose line ends are
// drawn) and presets drawn with a miter join when the line names none.
#include <array>

#include "vantrel/geom/outline.hpp"

namespace vantrel::geom {

bool is_open_path_preset(std::string_view name) {
  return name == "line" || name == "arc" || name == "straightConnector1" ||
         name.starts_with("bentConnector") || name.starts_with("curvedConnector");
}

bool is_miter_join_preset(std::string_view name) {
  static constexpr std::array<std::string_view, 29> MITER_PRESETS = {
      "plus",          "star5",          "star6",           "star8",
      "star10",        "star12",         "star16",          "star24",
      "star32",        "upArrow",        "chevron",         "mathPlus",
      "downArrow",     "mathMinus",      "mathEqual",       "rightArrow",
      "upDownArrow",   "leftUpArrow",    "bentUpArrow",     "mathMultiply",
      "mathNotEqual",  "ellipseRibbon",  "ellipseRibbon2",  "leftArrowCallout",
      "quadArrowCallout", "stripedRightArrow", "notchedRightArrow", "upDownArrowCallout",
      "leftRightArrowCallout",
  };
  if (name.starts_with("actionButton")) return true;
  for (std::string_view n : MITER_PRESETS) {
    if (n == name) return true;
  }
  return false;
}

}  // namespace vantrel::geom
