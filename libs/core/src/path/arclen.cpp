// Arc length of a segment and its inverse, within an accuracy.
//
// Curves are measured by Gauss-Legendre quadrature of |B'(t)|, halving an
// interval until its two halves agree with the whole within its share of the
// accuracy; the inverse searches t by Newton steps kept inside a bracket.
#include <array>
#include <cmath>

#include "bezier.hpp"
#include "limits.hpp"

namespace vantrel::core {
namespace {

// Eight-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr std::array<double, 4> kNodes = {0.1834346424956498, 0.5255324099163290,
                                          0.7966664774136267, 0.9602898564975363};
constexpr std::array<double, 4> kWeights = {0.3626837833783620, 0.3137066458778873,
                                            0.2223810344533745, 0.1012285362903763};

double speed_integral(const PathSeg& seg, double a, double b) {
  const double half = (b - a) / 2;
  const double mid = (a + b) / 2;
  double sum = 0;
  for (std::size_t i = 0; i < kNodes.size(); ++i) {
    sum += kWeights[i] * (bezier::length(bezier::derivative(seg, mid - half * kNodes[i])) +
                          bezier::length(bezier::derivative(seg, mid + half * kNodes[i])));
  }
  return sum * half;
}

double adaptive_length(const PathSeg& seg, double a, double b, double whole, double accuracy,
                       int depth) {
  const double mid = (a + b) / 2;
  const double left = speed_integral(seg, a, mid);
  const double right = speed_integral(seg, mid, b);
  const double both = left + right;
  if (depth >= path_limits::MAX_ARCLEN_DEPTH || !(std::fabs(both - whole) > accuracy)) return both;
  return adaptive_length(seg, a, mid, left, accuracy / 2, depth + 1) +
         adaptive_length(seg, mid, b, right, accuracy / 2, depth + 1);
}

}  // namespace

double arclen(const PathSeg& seg, double accuracy) {
  if (const auto* l = std::get_if<LineSeg>(&seg)) return distance(l->p0, l->p1);
  return adaptive_length(seg, 0, 1, speed_integral(seg, 0, 1), accuracy, 0);
}

double inv_arclen(const PathSeg& seg, double length, double accuracy) {
  if (!(length > 0)) return 0;
  const double measure = accuracy / 2;
  const double total = arclen(seg, measure);
  if (!(length < total)) return 1;
  if (std::holds_alternative<LineSeg>(seg)) return length / total;
  double lo = 0;
  double hi = 1;
  double t = length / total;
  for (int step = 0; step < path_limits::MAX_INV_ARCLEN_STEPS; ++step) {
    const double err = arclen(subsegment(seg, 0, t), measure) - length;
    if (std::fabs(err) <= measure) return t;
    if (err > 0) {
      hi = t;
    } else {
      lo = t;
    }
    if (hi - lo <= 1e-15) break;
    const double speed = bezier::length(bezier::derivative(seg, t));
    double next = t - err / speed;
    if (!(next > lo && next < hi)) next = (lo + hi) / 2;
    t = next;
  }
  return t;
}

}  // namespace vantrel::core
