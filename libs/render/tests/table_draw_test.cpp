// Drawing tables on the canvas fixture: row growth, the passes and their
// order, borders, the text pass and the slide's table-cell budget, and the
// table step of the shape-tree walk.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "draw_recorder.hpp"
#include "shape_draw_test_support.hpp"
#include "slide/draw_steps.hpp"
#include "slide/shape_draw.hpp"
#include "table/table_draw.hpp"
#include "text_draw/text_draw.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/testsupport/log_capture.hpp"
#include "vantrel/testsupport/text_body_builder.hpp"
#include "vantrel/text/body_layout.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;
using testing::DrawRecorder;
using testing::RecordedCall;
using testsupport::CellSpan;
using testsupport::single_run_body;
using testsupport::TableBuilder;
using testsupport::TextBodyBuilder;

constexpr char BUDGET_WARNING[] = "render: table cells past the slide's cell budget are drawn without text";

// Canvas fixture that draws tables through the counting entry point, so every draw also refills
// `counts` with how many cells were measured and how many had their text drawn.
struct TableFixture : CanvasFixture {
  TableLayoutCounts counts;
  // Returns the drawn table's bounds, or nothing when the table has no rows or no grid; `editing`
  // marks the table as the one being edited.
  std::optional<core::Rect> draw(const model::Table& table, core::Affine transform = {}, bool editing = false) {
    return draw_table_counting(state, canvas.context, presentation, style, table, transform, context, editing,
                               counts);
  }
  // Resolves a scheme slot through the fixture's style, giving the exact packed colour the
  // expectations compare pixels and strokes against.
  model::PackedColor scheme(model::SchemeColor slot) const {
    return model::resolve_color(style, model::scheme_color(slot), std::nullopt);
  }
};

// A body of `paragraphs` paragraphs of one word at the size.
model::TextBody tall_body(int paragraphs, double size) {
  TextBodyBuilder b;
  for (int i = 0; i < paragraphs; ++i) b.paragraph().run("Tall", {.size = size});
  return b.build();
}

// The height the text engine says a cell body needs at the width, as table
// drawing measures it (default margins, table text).
double needed_height(TableFixture& f, const model::TextBody& body, double width) {
  // Works on a copy so the caller's body keeps its own insets, and anchors it at the top so only
  // height is measured; the 20-point rect height is only a start, since the engine reports the
  // height it needs.
  model::TextBody cell_body = body;
  cell_body.body.left_inset = cell_body.body.right_inset = 7.2;
  cell_body.body.top_inset = cell_body.body.bottom_inset = 3.6;
  cell_body.body.anchor = model::TextAnchor::t;
  const model::Shape carrier = model::table_shape(cell_body);
  const TextResources resources = slide_text_resources(f.state);
  return text::text_body_needed_height(resources.db, f.style, carrier, *carrier.text, {0, 0, width, 20},
                                       text::slide_field_resolver(f.context.fields), resources.text_budget);
}

TEST(TableDraw, RowsGrowToTheirText) {
  TableFixture f;
  const model::TextBody body500 = tall_body(10, 36);
  const double need = needed_height(f, body500, 80);
  // The need must sit well above the declared 40 and below the 20000 cap, so the "grows" case
  // cannot pass by matching either the declared height or the cap.
  ASSERT_GT(need, 300);
  ASSERT_LT(need, 20000);
  const struct {
    std::string label;
    model::TextBody body;
    model::TableCellProperties properties;
    CellSpan span;
    double declared;
    double expected;
  } cases[] = {
      {"grows to its text", body500, {}, {}, 40, need + 40},
      {"capped", tall_body(120, 200), {}, {}, 40, 20000 + 40},
      {"never below declared", single_run_body("x"), {}, {}, 600, 640},
      {"row span 2", body500, {}, {.row_span = 2}, 40, 80},
      {"vertical text", body500, {.vertical = model::TextVertical::vert}, {}, 40, 80},
  };
  // Each case is a 100-wide table, 80 + 20, with two rows; bounds->y1 is the sum of both heights,
  // with the second row fixed at 40. Grown rows give need + 40, the cap gives 20000 + 40, and a
  // larger declared height gives 600 + 40. A cell spanning two rows or holding vertical text does
  // not grow its row, giving 40 + 40 = 80.
  for (const auto& c : cases) {
    TableBuilder b;
    b.grid({80, 20}).style("none");
    b.row(c.declared).cell(c.body, c.properties, c.span).cell(single_run_body("y"));
    // The second row's first cell is covered only when the case spans two rows; otherwise it is a
    // plain covered placeholder.
    b.row(40).covered({.v_merge = c.span.row_span == 2}).cell(single_run_body("z"));
    const std::optional<core::Rect> bounds = f.draw(b.get());
    ASSERT_TRUE(bounds) << c.label;
    EXPECT_NEAR(bounds->y1, c.expected, 1e-6) << c.label;
    EXPECT_EQ(bounds->x1, 100) << c.label;
  }
}

TEST(TableDraw, SpansReachOnlyAcrossTheGrid) {
  TableFixture f;
  TableBuilder b;
  b.grid({30, 40}).style("none");
  // Asks for three columns on a two-column grid: the span is clipped to the grid's 30 + 40 = 70,
  // and the blue cell that follows has no column left.
  b.row(10).cell({}, {.fill = solid(RED)}, CellSpan{.grid_span = 3}).covered({.h_merge = true});
  b.cell({}, {.fill = solid(BLUE)});
  const std::optional<core::Rect> bounds = f.draw(b.get());
  EXPECT_EQ(bounds, (core::Rect{0, 0, 70, 10}));
  const SlidePixels out = f.finish();
  EXPECT_EQ(pixel(out, 65, 5), rgba(RED));
  EXPECT_EQ(pixel(out, 75, 5)[3], 0);  // the cell beyond the grid is left out
}

TEST(TableDraw, EmptyTableHasNoBounds) {
  TableFixture f;
  // A grid with no rows, and rows with no grid, both yield no bounds.
  EXPECT_FALSE(f.draw(TableBuilder().grid({10}).build()));
  EXPECT_FALSE(f.draw(TableBuilder().row(10).cell(single_run_body("x")).build()));  // no grid
}

TEST(TableDraw, Medium2HeaderAndBandedRows) {
  TableFixture f;
  TableBuilder b;
  b.grid({50, 50}).style("medium2-accent1").flags({.first_row = true, .band_row = true});
  // Four 20-high rows of two 50-wide columns: row 0 is the header and rows 1 to 3 alternate bands,
  // so y 30 and y 70 share a band look and y 50 has the other.
  for (int r = 0; r < 4; ++r) b.row(20).cell({}).cell({});
  f.draw(b.get());
  const SlidePixels out = f.finish();
  const model::PackedColor a = f.scheme(model::SchemeColor::accent1);
  const auto tint = [&](std::int32_t v) {
    return model::apply_color_transforms(a, {{model::ColorTransformKind::tint, v}});
  };
  EXPECT_EQ(pixel(out, 25, 10), rgba(a));
  EXPECT_EQ(pixel(out, 25, 30), rgba(tint(40000)));
  EXPECT_EQ(pixel(out, 75, 50), rgba(tint(20000)));
  EXPECT_EQ(pixel(out, 25, 70), rgba(tint(40000)));
  EXPECT_GT(pixel(out, 50, 10)[0], rgba(a)[0]);  // the white 1-point line between cells
}

TEST(TableDraw, StyleIdWithoutPresentationStyleUsesBuiltinLook) {
  TableFixture f;
  model::TableStyle ts;
  // The id differs from the table's only in case, so the first draw picks this presentation style
  // and its green whole-table fill.
  ts.style_id = "MEDIUM2-ACCENT2";
  model::TableStylePart whole;
  whole.cell_style.fill = solid(GREEN);
  ts.parts = {whole};
  f.presentation.table_styles = {ts};
  TableBuilder b;
  b.grid({50}).row(20).cell({});
  f.draw(b.style("medium2-accent2").build());       // matches, whatever the case
  // The copied builder keeps the same grid and row. "dark1" names no presentation style, so the
  // built-in look is used, shown 50 points lower.
  f.draw(TableBuilder(b).style("dark1").build(), core::Affine::translate(0, 50));  // no such style
  const SlidePixels out = f.finish();
  EXPECT_EQ(pixel(out, 25, 10), rgba(GREEN));
  const model::PackedColor a = f.scheme(model::SchemeColor::accent1);
  EXPECT_EQ(pixel(out, 25, 60), rgba(model::apply_color_transforms(a, {{model::ColorTransformKind::shade, 75000}})));
}

TEST(TableDraw, GridLinesStrokeEveryEdgeOfEveryCell) {
  TableFixture f;
  DrawRecorder recorder;
  recorder.attach(f.canvas.context);
  TableBuilder b;
  b.grid({20, 20}).style("grid").row(10).cell({}).cell({}).row(10).cell({}).cell({});
  f.draw(b.get());
  const std::vector<const RecordedCall*> strokes = recorder.of(DrawCall::StrokePath);
  // Two rows of two cells, each stroked on all four sides, give 4 × 4 = 16 strokes. Shared edges
  // are stroked once per cell rather than merged.
  ASSERT_EQ(strokes.size(), 16u);
  const model::Rgba8 tx1 = model::unpack_rgba(f.scheme(model::SchemeColor::tx1));
  int shared_edge = 0;
  core::Path middle;
  middle.move_to({20, 0});
  middle.line_to({20, 10});
  // Every grid line must carry the same pen: 0.75 wide, round joins and caps, solid, opaque and in
  // the scheme's tx1 colour.
  for (const RecordedCall* s : strokes) {
    EXPECT_EQ(s->stroke.width, 0.75);
    EXPECT_EQ(s->stroke.join, LineJoin::Round);
    EXPECT_EQ(s->stroke.start_cap, LineCap::Round);
    EXPECT_TRUE(s->stroke.dashes.empty());
    EXPECT_EQ(s->alpha_byte(), 255);
    EXPECT_NEAR(s->color().r * 255, tx1.r, 0.5);
    shared_edge += *s->path == middle ? 1 : 0;
  }
  EXPECT_EQ(shared_edge, 2);  // the right edge of (0, 0) and the left of (0, 1)
}

// Builds a cell border: a missing fill or width is left unset, so the drawing code's defaults
// apply.
model::Line own_line(std::optional<model::Fill> fill, std::optional<double> width) {
  model::Line line;
  line.fill = std::move(fill);
  line.width = width;
  return line;
}

TEST(TableDraw, OwnBordersOverStyleBorders) {
  TableFixture f;
  DrawRecorder recorder;
  recorder.attach(f.canvas.context);
  TableBuilder b;
  b.grid({20}).style("grid").row(10).cell(
      {}, {.border_right = own_line(model::NoFill{}, 3), .border_top = own_line(solid(RED), 0.1),
           .border_bottom = own_line(solid(BLUE), std::nullopt)});
  // The fourfold scale shows that the recorded stroke widths below are the unscaled point widths.
  f.draw(b.get(), core::Affine::scale(4, 4));
  const std::vector<const RecordedCall*> strokes = recorder.of(DrawCall::StrokePath);
  // Only one right border is given, with no fill, so it draws nothing; the style's grid line draws
  // no right edge over it. The left side has no border of its own, so the style's line shows
  // there.
  ASSERT_EQ(strokes.size(), 3u);                 // left from the style, right bare
  EXPECT_EQ(strokes[0]->stroke.width, 0.75);     // left: the style's grid line
  EXPECT_EQ(strokes[1]->stroke.width, 0.25);     // top: 0.1 drawn at 0.25
  EXPECT_EQ(strokes[1]->color(), (ColorF{1, 0, 0, 1}));
  EXPECT_EQ(strokes[2]->stroke.width, 1.0);      // bottom: no width reads 1
  EXPECT_EQ(strokes[2]->color(), (ColorF{0, 0, 1, 1}));
}

// A right-to-left table is the mirror image of its left-to-right layout:
// spans, the first column's look and a diagonal move with their columns.
TEST(TableDraw, RightToLeftMirrorsSpansLooksAndDiagonals) {
  // Columns 20, 30 and 40 mirror to column 0 at 70..90, column 1 at 40..70 and column 2 at 0..40,
  // so all three checks below expect the mirrored positions.
  TableFixture f;
  TableBuilder b;
  b.grid({20, 30, 40}).style("medium2-accent1").flags({.first_col = true, .rtl = true});
  b.row(20).cell({}, {.fill = solid(RED)}, CellSpan{.grid_span = 2}).covered({.h_merge = true}).cell({});
  b.row(20).cell({}).cell({}).cell({}, {.border_diagonal_down = own_line(solid(BLUE), 4)});
  const std::optional<core::Rect> bounds = f.draw(b.get());
  EXPECT_EQ(bounds, (core::Rect{0, 0, 90, 40}));
  const SlidePixels out = f.finish();
  const model::PackedColor a = f.scheme(model::SchemeColor::accent1);
  const model::PackedColor tint = model::apply_color_transforms(a, {{model::ColorTransformKind::tint, 20000}});
  // Row 0: the span over columns 0 and 1 at 40..90, column 2 at 0..40.
  EXPECT_EQ(pixel(out, 50, 10), rgba(RED));
  EXPECT_EQ(pixel(out, 85, 10), rgba(RED));
  EXPECT_EQ(pixel(out, 20, 10), rgba(tint));
  // Row 1: the first column's look at 70..90.
  EXPECT_EQ(pixel(out, 80, 30), rgba(a));
  EXPECT_EQ(pixel(out, 55, 30), rgba(tint));
  // The diagonal of column 2 (0..40) runs from its top right to its bottom left.
  EXPECT_EQ(pixel(out, 10, 35), rgba(BLUE));
  EXPECT_EQ(pixel(out, 10, 25), rgba(tint));
}

TEST(TableDraw, StyleBordersOfWidthZeroOrClearColourAreNotDrawn) {
  TableFixture f;
  model::TableStyle ts;
  // The style's left border has width zero and its right border has a fully transparent fill, so
  // only the green top border should reach the canvas.
  ts.style_id = "{T}";
  model::TableStylePart whole;
  whole.cell_style.border_left = own_line(solid(RED), 0);
  whole.cell_style.border_right = own_line(solid(model::pack_rgba(0, 0, 0, 0)), 2);
  whole.cell_style.border_top = own_line(solid(GREEN), 2);
  ts.parts = {whole};
  f.presentation.table_styles = {ts};
  DrawRecorder recorder;
  recorder.attach(f.canvas.context);
  f.draw(TableBuilder().grid({20}).style("{T}").row(10).cell({}).build());
  const std::vector<const RecordedCall*> strokes = recorder.of(DrawCall::StrokePath);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0]->color(), (ColorF{0, 1, 0, 1}));
}

// Index of the first recorded call matching the predicate, or the count.
template <class Pred>
std::size_t first_index(const DrawRecorder& r, Pred pred) {
  // Returns calls.size() when nothing matches, so a missing pass makes the EXPECT_LT chain below
  // fail rather than index out of range.
  for (std::size_t i = 0; i < r.calls.size(); ++i)
    if (pred(r.calls[i])) return i;
  return r.calls.size();
}

TEST(TableDraw, PassOrderBackgroundFillsDiagonalsEdgesText) {
  TableFixture f;
  // The colours differ only in their low channel values, so each pass can be found in the
  // recording by its colour alone.
  const model::PackedColor STYLE_BG = model::pack_rgba(1, 1, 1, 255), TABLE_BG = model::pack_rgba(2, 2, 2, 255),
                           DIAGONAL = model::pack_rgba(3, 3, 3, 255), EDGE = model::pack_rgba(4, 4, 4, 255);
  model::TableStyle ts;
  ts.style_id = "{T}";
  ts.background = model::TableCellStyle{};
  ts.background->fill = solid(STYLE_BG);
  model::TableStylePart whole;
  whole.cell_style.border_left = own_line(solid(EDGE), 1);
  ts.parts = {whole};
  f.presentation.table_styles = {ts};
  TableBuilder b;
  // The table asks for "{t}" while the style is "{T}"; style ids match whatever the case, so the
  // style's background and edges are used.
  b.grid({50, 50}).style("{t}").background(solid(TABLE_BG));
  b.row(40).cell(single_run_body("Ab"), {.border_diagonal_down = own_line(solid(DIAGONAL), 2), .fill = solid(RED)});
  b.cell(single_run_body("Cd"), {.fill = solid(BLUE)});
  DrawRecorder recorder;
  recorder.attach(f.canvas.context);
  f.draw(b.get());
  const auto with_color = [](model::PackedColor c) {
    const model::Rgba8 v = model::unpack_rgba(c);
    // Matches a call by its red and green channels to within half a step and by near-full alpha,
    // which is enough to tell the chosen colours apart.
    return [v](const RecordedCall& call) { return std::abs(call.color().r * 255 - v.r) < 0.5 && call.color().a > 0.99 &&
                                                 std::abs(call.color().g * 255 - v.g) < 0.5; };
  };
  const std::size_t style_bg = first_index(recorder, with_color(STYLE_BG));
  const std::size_t table_bg = first_index(recorder, with_color(TABLE_BG));
  const std::size_t red = first_index(recorder, with_color(RED));
  const std::size_t blue = first_index(recorder, with_color(BLUE));
  const std::size_t diagonal = first_index(recorder, with_color(DIAGONAL));
  const std::size_t edge = first_index(recorder, with_color(EDGE));
  // Text fills are found as the first FillPath after the edge stroke, because the cell fills are
  // FillPath calls too.
  const std::size_t text = first_index(recorder, [&](const RecordedCall& c) {
    return c.call == DrawCall::FillPath && &c - recorder.calls.data() > static_cast<std::ptrdiff_t>(edge);
  });
  // Together these require this pass order: style background, table background, cell fills in cell
  // order, diagonals, edges, then text.
  EXPECT_LT(style_bg, table_bg);
  EXPECT_LT(table_bg, red);
  EXPECT_LT(red, blue);
  EXPECT_LT(blue, diagonal);
  EXPECT_LT(diagonal, edge);
  EXPECT_LT(edge, text);
  EXPECT_LT(text, recorder.calls.size());
  EXPECT_EQ(recorder.calls[diagonal].call, DrawCall::StrokePath);
  EXPECT_EQ(recorder.calls[diagonal].stroke.width, 2);
}

TEST(TableDraw, TextPassSkipsEmptyAndFarCells) {
  TableFixture f;
  TableBuilder b;
  b.grid({40, 40, 40, 40, 40}).style("none");
  // Cell (0, 1) has no text at all. Cell (0, 2) holds only a line break and still counts as text
  // to draw.
  b.row(20).cell(single_run_body("a")).cell({}).cell(TextBodyBuilder().line_break().build()).cell(
      single_run_body("d")).cell(single_run_body("e"));
  b.row(20).cell(single_run_body("f")).cell(single_run_body("g")).cell(single_run_body("h")).cell(
      single_run_body("i")).cell(single_run_body("j"));
  // Shifted by 30, columns 3 and 4 start at 150 and 190 pixels: only column
  // 4 lies more than 64 pixels beyond the 100-pixel canvas.
  f.draw(b.get(), core::Affine::translate(30, 0));
  // All 10 cells are measured for the row heights. Of those, the empty cell and both cells of
  // column 4 are not drawn: 10 − 1 − 2 = 7.
  EXPECT_EQ(f.counts.measured, 10u);
  EXPECT_EQ(f.counts.drawn, 7u);  // the empty cell (0, 1) is skipped; column 4 is far out
  f.draw(b.get(), core::Affine::translate(30, 0), true);
  // The count after the second draw is 8 rather than 7 + 8, so counts describe only the latest
  // draw.
  EXPECT_EQ(f.counts.drawn, 8u);  // editing lays out the empty cell too
}

TEST(TableDraw, CellBudgetLeavesTheLastCellsWithoutText) {
  TableFixture f;
  f.presentation.slide_width = 200;
  f.presentation.slide_height = 600;
  // The canvas is rebuilt to 200 × 600 to match the 10 × 20 grid of 20-wide, 30-high cells, so
  // every row is on the canvas and none is skipped as far out.
  f.canvas = create_slide_canvas(200, 600, f.options, false);
  TableBuilder b;
  b.grid(std::vector<double>(10, 20)).style("none");
  for (int r = 0; r < 20; ++r) {
    b.row(30);
    for (int c = 0; c < 10; ++c) b.cell(single_run_body("W", {.size = 12, .fill = solid(RED)}));
  }
  // With 100 cells left, in row-major order the first ten rows of ten cells get text and rows 10
  // to 19 get none.
  f.state.table_cell_budget.remaining = 100;
  testsupport::LogCapture log;
  f.draw(b.get());
  EXPECT_EQ(f.counts.measured, 100u);
  EXPECT_EQ(f.counts.drawn, 100u);
  int warnings = 0;
  // The warning is logged once per slide, not once per cell past the budget.
  for (const std::string& m : log.messages()) warnings += m == BUDGET_WARNING ? 1 : 0;
  EXPECT_EQ(warnings, 1);
  const SlidePixels out = f.finish();
  // Text (red) in every cell of rows 0 to 9, none in rows 10 to 19.
  const auto red_in_row = [&](int row) {
    int n = 0;
    // Counts strongly red pixels in the row's 30-pixel band: red above 128 with green below 64,
    // which only the red text produces on the unstyled table.
    for (int y = row * 30; y < row * 30 + 30; ++y)
      for (int x = 0; x < 200; ++x) n += pixel(out, x, y)[0] > 128 && pixel(out, x, y)[1] < 64 ? 1 : 0;
    return n;
  };
  for (int row : {0, 5, 9}) EXPECT_GT(red_in_row(row), 10) << row;
  for (int row : {10, 15, 19}) EXPECT_EQ(red_in_row(row), 0) << row;
}

TEST(TableDraw, EachSlideStartsWithAFullCellBudget) {
  testsupport::SlideSetup setup;
  TableBuilder b;
  b.grid({50, 50}).style("none").row(20).cell(single_run_body("a")).cell(single_run_body("b"));
  setup.slide_shapes = {b.frame(5, {0, 0, 100, 20})};
  const model::Presentation p = deck(std::move(setup));
  SlideRenderState state;
  // The state starts spent and already warned. Rendering a slide resets both before drawing, so
  // the two text cells leave the full budget minus 2.
  state.table_cell_budget.remaining = 0;
  state.table_cell_budget_warned = true;
  render_slide_to_pixmap(state, p, *p.slides.at(0), 0, {});
  EXPECT_EQ(state.table_cell_budget.remaining, SLIDE_TABLE_CELL_BUDGET - 2);
  EXPECT_FALSE(state.table_cell_budget_warned);
}

// The bullet of an empty paragraph is shown, grey, only in the table being
// edited in the edit view.
TEST(TableDraw, EditedTableShowsSecondaryRuns) {
  const model::TextBody body = TextBodyBuilder()
                                   .paragraph({.margin_left = 20, .indent = -20, .bullet = model::CharBullet{"\u2022"}})
                                   .paragraph()
                                   .run("x")
                                   .build();
  const model::Shape frame = TableBuilder().grid({80}).style("none").row(40).cell(body).frame(1, {0, 0, 80, 40});
  // Counts fills whose red and blue channels equal the grey used for secondary runs. The bullet of
  // the empty first paragraph is the only source of that grey.
  const auto grey_fills = [&](bool edit_view, std::uint32_t edited) {
    CanvasFixture f;
    f.options.edit_view = edit_view;
    f.options.edited_shape_id = edited;
    DrawRecorder recorder;
    recorder.attach(f.canvas.context);
    // The table is drawn through the shape-tree walk, because the edit-view and edited-shape
    // options reach table drawing from the walk, not from the direct table call.
    draw_shape_tree(f.state, f.canvas, f.context, f.style, frame, f.canvas.root_transform, 0);
    int n = 0;
    for (const RecordedCall* c : recorder.of(DrawCall::FillPath))
      n += std::abs(c->color().r * 255 - 0xB3) < 0.5 && std::abs(c->color().b * 255 - 0xB3) < 0.5 ? 1 : 0;
    return n;
  };
  EXPECT_GT(grey_fills(true, 1), 0);
  EXPECT_EQ(grey_fills(true, 2), 0);   // another shape is edited
  EXPECT_EQ(grey_fills(false, 1), 0);  // the driver's options
}

TEST(TableDraw, WalkGrowsContentBoundsByTheTable) {
  struct WalkFixture : CanvasFixture {
    void draw(const model::Shape& shape) {
      draw_shape_tree(state, canvas, context, style, shape, canvas.root_transform, 0);
    }
  };
  TableBuilder b;
  b.grid({30, 20}).style("none").row(10).cell({}).cell({});
  WalkFixture f;
  f.draw(b.frame(1, {10, 10, 80, 60}));
  ASSERT_TRUE(f.state.content_bounds);
  // The table is 30 + 20 = 50 wide and 10 high, drawn at (10, 10). The content bounds are its box,
  // 10..60 by 10..20, grown by 2 on each side.
  EXPECT_EQ(*f.state.content_bounds, (core::Rect{8, 8, 62, 22}));

  WalkFixture empty;
  empty.draw(TableBuilder().grid({30}).frame(2, {10, 10, 80, 60}));
  ASSERT_TRUE(empty.state.content_bounds);
  // A table with no rows has no bounds of its own, so the walk falls back to the frame's box,
  // 10..90 by 10..70, grown by the same 2.
  EXPECT_EQ(*empty.state.content_bounds, (core::Rect{8, 8, 92, 72}));
}

}  // namespace
}  // namespace vantrel::render
