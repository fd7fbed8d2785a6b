// Fuzz target for the chart readers: the input is one chart part, read with
// fresh reading budgets by the classic reader when its first byte is even
// (as "<" is) and by the chart-extension reader when it is odd (as the first
// byte of a UTF-8 byte-order mark is, which the parser skips). A chart read
// is drawn onto a small canvas with fresh slide budgets.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "slide/shape_draw.hpp"
#include "vantrel/pptx/chart_reader.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/testsupport/model_builder.hpp"

namespace {

// The frame the chart is drawn in, points, and the canvas side, pixels.
constexpr double FRAME_WIDTH = 400;
constexpr double FRAME_HEIGHT = 300;
constexpr std::uint16_t CANVAS_SIDE = 64;

void draw_chart(const vantrel::model::Chart& chart) {
  static const vantrel::model::Presentation presentation = vantrel::testsupport::build_presentation({});
  static const vantrel::model::StyleContext style = vantrel::testsupport::first_slide_context(presentation);
  vantrel::render::SlideRenderState state;
  vantrel::render::RasterContext canvas(CANVAS_SIDE, CANVAS_SIDE);
  const double scale = CANVAS_SIDE / FRAME_WIDTH;
  vantrel::render::render_chart(state, canvas, style, chart, vantrel::core::Affine::scale(scale, scale), FRAME_WIDTH,
                                FRAME_HEIGHT);
  (void)canvas.finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vantrel::pptx::ChartReadingBudgets budgets;
  if (size == 0) return 0;
  const std::span<const std::uint8_t> part(data, size);
  const std::optional<vantrel::model::Chart> chart = (data[0] & 1) != 0
                                                         ? vantrel::pptx::read_chartex_part(part, budgets)
                                                         : vantrel::pptx::read_chart_part(part, budgets);
  if (chart) draw_chart(*chart);
  return 0;
}
