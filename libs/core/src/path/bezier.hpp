// Private helpers shared by the segment families: vector arithmetic,
// derivatives and the cubic form of any segment.
#pragma once
#include <cmath>

#include "vantrel/core/path.hpp"

namespace vantrel::core::bezier {

inline double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
inline double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
inline double length(Point a) { return std::hypot(a.x, a.y); }

// Every segment raised to a cubic (lines and quadratics exactly).
CubicSeg as_cubic(const PathSeg& seg);
// First and second derivatives with respect to t.
Point derivative(const PathSeg& seg, double t);
Point cubic_derivative(const CubicSeg& c, double t);
Point cubic_second_derivative(const CubicSeg& c, double t);
Point cubic_eval(const CubicSeg& c, double t);

}  // namespace vantrel::core::bezier
