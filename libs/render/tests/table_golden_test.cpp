// A whole-slide golden of a styled table, checked by eye before it was
// stored: medium style 2 with a header row and banded rows, a header cell
// spanning two columns, a cell spanning two rows, a diagonal border, a cell
// fill of its own and centred and bottom-anchored text.
#include <gtest/gtest.h>

#include "golden_support.hpp"
#include "shape_draw_test_support.hpp"
#include "vantrel/testsupport/text_body_builder.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;
using golden::expect_matches_golden;
using testsupport::CellSpan;
using testsupport::TableBuilder;
using testsupport::TextBodyBuilder;

model::TextBody words(std::string text, model::ParagraphProperties paragraph = {}) {
  return TextBodyBuilder().paragraph(paragraph).run(std::move(text), {.latin = "Carlito", .size = 14.0}).build();
}

TEST(TableGoldens, StyledTableWithMergedCells) {
  const model::ParagraphProperties centred{.align = model::TextAlign::ctr};
  model::Line diagonal;
  diagonal.fill = solid(model::pack_rgba(192, 0, 0, 255));
  diagonal.width = 1.5;
  TableBuilder b;
  b.grid({130, 100, 100, 100}).style("medium2-accent1").flags({.first_row = true, .band_row = true});
  b.row(30).cell(words("Region")).cell(words("First half", centred), {}, CellSpan{.grid_span = 2});
  b.covered({.h_merge = true}).cell(words("Total", centred));
  b.row(26).cell(words("North"), {.anchor = model::TextAnchor::ctr}, CellSpan{.row_span = 2});
  b.cell(words("120", centred)).cell(words("135", centred)).cell(words("255", centred));
  b.row(26).covered({.v_merge = true}).cell(words("98", centred));
  b.cell(words("—", centred), {.border_diagonal_down = diagonal});
  b.cell(words("98", centred));
  b.row(26).cell(words("South")).cell(words("77", centred));
  b.cell(words("81", centred), {.fill = solid(model::pack_rgba(255, 230, 153, 255))}).cell(words("158", centred));
  b.row(40).cell(words("A longer note that wraps inside its cell"));
  b.cell(words("Bottom"), {.anchor = model::TextAnchor::b});
  b.cell({}).cell({});
  testsupport::SlideSetup setup;
  setup.slide_shapes = {b.frame(1, {25, 30, 430, 150})};
  RenderOptions options;
  options.scale = 2;
  expect_matches_golden("table_styled_merged", render(deck(std::move(setup), 480, 270), options));
}

}  // namespace
}  // namespace vantrel::render
