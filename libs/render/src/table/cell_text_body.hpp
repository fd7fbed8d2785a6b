// The text body a table cell is laid out with: the cell's body with the
// cell's margins as insets (left and right swapped in a right-to-left table),
// its anchor and vertical setting, and the text colour and bold of its style
// filled into the runs that leave them open.
#pragma once
#include <cstddef>

#include "vantrel/model/shape.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/model/table_style.hpp"

namespace vantrel::render {

model::TextBody cell_text_body(const model::StyleContext& style, const model::TableStyle* table_style,
                               const model::Table& table, std::size_t row, std::size_t column,
                               const model::TableCell& cell);

}  // namespace vantrel::render
