// Cartesian charts drawn as the slide walk draws them: clipped by the walk's
// layers with no layer of their own, and a chart at the readers' limits
// shown by many frames of one slide, bounded by the slide's mark budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "chart/cartesian.hpp"
#include "draw_recorder.hpp"
#include "shape_draw_test_support.hpp"
#include "slide/shape_draw.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::render {
namespace {

using Kind = model::PlotKind;

TEST(CartesianChartSlide, AChartInsideAClipLayerIsClippedAndPushesNoLayer) {
  model::Chart chart = model::default_chart();
  chart.plot_kind = Kind::ColumnClustered;
  for (double base : {4.0, 7.0}) {
    model::ChartSeries series;
    series.values = {base, base + 2, base + 1};
    chart.series.push_back(series);
  }
  chart.categories = {"North", "South", "East"};
  chart.show_values = true;
  chart.minor_gridlines = true;

  shape_test::CanvasFixture f;
  testing::DrawRecorder recorder;
  recorder.attach(f.canvas.context);
  ChartNumberFormats formats;
  const ChartFrame frame{core::Affine{}, 100, 100};
  ChartDrawContext context{f.state, f.canvas.context, f.style, chart, frame, slide_text_resources(f.state), formats};
  context.text_color = model::OPAQUE_BLACK;
  context.text_size = 8;
  context.plot = core::Rect{0, 0, 100, 100};

  LayerSettings clip;
  clip.clip = core::rect_path(core::Rect{0, 0, 50, 100});
  f.canvas.context.set_transform(core::Affine{});
  f.canvas.context.push_layer(std::move(clip));
  draw_cartesian_chart(context);
  f.canvas.context.pop_layer();

  EXPECT_EQ(recorder.count(DrawCall::PushLayer), 1u);
  EXPECT_GE(recorder.count(DrawCall::FillRect), 6u);
  // Text glyphs, bars and lines are all drawn inside the one layer.
  EXPECT_GE(recorder.count(DrawCall::FillPath), 1u);
  for (const auto& call : recorder.calls)
    if (call.call != DrawCall::PushLayer && call.call != DrawCall::PopLayer) {
      EXPECT_EQ(call.layer_depth, 1u);
    }

  const SlidePixels pixels = f.finish();
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      if (shape_test::pixel(pixels, x, y)[3] == 0) continue;
      (x < 50 ? inside : outside) += 1;
    }
  EXPECT_GT(inside, 500);
  EXPECT_EQ(outside, 0);
}

// One bar group of 1,000 series, the first nine with 100,000 values each,
// 100,000 category texts and value labels on: the 1,000,000 points a chart
// part may hold. Every frame of the slide shows it; the slide's mark budget
// ends the drawing and warns once. Without the category texts the budget
// runs out among the bars instead of the labels.
TEST(CartesianChartSlide, AChartAtTheReadersLimitsShownByAThousandFrames) {
  constexpr std::size_t SERIES = 1000;
  constexpr std::size_t FULL_SERIES = 9;
  constexpr std::size_t POINTS = 100000;
  model::Chart chart = model::default_chart();
  chart.plot_kind = Kind::ColumnClustered;
  chart.show_values = true;
  chart.series.resize(SERIES);
  for (std::size_t s = 0; s < FULL_SERIES; ++s) {
    chart.series[s].values.reserve(POINTS);
    for (std::size_t i = 0; i < POINTS; ++i) chart.series[s].values.emplace_back(static_cast<double>((i * 7 + s) % 1000));
  }
  for (bool with_categories : {true, false}) {
    chart.categories.clear();
    if (with_categories)
      for (std::size_t i = 0; i < POINTS; ++i) chart.categories.push_back("category " + std::to_string(i));
    shape_test::CanvasFixture f;
    std::size_t bars = 0;
    RasterObserver counter{[&bars](const DrawEvent& e) { bars += e.call == DrawCall::FillRect ? 1 : 0; }};
    f.canvas.context.set_observer(&counter);
    testsupport::LogCapture log;
    for (int frame = 0; frame < 1000; ++frame) {
      const double x = (frame % 40) * 2.5;
      const double y = (frame / 40) * 4.0;
      render_chart(f.state, f.canvas.context, f.style, chart, core::Affine::translate(x, y), 60, 40);
    }
    EXPECT_EQ(std::count(log.messages().begin(), log.messages().end(),
                         "chart: mark budget spent; the rest of this slide's charts is skipped"),
              1);
    EXPECT_EQ(f.state.chart_mark_budget.remaining, 0u);
    f.canvas.context.set_observer(nullptr);
    if (!with_categories) {
      EXPECT_GT(bars, 50000u);
    }
  }
}

}  // namespace
}  // namespace vantrel::render
