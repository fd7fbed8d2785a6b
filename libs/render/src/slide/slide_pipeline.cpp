// The slide pipeline: canvas, draw context, underlay, the slide's shapes in
// document order, then pixels.
#include <utility>

#include "slide/draw_steps.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/render/slide_pipeline.hpp"

namespace vantrel::render {

SlidePixels render_slide_to_pixmap(SlideRenderState& state, const model::Presentation& presentation,
                                   const model::Slide& slide, std::size_t index, const RenderOptions& options) {
  // Both pass counters start at zero on the normal pass for each slide. This is what makes
  // MAX_SHAPES_PER_PASS in draw_shape_tree apply per slide.
  state.shape_counts = {0, 0};
  state.active_count = NORMAL_PASS_COUNTER;
  // This is decided before the canvas is made because it selects the canvas's thread count.
  const bool uses_effects = slide_uses_effects(presentation, slide);
  SlideCanvas canvas =
      create_slide_canvas(presentation.slide_width, presentation.slide_height, options, uses_effects,
                          state.raster_resources);
  const SlideDrawContext context = make_slide_draw_context(presentation, index, options);
  // Without a style context, neither the underlay nor any shape is drawn; the pixels keep only
  // what the canvas was created with.
  if (const auto style = model::style_context_for_slide(presentation, slide)) {
    const core::Affine root = canvas.root_transform;
    draw_slide_underlay(state, canvas, context, *style, slide, root);
    // Shapes are drawn in document order, so later ones paint over earlier ones. Each starts at
    // depth 0 under the root transform, which also resets current_transform.
    for (const model::Shape& shape : slide.shapes) draw_shape_tree(state, canvas, context, *style, shape, root, 0);
  }
  // The charge is read before the canvas is moved into finish_slide_pixmap.
  state.drawing_charged = canvas.context.drawing_charged();
  return finish_slide_pixmap(std::move(canvas));
}

}  // namespace vantrel::render
