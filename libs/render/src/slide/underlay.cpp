// The slide underlay. It paints nothing yet, so slides come out transparent.
#include "slide/draw_steps.hpp"

namespace vantrel::render {

void draw_slide_underlay(SlideRenderState&, SlideCanvas&, const SlideDrawContext&, const model::StyleContext&,
                         const model::Slide&, const core::Affine&) {}

}  // namespace vantrel::render
