// What the preset dispatcher hands to each builder, and how builders read
// their adjust values.
#pragma once
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "vantrel/geom/built_geometry.hpp"

namespace vantrel::geom {

struct PresetRequest {
  std::string_view name;
  std::span<const double> adjusts;   // the caller's, possibly empty
  std::span<const double> defaults;  // the table row's (empty when the name has none)
  double w = 0;                      // raised to at least 0
  double h = 0;
};

// The caller's value i, else the table default i, else 0; a non-finite value reads as 0.
inline double adjust_value(const PresetRequest& r, std::size_t i) {
  double v = 0;
  if (i < r.adjusts.size()) {
    v = r.adjusts[i];
  } else if (i < r.defaults.size()) {
    v = r.defaults[i];
  }
  return std::isfinite(v) ? v : 0;
}

// max(value, lo), then min(that, hi).
inline double clamp_range(double value, double lo, double hi) {
  return std::fmin(std::fmax(value, lo), hi);
}

inline double clamp_adjust(double value, double max) { return clamp_range(value, 0, max); }

// The shorter side of the request's box.
inline double ss_of(const PresetRequest& r) { return std::fmin(r.w, r.h); }

// Adjust value k clamped to [lo, hi].
inline double pinned(const PresetRequest& r, std::size_t k, double lo, double hi) {
  return clamp_range(adjust_value(r, k), lo, hi);
}

using PresetStep = std::optional<BuiltGeometry> (*)(const PresetRequest&);

// One preset name of an inline group and its builder.
struct NamedBuilder {
  std::string_view name;
  BuiltGeometry (*build)(const PresetRequest&);
};

// The builder named like the request, run; no result when none is.
inline std::optional<BuiltGeometry> build_named(std::span<const NamedBuilder> group,
                                                const PresetRequest& r) {
  for (const NamedBuilder& b : group) {
    if (b.name == r.name) return b.build(r);
  }
  return std::nullopt;
}

}  // namespace vantrel::geom
