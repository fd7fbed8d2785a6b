// Private helpers shared by the segment families: vector arithmetic and
// derivatives.
#pragma once
#include <cmath>

#include "vantrel/core/path.hpp"

namespace vantrel::core::bezier {

inline double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
inline double length(Point a) { return std::hypot(a.x, a.y); }

// First and second derivatives with respect to t.
Point derivative(const PathSeg& seg, double t);
Point cubic_derivative(const CubicSeg& c, double t);
Point cubic_second_derivative(const CubicSeg& c, double t);
Point cubic_eval(const CubicSeg& c, double t);

}  // namespace vantrel::core::bezier
