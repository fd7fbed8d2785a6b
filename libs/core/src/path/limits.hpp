// Limits of the path library: each bounds the work one call may do, whatever
// the coordinates, tolerances or angles it is handed.
#pragma once
#include <cstddef>

namespace vantrel::core::path_limits {

// Cubic segments one arc conversion may append (a sweep of many turns or a
// huge radius is drawn with this many, each covering a larger part).
inline constexpr std::size_t kMaxArcCubics = 1024;
// Line segments one curve may flatten into.
inline constexpr std::size_t kMaxFlattenLinesPerCurve = 16384;
// Halvings of one segment while measuring its arc length.
inline constexpr int kMaxArclenDepth = 16;
// Steps of the search for the parameter at an arc length.
inline constexpr int kMaxInvArclenSteps = 64;
// Halvings of one cubic while fitting its offset (at most 2^depth pieces).
inline constexpr int kMaxOffsetDepth = 10;

}  // namespace vantrel::core::path_limits
