// The text step of one shape: whether its body is drawn, the text rectangle
// at the size the shape is shown, and the transform with unit-length axes
// that keeps glyph proportions under group scaling.
#include "slide/shape_draw.hpp"
#include "vantrel/geom/outline.hpp"

namespace vantrel::render {

void draw_shape_text(const ShapeDrawing& d) {
  const model::Shape& shape = d.shape;
  const RenderOptions& options = *d.draw_context.options;
  if (!shape.text || options.text_hidden_shape_id == shape.id) return;

  const DrawnSize drawn = drawn_shape_size(d.state, d.transform, d.depth, d.w, d.h);
  const core::Rect text_rect = drawn.w == d.w && drawn.h == d.h
                                   ? d.geometry.text_rect
                                   : geom::build_shape_outline(shape, drawn.w, drawn.h).text_rect;
  const bool edited = options.edit_view && options.edited_shape_id == shape.id;
  if (edited || !model::paragraphs_are_empty(*shape.text)) {
    lay_out_and_draw_shape_text(d, *shape.text, text_rect, drawn.transform, edited);
  } else if (options.edit_view && shape.placeholder) {
    draw_placeholder_prompt(d, text_rect, drawn.transform);
  }
}

}  // namespace vantrel::render
