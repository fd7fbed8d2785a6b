// Drawing a table, step by step: row heights grown to fit the cells' text,
// then five passes over the cell rectangles (table background, cell fills,
// diagonal borders, edge borders, text). Each cell's text is laid out at
// most twice (to measure its row and to draw it), and every first layout is
// charged to the slide's table-cell budget.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "table/table_grid.hpp"
#include "text_draw/text_draw.hpp"
#include "vantrel/model/table_style.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/render/slide_pipeline.hpp"

namespace vantrel::render {

// How many cell layouts a table drawing made.
struct TableLayoutCounts {
  std::size_t measured = 0;  // to measure a row
  std::size_t drawn = 0;     // to draw a cell's text
};

struct TableDrawing {
  SlideRenderState& state;
  RasterContext& context;
  const model::Presentation& presentation;
  const model::StyleContext& style;
  const model::Table& table;
  const model::TableStyle* table_style;
  core::Affine transform;
  text::FieldResolver fields;
  bool editing = false;
  TextResources resources;
  // Per row and cell: laid out (and paid for) to measure its row.
  std::vector<std::vector<bool>> measured;
  TableLayoutCounts counts;
};

// Charges one cell to the slide's table-cell budget; the first cell it
// cannot pay logs the slide's one warning.
bool charge_table_cell(SlideRenderState& state);

// The table's carrier shape for a cell's body, through which the text
// engine resolves its inherited properties as table text.
model::Shape cell_carrier(const TableDrawing& d, std::size_t row, std::size_t column);

// The row heights: each at least its declared height, grown to the text of
// its single-row horizontal cells (at most 20,000 points each). `x` holds the
// column edges.
std::vector<double> measure_row_heights(TableDrawing& d, std::span<const double> x);

// Whether the rectangle (table units), grown by `grow_points`, mapped to
// the device and grown by `grow_pixels`, lies wholly outside the canvas. A
// rectangle whose device bounds are not finite is never outside.
bool outside_canvas(const TableDrawing& d, const core::Rect& rect, double grow_points, double grow_pixels);

void paint_table_background(TableDrawing& d, const core::Rect& bounds);
void paint_cell_fills(TableDrawing& d, std::span<const TableCellRect> cells);
void stroke_cell_diagonals(TableDrawing& d, std::span<const TableCellRect> cells);
void stroke_cell_edges(TableDrawing& d, std::span<const TableCellRect> cells);
void draw_cell_texts(TableDrawing& d, std::span<const TableCellRect> cells);

// draw_table, reporting the layouts it made.
std::optional<core::Rect> draw_table_counting(SlideRenderState& state, RasterContext& context,
                                              const model::Presentation& presentation,
                                              const model::StyleContext& style, const model::Table& table,
                                              const core::Affine& transform, const SlideDrawContext& fields,
                                              bool editing, TableLayoutCounts& counts);

}  // namespace vantrel::render
