// Limits of shape geometry: one constant per limit.
#pragma once
#include <cstddef>

namespace vantrel::geom {

// Points of one polyline handed to raster shading; longer ones are dropped whole.
inline constexpr std::size_t MAX_POLYLINE_POINTS = 99'999;

// Points of one measured text-warp guide; measuring stops there.
inline constexpr std::size_t MAX_MEASURED_PATH_POINTS = 100'001;
// Offset paths one text-warp map makes; later lines go along the guide itself.
inline constexpr std::size_t MAX_WARP_OFFSET_PATHS = 4'096;

}  // namespace vantrel::geom
