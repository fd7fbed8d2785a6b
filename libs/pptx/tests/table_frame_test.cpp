// Tables of graphic frames: grid repair, row and span values, cell
// properties, style ids, frame content, shared cell records and the
// reading's cell budget.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shape_tree_test_util.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx {
namespace {

namespace kind = model::shape_kind;
using testing::ShapeDeck;

// Frames built with this graphicData uri are read as tables unless a test passes another uri.
constexpr std::string_view kTableUri = "http://schemas.openxmlformats.org/drawingml/2006/table";

// The frame has id 4 and an extent of 1270000 by 635000 EMU. At 12700 EMU per point that is 100 by
// 50 points.
std::string frame(std::string_view data, std::string_view uri = kTableUri) {
  return R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="4" name="T"/></p:nvGraphicFramePr>)"
         R"(<p:xfrm><a:off x="0" y="0"/><a:ext cx="1270000" cy="635000"/></p:xfrm><a:graphic><a:graphicData uri=")" +
         std::string(uri) + "\">" + std::string(data) + "</a:graphicData></a:graphic></p:graphicFrame>";
}

std::string tbl(std::string_view inner) { return "<a:tbl>" + std::string(inner) + "</a:tbl>"; }

// Reads the one shape of a single table frame and returns its table. Any other outcome records a
// failure and returns a default Table, so the test can go on.
model::Table read_one(ShapeDeck& deck, std::string_view table_xml) {
  const std::vector<model::Shape> shapes = deck.tree(frame(table_xml));
  EXPECT_EQ(shapes.size(), 1u);
  if (shapes.empty() || !std::holds_alternative<kind::Table>(shapes[0].kind)) {
    ADD_FAILURE() << "not a table";
    return {};
  }
  return std::get<kind::Table>(shapes[0].kind).table;
}

TEST(TableFrame, GridRepairAndColumnWidths) {
  ShapeDeck deck;
  // With no tblGrid the widest row sets the column count, here 3. Each column gets 72 points, and
  // the short first row is padded with an empty text cell.
  const model::Table repaired =
      read_one(deck, tbl("<a:tr><a:tc/><a:tc/></a:tr><a:tr><a:tc/><a:tc/><a:tc/></a:tr>"));
  EXPECT_EQ(repaired.column_widths, (std::vector<double>{72, 72, 72}));
  ASSERT_EQ(repaired.rows.size(), 2u);
  EXPECT_EQ(repaired.rows[0].cells.size(), 3u);
  EXPECT_EQ(repaired.rows[0].cells[2], model::table_cell_from_text(""));
  // A padded or bare tc still holds a non-null text handle whose value is an empty TextBody.
  EXPECT_EQ(*repaired.rows[0].cells[0].text, model::TextBody{});

  // The grid has two columns, so the third tc, with gridSpan 4, lies outside it and is cut. Widths
  // of 12700 and 25400 EMU read as 1 and 2 points.
  const model::Table cut = read_one(
      deck, tbl(R"(<a:tblGrid><a:gridCol w="12700"/><a:gridCol w="25400"/></a:tblGrid>)"
                R"(<a:tr><a:tc/><a:tc/><a:tc gridSpan="4"/></a:tr>)"));
  EXPECT_EQ(cut.column_widths, (std::vector<double>{1, 2}));
  ASSERT_EQ(cut.rows.size(), 1u);
  EXPECT_EQ(cut.rows[0].cells.size(), 2u);

  // A width of -1 clamps to 0, and a missing or non-numeric w falls back to 72. 254012700 EMU is
  // 20001 points and clamps to 20000. A grid with no tr gives no rows.
  const model::Table widths = read_one(
      deck, tbl(R"(<a:tblGrid><a:gridCol w="-1"/><a:gridCol/><a:gridCol w="254012700"/><a:gridCol w="x"/></a:tblGrid>)"));
  EXPECT_EQ(widths.column_widths, (std::vector<double>{0, 72, 20000, 72}));
  EXPECT_TRUE(widths.rows.empty());
  EXPECT_TRUE(read_one(deck, tbl("")).column_widths.empty());
}

TEST(TableFrame, RowHeightsAndSpans) {
  struct Case {
    std::string_view value;
    std::uint32_t span;
  };
  ShapeDeck deck;
  // Zero, negative and non-numeric spans read as 1, 5000 clamps to 1000, and 7 is kept. gridSpan
  // and rowSpan follow the same rule.
  for (const Case& c : {Case{"0", 1}, Case{"-3", 1}, Case{"5000", 1000}, Case{"two", 1}, Case{"7", 7}}) {
    const std::string attrs = "gridSpan=\"" + std::string(c.value) + "\" rowSpan=\"" + std::string(c.value) + "\"";
    const model::Table table = read_one(deck, tbl("<a:tr><a:tc " + attrs + "/></a:tr>"));
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].cells[0].grid_span, c.span) << c.value;
    EXPECT_EQ(table.rows[0].cells[0].row_span, c.span) << c.value;
  }
  const model::Table rows =
      read_one(deck, tbl(R"(<a:tr h="381000"><a:tc hMerge="1" vMerge="true"/></a:tr><a:tr h="-5"><a:tc/></a:tr>)"));
  EXPECT_EQ(rows.rows[0].height, 30.0);
  EXPECT_EQ(rows.rows[1].height, 0.0);
  EXPECT_TRUE(rows.rows[0].cells[0].h_merge && rows.rows[0].cells[0].v_merge);
  EXPECT_FALSE(rows.rows[1].cells[0].h_merge);
}

TEST(TableFrame, CellProperties) {
  ShapeDeck deck;
  // Returns the first cell's properties, or defaults when no row was read, so a failed read
  // compares against a default value.
  const auto cell_properties = [&](std::string_view tc_pr) {
    const model::Table table = read_one(deck, tbl("<a:tr><a:tc>" + std::string(tc_pr) + "</a:tc></a:tr>"));
    return table.rows.empty() ? model::TableCellProperties{} : *table.rows[0].cells[0].properties;
  };
  // Setting one margin fills the others with defaults, in left, right, top, bottom order: 7.2
  // points for the sides and 3.6 for top and bottom.
  EXPECT_EQ(cell_properties(R"(<a:tcPr marL="0"/>)").margins, (model::CellMargins{0, 7.2, 3.6, 3.6}));
  // marR 25400 gives a right margin of 2 points. marB -12700 gives -1, so negative margins are
  // kept, not clamped.
  EXPECT_EQ(cell_properties(R"(<a:tcPr marR="25400" marB="-12700"/>)").margins, (model::CellMargins{7.2, 2, 3.6, -1}));
  // With no margin attribute at all, margins stay unset.
  EXPECT_FALSE(cell_properties(R"(<a:tcPr anchor="b"/>)").margins);
  EXPECT_EQ(cell_properties(R"(<a:tcPr anchor="ctr"/>)").anchor, model::TextAnchor::ctr);
  // Anchor values match case-sensitively, so "CTR" leaves anchor unset.
  EXPECT_FALSE(cell_properties(R"(<a:tcPr anchor="CTR"/>)").anchor);
  EXPECT_EQ(cell_properties(R"(<a:tcPr vert="vert270"/>)").vertical, model::TextVertical::vert270);

  // lnL maps to border_left and lnBlToTr to border_diagonal_up. Sides that are not given stay
  // unset.
  const model::TableCellProperties lines = cell_properties(
      R"(<a:tcPr><a:lnL w="12700"/><a:lnBlToTr w="25400"/><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:tcPr>)");
  ASSERT_TRUE(lines.border_left && lines.border_diagonal_up && lines.fill);
  EXPECT_FALSE(lines.border_right || lines.border_diagonal_down);
  EXPECT_TRUE(std::holds_alternative<model::SolidFill>(*lines.fill));

  // "1" and "on" both read as true and "no" as false; flags not given are false. A noFill followed
  // by a solidFill still gives a solid background, while a lone noFill gives none.
  const model::Table filled = read_one(
      deck, tbl(R"(<a:tblPr firstRow="1" bandCol="on" lastRow="no" rtl="1"><a:noFill/><a:solidFill><a:srgbClr val="00FF00"/></a:solidFill></a:tblPr>)"));
  ASSERT_TRUE(filled.background);
  EXPECT_TRUE(std::holds_alternative<model::SolidFill>(*filled.background));
  EXPECT_TRUE(filled.first_row && filled.band_col && filled.rtl);
  EXPECT_FALSE(filled.last_row || filled.first_col);
  const model::Table unfilled = read_one(deck, tbl("<a:tblPr><a:noFill/></a:tblPr>"));
  EXPECT_FALSE(unfilled.background);
  EXPECT_FALSE(unfilled.rtl);
}

TEST(TableFrame, StyleIds) {
  struct Case {
    std::string_view table_pr;
    std::string_view style_id;
  };
  ShapeDeck deck;
  // A style id that the deck's table styles supply, stored in upper case.
  deck.ctx().table_style_ids.push_back("{0A1B2C3D-0000-4000-8000-ABCDEFABCDEF}");
  // A built-in GUID matches after trimming and ignoring case, and maps to its built-in id. An
  // empty tableStyleId gives "none", and a missing one or a missing tblPr gives "grid". A GUID
  // matching a deck style returns that style's stored upper-case id, and other text is kept as
  // written.
  for (const Case& c : {
           Case{"<a:tblPr><a:tableStyleId> {5c22544a-7ee6-4342-b048-85bdc9fd1c3a} </a:tableStyleId></a:tblPr>",
                "medium2-accent1"},
           Case{"<a:tblPr><a:tableStyleId/></a:tblPr>", "none"},
           Case{"<a:tblPr/>", "grid"},
           Case{"", "grid"},
           Case{"<a:tblPr><a:tableStyleId>{0a1b2c3d-0000-4000-8000-abcdefabcdef}</a:tableStyleId></a:tblPr>",
                "{0A1B2C3D-0000-4000-8000-ABCDEFABCDEF}"},
           Case{"<a:tblPr><a:tableStyleId>my style</a:tableStyleId></a:tblPr>", "my style"},
       }) {
    EXPECT_EQ(read_one(deck, tbl(c.table_pr)).style_id, c.style_id) << c.table_pr;
  }
}

TEST(TableFrame, FrameContentOrder) {
  ShapeDeck deck;
  // A chart-uri frame whose data starts with a tbl is still read as a table, and its 1270000 EMU
  // width gives cx 100. A table-uri frame without a tbl becomes OtherGraphic labelled "table".
  const std::vector<model::Shape> shapes =
      deck.tree(frame(tbl("<a:tr><a:tc/></a:tr>") + R"(<c:chart r:id="rId99"/>)",
                      "http://schemas.openxmlformats.org/drawingml/2006/chart") +
                frame(R"(<a:other/>)"));
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<kind::Table>(shapes[0].kind));
  EXPECT_EQ(shapes[0].transform->cx, 100.0);
  ASSERT_TRUE(std::holds_alternative<kind::OtherGraphic>(shapes[1].kind));
  EXPECT_EQ(std::get<kind::OtherGraphic>(shapes[1].kind).label, "table");
}

// Columns are 1 point wide and rows have no tc, so every cell is padding.
std::string empty_rows_table(std::size_t columns, std::size_t rows) {
  std::string xml = "<a:tbl><a:tblGrid>";
  for (std::size_t i = 0; i < columns; ++i) xml += R"(<a:gridCol w="12700"/>)";
  xml += "</a:tblGrid>";
  for (std::size_t i = 0; i < rows; ++i) xml += "<a:tr/>";
  return xml + "</a:tbl>";
}

TEST(TableFrame, PaddedAndEmptyCellsShareTheirRecords) {
  ShapeDeck deck;
  // This table pads a million cells. Each padded cell shares the first cell's text and properties
  // records, and TableCell stays within 64 bytes.
  const model::Table big = read_one(deck, empty_rows_table(1000, 1000));
  ASSERT_EQ(big.rows.size(), 1000u);
  const model::TableCell& first = big.rows[0].cells[0];
  for (const model::TableRow& row : big.rows) {
    ASSERT_EQ(row.cells.size(), 1000u);
    EXPECT_TRUE(row.cells.back().text.shares_with(first.text));
    EXPECT_TRUE(row.cells.back().properties.shares_with(first.properties));
  }
  EXPECT_LE(sizeof(model::TableCell), 64u);

  // A tc with an empty txBody and an empty tcPr still shares the padded cell's text and the
  // default cell's properties. A bare tc shares the default TableCell's text.
  const model::Table read = read_one(
      deck, tbl("<a:tr><a:tc><a:txBody><a:bodyPr/><a:p/></a:txBody><a:tcPr/></a:tc><a:tc/></a:tr>"));
  const std::vector<model::TableCell>& cells = read.rows[0].cells;
  EXPECT_TRUE(cells[0].text.shares_with(first.text));
  EXPECT_TRUE(cells[0].properties.shares_with(model::TableCell{}.properties));
  EXPECT_TRUE(cells[1].text.shares_with(model::TableCell{}.text));
}

TEST(TableFrame, CellBudgetDropsRowsItCannotPay) {
  ShapeDeck deck;
  // Two full tables of 1000 by 1000 are paid in full, but the third cannot pay for one 1000-cell
  // row. It keeps its grid and loses every row, and the budget ends at 0 with the spent flag set.
  deck.ctx().table_cell_budget = limits::kTableCellBudget;
  std::vector<model::Shape> shapes = deck.tree(frame(empty_rows_table(1000, 1000)) + frame(empty_rows_table(1000, 1000)) +
                                               frame(empty_rows_table(1000, 1000)));
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(std::get<kind::Table>(shapes[0].kind).table.rows.size(), 1000u);
  EXPECT_EQ(std::get<kind::Table>(shapes[1].kind).table.rows.size(), 1000u);
  const model::Table& third = std::get<kind::Table>(shapes[2].kind).table;
  EXPECT_EQ(third.column_widths.size(), 1000u);
  EXPECT_TRUE(third.rows.empty());
  EXPECT_EQ(deck.ctx().table_cell_budget, 0u);
  EXPECT_TRUE(deck.ctx().table_cell_budget_spent);

  ShapeDeck partial;
  // With 25 cells and rows of 10, two rows are paid (20 cells). The third row would need 10 cells
  // but only 5 are left, so it and every later row are dropped.
  partial.ctx().table_cell_budget = 25;
  const model::Table cut = read_one(partial, empty_rows_table(10, 5));
  EXPECT_EQ(cut.rows.size(), 2u);
  EXPECT_EQ(partial.ctx().table_cell_budget, 5u);
}

}  // namespace
}  // namespace vantrel::pptx
