// Tables of graphic frames: grid, rows, cells and their properties, with the
// grid repaired to the longest row and every row brought to the grid's width.
// Cells read alike share one text body and one property record, and all
// tables of a reading draw on one budget of cells.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphic_frame_readers.hpp"
#include "shape_tree_readers.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/shape_reader.hpp"
#include "vantrel/pptx/table_styles.hpp"

namespace vantrel::pptx::shapes {
namespace {

// EMUs per point; raw lengths are divided by this, so w="914400" gives 72 points.
constexpr double kEmuPerPoint = 12700.0;
// Width in points for a gridCol without w, and for each column of a grid rebuilt from the longest
// row.
constexpr double kDefaultColumnWidth = 72.0;

// Gives an empty view when the text is empty or all whitespace; otherwise the span from the first
// to the last non-space character, so "  {AB} \n" gives "{AB}".
std::string_view trim_ascii(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Missing, unparsable, zero or negative values give 1, and larger values are capped at
// kMaxTableSpan, so gridSpan="0" and gridSpan="-3" both read as 1.
std::uint32_t read_span(const XmlElement& tc, std::string_view name) {
  const std::optional<std::int64_t> value = attr_i64(tc, name);
  if (!value || *value <= 0) return 1;
  return static_cast<std::uint32_t>(std::min(*value, limits::kMaxTableSpan));
}

// An unknown keyword leaves the anchor unset rather than failing the cell.
std::optional<model::TextAnchor> read_cell_anchor(const XmlElement& tc_pr) {
  const std::optional<std::string_view> value = attr(tc_pr, "anchor");
  if (!value) return std::nullopt;
  if (*value == "t") return model::TextAnchor::t;
  if (*value == "ctr") return model::TextAnchor::ctr;
  if (*value == "b") return model::TextAnchor::b;
  if (*value == "just") return model::TextAnchor::just;
  if (*value == "dist") return model::TextAnchor::dist;
  return std::nullopt;
}

// Unset only when none of the four attributes is present. Presence is tested with attr, so an
// attribute that is present but does not parse as an integer still yields a CellMargins with that
// side at its default. For example, marL="457200" alone gives left = 36 points and the other sides
// at their defaults.
std::optional<model::CellMargins> read_cell_margins(const XmlElement& tc_pr) {
  const auto left = attr_i64(tc_pr, "marL");
  const auto right = attr_i64(tc_pr, "marR");
  const auto top = attr_i64(tc_pr, "marT");
  const auto bottom = attr_i64(tc_pr, "marB");
  const bool any = attr(tc_pr, "marL") || attr(tc_pr, "marR") || attr(tc_pr, "marT") || attr(tc_pr, "marB");
  if (!any) return std::nullopt;
  model::CellMargins margins;
  if (left) margins.left = static_cast<double>(*left) / kEmuPerPoint;
  if (right) margins.right = static_cast<double>(*right) / kEmuPerPoint;
  if (top) margins.top = static_cast<double>(*top) / kEmuPerPoint;
  if (bottom) margins.bottom = static_cast<double>(*bottom) / kEmuPerPoint;
  return margins;
}

// Each border comes from its own child of tcPr and stays unset when that child is absent; the fill
// is read from tcPr itself.
model::TableCellProperties read_cell_properties(ReadContext& ctx, const PartContext& part, const XmlElement& tc_pr) {
  model::TableCellProperties properties;
  properties.margins = read_cell_margins(tc_pr);
  properties.anchor = read_cell_anchor(tc_pr);
  if (const auto vert = attr(tc_pr, "vert")) properties.vertical = model::parse_text_vertical(*vert);
  const auto line = [&](std::string_view name) -> std::optional<model::Line> {
    const XmlElement* ln = child(tc_pr, name);
    if (ln == nullptr) return std::nullopt;
    return read_line(ctx, part, *ln);
  };
  properties.border_left = line("lnL");
  properties.border_right = line("lnR");
  properties.border_top = line("lnT");
  properties.border_bottom = line("lnB");
  properties.border_diagonal_down = line("lnTlToBr");
  properties.border_diagonal_up = line("lnBlToTr");
  properties.fill = read_fill(ctx, part, tc_pr);
  return properties;
}

// The shared empty bodies: a cell without txBody, and a padded cell.
const model::SharedRecord<model::TextBody>& no_text_body() {
  static const model::SharedRecord<model::TextBody> body;
  return body;
}

const model::SharedRecord<model::TextBody>& padded_text_body() {
  // Built once, on first call, from the same empty-text cell that read_table uses to pad short
  // rows.
  static const model::SharedRecord<model::TextBody> body = model::table_cell_from_text("").text;
  return body;
}

model::TableCell read_cell(ReadContext& ctx, const PartContext& part, const XmlElement& tc) {
  model::TableCell cell;
  cell.grid_span = read_span(tc, "gridSpan");
  cell.row_span = read_span(tc, "rowSpan");
  cell.h_merge = attr_bool(tc, "hMerge").value_or(false);
  cell.v_merge = attr_bool(tc, "vMerge").value_or(false);
  if (const XmlElement* body = child(tc, "txBody")) {
    model::TextBody text = read_text_body(ctx, part, *body);
    // Bodies equal to one of the two shared records point at that static record, so many blank
    // cells hold one copy; any other body is moved in.
    if (text == *no_text_body()) {
      cell.text = no_text_body();
    } else if (text == *padded_text_body()) {
      cell.text = padded_text_body();
    } else {
      cell.text = std::move(text);
    }
  }
  if (const XmlElement* tc_pr = child(tc, "tcPr")) {
    model::TableCellProperties properties = read_cell_properties(ctx, part, *tc_pr);
    // A tcPr that yields only default properties leaves cell.properties untouched.
    if (properties != model::TableCellProperties{}) cell.properties = std::move(properties);
  }
  return cell;
}

// The height is clamped to 0..kMaxTableLength points, and tc elements past kMaxTableRowCells are
// dropped.
model::TableRow read_row(ReadContext& ctx, const PartContext& part, const XmlElement& tr) {
  model::TableRow row;
  if (const auto h = attr_i64(tr, "h"))
    row.height = std::clamp(static_cast<double>(*h) / kEmuPerPoint, 0.0, limits::kMaxTableLength);
  for (const XmlElement& tc : children_named(tr, "tc")) {
    if (row.cells.size() >= limits::kMaxTableRowCells) break;
    row.cells.push_back(read_cell(ctx, part, tc));
  }
  return row;
}

void read_table_properties(ReadContext& ctx, const PartContext& part, const XmlElement& tbl_pr, model::Table& table) {
  for (const XmlNode& node : tbl_pr.children) {
    const auto* c = std::get_if<XmlElement>(&node);
    if (c == nullptr) continue;
    const std::string_view name = local_name(c->name);
    // The background comes from the first child whose local name ends in "Fill", such as
    // solidFill; noFill is passed over, and later fills are ignored.
    if (!name.ends_with("Fill") || name == "noFill") continue;
    table.background = read_fill_element(ctx, part, *c);
    break;
  }
  table.first_row = attr_bool(tbl_pr, "firstRow").value_or(false);
  table.first_col = attr_bool(tbl_pr, "firstCol").value_or(false);
  table.last_row = attr_bool(tbl_pr, "lastRow").value_or(false);
  table.last_col = attr_bool(tbl_pr, "lastCol").value_or(false);
  table.band_row = attr_bool(tbl_pr, "bandRow").value_or(false);
  table.band_col = attr_bool(tbl_pr, "bandCol").value_or(false);
  table.rtl = attr_bool(tbl_pr, "rtl").value_or(false);
  if (const XmlElement* style_id = child(tbl_pr, "tableStyleId")) {
    std::string text;
    // The style id is taken from all text under tableStyleId and then resolved against the
    // reading's styles and the built-in catalogue.
    append_text_recursive(*style_id, text, 0);
    table.style_id = resolve_table_style_id(ctx, text);
  }
}

// Charges one row of `columns` cells; false once the budget cannot pay.
bool charge_row(ReadContext& ctx, std::size_t columns) {
  // The budget never goes below zero. Only the first failure of a reading warns; later failures
  // just keep the flag set.
  if (ctx.table_cell_budget < columns) {
    if (!ctx.table_cell_budget_spent) core::warn(kShapesLogTarget, "pptx: table cell budget spent");
    ctx.table_cell_budget_spent = true;
    return false;
  }
  ctx.table_cell_budget -= columns;
  return true;
}

}  // namespace

// Non-elements and elements with other names are skipped, and at most `limit` widths are kept. A
// missing w gives 72 points, and each width is clamped to 0..kMaxTableLength.
std::vector<double> collect_grid_columns(std::span<const XmlNode> children, std::string_view name,
                                         std::size_t limit) {
  std::vector<double> widths;
  for (const XmlNode& node : children) {
    if (widths.size() >= limit) break;
    const auto* c = std::get_if<XmlElement>(&node);
    if (c == nullptr || local_name(c->name) != name) continue;
    const std::optional<std::int64_t> w = attr_i64(*c, "w");
    const double width = w ? static_cast<double>(*w) / kEmuPerPoint : kDefaultColumnWidth;
    widths.push_back(std::clamp(width, 0.0, limits::kMaxTableLength));
  }
  return widths;
}

// The upper-cased, trimmed text is returned as is when it is one of the reading's defined style
// ids and is not a synthetic catalogue GUID. Otherwise the trimmed text, with its case kept, goes
// to builtin_table_style_by_guid.
std::string resolve_table_style_id(const ReadContext& ctx, std::string_view text) {
  const std::string_view trimmed = trim_ascii(text);
  std::string upper = ascii_upper(trimmed);
  const bool defined = std::find(ctx.table_style_ids.begin(), ctx.table_style_ids.end(), upper) !=
                       ctx.table_style_ids.end();
  if (defined && !builtin_table_style_by_synthetic_guid(upper)) return upper;
  return builtin_table_style_by_guid(trimmed);
}

model::Table read_table(ReadContext& ctx, const PartContext& part, const XmlElement& tbl) {
  model::Table table;
  // "grid" stays the style when there is no tblPr or no tableStyleId.
  table.style_id = "grid";
  if (const XmlElement* tbl_pr = child(tbl, "tblPr")) read_table_properties(ctx, part, *tbl_pr, table);
  if (const XmlElement* grid = child(tbl, "tblGrid"))
    table.column_widths = collect_grid_columns(grid->children, "gridCol", limits::kMaxTableColumns);
  for (const XmlElement& tr : children_named(tbl, "tr")) {
    if (table.rows.size() >= limits::kMaxTableRows) break;
    table.rows.push_back(read_row(ctx, part, tr));
  }
  // With no tblGrid, the width comes from the row with most cells, counting cells rather than
  // spans; rows of 2 and 4 cells give four columns of 72 points.
  if (table.column_widths.empty()) {
    std::size_t longest = 0;
    for (const model::TableRow& row : table.rows) longest = std::max(longest, row.cells.size());
    table.column_widths.assign(longest, kDefaultColumnWidth);
  }
  const std::size_t columns = table.column_widths.size();
  const model::TableCell padding = model::table_cell_from_text("");
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    // Each row is charged the full grid width, even when it holds fewer cells, and the first row
    // the budget cannot pay drops itself and every row after it. With a budget of 10, 4 columns
    // and 3 rows, rows 0 and 1 are kept, leaving a budget of 2, and row 2 fails.
    if (!charge_row(ctx, columns)) {
      table.rows.resize(i);
      break;
    }
    std::vector<model::TableCell>& cells = table.rows[i].cells;
    // Longer rows are cut to the grid width and shorter ones are padded with copies of the
    // empty-text cell, so every kept row holds exactly `columns` cells; 5 cells in a 3-column grid
    // become 3, and 1 cell becomes 1 plus 2 padding cells.
    if (cells.size() > columns) cells.resize(columns);
    cells.resize(columns, padding);
  }
  return table;
}

}  // namespace vantrel::pptx::shapes
