// Text is not laid out yet: text bodies and placeholder prompts draw nothing.
#include "slide/shape_draw.hpp"

namespace vantrel::render {

void lay_out_and_draw_shape_text(const ShapeDrawing&, const model::TextBody&, const core::Rect&,
                                 const core::Affine&, bool) {}

void draw_placeholder_prompt(const ShapeDrawing&, const core::Rect&, const core::Affine&) {}

}  // namespace vantrel::render
