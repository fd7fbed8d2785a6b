// DrawingML preset shapes: the table of preset names with their default
// adjust values, and the builder of any preset's outline at a size.
#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "vantrel/geom/built_geometry.hpp"

namespace vantrel::geom {

struct PresetShapeEntry {
  std::string_view name;
  std::span<const double> default_adjusts;  // 1/100000 (angles 1/60000 degree)
};

// The 183 rows in table order.
std::span<const PresetShapeEntry> preset_table();
// The first row named exactly `name`, or nullptr.
const PresetShapeEntry* find_preset(std::string_view name);

// The outline of preset `name` at w x h points with the given adjust values
// (missing ones come from the table). No result for a non-finite size or a
// name that no builder knows.
std::optional<BuiltGeometry> build_preset_geometry(std::string_view name, double w, double h,
                                                   std::span<const double> adjusts);

}  // namespace vantrel::geom
