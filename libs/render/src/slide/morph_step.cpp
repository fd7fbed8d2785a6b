// Morphing between outlines is not drawn yet: no shape is morphed.
#include "slide/shape_draw.hpp"

namespace vantrel::render {

std::optional<MorphedOutline> morph_shape_outline(SlideRenderState&, const MorphEntry&, const model::Shape&, double,
                                                  double) {
  return std::nullopt;
}

}  // namespace vantrel::render
