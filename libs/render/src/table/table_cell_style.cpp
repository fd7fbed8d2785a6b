// A cell's formatting from a table style of the presentation: the thirteen
// part kinds applied in order, only the first part of each kind, each
// part's borders picked by where the cell lies in the part's region.
#include "table/table_cell_style.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

#include "table/table_grid.hpp"
#include "vantrel/core/text.hpp"

namespace vantrel::render {
namespace {

using model::TablePartKind;

// The width a border has when neither it nor its theme line style gives one.
constexpr double DEFAULT_BORDER_WIDTH = 0.75;
// Kinds are applied in their numeric order up to this count, so a later kind's fill, text colour,
// bold and borders overwrite those of an earlier kind; part kinds whose index is this or more are
// never applied.
constexpr std::size_t PART_KIND_COUNT = 13;
// The widest general line of the built-in looks.
constexpr double BUILTIN_LINE_WIDTH = 1.0;

// Rows and columns of a part's region, inclusive.
struct Region {
  // row1 and col1 are compared with the cell's last row and column to choose between a part's
  // outer and inside borders.
  std::size_t row0 = 0, row1 = 0, col0 = 0, col1 = 0;
};

// Where a cell lies: its first and last row and column (clamped to the
// table) and which of the table's special rows and columns it belongs to.
struct CellPlace {
  std::size_t row = 0, column = 0, last_row = 0, last_column = 0;
  std::size_t nrows = 0, ncols = 0;
  // header and first depend only on the cell's start; total and last on how far its span reaches,
  // so a merged cell that reaches the last row counts as the total row.
  bool header = false, total = false, first = false, last = false;
  // Band positions count from the first row or column after the header row or first column, so
  // banding starts with band 1 right after them.
  std::size_t band_row = 0, band_column = 0;
};

// A row or column outside the table's cells keeps spans of 1; the last row and column are clamped
// to the grid, and an empty grid clamps them to 0.
CellPlace place_of(const model::Table& table, std::size_t row, std::size_t column) {
  CellPlace p;
  p.row = row;
  p.column = column;
  p.nrows = table.rows.size();
  p.ncols = table.column_widths.size();
  std::size_t row_span = 1, grid_span = 1;
  if (row < table.rows.size() && column < table.rows[row].cells.size()) {
    row_span = cell_row_span(table.rows[row].cells[column]);
    grid_span = cell_grid_span(table.rows[row].cells[column]);
  }
  // Example: row 2 with row span 5 in a 4-row table gives min(6, 3) = 3.
  p.last_row = std::min(row + row_span - 1, p.nrows > 0 ? p.nrows - 1 : 0);
  p.last_column = std::min(column + grid_span - 1, p.ncols > 0 ? p.ncols - 1 : 0);
  p.header = row == 0 && table.first_row;
  // A one-row table has no total row, and a one-column table has no last column.
  p.total = p.nrows > 1 && table.last_row && p.last_row >= p.nrows - 1;
  p.first = column == 0 && table.first_col;
  p.last = p.ncols > 1 && table.last_col && p.last_column >= p.ncols - 1;
  const std::size_t first_row = table.first_row ? 1 : 0;
  const std::size_t first_col = table.first_col ? 1 : 0;
  // Example: with a header row, row 3 has band_row 2 (band1H); without one it has band_row 3
  // (band2H).
  p.band_row = row > first_row ? row - first_row : 0;
  p.band_column = column > first_col ? column - first_col : 0;
  return p;
}

// The region of the part kind when it applies to the cell.
std::optional<Region> region_of(TablePartKind kind, const CellPlace& p, const model::Table& table) {
  const std::size_t last_row = p.nrows > 0 ? p.nrows - 1 : 0;
  const std::size_t last_col = p.ncols > 0 ? p.ncols - 1 : 0;
  const Region whole{0, last_row, 0, last_col};
  const Region own{p.row, p.last_row, p.column, p.last_column};
  // Header and total rows are never banded, nor are first and last columns.
  const bool in_band_rows = table.band_row && !p.header && !p.total;
  const bool in_band_cols = table.band_col && !p.first && !p.last;
  switch (kind) {
    case TablePartKind::wholeTbl: return whole;
    case TablePartKind::band1H:
      // Row bands reach across every column but cover only the cell's own rows, so inside vertical
      // borders fall between the band's cells.
      if (in_band_rows && p.band_row % 2 == 0) return Region{p.row, p.last_row, 0, last_col};
      return std::nullopt;
    case TablePartKind::band2H:
      if (in_band_rows && p.band_row % 2 == 1) return Region{p.row, p.last_row, 0, last_col};
      return std::nullopt;
    case TablePartKind::band1V:
      if (in_band_cols && p.band_column % 2 == 0) return Region{0, last_row, p.column, p.last_column};
      return std::nullopt;
    case TablePartKind::band2V:
      if (in_band_cols && p.band_column % 2 == 1) return Region{0, last_row, p.column, p.last_column};
      return std::nullopt;
    case TablePartKind::lastCol:
      if (p.last) return Region{0, last_row, p.column, last_col};
      return std::nullopt;
    case TablePartKind::firstCol:
      if (p.first) return Region{0, last_row, 0, p.last_column};
      return std::nullopt;
    case TablePartKind::lastRow:
      if (p.total) return Region{p.row, last_row, 0, last_col};
      return std::nullopt;
    case TablePartKind::firstRow:
      if (p.header) return Region{0, p.last_row, 0, last_col};
      return std::nullopt;
    // Corner parts use the cell's own rectangle, so each of its four sides takes the part's outer
    // border.
    case TablePartKind::seCell: return p.last && p.total ? std::optional<Region>(own) : std::nullopt;
    case TablePartKind::swCell: return p.first && p.total ? std::optional<Region>(own) : std::nullopt;
    case TablePartKind::neCell: return p.last && p.header ? std::optional<Region>(own) : std::nullopt;
    case TablePartKind::nwCell: return p.first && p.header ? std::optional<Region>(own) : std::nullopt;
  }
  // A kind value outside the listed cases has no region.
  return std::nullopt;
}

// Without a master there is no theme, and callers fall back to the default width or a solid fill.
const model::FormatScheme* format_scheme(const model::StyleContext& style) {
  return style.master ? &style.master->theme.format_scheme : nullptr;
}

TableBorderStroke border_stroke(const model::StyleContext& style, const model::TableBorder& border) {
  if (const auto* ref = std::get_if<model::StyleRef>(&border)) {
    // Reference 0 yields colour 0 and width 0, which hides the side.
    if (ref->idx == 0) return {};
    double width = DEFAULT_BORDER_WIDTH;
    const model::FormatScheme* scheme = format_scheme(style);
    // The reference is 1-based: index 2 reads line_styles[1]; an index past the list, or no theme,
    // keeps 0.75 points.
    if (scheme && ref->idx - 1 < scheme->line_styles.size()) {
      width = scheme->line_styles[ref->idx - 1].width.value_or(DEFAULT_BORDER_WIDTH);
    }
    return {model::resolve_color(style, ref->color, std::nullopt), width};
  }
  const model::Line& line = std::get<model::Line>(border);
  const double width = line.width.value_or(DEFAULT_BORDER_WIDTH);
  // A line without fill, or with a fill that is neither solid nor gradient, gives the empty
  // stroke; a gradient gives its first stop's colour, or opaque black if it has no stops.
  if (!line.fill) return {};
  if (const auto* solid = std::get_if<model::SolidFill>(&*line.fill)) {
    return {model::resolve_color(style, solid->color, std::nullopt), width};
  }
  if (const auto* gradient = std::get_if<model::GradientFill>(&*line.fill)) {
    if (gradient->stops.empty()) return {model::OPAQUE_BLACK, width};
    return {model::resolve_color(style, gradient->stops.front().color, std::nullopt), width};
  }
  return {};
}

void apply_border(const model::StyleContext& style, const std::optional<model::TableBorder>& border,
                  std::optional<TableBorderStroke>& side) {
  // An absent border keeps what earlier parts set, but a present one replaces it even when it
  // hides the side.
  if (border) side = border_stroke(style, *border);
}

void apply_part(const model::StyleContext& style, const model::TableStylePart& part, const Region& region,
                const CellPlace& p, TableCellStyle& out) {
  const model::TableCellStyle& cell = part.cell_style;
  // A fill reference is applied first, so an explicit fill in the same part wins and drops the
  // reference's placeholder.
  if (cell.fill_ref) {
    ReferencedFill referenced = referenced_table_fill(style, *cell.fill_ref);
    out.fill = std::move(referenced.fill);
    out.fill_placeholder = referenced.placeholder;
  }
  if (cell.fill) {
    out.fill = *cell.fill;
    out.fill_placeholder.reset();
  }
  if (part.text_style.color) out.text_color = model::resolve_color(style, *part.text_style.color, std::nullopt);
  // An explicit false clears bold set by an earlier part.
  if (part.text_style.bold) out.bold = *part.text_style.bold;
  // Example: a firstRow region over columns 0..4 gives a cell at column 2 the inside vertical
  // border on both sides, and a cell at column 4 the part's right border on its right.
  apply_border(style, p.column == region.col0 ? cell.border_left : cell.border_inside_v, out.left);
  apply_border(style, p.last_column == region.col1 ? cell.border_right : cell.border_inside_v, out.right);
  apply_border(style, p.row == region.row0 ? cell.border_top : cell.border_inside_h, out.top);
  apply_border(style, p.last_row == region.row1 ? cell.border_bottom : cell.border_inside_h, out.bottom);
}

}  // namespace

ReferencedFill referenced_table_fill(const model::StyleContext& style, const model::StyleRef& ref) {
  if (ref.idx == 0) return {model::NoFill{}, std::nullopt};
  const model::PackedColor color = model::resolve_color(style, ref.color, std::nullopt);
  const model::FormatScheme* scheme = format_scheme(style);
  // The resolved colour goes with the theme fill as its placeholder; when no theme fill matches,
  // it becomes a plain solid fill instead.
  if (scheme && ref.idx - 1 < scheme->fill_styles.size()) return {scheme->fill_styles[ref.idx - 1], color};
  return {model::SolidFill{model::rgb_color(color)}, std::nullopt};
}

const model::TableStyle* find_table_style(const model::Presentation& presentation, std::string_view style_id) {
  for (const model::TableStyle& candidate : presentation.table_styles) {
    if (core::ascii_iequals(candidate.style_id, style_id)) return &candidate;
  }
  return nullptr;
}

// Every part's six borders count, including duplicate kinds that are never applied, so the result
// is an upper bound; a style with no visible borders gives 0.
double widest_style_border(const model::StyleContext& style, const model::TableStyle* table_style) {
  if (!table_style) return BUILTIN_LINE_WIDTH;
  double widest = 0;
  for (const model::TableStylePart& part : table_style->parts) {
    const model::TableCellStyle& cell = part.cell_style;
    for (const std::optional<model::TableBorder>* border :
         {&cell.border_left, &cell.border_right, &cell.border_top, &cell.border_bottom, &cell.border_inside_h,
          &cell.border_inside_v}) {
      if (*border) widest = std::fmax(widest, border_stroke(style, **border).width);
    }
  }
  return widest;
}

TableCellStyle table_cell_style(const model::StyleContext& style, const model::TableStyle* table_style,
                                const model::Table& table, std::size_t row, std::size_t column) {
  // Only this path can set general_line and fill_color; a presentation style leaves them unset.
  if (!table_style) return builtin_table_cell_style(style, table, row, column);
  // The first part of each kind; later parts of a kind are ignored.
  std::array<const model::TableStylePart*, PART_KIND_COUNT> first_of_kind{};
  for (const model::TableStylePart& part : table_style->parts) {
    const auto kind = static_cast<std::size_t>(part.kind);
    // Duplicate kinds keep their first part, and out-of-range kinds are dropped.
    if (kind < PART_KIND_COUNT && !first_of_kind[kind]) first_of_kind[kind] = &part;
  }
  const CellPlace place = place_of(table, row, column);
  TableCellStyle out;
  for (std::size_t kind = 0; kind < PART_KIND_COUNT; ++kind) {
    if (!first_of_kind[kind]) continue;
    const std::optional<Region> region = region_of(static_cast<TablePartKind>(kind), place, table);
    // Parts whose region does not include the cell are skipped, and out starts with no borders, no
    // fill and bold false.
    if (region) apply_part(style, *first_of_kind[kind], *region, place, out);
  }
  return out;
}

}  // namespace vantrel::render
