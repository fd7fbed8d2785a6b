// A styled table of 8 columns and 40 rows of short texts (medium style 2
// with a header row and banded rows) drawn on a 1920 x 1080 canvas: the
// whole table, and its row measuring alone. The fonts come from the
// process-wide font database, loaded before timing starts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "table/table_draw.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/render/slide_pipeline.hpp"
#include "vantrel/testsupport/model_builder.hpp"
#include "vantrel/testsupport/text_body_builder.hpp"
#include "vantrel/text/limits.hpp"

namespace {

namespace core = vantrel::core;
namespace model = vantrel::model;
namespace render = vantrel::render;
namespace testsupport = vantrel::testsupport;
namespace text = vantrel::text;

constexpr int kColumns = 8;
constexpr int kRows = 40;
constexpr std::uint16_t kCanvasWidth = 1920;
constexpr std::uint16_t kCanvasHeight = 1080;
// Slide points to canvas pixels: a 960 x 540 slide at 1920 pixels.
constexpr double kScale = 2.0;

// Members are built in declaration order, so presentation exists before style and context are made
// from it, and options before context. The constructor then fills in table with a grid of eight
// 110-point columns and kRows rows of 12 points.
struct TableSetup {
  model::Presentation presentation = testsupport::build_presentation({});
  model::StyleContext style = testsupport::first_slide_context(presentation);
  model::Table table;
  render::RenderOptions options;
  render::SlideDrawContext context = render::make_slide_draw_context(presentation, 0, options);
  render::RasterContext canvas{kCanvasWidth, kCanvasHeight};
  render::SlideRenderState state;

  TableSetup() {
    presentation.slide_width = 960;
    presentation.slide_height = 540;
    testsupport::TableBuilder b;
    b.grid(std::vector<double>(kColumns, 110)).style("medium2-accent1").flags({.first_row = true, .band_row = true});
    for (int r = 0; r < kRows; ++r) {
      b.row(12);
      for (int c = 0; c < kColumns; ++c) {
        // Row 0 holds the headers "Column 1" to "Column 8". Later rows read "Item r*c", so row 3,
        // column 4 reads "Item 12", and column 0 always reads "Item 0".
        const std::string label = r == 0 ? "Column " + std::to_string(c + 1) : "Item " + std::to_string(r * c);
        b.cell(testsupport::single_run_body(label, {.size = 9.0}));
      }
    }
    table = b.build();
  }

  // A new slide's budgets.
  void refill() {
    // Every budget is reset to its full slide value, so each iteration charges a fresh budget
    // instead of what earlier iterations left in the shared state.
    state.text_budget = text::TextBudget{core::WorkBudget{text::SLIDE_TEXT_BUDGET}};
    state.blur_budget = core::WorkBudget{render::SLIDE_BLUR_AREA_BUDGET};
    state.work_budget = core::WorkBudget{render::SLIDE_WORK_BUDGET};
    state.table_cell_budget = core::WorkBudget{render::SLIDE_TABLE_CELL_BUDGET};
  }

  void draw() {
    refill();
    // The layout counts are filled by the call and then discarded; only the drawing is measured.
    render::TableLayoutCounts counts;
    render::draw_table_counting(state, canvas, presentation, style, table,
                                core::Affine::translate(40, 20) * core::Affine::scale(kScale, kScale), context,
                                false, counts);
  }

  // Builds the same drawing inputs as a draw at the same scale, then measures only the row
  // heights.
  void measure() {
    refill();
    render::TableDrawing d{state,
                           canvas,
                           presentation,
                           style,
                           table,
                           nullptr,
                           core::Affine::scale(kScale, kScale),
                           text::slide_field_resolver(context.fields),
                           false,
                           render::slide_text_resources(state),
                           {},
                           {}};
    // Column positions start at 0 and come from the table's column widths.
    const std::vector<double> x = render::grid_positions(0, table.column_widths);
    benchmark::DoNotOptimize(render::measure_row_heights(d, x));
  }
};

// One static setup is shared by both benchmarks. It is built on the first call, before any timing
// loop starts.
TableSetup& setup() {
  static TableSetup s;
  return s;
}

void BM_StyledTable(benchmark::State& state) {
  TableSetup& s = setup();
  // One untimed draw runs first, so the first-use cost stays out of the timed iterations.
  s.draw();
  for (auto _ : state) s.draw();
  // 8 columns by 40 rows gives 320 cells.
  state.counters["cells"] = kColumns * kRows;
}
BENCHMARK(BM_StyledTable)->Unit(benchmark::kMillisecond);

void BM_StyledTableRowMeasuring(benchmark::State& state) {
  TableSetup& s = setup();
  // As with the full draw, one untimed run comes before the timed loop.
  s.measure();
  for (auto _ : state) s.measure();
}
BENCHMARK(BM_StyledTableRowMeasuring)->Unit(benchmark::kMillisecond);

}  // namespace
