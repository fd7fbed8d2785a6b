// Pieces of text style shared by the default master and its layouts.
#pragma once
#include <cstdint>

#include "vantrel/model/color.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/model/text.hpp"

namespace vantrel::model {

// The text colour tx1 lightened by a tint (1/1000 percent).
Color muted_text_color(std::int32_t tint);

// A first level with no margin, no indent, no bullet and the given text size.
ParagraphProperties unbulleted_level(double size);

// Sets the first level of a placeholder's own list style.
void set_level_one(Shape& shape, ParagraphProperties properties);

}  // namespace vantrel::model
