// The text step's layout and drawing: a shape's body laid out in its text
// rectangle and drawn under the transform with unit-length axes, its lines
// recorded in the content bounds; and the grey prompt of an empty
// placeholder in the edit view.
#include <cmath>
#include <optional>

#include "placeholder/placeholder_prompt.hpp"
#include "slide/shape_draw.hpp"
#include "text_draw/text_draw.hpp"
#include "text_draw/text_warp.hpp"
#include "vantrel/render/render_helpers.hpp"
#include "vantrel/text/body_layout.hpp"

namespace vantrel::render {
namespace {

// The colour of a placeholder's prompt.
constexpr model::PackedColor PROMPT_COLOR = 0xFF595959u;
// How far a line's area reaches beyond its extent, as a fraction of its height.
constexpr double LINE_BOUNDS_MARGIN = 0.3;

text::TextLayoutRequest shape_text_request(const ShapeDrawing& d, const core::Rect& text_rect) {
  text::TextLayoutRequest request;
  request.box = text_rect;
  request.fields = text::slide_field_resolver(d.draw_context.fields);
  return request;
}

// Unites every line's extent, widened by 0.3 of its height and placed by the
// frame transform, into the content bounds.
void add_lines_to_content_bounds(SlideRenderState& state, const text::LaidOutText& laid, const core::Affine& frame) {
  for (const text::TextLine& line : laid.lines) {
    double x0 = INFINITY, x1 = -INFINITY;
    for (const double x : line.carets) {
      x0 = std::fmin(x0, x);
      x1 = std::fmax(x1, x);
    }
    const double y0 = line.top, y1 = line.bottom;
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1) || !(x0 < x1) ||
        !(y0 < y1))
      continue;
    const double m = LINE_BOUNDS_MARGIN * (y1 - y0);
    extend_content_bounds(state, frame, core::Rect{x0 - m, y0 - m, x1 + m, y1 + m});
  }
}

}  // namespace

void lay_out_and_draw_shape_text(const ShapeDrawing& d, const model::TextBody& body, const core::Rect& text_rect,
                                 const core::Affine& text_transform, bool edited) {
  // An edited body without paragraphs shows the caret's empty paragraph.
  std::optional<model::TextBody> with_paragraph;
  if (edited && body.paragraphs.empty()) {
    with_paragraph = body;
    with_paragraph->paragraphs.emplace_back();
  }
  const model::TextBody& laid_body = with_paragraph ? *with_paragraph : body;

  const TextResources resources = slide_text_resources(d.state);
  text::LaidOutText laid = text::layout_text_body_autofit(resources.db, d.style, d.shape, laid_body,
                                                          shape_text_request(d, text_rect), resources.text_budget);
  if (edited) merge_secondary_runs(laid);
  add_lines_to_content_bounds(d.state, laid, text_frame_transform(text_transform, text_rect, laid.angle));

  const std::optional<geom::MeasuredGuides> warp = text_warp_for_shape(d.style, d.shape, text_rect);
  if (warp && laid.angle == 0) {
    draw_warped_text(d.context, resources, laid, text_rect, text_transform, d.frame_state.paragraph_overrides, *warp);
  } else {
    draw_laid_out_text(d.context, resources, laid, text_rect, text_transform, d.frame_state.paragraph_overrides);
  }
}

void draw_placeholder_prompt(const ShapeDrawing& d, const core::Rect& text_rect, const core::Affine& text_transform) {
  const model::TextBody prompt = placeholder_prompt_text_body(d.style, d.shape, d.shape.placeholder->placeholder_type);
  if (model::paragraphs_are_empty(prompt)) return;
  text::TextLayoutRequest request = shape_text_request(d, text_rect);
  request.color_override = PROMPT_COLOR;
  layout_and_draw_text_body(d.context, slide_text_resources(d.state), d.style, d.shape, prompt, text_transform,
                            request);
}

}  // namespace vantrel::render
