// A shape drawn as a stage of a morph: the plan between the entry's source
// geometry and the shape's own, taken from the thread's cache or made and
// cached, evaluated at the entry's progress with both outlines scaled to the
// drawn size.
#include <algorithm>
#include <cmath>

#include "morph/morph_plan.hpp"
#include "slide/shape_draw.hpp"

namespace vantrel::render {
namespace {

// w / size, or 1 when the size is (nearly) zero or the quotient not finite.
double scale_factor(double w, double size) {
  if (!(std::fabs(size) > 1e-9)) return 1.0;
  const double f = w / size;
  return std::isfinite(f) ? f : 1.0;
}

}  // namespace

std::optional<geom::MorphedOutline> morph_shape_outline(SlideRenderState& state, const MorphEntry& entry,
                                                        const model::Shape& shape, double w, double h) {
  MorphKey key = make_morph_key(entry, shape);
  auto cached = std::find_if(state.morph_cache.begin(), state.morph_cache.end(),
                             [&key](const MorphCacheEntry& c) { return c.key == key; });
  if (cached == state.morph_cache.end()) {
    geom::MorphPlan plan = plan_morph(key);
    state.morph_cache.push_back(MorphCacheEntry{std::move(key), std::move(plan)});
    cached = std::prev(state.morph_cache.end());
  }
  const geom::MorphScale from{scale_factor(w, entry.source_width), scale_factor(h, entry.source_height)};
  const geom::MorphScale to{scale_factor(w, entry.target_width), scale_factor(h, entry.target_height)};
  return geom::morph_at(cached->plan, entry.progress, from, to);
}

}  // namespace vantrel::render
