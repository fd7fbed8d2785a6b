// The text pass of a table: each cell's body laid out in its rectangle
// (spanned columns and rows included) with autofit, and drawn. Empty cells
// are passed over unless the table is being edited, and single-row cells far
// outside the canvas are not laid out at all.
#include "slide/shape_draw.hpp"
#include "table/table_draw.hpp"
#include "vantrel/render/render_helpers.hpp"
#include "vantrel/text/body_layout.hpp"

namespace vantrel::render {
namespace {

// How far outside the canvas a cell's text may still reach in, in device pixels.
constexpr double TEXT_REACH_PIXELS = 64;
// Cells at least this tall (points) are always laid out.
constexpr double TALL_CELL_HEIGHT = 20000;

}  // namespace

void draw_cell_texts(TableDrawing& d, std::span<const TableCellRect> cells) {
  for (const TableCellRect& cell : cells) {
    const model::TableCell& source = d.table.rows[cell.row].cells[cell.column];
    if (!d.editing && model::paragraphs_are_empty(*source.text)) continue;
    const std::optional<model::TextVertical>& vertical = source.properties->vertical;
    const bool single_row_horizontal =
        cell_row_span(source) == 1 && (!vertical || *vertical == model::TextVertical::horz);
    if (single_row_horizontal && cell.rect.height() < TALL_CELL_HEIGHT &&
        outside_canvas(d, cell.rect, 0, TEXT_REACH_PIXELS))
      continue;
    if (!d.measured[cell.row][cell.column] && !charge_table_cell(d.state)) continue;
    ++d.counts.drawn;

    const model::Shape carrier = cell_carrier(d, cell.row, cell.column);
    text::TextLayoutRequest request;
    request.box = cell.rect;
    request.fields = d.fields;
    text::LaidOutText laid = text::layout_text_body_autofit(d.resources.db, d.style, carrier, *carrier.text,
                                                            request, d.resources.text_budget);
    if (d.editing) merge_secondary_runs(laid);
    d.context.set_transform(d.transform);
    draw_laid_out_text(d.context, d.resources, laid, cell.rect, d.transform, {});
  }
}

}  // namespace vantrel::render
