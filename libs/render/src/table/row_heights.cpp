// Row growth: every single-row horizontal cell is measured at its column
// width, with the heights found so far in its row, and its row grows to fit
// it (capped); cells past the slide's cell budget are not measured.
#include <algorithm>
#include <cmath>

#include "table/cell_text_body.hpp"
#include "table/table_draw.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/text/body_layout.hpp"

namespace vantrel::render {
namespace {

constexpr std::string_view LOG_TARGET = "vantrel_render::renderer";
// The most a cell's text can grow its row to, in points.
constexpr double MAX_MEASURED_ROW_HEIGHT = 20000;

}  // namespace

bool charge_table_cell(SlideRenderState& state) {
  if (state.table_cell_budget.try_charge(1)) return true;
  if (!state.table_cell_budget_warned) {
    state.table_cell_budget_warned = true;
    core::log(core::LogLevel::Warn, LOG_TARGET,
              "render: table cells past the slide's cell budget are drawn without text");
  }
  return false;
}

model::Shape cell_carrier(const TableDrawing& d, std::size_t row, std::size_t column) {
  return model::table_shape(
      cell_text_body(d.style, d.table_style, d.table, row, column, d.table.rows[row].cells[column]));
}

std::vector<double> measure_row_heights(TableDrawing& d, std::span<const double> x) {
  const std::size_t ncols = d.table.column_widths.size();
  std::vector<double> heights;
  heights.reserve(d.table.rows.size());
  d.measured.assign(d.table.rows.size(), {});
  for (std::size_t r = 0; r < d.table.rows.size(); ++r) {
    const std::vector<model::TableCell>& cells = d.table.rows[r].cells;
    d.measured[r].assign(std::min(cells.size(), ncols), false);
    double h = std::fmax(d.table.rows[r].height, 0.0);
    for (std::size_t c = 0; c < cells.size() && c < ncols; ++c) {
      const model::TableCell& cell = cells[c];
      const std::optional<model::TextVertical>& vertical = cell.properties->vertical;
      if (is_covered(cell) || cell_row_span(cell) != 1 || (vertical && *vertical != model::TextVertical::horz))
        continue;
      if (!charge_table_cell(d.state)) continue;
      d.measured[r][c] = true;
      ++d.counts.measured;
      const model::Shape carrier = cell_carrier(d, r, c);
      const core::Rect box{x[c], 0, x[std::min(c + cell_grid_span(cell), ncols)], std::fmax(h, 1.0)};
      const double needed = text::text_body_needed_height(d.resources.db, d.style, carrier, *carrier.text, box,
                                                          d.fields, d.resources.text_budget);
      if (std::isfinite(needed)) h = std::fmax(h, std::fmin(needed, MAX_MEASURED_ROW_HEIGHT));
    }
    heights.push_back(h);
  }
  return heights;
}

}  // namespace vantrel::render
