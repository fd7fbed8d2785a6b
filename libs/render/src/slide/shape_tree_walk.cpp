// The shape-tree walk. It draws nothing yet.
#include "slide/draw_steps.hpp"

namespace vantrel::render {

void draw_shape_tree(SlideRenderState&, SlideCanvas&, const SlideDrawContext&, const model::StyleContext&,
                     const model::Shape&, const core::Affine&, unsigned) {}

}  // namespace vantrel::render
