// The shape kinds the shape-tree walk draws itself: groups (with the group
// fill of their members and the group shadow) and ink strokes.
#pragma once
#include "slide/draw_steps.hpp"

namespace vantrel::render {

// `xfrm` is the group's resolved position; `transform` its box to canvas
// pixels (frame state and camera included), `parent_transform` its parent's.
void draw_group(SlideRenderState& state, SlideCanvas& canvas, const SlideDrawContext& context,
                const model::StyleContext& style, const model::Shape& group,
                const std::vector<model::Shape>& children, const std::optional<model::Transform2D>& child_frame,
                const model::Transform2D& xfrm, const core::Affine& transform, const core::Affine& parent_transform,
                unsigned depth);

// Ink points are in the parent's coordinate space (`parent_transform`).
void draw_ink(SlideRenderState& state, RasterContext& context, const std::vector<model::InkStroke>& strokes,
              const core::Affine& parent_transform, unsigned depth);

}  // namespace vantrel::render
