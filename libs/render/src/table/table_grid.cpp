/*
 * Column widths and row heights become running edge positions, and one rectangle is built for each
 * uncovered cell, its far edges read at the indices its spans reach.
 */
#include "table/table_grid.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::render {

// Negative sizes count as zero, so edges never move backwards: start 0 and sizes {10, -5, 20} give
// {0, 10, 10, 30}.
std::vector<double> grid_positions(double start, std::span<const double> sizes) {
  std::vector<double> positions;
  positions.reserve(sizes.size() + 1);
  double at = start;
  positions.push_back(at);
  for (const double size : sizes) {
    at += std::fmax(size, 0.0);
    positions.push_back(at);
  }
  return positions;
}

std::vector<TableCellRect> table_cell_rects(const model::Table& table, std::span<const double> row_heights) {
  const std::vector<double> x = grid_positions(0, table.column_widths);
  const std::vector<double> y = grid_positions(0, row_heights);
  const std::size_t ncols = table.column_widths.size();
  const std::size_t nrows = table.rows.size();
  // The table's total width, used to mirror right-to-left tables; x always has at least the start
  // entry.
  const double width = x.back();
  // Counted first so that a table of a million cells is not copied while it grows.
  std::size_t drawn = 0;
  for (std::size_t r = 0; r < nrows; ++r) {
    const std::vector<model::TableCell>& cells = table.rows[r].cells;
    for (std::size_t c = 0; c < cells.size() && c < ncols; ++c) drawn += is_covered(cells[c]) ? 0 : 1;
  }
  std::vector<TableCellRect> rects;
  rects.reserve(drawn);
  // Rows beyond the given row heights get no rectangles.
  for (std::size_t r = 0; r < nrows && r + 1 < y.size(); ++r) {
    const std::vector<model::TableCell>& cells = table.rows[r].cells;
    for (std::size_t c = 0; c < cells.size() && c < ncols; ++c) {
      const model::TableCell& cell = cells[c];
      if (is_covered(cell)) continue;
      const std::size_t c1 = std::min(c + cell_grid_span(cell), ncols);
      const std::size_t r1 = std::min(r + cell_row_span(cell), nrows);
      // A cell whose row span reaches past the given row heights is left out.
      if (c1 >= x.size() || r1 >= y.size()) continue;
      // Right to left, the grid is mirrored within its own width.
      const core::Rect rect = table.rtl ? core::Rect{width - x[c1], y[r], width - x[c], y[r1]}
                                        : core::Rect{x[c], y[r], x[c1], y[r1]};
      rects.push_back({r, c, rect});
    }
  }
  return rects;
}

}  // namespace vantrel::render
