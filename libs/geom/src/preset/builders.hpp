// The builder steps of the preset dispatcher, in the order it tries them; each
// gives no result for a name it does not build.
#pragma once
#include "preset/request.hpp"

namespace vantrel::geom {

// Rectangles, ellipse, diamond, triangles, parallelogram, trapezoid.
std::optional<BuiltGeometry> build_first_inline_group(const PresetRequest& r);
// Stars and irregular seals.
std::optional<BuiltGeometry> build_second_inline_group(const PresetRequest& r);
// Lines, connectors, waves and the callouts built inline.
std::optional<BuiltGeometry> build_third_inline_group(const PresetRequest& r);

}  // namespace vantrel::geom
