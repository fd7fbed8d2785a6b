// The effects of one shape, drawn as steps of drawing the shape: the outer
// shadow, glow and reflection under the body; the soft-edge group around
// body, overlay, bevel and line; the inner shadow after the line; the fill
// overlay over the body. Each blurred layer is clipped to what it can change
// and paid for from the slide's blur budget before it is pushed; an effect
// the budget cannot pay for is skipped whole.
#pragma once
#include <optional>

#include "effects/effect_clip.hpp"
#include "slide/shape_draw.hpp"

namespace vantrel::render {

// Device pixels per point of the transform.
double device_scale(const core::Affine& transform);

// The sub-paths a silhouette is made of: those that are filled when the
// shape has a painted fill, all of them otherwise; the whole outline when
// that leaves nothing.
core::Path shape_silhouette(const ShapeDrawing& drawing);

// Pushes a blurred layer, under the identity, clipped to the rectangle
// around the box that the blur can reach, once the slide's blur budget paid
// for it; false, with nothing pushed, when nothing of it is on the canvas or
// the budget refused.
bool push_blurred_layer(const ShapeDrawing& drawing, const DeviceBox& box, std::optional<float> opacity,
                        double deviation);

// The rasterizer's fill rule for the sub-path.
FillRule sub_path_fill_rule(const geom::OutlinePath& sub);

void draw_outer_shadow(const ShapeDrawing& drawing, const model::Shadow& shadow);
void draw_glow(const ShapeDrawing& drawing, const model::Glow& glow);
void draw_reflection(const ShapeDrawing& drawing, const model::Reflection& reflection);

// The device rectangle the soft-edge group of the radius may change: the box
// of its mask, cut to the canvas (empty when none of it is on the canvas).
core::Rect soft_edge_clip(const ShapeDrawing& drawing, double radius);
// Pays for and pushes the soft-edge group; false when the budget refused.
bool push_soft_edge_group(const ShapeDrawing& drawing, double radius);
// Applies the soft-edge mask and closes the group.
void pop_soft_edge_group(const ShapeDrawing& drawing, double radius);

void draw_shape_inner_shadow(const ShapeDrawing& drawing, const model::Shadow& shadow);
void draw_shape_fill_overlay(const ShapeDrawing& drawing, const model::FillOverlay& overlay);

}  // namespace vantrel::render
