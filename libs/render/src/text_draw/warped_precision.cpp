// How finely warped outlines are cut: tolerances that amount to about 0.1
// and 2 canvas pixels, whatever the canvas scale and the warp's
// magnification.
#include <algorithm>
#include <cmath>

#include "text_draw/text_warp.hpp"

namespace vantrel::render {
namespace {

// Canvas pixels of flattening tolerance and of the longest cut piece.
constexpr double TOLERANCE_PIXELS = 0.1;
constexpr double SEGMENT_PIXELS = 2.0;
constexpr double MIN_SCALE = 1e-6;

}  // namespace

WarpPrecision warp_precision(const core::Affine& frame, double magnification) {
  const double k = std::fmax(std::sqrt(std::fabs(frame.determinant())), MIN_SCALE) * magnification;
  WarpPrecision p;
  p.tolerance = std::clamp(TOLERANCE_PIXELS / k, 0.0001, 2.0);
  p.segment = std::clamp(SEGMENT_PIXELS / k, 0.001, 50.0);
  if (!std::isfinite(k)) p = WarpPrecision{0.0001, 0.001};
  return p;
}

}  // namespace vantrel::render
