// Test helper: the distance from a point to the nearest segment of a polyline.
#pragma once
#include <cmath>
#include <vector>

#include "vantrel/core/path.hpp"

namespace vantrel::core::testing {

inline double distance_to_polyline(Point q, const std::vector<Point>& poly) {
  double best = INFINITY;
  for (std::size_t i = 1; i < poly.size(); ++i) {
    const Point a = poly[i - 1];
    const Point d = poly[i] - a;
    const double len2 = d.x * d.x + d.y * d.y;
    double t = len2 > 0 ? ((q.x - a.x) * d.x + (q.y - a.y) * d.y) / len2 : 0;
    t = std::fmin(1, std::fmax(0, t));
    best = std::fmin(best, distance(q, a + d * t));
  }
  return best;
}

}  // namespace vantrel::core::testing
