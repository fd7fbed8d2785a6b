// The outline of one shape at one size: sub-paths to fill and stroke, adjust
// handles, connection sites and the text rectangle, in the shape's own box
// (origin top-left, y down, points).
#pragma once
#include <cstdint>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/model/shape.hpp"

namespace vantrel::geom {

using model::PathFillMode;

enum class FillRule : std::uint8_t { nonzero = 0, evenodd = 1 };

struct OutlinePath {
  core::Path elements;
  bool stroke = true;  // the shape's line is drawn along this sub-path
  FillRule fill_rule = FillRule::nonzero;
  PathFillMode fill_mode = PathFillMode::norm;
  friend bool operator==(const OutlinePath&, const OutlinePath&) = default;
};

// Where a user would grab the shape to change one adjust value.
struct AdjustHandle {
  std::uint64_t adjust_index = 0;
  core::Point position;
  core::Point origin;  // where the handle stands for the value 0
  double dx_per_unit = 0;
  double dy_per_unit = 0;
  double min = 0;
  double max = 0;
  bool flag = false;  // true for an angle handle (its value in 1/60000 degree)
  friend bool operator==(const AdjustHandle&, const AdjustHandle&) = default;
};

struct BuiltGeometry {
  std::vector<OutlinePath> paths;  // in drawing order
  std::vector<AdjustHandle> handles;
  std::vector<core::Point> sites;  // connection sites
  core::Rect text_rect;            // left, top, right, bottom
  friend bool operator==(const BuiltGeometry&, const BuiltGeometry&) = default;
};

}  // namespace vantrel::geom
