// Charts whose marks grow with their data, drawn whole through
// render_chart. A stock chart of one long series and many one-value series
// as one slide shown for 100 frames: the time of the 100 drawings at three
// sizes, so that its growth with the number of points shows (the largest
// holds one series of 100,000 values and 9,999 series of one value each).
// A radar and a pie of as many categories as values, drawn once each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "slide/shape_draw.hpp"
#include "vantrel/model/chart.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/testsupport/model_builder.hpp"

namespace {

namespace core = vantrel::core;
namespace model = vantrel::model;
namespace render = vantrel::render;
namespace testsupport = vantrel::testsupport;

constexpr int kFrames = 100;

// One series of `long_values` values and `short_series` series of one value.
model::Chart stock_chart(int long_values, int short_series) {
  model::Chart chart = model::default_chart();
  chart.plot_kind = model::PlotKind::Stock;
  chart.legend_position.reset();
  model::ChartSeries first;
  for (int i = 0; i < long_values; ++i) first.values.emplace_back(10 + i % 7);
  chart.series.push_back(std::move(first));
  for (int s = 0; s < short_series; ++s) {
    model::ChartSeries one;
    one.values.emplace_back(5 + s % 11);
    chart.series.push_back(std::move(one));
  }
  return chart;
}

void BM_StockChartFrames(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const model::Chart chart = stock_chart(scale, scale / 10 - 1);
  const model::Presentation presentation = testsupport::build_presentation({});
  const model::StyleContext style = testsupport::first_slide_context(presentation);
  render::RasterContext canvas(1920, 1080);
  for (auto _ : state) {
    for (int frame = 0; frame < kFrames; ++frame) {
      render::SlideRenderState slide;
      render::render_chart(slide, canvas, style, chart, core::Affine::scale(2, 2), 900, 500);
    }
  }
  state.counters["points"] = static_cast<double>(scale + scale / 10 - 1);
}
BENCHMARK(BM_StockChartFrames)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// One series of `count` values over `count` categories.
model::Chart many_categories(model::PlotKind kind, int count) {
  model::Chart chart = model::default_chart();
  chart.plot_kind = kind;
  chart.show_values = true;
  model::ChartSeries series;
  for (int i = 0; i < count; ++i) {
    series.values.emplace_back(1 + i % 13);
    chart.categories.push_back(std::to_string(i + 1));
  }
  chart.series.push_back(std::move(series));
  return chart;
}

void BM_ManyCategories(benchmark::State& state, model::PlotKind kind) {
  const model::Chart chart = many_categories(kind, static_cast<int>(state.range(0)));
  const model::Presentation presentation = testsupport::build_presentation({});
  const model::StyleContext style = testsupport::first_slide_context(presentation);
  render::RasterContext canvas(1920, 1080);
  std::uint64_t marks = 0;
  for (auto _ : state) {
    render::SlideRenderState slide;
    render::render_chart(slide, canvas, style, chart, core::Affine::scale(2, 2), 900, 500);
    marks = render::CHART_MARK_BUDGET - slide.chart_mark_budget.remaining;
  }
  state.counters["marks"] = static_cast<double>(marks);
}
BENCHMARK_CAPTURE(BM_ManyCategories, radar, model::PlotKind::Radar)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ManyCategories, pie, model::PlotKind::Pie)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
