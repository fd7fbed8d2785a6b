// The parameter of a gradient running 0..1 over one period after extension,
// the reference the gradient pixel probes compare with.
#pragma once
#include <cmath>

#include "vantrel/render/raster_context.hpp"

namespace vantrel::render::gradient_test {

inline double extended(double t, Extend extend) {
  switch (extend) {
    case Extend::Pad: return std::fmin(std::fmax(t, 0.0), 1.0);
    case Extend::Repeat: return t - std::floor(t);
    case Extend::Reflect: {
      const double u = t - 2 * std::floor(t / 2);
      return u > 1 ? 2 - u : u;
    }
  }
  return t;
}

}  // namespace vantrel::render::gradient_test
