// The grid of a table: column and row edges from their sizes, and the
// rectangle of every cell that is drawn (spans included, covered cells and
// cells beyond the grid left out), in table units (points, origin at the
// table's top left).
#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/model/shape.hpp"

namespace vantrel::render {

struct TableCellRect {
  std::size_t row = 0;
  std::size_t column = 0;
  core::Rect rect;
};

// start, start + max(s0, 0), start + max(s0, 0) + max(s1, 0), ...: one more
// entry than sizes.
std::vector<double> grid_positions(double start, std::span<const double> sizes);

// The cells of every row top to bottom, each row from its first grid column
// on; a cell's rectangle reaches over the columns and rows it spans, cut at
// the table's last column and row. A right-to-left table is laid out
// mirrored: its first grid column at the right.
std::vector<TableCellRect> table_cell_rects(const model::Table& table, std::span<const double> row_heights);

// A cell's spans, 0 counting as 1.
inline std::size_t cell_grid_span(const model::TableCell& cell) { return cell.grid_span == 0 ? 1 : cell.grid_span; }
inline std::size_t cell_row_span(const model::TableCell& cell) { return cell.row_span == 0 ? 1 : cell.row_span; }

// Whether another cell's span covers the cell.
inline bool is_covered(const model::TableCell& cell) { return cell.h_merge || cell.v_merge; }

}  // namespace vantrel::render
