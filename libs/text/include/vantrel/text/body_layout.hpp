// Body layout: a whole text body laid out in its box. layout_text_body_pass
// lays it out once at a given font scale and line-spacing reduction (text
// frame, paragraph stacking, columns, anchoring, glyph runs);
// layout_text_body_autofit lays it out as its autofit setting asks, searching
// for a smaller scale when normal autofit finds the text too tall; and
// text_body_needed_height measures how tall a table cell's text is.
//
// Every pass charges each paragraph to the slide's text budget before
// building it (its characters plus PARAGRAPH_TEXT_COST); a paragraph the
// budget cannot pay, and every later one, is laid out empty, and once even
// that cannot be paid the body's remaining paragraphs are left out.
#pragma once
#include "vantrel/core/path.hpp"
#include "vantrel/core/work_budget.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/text/fields.hpp"
#include "vantrel/text/laid_out_text.hpp"

namespace vantrel::text {

// The slide's text budget: characters laid out, summed over every body and
// pass of the slide, and whether the slide's one warning about it has been
// logged. Refilled once per slide (limits.hpp: SLIDE_TEXT_BUDGET).
struct TextBudget {
  core::WorkBudget characters;
  bool warned = false;
};

// One layout pass of `body` at the given font scale and line-spacing
// reduction, with the shape's effective body properties.
LaidOutText layout_text_body_pass(fonts::FontDb& db, const model::StyleContext& context, const model::Shape& shape,
                                  const model::TextBody& body, const model::BodyProperties& body_properties,
                                  const TextLayoutRequest& request, double font_scale, double spacing_reduction,
                                  TextBudget& text_budget);

// Lays `body` out in `request.box` as the shape's autofit setting asks: once,
// or (normal autofit at 100 % whose text overflows) by a bisection of at most
// 14 passes for the largest scale that fits.
LaidOutText layout_text_body_autofit(fonts::FontDb& db, const model::StyleContext& context, const model::Shape& shape,
                                     const model::TextBody& body, const TextLayoutRequest& request,
                                     TextBudget& text_budget);

// The height a table cell's text needs in `box`: the laid-out height without
// autofit plus the stored top and bottom insets (3.6 points each when unset).
double text_body_needed_height(fonts::FontDb& db, const model::StyleContext& context, const model::Shape& shape,
                               const model::TextBody& body, const core::Rect& box, const FieldResolver& fields,
                               TextBudget& text_budget);

}  // namespace vantrel::text
