// The drawing steps of one slide that the pipeline runs in order: the
// underlay (white page, background, master and layout shapes), then the
// shape tree of each of the slide's own shapes.
#pragma once
#include "vantrel/core/path.hpp"
#include "vantrel/model/presentation.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/render/slide_pipeline.hpp"

namespace vantrel::render {

void draw_slide_underlay(SlideRenderState& state, SlideCanvas& canvas, const SlideDrawContext& context,
                         const model::StyleContext& style, const model::Slide& slide,
                         const core::Affine& root_transform);

// Draws one shape and its subtree; `parent_transform` maps the shape's own
// coordinate space to canvas pixels. Top-level shapes get the root transform
// and depth 0.
void draw_shape_tree(SlideRenderState& state, SlideCanvas& canvas, const SlideDrawContext& context,
                     const model::StyleContext& style, const model::Shape& shape,
                     const core::Affine& parent_transform, unsigned depth);

}  // namespace vantrel::render
