// The formatting worked out for one table cell: from a table style of the
// presentation (its parts applied in order of kind, borders chosen by the
// cell's place in each part's region) or, without one, from the built-in look
// the style id text names (family and colour token, e.g. "medium2-accent3").
#pragma once
#include <cstddef>
#include <optional>

#include "vantrel/model/shape.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/model/table_style.hpp"

namespace vantrel::render {

// A plain solid border; colour alpha 0 or width 0 hides the side.
struct TableBorderStroke {
  model::PackedColor color = 0;
  double width = 0;
  friend bool operator==(const TableBorderStroke&, const TableBorderStroke&) = default;
};

struct TableCellStyle {
  // Drawn on every edge that has no border of its own.
  std::optional<TableBorderStroke> general_line;
  std::optional<TableBorderStroke> left;
  std::optional<TableBorderStroke> right;
  std::optional<TableBorderStroke> top;
  std::optional<TableBorderStroke> bottom;
  std::optional<model::Fill> fill;
  std::optional<model::PackedColor> fill_placeholder;
  // A plain colour fill of the built-in looks.
  std::optional<model::PackedColor> fill_color;
  std::optional<model::PackedColor> text_color;
  bool bold = false;
};

// `table_style` is the presentation's style the table names, or none.
TableCellStyle table_cell_style(const model::StyleContext& style, const model::TableStyle* table_style,
                                const model::Table& table, std::size_t row, std::size_t column);

// The look of a built-in style id for the cell (no table style of the presentation).
TableCellStyle builtin_table_cell_style(const model::StyleContext& style, const model::Table& table,
                                        std::size_t row, std::size_t column);

// The widest border any cell of a table in the style can get, in points.
double widest_style_border(const model::StyleContext& style, const model::TableStyle* table_style);

// A theme fill style by 1-based reference: index 0 gives NoFill, an index
// inside the theme's list that fill with the colour as its placeholder, a
// larger one a solid fill of the colour.
struct ReferencedFill {
  model::Fill fill;
  std::optional<model::PackedColor> placeholder;
};
ReferencedFill referenced_table_fill(const model::StyleContext& style, const model::StyleRef& ref);

// The first table style of the presentation whose id equals the text,
// ignoring ASCII case; none when no style matches.
const model::TableStyle* find_table_style(const model::Presentation& presentation, std::string_view style_id);

}  // namespace vantrel::render
