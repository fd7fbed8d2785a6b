// The slide underlay: white page, the effective background, then the
// master's and the layout's own (non-placeholder) shapes.
#include <utility>

#include "slide/draw_steps.hpp"
#include "vantrel/model/inheritance.hpp"
#include "vantrel/render/fill_paint.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/text/limits.hpp"

namespace vantrel::render {
namespace {

// Placeholders are skipped; every other shape is drawn as a tree at depth 0 under the root
// transform.
void draw_own_shapes(SlideRenderState& state, SlideCanvas& canvas, const SlideDrawContext& context,
                     const model::StyleContext& style, const std::vector<model::Shape>& shapes,
                     const core::Affine& root_transform) {
  for (const model::Shape& shape : shapes)
    if (!shape.placeholder) draw_shape_tree(state, canvas, context, style, shape, root_transform, 0);
}

}  // namespace

void draw_slide_underlay(SlideRenderState& state, SlideCanvas& canvas, const SlideDrawContext& context,
                         const model::StyleContext& style, const model::Slide& slide,
                         const core::Affine& root_transform) {
  // Every per-slide budget and its warned flag is reset here. Work spent before this call is not
  // counted against the slide, and the master's and layout's shapes spend from the same totals as
  // the slide's own shapes drawn after them.
  state.work_budget = core::WorkBudget{SLIDE_WORK_BUDGET};
  state.work_budget_warned = false;
  state.blur_budget = core::WorkBudget{SLIDE_BLUR_AREA_BUDGET};
  state.blur_budget_warned = false;
  state.text_budget = text::TextBudget{core::WorkBudget{text::SLIDE_TEXT_BUDGET}};
  state.picture_pixel_budget = core::WorkBudget{SLIDE_PICTURE_PIXEL_BUDGET};
  state.picture_budget_warned = false;
  // Cleared together with the picture pixel budget, so the record of paid pictures starts over
  // with the fresh budget.
  state.pictures_paid.clear();
  state.table_cell_budget = core::WorkBudget{SLIDE_TABLE_CELL_BUDGET};
  state.table_cell_budget_warned = false;
  state.warp_budget = core::WorkBudget{WARPED_TEXT_POINT_BUDGET};
  state.warp_budget_warned = false;
  state.chart_mark_budget = core::WorkBudget{CHART_MARK_BUDGET};
  state.chart_mark_budget_warned = false;
  state.color_glyph_budget = core::WorkBudget{COLOR_GLYPH_PAINT_BUDGET};
  state.color_glyph_budget_warned = false;
  state.drawing_budget_warned = false;
  const model::Presentation& presentation = *context.presentation;

  // Animation state applies to the slide's own shapes only.
  RenderOptions plain_options = *context.options;
  // A local copy of the options without the shape-state source, so master and layout shapes are
  // drawn in their plain state. `plain_context` points at this copy, which lives only for this
  // call.
  plain_options.shape_state_source.reset();
  SlideDrawContext plain_context = context;
  plain_context.options = &plain_options;

  // Resolved even when `no_background` is set, because it is recorded in `state.slide_background`
  // either way.
  model::BackgroundFill background = model::resolve_background_fill(style, &slide);
  if (!plain_options.no_background) {
    const core::Rect page{0, 0, presentation.slide_width, presentation.slide_height};
    RasterContext& raster = canvas.context;
    raster.set_transform(root_transform);
    // The white page is filled first, so a partly transparent background shows over white instead
    // of over the canvas's earlier content.
    raster.set_paint(SolidPaint{ColorF{1, 1, 1, 1}});
    raster.fill_rect(page);
    apply_fill(raster, style, background.fill, background.placeholder_color, core::rect_path(page), page, root_transform,
               model::PathFillMode::norm, 1.0, presentation, state.work_budget);
  }
  state.slide_background =
      RecordedBackground{std::move(background.fill), background.placeholder_color, root_transform};

  // When the slide hides master shapes, or there is no master, neither the master's nor the
  // layout's shapes are drawn.
  if (!slide.show_master_shapes || !style.master) return;
  // A layout that hides master shapes keeps the master's shapes off but still draws its own. The
  // master is drawn before the layout, so layout shapes lie on top.
  if (!style.layout || style.layout->show_master_shapes) {
    const model::StyleContext master_style = model::style_context_for_master(presentation, *style.master);
    draw_own_shapes(state, canvas, plain_context, master_style, style.master->shapes, root_transform);
  }
  if (style.layout) {
    // Layout shapes get a style context built from both the master and the layout, while master
    // shapes use one from the master alone.
    const model::StyleContext layout_style =
        model::style_context_for_layout(presentation, *style.master, *style.layout);
    draw_own_shapes(state, canvas, plain_context, layout_style, style.layout->shapes, root_transform);
  }
}

}  // namespace vantrel::render
