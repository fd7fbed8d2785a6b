// The prompt an empty placeholder shows in the edit view, as a text body for
// the text step to lay out in the placeholder's grey prompt colour.
#pragma once
#include "vantrel/model/shape.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/model/text.hpp"

namespace vantrel::render {

// A copy of the layout placeholder's own prompt when it has a custom one with
// text; else, on a slide, the built-in prompt of `placeholder_type` ("Click to
// add title" ...; icon prompts bottom-anchored, centred, 14 pt); else (a
// layout or master being drawn, or a type without a prompt) an empty body.
model::TextBody placeholder_prompt_text_body(const model::StyleContext& style, const model::Shape& shape,
                                             model::PlaceholderType placeholder_type);

}  // namespace vantrel::render
