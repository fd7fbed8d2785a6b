#include "table/cell_text_body.hpp"

#include "table/table_cell_style.hpp"

namespace vantrel::render {

model::TextBody cell_text_body(const model::StyleContext& style, const model::TableStyle* table_style,
                               const model::Table& table, std::size_t row, std::size_t column,
                               const model::TableCell& cell) {
  model::TextBody body = *cell.text;
  const model::TableCellProperties& properties = *cell.properties;
  // A cell without margins of its own has the default ones; the body's own
  // insets never apply in a cell. A right-to-left table is drawn mirrored,
  // its text excepted: the left margin lies at the cell's right.
  const model::CellMargins margins = properties.margins.value_or(model::CellMargins{});
  body.body.left_inset = table.rtl ? margins.right : margins.left;
  body.body.right_inset = table.rtl ? margins.left : margins.right;
  body.body.top_inset = margins.top;
  body.body.bottom_inset = margins.bottom;
  body.body.anchor = properties.anchor.value_or(model::TextAnchor::t);
  if (properties.vertical) body.body.vertical = *properties.vertical;

  const TableCellStyle cell_style = table_cell_style(style, table_style, table, row, column);
  if (!cell_style.text_color && !cell_style.bold) return body;
  for (model::Paragraph& paragraph : body.paragraphs) {
    for (model::TextRun& run : paragraph.runs) {
      const bool colour = cell_style.text_color && !run.properties->fill;
      const bool bold = cell_style.bold && !run.properties->bold;
      if (!colour && !bold) continue;
      model::RunProperties run_properties = *run.properties;
      if (colour) run_properties.fill = model::SolidFill{model::rgb_color(*cell_style.text_color)};
      if (bold) run_properties.bold = true;
      run.properties = std::move(run_properties);
    }
  }
  return body;
}

}  // namespace vantrel::render
