// The drawing steps of one slide that the pipeline runs in order: the
// underlay (white page, background, master and layout shapes), then the
// shape tree of each of the slide's own shapes; and the transform, bounds and
// fill operations that drawing one shape shares with the walk.
#pragma once
#include <optional>
#include <span>
#include <utility>

#include "vantrel/core/path.hpp"
#include "vantrel/geom/built_geometry.hpp"
#include "vantrel/model/presentation.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/render/shape_state.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/render/slide_pipeline.hpp"

namespace vantrel::render {

// Paints white and the slide's effective background (unless the options say
// no background), records the background for shapes that use it, refills the
// slide's work budget, and draws the master's and the layout's own shapes
// when the slide shows master shapes.
void draw_slide_underlay(SlideRenderState& state, SlideCanvas& canvas, const SlideDrawContext& context,
                         const model::StyleContext& style, const model::Slide& slide,
                         const core::Affine& root_transform);

// Draws one shape and its subtree; `parent_transform` maps the shape's own
// coordinate space to canvas pixels. Top-level shapes get the root transform
// and depth 0.
void draw_shape_tree(SlideRenderState& state, SlideCanvas& canvas, const SlideDrawContext& context,
                     const model::StyleContext& style, const model::Shape& shape,
                     const core::Affine& parent_transform, unsigned depth);

// Draws a shape that is not a group, table, chart or ink drawing, in the
// shape's own box (0, 0)-(w, h) under `transform`.
void draw_slide_shape(SlideRenderState& state, RasterContext& context, const SlideDrawContext& draw_context,
                      const model::StyleContext& style, const model::Shape& shape, const core::Affine& transform,
                      double w, double h, const ShapeFrameState& frame_state, unsigned depth);

// Unites the box of the rectangle's corners under the transform into the
// state's content bounds, when that box is finite.
void extend_content_bounds(SlideRenderState& state, const core::Affine& transform, const core::Rect& rect);
// Unites a device-pixel box into the content bounds, when it is finite.
void unite_content_bounds(SlideRenderState& state, const core::Rect& box);

// (base, local) with transform = base * local: for a nested shape, base is
// the canvas transform and local places the shape in slide points.
std::pair<core::Affine, core::Affine> split_shape_transform(const SlideRenderState& state,
                                                            const core::Affine& transform, unsigned depth);

struct DrawnSize {
  double w = 0;
  double h = 0;
  core::Affine transform;
};
// The size a nested shape is shown at under its group scaling, and the
// transform with that scaling taken out (unit-length axes); (w, h, transform)
// unchanged at depth 0 or without scaling.
DrawnSize drawn_shape_size(const SlideRenderState& state, const core::Affine& transform, unsigned depth, double w,
                           double h);

// Fills every sub-path of an outline with `fill`, resolving group fills and
// use-background fills against the enclosing group and the slide background.
// `opacities` holds one factor per sub-path; a missing entry counts 1.
void fill_geometry_paths(SlideRenderState& state, RasterContext& context, const model::Presentation& presentation,
                         const model::StyleContext& style, const model::Fill& fill,
                         std::optional<model::PackedColor> style_color, std::span<const geom::OutlinePath> paths,
                         double w, double h, const core::Affine& transform, std::span<const double> opacities);

}  // namespace vantrel::render
