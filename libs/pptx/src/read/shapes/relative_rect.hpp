// Reading the l, t, r, b insets of a DrawingML rectangle element
// (fillToRect, tileRect, srcRect, fillRect) as fractions of the box.
#pragma once
#include <algorithm>
#include <optional>

#include "read/units.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx::shapes {

// The insets of `element` (all zero when it is null), each 0 when absent or
// not a number, and clamped to [lo, hi] when bounds are given.
inline model::RelativeRect read_relative_rect(const XmlElement* element, std::optional<double> lo = std::nullopt,
                                              std::optional<double> hi = std::nullopt) {
  model::RelativeRect rect;
  if (element == nullptr) return rect;
  const auto inset = [&](const char* name) {
    const double v = attr_f64(*element, name).value_or(0.0) / kPercentUnit;
    return lo && hi ? std::clamp(v, *lo, *hi) : v;
  };
  rect.left = inset("l");
  rect.top = inset("t");
  rect.right = inset("r");
  rect.bottom = inset("b");
  return rect;
}

}  // namespace vantrel::pptx::shapes
