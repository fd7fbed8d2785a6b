// The shape-tree walk: whether a shape is drawn, where (its own position or
// its placeholder's), under which animation state, and by whom.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <variant>

#include "slide/shape_draw.hpp"
#include "slide/shape_tree_kinds.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/geom/outline.hpp"
#include "vantrel/model/inheritance.hpp"
#include "vantrel/render/limits.hpp"

namespace vantrel::render {
namespace {

constexpr std::string_view LOG_TARGET = "vantrel_render::renderer";

// The shape's own position, else its layout placeholder's, else its master
// placeholder's, else the default box of a title.
model::Transform2D shape_position(const model::StyleContext& style, const model::Shape& shape,
                                  const model::Presentation& presentation) {
  if (shape.transform) return *shape.transform;
  const model::PlaceholderChain chain = model::placeholder_chain(style, shape);
  if (chain.layout_placeholder && chain.layout_placeholder->transform) return *chain.layout_placeholder->transform;
  if (chain.master_placeholder && chain.master_placeholder->transform) return *chain.master_placeholder->transform;
  // Without any position, the four values are a tenth of the slide's width and height, then 80% of
  // its width and 20% of its height. A 960 by 540 slide gives 96, 54, 768 and 108.
  const double w = presentation.slide_width;
  const double h = presentation.slide_height;
  return model::Transform2D{0.1 * w, 0.1 * h, 0.8 * w, 0.2 * h};
}

// The comparison is exact, so any nonzero offset or rotation, or any scale other than exactly 1,
// takes the frame_transform path.
bool frame_is_neutral(const ShapeFrameState& frame) {
  return frame.offset.x == 0 && frame.offset.y == 0 && frame.scale_xy.x == 1 && frame.scale_xy.y == 1 &&
         frame.rotation == 0;
}

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// Read from the right, a box point is moved so the box centre is at the origin, scaled, rotated by
// the frame's degrees and moved back. It is then placed by the shape's transform. The frame offset
// is applied after that, in the parent's units, before the parent transform.
core::Affine frame_transform(const core::Affine& parent, const model::Transform2D& xfrm,
                             const ShapeFrameState& frame) {
  const core::Point half{xfrm.cx / 2, xfrm.cy / 2};
  return parent * core::Affine::translate(frame.offset.x, frame.offset.y) * geom::shape_transform(xfrm) *
         core::Affine::translate(half.x, half.y) * core::Affine::rotate(radians(frame.rotation)) *
         core::Affine::scale(frame.scale_xy.x, frame.scale_xy.y) * core::Affine::translate(-half.x, -half.y);
}

// Groups, tables and charts get no camera projection; every other kind asks shape_camera.
bool has_camera(const model::ShapeKind& kind) {
  return !std::holds_alternative<model::shape_kind::Group>(kind) &&
         !std::holds_alternative<model::shape_kind::Table>(kind) &&
         !std::holds_alternative<model::shape_kind::Chart>(kind);
}

// For example, {0, 0, 10, 5} grown by 2 is {-2, -2, 12, 7}.
core::Rect grown(const core::Rect& r, double by) { return {r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by}; }

// The members are references into draw_shape_tree's locals, so a TreeStep must not outlive that
// call.
struct TreeStep {
  SlideRenderState& state;
  SlideCanvas& canvas;
  const SlideDrawContext& context;
  const model::StyleContext& style;
  const model::Shape& shape;
  const model::Transform2D& xfrm;
  const core::Affine& transform;
  const core::Affine& parent_transform;
  const ShapeFrameState& frame;
  unsigned depth;
};

// The five kinds take different routes. A group goes to draw_group with its children. A table and
// a chart extend the content bounds and draw. Ink is drawn in the parent's space. Everything else
// goes to draw_slide_shape with the frame state.
void dispatch(const TreeStep& step) {
  const RenderOptions& options = *step.context.options;
  RasterContext& raster = step.canvas.context;
  const double cx = step.xfrm.cx;
  const double cy = step.xfrm.cy;
  std::visit(
      [&](const auto& kind) {
        using Kind = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Kind, model::shape_kind::Group>) {
          draw_group(step.state, step.canvas, step.context, step.style, step.shape, kind.children,
                     kind.child_transform, step.xfrm, step.transform, step.parent_transform, step.depth);
        } else if constexpr (std::is_same_v<Kind, model::shape_kind::Table>) {
          // A table counts as edited only in the edit view and only when its id is the edited
          // shape's id.
          const bool editing = options.edit_view && options.edited_shape_id == step.shape.id;
          const std::optional<core::Rect> bounds =
              draw_table(step.state, raster, *step.context.presentation, step.style, kind.table, step.transform,
                         step.context, editing);
          // The cell union, or the whole cx by cy box when the table has no cells, is widened by 2
          // table units on every side before mapping.
          extend_content_bounds(step.state, step.transform, grown(bounds.value_or(core::Rect{0, 0, cx, cy}), 2));
        } else if constexpr (std::is_same_v<Kind, model::shape_kind::Chart>) {
          // The frame counts toward the content bounds even when no chart is attached.
          extend_content_bounds(step.state, step.transform, core::Rect{0, 0, cx, cy});
          if (kind.chart) render_chart(step.state, raster, step.style, *kind.chart, step.transform, cx, cy);
        } else if constexpr (std::is_same_v<Kind, model::shape_kind::Ink>) {
          draw_ink(step.state, raster, kind.strokes, step.parent_transform, step.depth);
        } else {
          draw_slide_shape(step.state, raster, step.context, step.style, step.shape, step.transform, cx, cy,
                           step.frame, step.depth);
        }
      },
      step.shape.kind);
}

}  // namespace

void draw_shape_tree(SlideRenderState& state, SlideCanvas& canvas, const SlideDrawContext& context,
                     const model::StyleContext& style, const model::Shape& shape,
                     const core::Affine& parent_transform, unsigned depth) {
  const RenderOptions& options = *context.options;
  // Nested shapes split their transform at the one their top-level shape
  // was drawn under: the slide's root transform.
  if (depth == 0) state.current_transform = parent_transform;
  // This check and those below return before anything is drawn or any layer is pushed.
  if (depth > MAX_SHAPE_TREE_DEPTH) return;
  if (shape.hidden && !options.draw_hidden) return;
  // Ids listed here are skipped even when draw_hidden is set.
  if (std::find(options.hidden_shape_ids.begin(), options.hidden_shape_ids.end(), shape.id) !=
      options.hidden_shape_ids.end())
    return;
  RasterContext& raster = canvas.context;
  // Once the raster budget is spent, this and every later call returns at once. Only a skip made
  // while drawing_budget_warned is unset logs the warning.
  if (raster.drawing_budget_spent()) {
    if (!state.drawing_budget_warned) {
      state.drawing_budget_warned = true;
      core::warn(LOG_TARGET, "render: shape {} and the slide's later shapes skipped: the slide's drawing budget is spent",
                 shape.id);
    }
    return;
  }
  // Counter 0 serves the normal pass and counter 1 every other pass. The count stops rising at
  // UINT64_MAX. It is taken before the frame-state and position checks, so shapes skipped by those
  // checks still count. Shapes past MAX_SHAPES_PER_PASS are skipped.
  std::uint64_t& count = state.shape_counts[state.active_count == NORMAL_PASS_COUNTER ? 0 : 1];
  if (count < UINT64_MAX) ++count;
  if (count > MAX_SHAPES_PER_PASS) return;

  // Without a state source the default frame state is used. With one, an invisible frame or an
  // opacity of 0.001 or less skips the shape.
  ShapeFrameState frame;
  if (options.shape_state_source && options.shape_state_source->shape_frame_state) {
    frame = options.shape_state_source->shape_frame_state(shape.id);
    if (!frame.visible || frame.opacity <= 0.001) return;
  }

  const model::Transform2D xfrm = shape_position(style, shape, *context.presentation);
  // A non-finite position, size or rotation skips the shape.
  if (!std::isfinite(xfrm.x) || !std::isfinite(xfrm.y) || !std::isfinite(xfrm.cx) || !std::isfinite(xfrm.cy) ||
      !std::isfinite(xfrm.rotation))
    return;
  core::Affine transform = frame_is_neutral(frame) ? parent_transform * geom::shape_transform(xfrm)
                                                   : frame_transform(parent_transform, xfrm, frame);
  if (has_camera(shape.kind))
    if (const auto camera = shape_camera(style, shape, xfrm.cx, xfrm.cy)) transform = transform * *camera;

  // A layer is pushed only for a visible fade below 0.999 or a clip box.
  const bool layered = frame.opacity < 0.999 || frame.clip_box.has_value();
  if (layered) {
    // The transform is set first so that the clip path is given in box units.
    raster.set_transform(transform);
    LayerSettings layer;
    if (const auto& box = frame.clip_box)
      layer.clip = core::rect_path({box->x0 * xfrm.cx, box->y0 * xfrm.cy, box->x1 * xfrm.cx, box->y1 * xfrm.cy});
    // A NaN opacity draws fully opaque; other values are clamped to 0 to 1.
    layer.opacity = static_cast<float>(std::isnan(frame.opacity) ? 1.0 : std::clamp(frame.opacity, 0.0, 1.0));
    raster.push_layer(std::move(layer));
  }
  dispatch({state, canvas, context, style, shape, xfrm, transform, parent_transform, frame, depth});
  // Pops exactly the layer pushed above, after the shape and any children are drawn.
  if (layered) raster.pop_layer();
}

}  // namespace vantrel::render
