// A 1920 x 1080 slide of two charts, both read from chart parts written
// here: a line chart of one series of 1,000 points (categories "1" to
// "1000") and a clustered bar chart of 20 categories and 3 series. Times
// reading the two parts, drawing the slide (canvas made once, no PNG), and
// drawing it with chart texts left out, whose difference is the share of
// chart text. The peak resident memory is reported as a counter. Then a
// line chart and a stacked area chart of one long series, alone on the
// slide, at three lengths: their drawing time grows with the points.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "chart/chart_draw.hpp"
#include "slide/shape_draw.hpp"
#include "vantrel/pptx/chart_reader.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/testsupport/model_builder.hpp"
#include "vantrel/text/limits.hpp"

namespace {

namespace core = vantrel::core;
namespace model = vantrel::model;
namespace pptx = vantrel::pptx;
namespace render = vantrel::render;
namespace testsupport = vantrel::testsupport;
namespace text = vantrel::text;

constexpr int kLinePoints = 1000;
constexpr int kBarCategories = 20;
constexpr int kBarSeries = 3;
constexpr std::uint16_t kCanvasWidth = 1920;
constexpr std::uint16_t kCanvasHeight = 1080;
// Slide points to canvas pixels: a 960 x 540 slide at 1920 pixels.
constexpr double kScale = 2.0;

std::string chart_part(const std::string& plot) {
  return "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:plotArea>" +
         plot + "</c:plotArea><c:legend><c:legendPos val=\"b\"/></c:legend></c:chart></c:chartSpace>";
}

// A string or number cache of `count` points with the values of `value`.
template <typename Value>
std::string cache(std::string_view kind, int count, Value value) {
  const std::string tag = kind == "str" ? "strCache" : "numCache";
  const std::string ref = kind == "str" ? "strRef" : "numRef";
  std::string xml = "<c:" + ref + "><c:" + tag + "><c:ptCount val=\"" + std::to_string(count) + "\"/>";
  for (int i = 0; i < count; ++i) xml += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + value(i) + "</c:v></c:pt>";
  return xml + "</c:" + tag + "></c:" + ref + ">";
}

std::string series(const std::string& name, int count, auto category, auto value) {
  return "<c:ser><c:tx><c:v>" + name + "</c:v></c:tx><c:cat>" + cache("str", count, category) + "</c:cat><c:val>" +
         cache("num", count, value) + "</c:val></c:ser>";
}

// A chart of one series of `points` values: a line, or with `group`
// "areaChart" and `grouping` "stacked" a stacked area.
std::string line_part(int points = kLinePoints, std::string_view group = "lineChart",
                      std::string_view grouping = "standard") {
  return chart_part("<c:" + std::string(group) + "><c:grouping val=\"" + std::string(grouping) + "\"/>" +
                    series(
                        "Level", points, [](int i) { return std::to_string(i + 1); },
                        [](int i) { return std::to_string((i * 37) % 101 + i / 10); }) +
                    "</c:" + std::string(group) + ">");
}

std::string bar_part() {
  std::string groups = "<c:barChart><c:barDir val=\"bar\"/><c:grouping val=\"clustered\"/>";
  for (int s = 0; s < kBarSeries; ++s)
    groups += series(
        "Series " + std::to_string(s + 1), kBarCategories, [](int i) { return "Region " + std::to_string(i + 1); },
        [s](int i) { return std::to_string(10 + (i * 7 + s * 13) % 40); });
  return chart_part(groups + "</c:barChart>");
}

std::optional<model::Chart> read_part(const std::string& xml) {
  pptx::ChartReadingBudgets budgets;
  return pptx::read_chart_part(std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()), budgets);
}

struct ChartSlide {
  std::string line_xml = line_part();
  std::string bar_xml = bar_part();
  model::Chart line = *read_part(line_xml);
  model::Chart bars = *read_part(bar_xml);
  model::Presentation presentation = testsupport::build_presentation({});
  model::StyleContext style = testsupport::first_slide_context(presentation);
  render::RasterContext canvas{kCanvasWidth, kCanvasHeight};
  render::SlideRenderState state;

  // A new slide's budgets.
  void refill() {
    state.text_budget = text::TextBudget{core::WorkBudget{text::SLIDE_TEXT_BUDGET}};
    state.blur_budget = core::WorkBudget{render::SLIDE_BLUR_AREA_BUDGET};
    state.work_budget = core::WorkBudget{render::SLIDE_WORK_BUDGET};
    state.chart_mark_budget = core::WorkBudget{render::CHART_MARK_BUDGET};
    state.chart_mark_budget_warned = false;
  }

  void draw() {
    refill();
    const core::Affine slide = core::Affine::scale(kScale, kScale);
    render::render_chart(state, canvas, style, line, slide * core::Affine::translate(20, 20), 450, 500);
    render::render_chart(state, canvas, style, bars, slide * core::Affine::translate(490, 20), 450, 500);
  }
};

ChartSlide& slide() {
  static ChartSlide s;
  return s;
}

// Peak resident set of the process, kilobytes.
double peak_rss_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
  return 0;
}

void BM_ReadChartParts(benchmark::State& state) {
  ChartSlide& s = slide();
  for (auto _ : state) {
    benchmark::DoNotOptimize(read_part(s.line_xml));
    benchmark::DoNotOptimize(read_part(s.bar_xml));
  }
  state.counters["part_bytes"] = static_cast<double>(s.line_xml.size() + s.bar_xml.size());
}
BENCHMARK(BM_ReadChartParts)->Unit(benchmark::kMillisecond);

void BM_DrawChartSlide(benchmark::State& state) {
  ChartSlide& s = slide();
  s.draw();
  for (auto _ : state) s.draw();
  state.counters["peak_rss_kb"] = peak_rss_kb();
}
BENCHMARK(BM_DrawChartSlide)->Unit(benchmark::kMillisecond);

void BM_DrawChartSlideWithoutText(benchmark::State& state) {
  ChartSlide& s = slide();
  std::uint64_t texts = 0;
  const render::ScopedChartTextSeam seam(
      [&texts](std::string_view, const core::Rect&, const render::ChartTextStyle&, const core::Affine&) { ++texts; });
  s.draw();
  for (auto _ : state) s.draw();
  state.counters["texts_per_slide"] = static_cast<double>(texts) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_DrawChartSlideWithoutText)->Unit(benchmark::kMillisecond);

// One chart of one series of state.range(0) points across the slide.
void BM_DrawLongSeries(benchmark::State& state, std::string_view group, std::string_view grouping) {
  ChartSlide& s = slide();
  const model::Chart chart = *read_part(line_part(static_cast<int>(state.range(0)), group, grouping));
  const core::Affine at = core::Affine::scale(kScale, kScale) * core::Affine::translate(20, 20);
  for (auto _ : state) {
    s.refill();
    render::render_chart(s.state, s.canvas, s.style, chart, at, 920, 500);
  }
  state.counters["points"] = static_cast<double>(state.range(0));
}
BENCHMARK_CAPTURE(BM_DrawLongSeries, line, "lineChart", "standard")
    ->Arg(30'000)
    ->Arg(50'000)
    ->Arg(70'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawLongSeries, stacked_area, "areaChart", "stacked")
    ->Arg(30'000)
    ->Arg(50'000)
    ->Arg(70'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
