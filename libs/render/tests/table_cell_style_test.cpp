// The formatting of table cells: the built-in looks read from the style id
// text, a presentation's table style applied part by part, the text body a
// cell is laid out with, and the grid of cell rectangles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shape_draw_test_support.hpp"
#include "table/cell_text_body.hpp"
#include "table/table_cell_style.hpp"
#include "table/table_grid.hpp"
#include "vantrel/testsupport/text_body_builder.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;
using testsupport::CellSpan;
using testsupport::single_run_body;
using testsupport::TableBuilder;
using testsupport::TableFlags;

// One deck's first-slide style context, so every colour in a test is resolved against the same
// theme. scheme() turns a theme slot into its packed colour with no placeholder.
struct StyleFixture {
  model::Presentation presentation = deck({});
  model::StyleContext style = testsupport::first_slide_context(presentation);

  model::PackedColor scheme(model::SchemeColor slot) const {
    return model::resolve_color(style, model::scheme_color(slot), std::nullopt);
  }
};

// Single colour transforms measured in thousandths of a percent, so 20000 is a 20 % tint.
model::PackedColor tint(model::PackedColor c, std::int32_t v) {
  return model::apply_color_transforms(c, {{model::ColorTransformKind::tint, v}});
}
model::PackedColor shade(model::PackedColor c, std::int32_t v) {
  return model::apply_color_transforms(c, {{model::ColorTransformKind::shade, v}});
}

// A rows x cols table of one-letter cells in the style, with the flags.
model::Table grid_table(std::size_t rows, std::size_t cols, std::string style_id, TableFlags flags) {
  // Each column is 20 wide and each row 10 high, and every cell holds the one run "x". Only the
  // style id and the flags vary between tables.
  TableBuilder b;
  b.grid(std::vector<double>(cols, 20)).style(std::move(style_id)).flags(flags);
  for (std::size_t r = 0; r < rows; ++r) {
    b.row(10);
    for (std::size_t c = 0; c < cols; ++c) b.cell(single_run_body("x"));
  }
  return b.build();
}

// Cells of a 4 x 4 table with every special row and column and banded rows:
// header (0, 1), total (3, 1), first (1, 0), last (1, 3), a banded body cell
// (1, 1) and a plain body cell (2, 1).
enum Cell { Header, Total, First, Last, Banded, Plain };
// Each row is {row, column}, indexed by the Cell enum, so the table and the enum must keep the
// same order.
constexpr std::size_t CELL_AT[][2] = {{0, 1}, {3, 1}, {1, 0}, {1, 3}, {1, 1}, {2, 1}};

// Built-in looks come only from the family named in the style id text. contrast picks dk1 or lt1
// by contrast ratio against the fill, taking dk1 on a tie; this is the text colour expected on
// tinted fills. The empty id gives the same look as medium2.
TEST(TableCellStyle, BuiltinLooksByFamily) {
  StyleFixture f;
  const model::PackedColor a = f.scheme(model::SchemeColor::accent1);
  const model::PackedColor t = f.scheme(model::SchemeColor::tx1);
  const model::PackedColor dk = f.scheme(model::SchemeColor::dk1);
  const model::PackedColor lt = f.scheme(model::SchemeColor::lt1);
  const auto contrast = [&](model::PackedColor c) {
    return model::contrast_ratio(dk, c) >= model::contrast_ratio(lt, c) ? dk : lt;
  };
  using Opt = std::optional<model::PackedColor>;
  using Line = std::optional<TableBorderStroke>;
  const Opt none;
  const model::PackedColor white = model::OPAQUE_WHITE;
  struct Case {
    std::string family;
    Cell cell;
    Opt fill;
    Opt text;
    bool bold;
    Line line;
  };
  const Case cases[] = {
      {"none", Header, none, none, false, std::nullopt},
      {"none", Banded, none, none, false, std::nullopt},
      {"grid", Header, none, none, false, TableBorderStroke{t, 0.75}},
      {"grid", Banded, none, none, false, TableBorderStroke{t, 0.75}},
      {"light1", Header, none, none, true, TableBorderStroke{a, 1.0}},
      {"light1", Total, none, none, true, std::nullopt},
      {"light1", First, tint(a, 20000), contrast(tint(a, 20000)), true, std::nullopt},
      {"light1", Last, tint(a, 20000), contrast(tint(a, 20000)), true, std::nullopt},
      {"light1", Banded, tint(a, 20000), contrast(tint(a, 20000)), false, std::nullopt},
      {"light1", Plain, none, none, false, std::nullopt},
      {"light2", Header, a, white, true, TableBorderStroke{a, 1.0}},
      {"light2", Total, none, none, true, TableBorderStroke{a, 1.0}},
      {"light2", First, none, none, true, TableBorderStroke{a, 1.0}},
      {"light2", Last, none, none, false, TableBorderStroke{a, 1.0}},
      {"light2", Banded, none, none, false, TableBorderStroke{a, 1.0}},
      {"medium4", Header, tint(a, 40000), contrast(tint(a, 40000)), true, TableBorderStroke{a, 0.75}},
      {"medium4", Total, tint(a, 20000), contrast(tint(a, 20000)), true, TableBorderStroke{a, 0.75}},
      {"medium4", Last, tint(a, 40000), contrast(tint(a, 40000)), true, TableBorderStroke{a, 0.75}},
      {"medium4", Banded, tint(a, 40000), contrast(tint(a, 40000)), false, TableBorderStroke{a, 0.75}},
      {"medium4", Plain, tint(a, 20000), contrast(tint(a, 20000)), false, TableBorderStroke{a, 0.75}},
      {"dark1", Header, model::OPAQUE_BLACK, white, true, TableBorderStroke{white, 1.0}},
      {"dark1", Total, shade(a, 75000), white, true, TableBorderStroke{white, 1.0}},
      {"dark1", First, shade(a, 60000), white, true, TableBorderStroke{white, 1.0}},
      {"dark1", Last, shade(a, 60000), white, false, TableBorderStroke{white, 1.0}},
      {"dark1", Plain, shade(a, 75000), white, false, TableBorderStroke{white, 1.0}},
      {"medium2", Header, a, white, true, TableBorderStroke{white, 1.0}},
      {"medium2", Total, a, white, true, TableBorderStroke{white, 1.0}},
      {"medium2", First, a, white, true, TableBorderStroke{white, 1.0}},
      {"medium2", Last, a, white, true, TableBorderStroke{white, 1.0}},
      {"medium2", Banded, tint(a, 40000), contrast(tint(a, 40000)), false, TableBorderStroke{white, 1.0}},
      {"medium2", Plain, tint(a, 20000), contrast(tint(a, 20000)), false, TableBorderStroke{white, 1.0}},
      {"", Plain, tint(a, 20000), contrast(tint(a, 20000)), false, TableBorderStroke{white, 1.0}},
  };
  // Every special row and column is on, and rows band but columns do not, so body cells alternate
  // by row only.
  const TableFlags all{.first_row = true, .first_col = true, .last_row = true, .last_col = true, .band_row = true};
  for (const Case& c : cases) {
    const model::Table table = grid_table(4, 4, c.family, all);
    // nullptr means no presentation table style, so only the built-in look applies.
    const TableCellStyle s = table_cell_style(f.style, nullptr, table, CELL_AT[c.cell][0], CELL_AT[c.cell][1]);
    const std::string label = c.family + " cell " + std::to_string(c.cell);
    EXPECT_EQ(s.fill_color, c.fill) << label;
    EXPECT_EQ(s.text_color, c.text) << label;
    EXPECT_EQ(s.bold, c.bold) << label;
    EXPECT_EQ(s.general_line, c.line) << label;
    // Built-in looks report through fill_color, text_color and general_line, which is one stroke
    // for every edge. The model fill and the per-side borders stay empty.
    EXPECT_FALSE(s.fill || s.left || s.right || s.top || s.bottom) << label;
  }
}

TEST(TableCellStyle, ColourTokenAndBanding) {
  StyleFixture f;
  const model::PackedColor accent3 = f.scheme(model::SchemeColor::accent3);
  const model::PackedColor accent1 = f.scheme(model::SchemeColor::accent1);
  const TableFlags header_banded{.first_row = true, .band_row = true};
  // The text after the family picks the scheme colour of the header fill. An absent, empty or
  // unknown colour ("accent9") falls back to accent1, and "medium2-x-tx1" takes tx1.
  const struct {
    std::string id;
    model::PackedColor header_fill;
  } tokens[] = {{"medium2-accent3", accent3}, {"medium2", accent1}, {"medium2-", accent1},
                {"medium2-x-tx1", f.scheme(model::SchemeColor::tx1)}, {"medium2-accent9", accent1}};
  for (const auto& t : tokens) {
    const model::Table table = grid_table(4, 2, t.id, header_banded);
    EXPECT_EQ(table_cell_style(f.style, nullptr, table, 0, 0).fill_color, t.header_fill) << t.id;
  }
  // Rows 1, 2 and 3 band as 40 %, 20 % and 40 % tints without column bands.
  const model::Table table = grid_table(4, 2, "medium2-accent3", header_banded);
  // Row 0 is the header, so row 1 is the first band.
  const std::int32_t expected[] = {40000, 20000, 40000};
  for (std::size_t r = 1; r <= 3; ++r)
    EXPECT_EQ(table_cell_style(f.style, nullptr, table, r, 1).fill_color, tint(accent3, expected[r - 1])) << r;
  // With column bands, the even columns of the odd rows band too.
  const model::Table both = grid_table(4, 2, "medium2", {.first_row = true, .band_row = true, .band_col = true});
  // Row 2 is an unbanded 20 % row, yet column 0 there bands to 40 % while column 1 stays at 20 %.
  EXPECT_EQ(table_cell_style(f.style, nullptr, both, 2, 0).fill_color, tint(accent1, 40000));
  EXPECT_EQ(table_cell_style(f.style, nullptr, both, 2, 1).fill_color, tint(accent1, 20000));
}

// A style part of the kind with the given solid fill.
model::TableStylePart part(model::TablePartKind kind, model::PackedColor fill) {
  model::TableStylePart p;
  p.kind = kind;
  // Only the fill is set, so a cell's fill shows which part won.
  p.cell_style.fill = solid(fill);
  return p;
}

// A border line of one colour. An unset width comes out as 0.75 in the border results below.
model::Line solid_line(model::PackedColor color, std::optional<double> width) {
  model::Line line;
  line.fill = solid(color);
  line.width = width;
  return line;
}

TEST(TableCellStyle, PresentationStylePartsInOrder) {
  StyleFixture f;
  const model::PackedColor C1 = model::pack_rgba(1, 1, 1, 255), C2 = model::pack_rgba(2, 2, 2, 255),
                           C3 = model::pack_rgba(3, 3, 3, 255), C4 = model::pack_rgba(4, 4, 4, 255),
                           C5 = model::pack_rgba(5, 5, 5, 255);
  // Parts apply by kind, not by list position: wholeTbl lies under both firstRow and band1H, and
  // nwCell lies over firstRow. Of the two wholeTbl parts only the first counts, so C3 never fills
  // a cell.
  model::TableStyle ts;
  ts.style_id = "{X}";
  // firstRow listed before wholeTbl still applies after it; the second
  // wholeTbl is ignored.
  ts.parts = {part(model::TablePartKind::firstRow, C2), part(model::TablePartKind::wholeTbl, C1),
              part(model::TablePartKind::wholeTbl, C3), part(model::TablePartKind::band1H, C4),
              part(model::TablePartKind::nwCell, C5)};
  ts.parts[0].text_style.color = model::rgb_color(C3);
  ts.parts[0].text_style.bold = true;
  ts.parts[4].text_style.bold = false;
  // first_row and first_col are both set, so (0, 0) is the corner that the nwCell part styles.
  const model::Table table = grid_table(4, 3, "{x}", {.first_row = true, .first_col = true, .band_row = true});
  const auto fill_of = [&](std::size_t r, std::size_t c) {
    return table_cell_style(f.style, &ts, table, r, c).fill;
  };
  EXPECT_EQ(fill_of(0, 0), solid(C5));  // nwCell over firstRow
  EXPECT_EQ(fill_of(0, 1), solid(C2));  // firstRow over wholeTbl
  EXPECT_EQ(fill_of(1, 1), solid(C4));  // band 0
  EXPECT_EQ(fill_of(2, 1), solid(C1));  // band 1: no band2H part
  const TableCellStyle header = table_cell_style(f.style, &ts, table, 0, 1);
  // The header text colour is resolved from the firstRow part's rgb colour.
  EXPECT_EQ(header.text_color, C3);
  EXPECT_TRUE(header.bold);
  EXPECT_FALSE(table_cell_style(f.style, &ts, table, 0, 0).bold);  // nwCell turns it off
  // With a presentation style, the fill arrives as a model fill, and the built-in fields
  // fill_color and general_line stay empty.
  EXPECT_FALSE(header.fill_color);
  EXPECT_FALSE(header.general_line);
}

TEST(TableCellStyle, BordersByPlaceInRegion) {
  StyleFixture f;
  const model::PackedColor L = model::pack_rgba(10, 0, 0, 255), R = model::pack_rgba(20, 0, 0, 255),
                           T = model::pack_rgba(30, 0, 0, 255), B = model::pack_rgba(40, 0, 0, 255),
                           IH = model::pack_rgba(50, 0, 0, 255), IV = model::pack_rgba(60, 0, 0, 255);
  // The whole table is one region. Its outer edges take the left, right, top and bottom borders,
  // and the edges between cells take inside_h and inside_v. The inside_h width is unset and
  // becomes 0.75.
  model::TableStylePart whole;
  whole.cell_style.border_left = solid_line(L, 1);
  whole.cell_style.border_right = solid_line(R, 2);
  whole.cell_style.border_top = solid_line(T, 3);
  whole.cell_style.border_bottom = solid_line(B, 4);
  whole.cell_style.border_inside_h = solid_line(IH, std::nullopt);
  whole.cell_style.border_inside_v = solid_line(IV, 6);
  model::TableStyle ts;
  ts.parts = {whole};
  const model::Table table = grid_table(3, 3, "", {});
  // Cell (0, 0) touches the table's left and top edges, (1, 1) has only inner edges, and (2, 2)
  // touches the right and bottom edges.
  const struct {
    std::size_t r, c;
    TableBorderStroke left, right, top, bottom;
  } cases[] = {
      {0, 0, {L, 1}, {IV, 6}, {T, 3}, {IH, 0.75}},
      {1, 1, {IV, 6}, {IV, 6}, {IH, 0.75}, {IH, 0.75}},
      {2, 2, {IV, 6}, {R, 2}, {IH, 0.75}, {B, 4}},
  };
  for (const auto& c : cases) {
    const TableCellStyle s = table_cell_style(f.style, &ts, table, c.r, c.c);
    EXPECT_EQ(s.left, c.left) << c.r << c.c;
    EXPECT_EQ(s.right, c.right) << c.r << c.c;
    EXPECT_EQ(s.top, c.top) << c.r << c.c;
    EXPECT_EQ(s.bottom, c.bottom) << c.r << c.c;
  }
  // A cell spanning to the last column takes the right border; a firstRow
  // region of a 2-row header span gives the cell its bottom border.
  TableBuilder spanning;
  spanning.grid({20, 20, 20}).flags({.first_row = true});
  // A header cell spans all 3 columns and 2 rows, and covered cells fill the rest of both rows.
  spanning.row(10).cell(single_run_body("a"), {}, CellSpan{.grid_span = 3, .row_span = 2});
  spanning.covered({.h_merge = true}).covered({.h_merge = true});
  spanning.row(10).covered({.v_merge = true}).covered({.v_merge = true}).covered({.v_merge = true});
  spanning.row(10).cell(single_run_body("b")).cell(single_run_body("c")).cell(single_run_body("d"));
  model::TableStylePart header;
  header.kind = model::TablePartKind::firstRow;
  header.cell_style.border_bottom = solid_line(B, 9);
  header.cell_style.border_inside_h = solid_line(IH, 8);
  // header is listed after whole. Its border_bottom of 9 beats its own inside_h of 8, because the
  // span's bottom closes the firstRow region even though row 2 still follows.
  ts.parts = {whole, header};
  const TableCellStyle s = table_cell_style(f.style, &ts, spanning.get(), 0, 0);
  EXPECT_EQ(s.right, (TableBorderStroke{R, 2}));
  EXPECT_EQ(s.bottom, (TableBorderStroke{B, 9}));
}

TEST(TableCellStyle, ThemeReferencesAndLineColours) {
  StyleFixture f;
  const model::FormatScheme& theme = f.presentation.masters.at(0)->theme.format_scheme;
  // Reference indices 1 and 2 are looked up below, so the theme needs at least two fills and one
  // line.
  ASSERT_GE(theme.fill_styles.size(), 2u);
  ASSERT_GE(theme.line_styles.size(), 1u);
  const model::PackedColor ref_colour = model::pack_rgba(9, 99, 199, 255);
  const auto ref = [&](std::uint32_t idx) { return model::StyleRef{idx, model::rgb_color(ref_colour)}; };

  // Index 0 means no fill. Index n picks fill_styles[n - 1] and keeps the reference colour as its
  // placeholder. An index past the list falls back to a solid fill of the reference colour with no
  // placeholder.
  const ReferencedFill zero = referenced_table_fill(f.style, ref(0));
  EXPECT_EQ(zero.fill, model::Fill{model::NoFill{}});
  const ReferencedFill second = referenced_table_fill(f.style, ref(2));
  EXPECT_EQ(second.fill, theme.fill_styles[1]);
  EXPECT_EQ(second.placeholder, ref_colour);
  const ReferencedFill beyond = referenced_table_fill(f.style, ref(1000));
  EXPECT_EQ(beyond.fill, solid(ref_colour));
  EXPECT_FALSE(beyond.placeholder);

  const model::Table table = grid_table(1, 1, "", {});
  model::GradientFill gradient;
  gradient.stops = {{0.0, model::rgb_color(model::pack_rgba(7, 7, 7, 255))},
                    {1.0, model::rgb_color(model::pack_rgba(8, 8, 8, 255))}};
  model::Line gradient_line;
  gradient_line.fill = gradient;
  model::Line stopless_line;
  stopless_line.fill = model::GradientFill{};
  model::Line pattern_line;
  pattern_line.fill = model::PatternFill{};
  pattern_line.width = 3;
  // The expected width for reference 1 follows the theme's first line, or 0.75 when that line has
  // no width.
  const double theme_width = theme.line_styles[0].width.value_or(0.75);
  // {0, 0} means no stroke. A reference past the list, or a line without a width, gets 0.75. A
  // gradient takes its first stop colour, or black when it has no stops. A pattern gives no stroke
  // even with width 3.
  const struct {
    std::string label;
    model::TableBorder border;
    TableBorderStroke expected;
  } borders[] = {
      {"reference 0", ref(0), {0, 0}},
      {"reference 1", ref(1), {ref_colour, theme_width}},
      {"reference beyond", ref(500), {ref_colour, 0.75}},
      {"solid", solid_line(ref_colour, 2.5), {ref_colour, 2.5}},
      {"gradient", gradient_line, {model::pack_rgba(7, 7, 7, 255), 0.75}},
      {"gradient without stops", stopless_line, {model::OPAQUE_BLACK, 0.75}},
      {"pattern", pattern_line, {0, 0}},
      {"no fill", model::Line{}, {0, 0}},
  };
  for (const auto& b : borders) {
    model::TableStyle ts;
    ts.parts.emplace_back();
    ts.parts[0].cell_style.border_top = b.border;
    // fill_ref 0 turns the cell fill into NoFill, and this is checked alongside each border.
    ts.parts[0].cell_style.fill_ref = ref(0);
    const TableCellStyle s = table_cell_style(f.style, &ts, table, 0, 0);
    EXPECT_EQ(s.top, b.expected) << b.label;
    EXPECT_EQ(s.fill, model::Fill{model::NoFill{}}) << b.label;
  }
}

TEST(TableCellStyle, StyleIdsMatchIgnoringAsciiCase) {
  StyleFixture f;
  model::TableStyle ts;
  ts.style_id = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";
  f.presentation.table_styles = {ts};
  // Ids match ignoring ASCII case, and the result points into table_styles. Built-in id text is
  // not in that list, so it gives nullptr.
  EXPECT_EQ(find_table_style(f.presentation, "{5c22544a-7ee6-4342-b048-85bdc9fd1c3a}"),
            &f.presentation.table_styles[0]);
  EXPECT_EQ(find_table_style(f.presentation, "medium2-accent1"), nullptr);
}

TEST(CellTextBody, MarginsAnchorVerticalAndStyleText) {
  StyleFixture f;
  const model::PackedColor own = model::pack_rgba(1, 2, 3, 255);
  // The body's own insets of 50 make it visible that the cell margins replace them.
  model::TextBody body = testsupport::TextBodyBuilder()
                             .body({.left_inset = 50, .top_inset = 50, .vertical = model::TextVertical::vert})
                             .run("plain")
                             .run("coloured", {.bold = false, .fill = solid(own)})
                             .line_break()
                             .build();
  TableBuilder b;
  b.grid({100, 100}).style("medium2").flags({.first_row = true});
  b.row(20).cell(body).cell(body, {.margins = model::CellMargins{1, 2, 3, 4},
                                   .anchor = model::TextAnchor::b,
                                   .vertical = model::TextVertical::horz});
  const model::Table& table = b.get();

  // The first cell sets no margins, so the defaults apply: 7.2 left and right, 3.6 top and bottom,
  // and a top anchor.
  const model::TextBody first = cell_text_body(f.style, nullptr, table, 0, 0, table.rows[0].cells[0]);
  EXPECT_EQ(first.body.left_inset, 7.2);
  EXPECT_EQ(first.body.right_inset, 7.2);
  EXPECT_EQ(first.body.top_inset, 3.6);
  EXPECT_EQ(first.body.bottom_inset, 3.6);
  EXPECT_EQ(first.body.anchor, model::TextAnchor::t);
  EXPECT_EQ(first.body.vertical, model::TextVertical::vert);  // the cell sets none
  // A header cell of medium2: white bold text where the runs leave it open.
  const auto& runs = first.paragraphs.at(0).runs;
  EXPECT_EQ(runs.at(0).properties->fill, solid(model::OPAQUE_WHITE));
  EXPECT_EQ(runs.at(0).properties->bold, true);
  EXPECT_EQ(runs.at(1).properties->fill, solid(own));
  EXPECT_EQ(runs.at(1).properties->bold, false);
  EXPECT_EQ(runs.at(2).properties->fill, solid(model::OPAQUE_WHITE));
  // The header look is written onto the runs, including the line break's run, and not onto the
  // paragraph's default run. A run's own fill, or its explicit bold false, is kept.
  EXPECT_FALSE(first.paragraphs.at(0).properties->default_run.fill);

  // Explicit margins 1, 2, 3 and 4 map to left, right, top and bottom. The cell's anchor and
  // vertical override the body's vert.
  const model::TextBody second = cell_text_body(f.style, nullptr, table, 0, 1, table.rows[0].cells[1]);
  EXPECT_EQ(second.body.left_inset, 1);
  EXPECT_EQ(second.body.right_inset, 2);
  EXPECT_EQ(second.body.top_inset, 3);
  EXPECT_EQ(second.body.bottom_inset, 4);
  EXPECT_EQ(second.body.anchor, model::TextAnchor::b);
  EXPECT_EQ(second.body.vertical, model::TextVertical::horz);

  // "none" gives no colour and no bold: runs stay as they were.
  b.style("none");
  // The builder now carries style "none", so b.get() reads the same cells again under that style.
  const model::TextBody plain = cell_text_body(f.style, nullptr, b.get(), 0, 0, b.get().rows[0].cells[0]);
  EXPECT_FALSE(plain.paragraphs.at(0).runs.at(0).properties->fill);
  EXPECT_FALSE(plain.paragraphs.at(0).runs.at(0).properties->bold);
}

TEST(TableGrid, PositionsAndCellRects) {
  // Positions start at the origin and add each width in turn. The negative width adds nothing (5,
  // 15, 15, 17), and with no widths only the origin remains.
  EXPECT_EQ(grid_positions(5, std::vector<double>{10, -3, 2}), (std::vector<double>{5, 15, 15, 17}));
  EXPECT_EQ(grid_positions(0, std::vector<double>{}), (std::vector<double>{0}));

  TableBuilder b;
  b.grid({10, 20});
  b.row(5).cell({}).cell({}, {}, CellSpan{.grid_span = 3}).cell({});  // the third cell lies beyond the grid
  b.row(6).cell({}, {}, CellSpan{.row_span = 5}).covered({.h_merge = true});
  b.row(7).covered({.v_merge = true}).cell({});
  // Row tops are therefore 0, 5, 11 and 18, and column edges are 0, 10 and 30.
  const std::vector<double> heights{5, 6, 7};
  // Covered cells and the cell beyond the grid produce no rect, which leaves four. Spans are cut
  // at the grid: grid_span 3 from column 1 ends at x 30, and row_span 5 from row 1 ends at the
  // table bottom, y 18.
  const std::vector<TableCellRect> rects = table_cell_rects(b.get(), heights);
  ASSERT_EQ(rects.size(), 4u);
  const struct {
    std::size_t r, c;
    core::Rect rect;
  } expected[] = {{0, 0, {0, 0, 10, 5}}, {0, 1, {10, 0, 30, 5}}, {1, 0, {0, 5, 10, 18}}, {2, 1, {10, 11, 30, 18}}};
  for (std::size_t i = 0; i < rects.size(); ++i) {
    EXPECT_EQ(rects[i].row, expected[i].r) << i;
    EXPECT_EQ(rects[i].column, expected[i].c) << i;
    EXPECT_EQ(rects[i].rect, expected[i].rect) << i;
  }
}

}  // namespace
}  // namespace vantrel::render
