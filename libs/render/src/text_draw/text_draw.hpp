// Drawing laid-out text: the frame that places layout coordinates (points,
// y down, unrotated) on the canvas, and the painting order of a body:
// highlights, then shadows and glows, then glyphs, then underlines and
// strikethroughs. Table and chart drawing call the same entry points.
#pragma once
#include <span>

#include "vantrel/core/path.hpp"
#include "vantrel/core/work_budget.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/render/shape_state.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/text/body_layout.hpp"
#include "vantrel/text/laid_out_text.hpp"

namespace vantrel::render {

// What text layout and drawing borrow of the slide: the font database, the
// slide's text budget, its blur budget (device pixels of blurred layers)
// with the flag of its one warning, its warped-text point budget with the
// flag of its warning (null: each warped body gets a full budget), and its
// colour-glyph paint budget with the flag of its warning (null: no bound).
struct TextResources {
  fonts::FontDb& db;
  text::TextBudget& text_budget;
  core::WorkBudget& blur_budget;
  bool& blur_budget_warned;
  core::WorkBudget* warp_budget = nullptr;
  bool* warp_budget_warned = nullptr;
  core::WorkBudget* color_glyph_budget = nullptr;
  bool* color_glyph_budget_warned = nullptr;
};

// The process-wide font database and the budgets of the slide being drawn.
TextResources slide_text_resources(SlideRenderState& state);

// `transform` (layout points to canvas pixels), un-mirrored about the centre
// of `box` when it mirrors, then turned clockwise by `angle_degrees` about
// that centre. Nothing is added when the centre is not finite.
core::Affine text_frame_transform(const core::Affine& transform, const core::Rect& box, double angle_degrees);

// Draws the laid-out text that was laid out in `box`, placed by
// `transform`, with the per-paragraph overrides. Every layer it opens is
// closed again.
void draw_laid_out_text(RasterContext& context, const TextResources& resources, const text::LaidOutText& laid,
                        const core::Rect& box, const core::Affine& transform,
                        std::span<const ParagraphOverride> overrides);

// Lays the body out in the request's box and draws it there, without
// overrides.
void layout_and_draw_text_body(RasterContext& context, const TextResources& resources,
                               const model::StyleContext& style, const model::Shape& shape,
                               const model::TextBody& body, const core::Affine& transform,
                               const text::TextLayoutRequest& request);

}  // namespace vantrel::render
