// Limits of the path library: each bounds the work one call may do, whatever
// the coordinates, tolerances or angles it is handed.
#pragma once
#include <cstddef>

namespace vantrel::core::path_limits {

// Cubic segments one arc conversion may append (a sweep of many turns or a
// huge radius is drawn with this many, each covering a larger part).
inline constexpr std::size_t MAX_ARC_CUBICS = 1024;
// Line segments one curve may flatten into.
inline constexpr std::size_t MAX_FLATTEN_LINES_PER_CURVE = 4096;
// Halvings of one segment while measuring its arc length.
inline constexpr int MAX_ARCLEN_DEPTH = 10;
// Steps of the search for the parameter at an arc length.
inline constexpr int MAX_INV_ARCLEN_STEPS = 64;
// Halvings of one cubic while fitting its offset (at most 2^depth pieces).
inline constexpr int MAX_OFFSET_DEPTH = 10;

}  // namespace vantrel::core::path_limits
