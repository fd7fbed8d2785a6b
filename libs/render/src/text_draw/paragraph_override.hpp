// The per-paragraph drawing overrides that every text drawer applies: the
// first override of an item's paragraph decides whether the item shows, how
// opaque it is and how far it moves (points, layout coordinates).
#pragma once
#include <cstdint>
#include <span>

#include "vantrel/render/shape_state.hpp"

namespace vantrel::render {

struct AppliedOverride {
  bool hidden = false;
  double opacity = 1.0;
  double dx = 0.0;
  double dy = 0.0;
};

// An override that is inactive, or whose opacity is at most 0.001, hides
// the paragraph; none for the paragraph means opacity 1 and no offset.
inline AppliedOverride paragraph_override_for(std::span<const ParagraphOverride> overrides,
                                              std::uint64_t paragraph) {
  for (const ParagraphOverride& o : overrides) {
    if (o.paragraph != paragraph) continue;
    if (!o.active || !(o.opacity > 0.001)) return AppliedOverride{true, 0.0, 0.0, 0.0};
    return AppliedOverride{false, o.opacity, o.dx, o.dy};
  }
  return AppliedOverride{};
}

}  // namespace vantrel::render
