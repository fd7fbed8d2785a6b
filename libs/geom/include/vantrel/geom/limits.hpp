// Limits of shape geometry: one constant per limit.
#pragma once
#include <cstddef>

namespace vantrel::geom {

// Points of one polyline handed to raster shading; longer ones are dropped whole.
inline constexpr std::size_t MAX_POLYLINE_POINTS = 99'999;

}  // namespace vantrel::geom
