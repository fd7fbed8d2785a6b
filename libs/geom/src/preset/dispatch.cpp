// build_preset_geometry: checks the size, finds the table defaults and hands
// the request through the builder steps until one knows the name.
#include <cmath>

#include "preset/builders.hpp"
#include "vantrel/geom/preset.hpp"

namespace vantrel::geom {

std::optional<BuiltGeometry> build_preset_geometry(std::string_view name, double w, double h,
                                                   std::span<const double> adjusts) {
  if (!std::isfinite(w) || !std::isfinite(h)) return std::nullopt;
  const PresetShapeEntry* entry = find_preset(name);
  const PresetRequest request{name, adjusts,
                              entry ? entry->default_adjusts : std::span<const double>{},
                              std::fmax(w, 0), std::fmax(h, 0)};
  constexpr PresetStep steps[] = {build_first_inline_group, build_preset_flowchart_misc,
                                  build_preset_arrows, build_second_inline_group,
                                  build_third_inline_group, build_preset_extra};
  for (PresetStep step : steps) {
    if (auto built = step(request)) return built;
  }
  return std::nullopt;
}

}  // namespace vantrel::geom
