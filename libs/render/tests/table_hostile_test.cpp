// A hostile table at the model's bound of 1,000 x 1,000 one-word cells
// drawn on a slide at the real cell budget: the budget stops the layouts
// after its 50,000 cells and the slide finishes, the rest of the cells
// keeping their fills and borders.
#include <gtest/gtest.h>

#include <memory>

#include "shape_draw_test_support.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/testsupport/log_capture.hpp"
#include "vantrel/testsupport/text_body_builder.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;

constexpr std::size_t SIDE = 1000;

// A slide holding one table of SIDE x SIDE cells of the size, every cell
// sharing one body (as padded cells share theirs when read) and the
// properties.
model::Presentation million_cell_slide(double width, double height, const model::TextBody& body,
                                       const model::TableCellProperties& properties) {
  const auto shared_body = std::make_shared<const model::TextBody>(body);
  const auto shared_properties = std::make_shared<const model::TableCellProperties>(properties);
  model::Table table;
  table.style_id = "medium2-accent1";
  table.first_row = table.band_row = true;
  table.column_widths.assign(SIDE, width);
  table.rows.resize(SIDE);
  for (model::TableRow& row : table.rows) {
    row.height = height;
    row.cells.resize(SIDE);
    for (model::TableCell& cell : row.cells) {
      cell.text = model::SharedRecord<model::TextBody>(shared_body);
      cell.properties = model::SharedRecord<model::TableCellProperties>(shared_properties);
    }
  }
  model::Shape frame = testsupport::shape_with_id(1);
  frame.transform = model::Transform2D{0, 0, 960, 540};
  frame.kind = model::shape_kind::Table{std::move(table)};
  testsupport::SlideSetup setup;
  setup.slide_shapes.push_back(std::move(frame));
  return deck(std::move(setup), 960, 540);
}

TEST(TableHostile, MillionCellTableStopsAtTheCellBudget) {
  const model::Presentation p = million_cell_slide(40, 20, testsupport::single_run_body("word"), {});

  testsupport::LogCapture log;
  SlideRenderState state;
  const SlidePixels out = render_slide_to_pixmap(state, p, *p.slides.at(0), 0, {});
  EXPECT_EQ(state.table_cell_budget.remaining, 0u);
  EXPECT_TRUE(log.contains("render: table cells past the slide's cell budget are drawn without text"));
  EXPECT_EQ(pixel(out, 20, 5)[3], 255);  // the header row is drawn
}

// Empty cells without margins need no height, so a million of them stay
// on the canvas, each filled and stroked on its four sides.
TEST(TableHostile, MillionTinyCellsAllOnTheCanvas) {
  const model::Presentation p =
      million_cell_slide(0.9, 0.5, model::TextBody{}, {.margins = model::CellMargins{0, 0, 0, 0}});
  SlideRenderState state;
  const SlidePixels out = render_slide_to_pixmap(state, p, *p.slides.at(0), 0, {});
  EXPECT_EQ(state.table_cell_budget.remaining, 0u);
  EXPECT_EQ(pixel(out, 450, 250)[3], 255);
}

}  // namespace
}  // namespace vantrel::render
