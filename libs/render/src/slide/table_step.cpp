// The table step of the shape-tree walk: a table drawn at the size of its
// grid and grown rows, in five passes over its cells.
#include "slide/shape_draw.hpp"
#include "table/table_cell_style.hpp"
#include "table/table_draw.hpp"

namespace vantrel::render {

// Lays the table out in its own grid space and then paints it. `counts` gets the layout counts
// twice: after measuring and again after drawing. A caller therefore still receives the measured
// counts when the table has no cells and nothing is painted.
std::optional<core::Rect> draw_table_counting(SlideRenderState& state, RasterContext& context,
                                              const model::Presentation& presentation,
                                              const model::StyleContext& style, const model::Table& table,
                                              const core::Affine& transform, const SlideDrawContext& fields,
                                              bool editing, TableLayoutCounts& counts) {
  TableDrawing d{state,
                 context,
                 presentation,
                 style,
                 table,
                 find_table_style(presentation, table.style_id),
                 transform,
                 text::slide_field_resolver(fields.fields),
                 editing,
                 slide_text_resources(state),
                 {},
                 {}};
  // Column positions start at 0, so every cell rect is in the table's own space and the transform
  // held in `d` places it on the slide.
  const std::vector<double> x = grid_positions(0, table.column_widths);
  const std::vector<double> heights = measure_row_heights(d, x);
  const std::vector<TableCellRect> cells = table_cell_rects(table, heights);
  counts = d.counts;
  // With no cells there is nothing to unite into bounds, so nothing is painted and no rect is
  // returned.
  if (cells.empty()) return std::nullopt;
  core::Rect bounds = cells.front().rect;
  for (const TableCellRect& cell : cells) bounds = bounds.united(cell.rect);

  // The passes stack in this order: background under the fills, diagonals and then edges over the
  // fills, and texts last on top.
  paint_table_background(d, bounds);
  paint_cell_fills(d, cells);
  stroke_cell_diagonals(d, cells);
  stroke_cell_edges(d, cells);
  draw_cell_texts(d, cells);
  counts = d.counts;
  return bounds;
}

std::optional<core::Rect> draw_table(SlideRenderState& state, RasterContext& context,
                                     const model::Presentation& presentation, const model::StyleContext& style,
                                     const model::Table& table, const core::Affine& transform,
                                     const SlideDrawContext& fields, bool editing) {
  // Holds the counts only for the call, for callers that need just the bounds.
  TableLayoutCounts counts;
  return draw_table_counting(state, context, presentation, style, table, transform, fields, editing, counts);
}

}  // namespace vantrel::render
