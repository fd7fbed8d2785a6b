// The text step of one shape: whether its body is drawn, and whether as
// text or as an empty placeholder's prompt.
#include "slide/shape_draw.hpp"

namespace vantrel::render {

void draw_shape_text(const ShapeDrawing& d) {
  const model::Shape& shape = d.shape;
  const RenderOptions& options = *d.draw_context.options;
  if (!shape.text || options.text_hidden_shape_id == shape.id) return;

  const bool edited = options.edit_view && options.edited_shape_id == shape.id;
  if (edited || !model::paragraphs_are_empty(*shape.text)) {
    lay_out_and_draw_shape_text(d, *shape.text, d.drawn_text_rect, d.text_transform, edited);
  } else if (options.edit_view && shape.placeholder) {
    draw_placeholder_prompt(d, d.drawn_text_rect, d.text_transform);
  }
}

}  // namespace vantrel::render
