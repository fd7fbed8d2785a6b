// Shape effects are not drawn yet: shadows, glows, reflections and fill
// overlays paint nothing, and the soft-edge layer closes without a mask.
#include "slide/shape_draw.hpp"

namespace vantrel::render {

void draw_effects_under_shape(const ShapeDrawing&) {}

void draw_fill_overlay(const ShapeDrawing&) {}

void finish_soft_edge(const ShapeDrawing& drawing) { drawing.context.pop_layer(); }

void draw_inner_shadow(const ShapeDrawing&) {}

}  // namespace vantrel::render
