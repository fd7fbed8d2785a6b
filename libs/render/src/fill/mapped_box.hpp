// The axis-aligned box of a rectangle's four corners under an affine
// transform; non-finite corners give a non-finite box.
#pragma once
#include <cmath>

#include "vantrel/core/path.hpp"

namespace vantrel::render {

inline core::Rect mapped_box(const core::Rect& r, const core::Affine& t) {
  const core::Point corners[] = {t.apply({r.x0, r.y0}), t.apply({r.x1, r.y0}), t.apply({r.x1, r.y1}),
                                 t.apply({r.x0, r.y1})};
  core::Rect box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  bool finite = true;
  for (const core::Point& p : corners) {
    finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
    box.x0 = std::fmin(box.x0, p.x);
    box.y0 = std::fmin(box.y0, p.y);
    box.x1 = std::fmax(box.x1, p.x);
    box.y1 = std::fmax(box.y1, p.y);
  }
  if (!finite) box.x0 = NAN;
  return box;
}

inline bool is_finite_rect(const core::Rect& r) {
  return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

}  // namespace vantrel::render
