// The effect steps of drawing one shape; the effects themselves are drawn
// by the effects module.
#include "effects/shape_effects.hpp"
#include "slide/shape_draw.hpp"

namespace vantrel::render {

// drawing.effects is read without a check, so callers may only call this when the shape has an
// effect list. The outer shadow, the glow and the reflection are drawn in that order, each only
// when present, so a later one paints over an earlier one.
void draw_effects_under_shape(const ShapeDrawing& drawing) {
  const model::EffectList& effects = *drawing.effects;
  if (effects.outer_shadow) draw_outer_shadow(drawing, *effects.outer_shadow);
  if (effects.glow) draw_glow(drawing, *effects.glow);
  if (effects.reflection) draw_reflection(drawing, *effects.reflection);
}

void draw_fill_overlay(const ShapeDrawing& drawing) {
  if (drawing.effects && drawing.effects->fill_overlay) draw_shape_fill_overlay(drawing, *drawing.effects->fill_overlay);
}

// A missing effect list, a missing soft edge or a radius of 0 or less returns false without
// pushing anything. Otherwise the result is whatever push_soft_edge_group reports.
bool open_soft_edge(const ShapeDrawing& drawing) {
  const double radius = drawing.effects ? drawing.effects->soft_edge.value_or(0) : 0;
  return radius > 0 && push_soft_edge_group(drawing, radius);
}

// The soft edge is read without a check, so this may only follow an open_soft_edge that returned
// true.
void finish_soft_edge(const ShapeDrawing& drawing) { pop_soft_edge_group(drawing, *drawing.effects->soft_edge); }

void draw_inner_shadow(const ShapeDrawing& drawing) {
  if (drawing.effects && drawing.effects->inner_shadow) draw_shape_inner_shadow(drawing, *drawing.effects->inner_shadow);
}

}  // namespace vantrel::render
