// The fixed-point units of the presentation files, as the readers divide by
// them to get points, fractions and degrees.
#pragma once
#include <numbers>

namespace vantrel::pptx {

// English Metric Units in one point.
inline constexpr double kEmuPerPoint = 12700.0;
// 1/100000 of a whole: percentages and fractions of a box edge.
inline constexpr double kPercentUnit = 100000.0;
// 1/60000 of a degree.
inline constexpr double kAngleUnit = 60000.0;
inline constexpr double kRadiansPerAngleUnit = std::numbers::pi / 180.0 / kAngleUnit;

}  // namespace vantrel::pptx
