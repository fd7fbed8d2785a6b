// Decks of the shared corpus holding line, pie, radar and scatter charts:
// every slide renders, chart drawing logs nothing, and every chart draws
// marks for its series (more than the same chart with its values removed).
// Skips itself when the corpus is absent.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "slide/shape_draw.hpp"
#include "vantrel/model/chart.hpp"
#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/slide_pipeline.hpp"
#include "vantrel/testsupport/log_capture.hpp"
#include "vantrel/testsupport/model_builder.hpp"

namespace vantrel::render {
namespace {

namespace fs = std::filesystem;

// Collects the chart of every chart shape, descending into groups. Unlike the frame counter,
// hidden shapes are included.
void collect_charts(const std::vector<model::Shape>& shapes, std::vector<const model::Chart*>& out) {
  for (const model::Shape& shape : shapes) {
    if (const auto* chart = std::get_if<model::shape_kind::Chart>(&shape.kind))
      out.push_back(chart->chart.get());
    else if (const auto* group = std::get_if<model::shape_kind::Group>(&shape.kind))
      collect_charts(group->children, out);
  }
}

// The marks one drawing of the chart in a 400 x 300 point frame charges.
std::uint64_t marks_of(const model::StyleContext& style, const model::Chart& chart) {
  // A fresh state starts with the full budget, so whatever is missing afterwards was charged by
  // this one drawing.
  SlideRenderState state;
  RasterContext context(400, 300);
  render_chart(state, context, style, chart, core::Affine{}, 400, 300);
  return CHART_MARK_BUDGET - state.chart_mark_budget.remaining;
}

// Each named deck must exist, so a missing one fails rather than skips. Only the folder's absence
// skips the test.
TEST(ChartKindsCorpus, LinePieRadarAndScatterDecksDrawTheirCharts) {
  const fs::path folder = fs::path(VANTREL_SHARED_DIR) / "corpus" / "poi-slideshow";
  if (!fs::exists(folder)) GTEST_SKIP() << "no corpus at " << folder;
  for (const char* name : {"line-chart.pptx", "pie-chart.pptx", "radar-chart.pptx", "scatter-chart.pptx"}) {
    SCOPED_TRACE(name);
    std::ifstream in(folder / name, std::ios::binary);
    ASSERT_TRUE(in) << "missing deck";
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto read = pptx::read_presentation(bytes);
    ASSERT_TRUE(read.ok()) << read.error().display();
    const model::Presentation& presentation = read.value().presentation;
    ASSERT_FALSE(presentation.slides.empty());
    // The capture starts after reading, so only drawing messages are checked here.
    testsupport::LogCapture log;
    std::vector<const model::Chart*> charts;
    for (std::size_t i = 0; i < presentation.slides.size(); ++i) {
      // Each slide gets a fresh render state, so no budget carries from one slide to the next.
      SlideRenderState state;
      const SlidePixels pixels = render_slide_to_pixmap(state, presentation, *presentation.slides[i], i, {});
      EXPECT_GT(pixels.width, 0u);
      collect_charts(presentation.slides[i]->shapes, charts);
    }
    ASSERT_FALSE(charts.empty());
    // One style, taken from the first slide's context, is used to draw every chart of the deck.
    const model::StyleContext style = testsupport::first_slide_context(presentation);
    for (const model::Chart* chart : charts) {
      // The copy keeps the series, names and categories but has every value emptied. The
      // difference in marks is then what the values alone draw.
      model::Chart valueless = *chart;
      for (model::ChartSeries& series : valueless.series)
        for (auto& value : series.values) value.reset();
      const std::uint64_t drawn = marks_of(style, *chart);
      EXPECT_GT(drawn, marks_of(style, valueless)) << "kind " << static_cast<int>(chart->plot_kind);
      std::cout << name << ": chart of kind " << static_cast<int>(chart->plot_kind) << ", " << chart->series.size()
                << " series, " << drawn << " marks\n";
    }
    // No message may come from chart drawing on any slide of the deck.
    for (const std::string& target : log.targets()) EXPECT_NE(target, "vantrel_render::chart");
  }
}

}  // namespace
}  // namespace vantrel::render
