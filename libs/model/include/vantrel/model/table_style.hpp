// Table styles of the package's table-styles part.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "vantrel/model/color.hpp"
#include "vantrel/model/drawing.hpp"

namespace vantrel::model {

enum class TablePartKind : std::uint8_t {
  wholeTbl = 0, band1H, band2H, band1V, band2V, lastCol, firstCol, lastRow, firstRow, seCell,
  swCell, neCell, nwCell,
};

struct TableTextStyle {
  std::optional<Color> color;
  std::optional<bool> bold;
  std::optional<bool> italic;
  friend bool operator==(const TableTextStyle&, const TableTextStyle&) = default;
};

// A border is either a line of its own or a reference to a theme line style.
using TableBorder = std::variant<Line, StyleRef>;

struct TableCellStyle {
  std::optional<Fill> fill;
  std::optional<StyleRef> fill_ref;
  // left, right, top, bottom, insideH, insideV
  std::optional<TableBorder> border_left;
  std::optional<TableBorder> border_right;
  std::optional<TableBorder> border_top;
  std::optional<TableBorder> border_bottom;
  std::optional<TableBorder> border_inside_h;
  std::optional<TableBorder> border_inside_v;
  friend bool operator==(const TableCellStyle&, const TableCellStyle&) = default;
};

struct TableStylePart {
  TablePartKind kind = TablePartKind::wholeTbl;
  TableTextStyle text_style;
  TableCellStyle cell_style;
  friend bool operator==(const TableStylePart&, const TableStylePart&) = default;
};

struct TableStyle {
  std::string style_id;  // ASCII letters upper-cased
  std::string name;
  std::string style_xml;
  std::optional<TableCellStyle> background;
  std::vector<TableStylePart> parts;
  friend bool operator==(const TableStyle&, const TableStyle&) = default;
};

}  // namespace vantrel::model
