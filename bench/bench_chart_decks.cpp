// Whole conversions of a one-slide deck holding one line chart of one
// series of 30,000, 50,000 or 70,000 points: a category axis of as many
// categories and a noisy wave of values, once plain and once with value
// labels asked for on the series (which a line series does not draw: the
// two should cost the same). Each is converted in a child process
// (child_conversion.hpp); the time should grow linearly with the points.
// Run with --benchmark_repetitions for a spread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "child_conversion.hpp"
#include "vantrel/testsupport/deck_builder.hpp"

namespace {

using bench::convert_in_child;
using vantrel::testsupport::DeckBuilder;

// A wave of a few periods over the series with a pseudo-random jitter on
// every point, written with two decimals.
std::string wave_value(int i, int points) {
  const double phase = 6.0 * 3.14159265358979 * static_cast<double>(i) / static_cast<double>(points);
  const std::uint32_t hash = static_cast<std::uint32_t>(i) * 2654435761u;
  const double jitter = static_cast<double>(hash >> 20) / 4096.0 - 0.5;
  const double value = 50.0 + 30.0 * std::sin(phase) + 15.0 * jitter;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string line_chart_part(int points, bool value_labels) {
  std::string xml =
      "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:autoTitleDeleted val=\"1\"/>"
      "<c:plotArea><c:lineChart><c:grouping val=\"standard\"/><c:varyColors val=\"0\"/><c:ser><c:idx val=\"0\"/>"
      "<c:order val=\"0\"/><c:tx><c:v>Level</c:v></c:tx><c:marker><c:symbol val=\"none\"/></c:marker>";
  if (value_labels) xml += "<c:dLbls><c:showVal val=\"1\"/></c:dLbls>";
  xml += "<c:cat><c:strRef><c:strCache><c:ptCount val=\"" + std::to_string(points) + "\"/>";
  for (int i = 0; i < points; ++i)
    xml += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + std::to_string(i + 1) + "</c:v></c:pt>";
  xml += "</c:strCache></c:strRef></c:cat><c:val><c:numRef><c:numCache><c:formatCode>General</c:formatCode>"
         "<c:ptCount val=\"" + std::to_string(points) + "\"/>";
  for (int i = 0; i < points; ++i)
    xml += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + wave_value(i, points) + "</c:v></c:pt>";
  xml += "</c:numCache></c:numRef></c:val><c:smooth val=\"0\"/></c:ser><c:axId val=\"1\"/><c:axId val=\"2\"/>"
         "</c:lineChart><c:catAx><c:axId val=\"1\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
         "<c:delete val=\"0\"/><c:axPos val=\"b\"/><c:crossAx val=\"2\"/></c:catAx><c:valAx><c:axId val=\"2\"/>"
         "<c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/><c:axPos val=\"l\"/>"
         "<c:majorGridlines/><c:crossAx val=\"1\"/></c:valAx></c:plotArea><c:plotVisOnly val=\"1\"/></c:chart>"
         "</c:chartSpace>";
  return xml;
}

// One 16:9 slide whose one frame, nearly the whole slide, shows the chart.
std::vector<std::uint8_t> line_chart_deck(int points, bool value_labels) {
  DeckBuilder deck;
  deck.add_slide(
      "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"2\" name=\"Chart\"/><p:cNvGraphicFramePr/><p:nvPr/>"
      "</p:nvGraphicFramePr><p:xfrm><a:off x=\"254000\" y=\"254000\"/><a:ext cx=\"11684000\" cy=\"6350000\"/>"
      "</p:xfrm><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
      "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rId2\"/>"
      "</a:graphicData></a:graphic></p:graphicFrame>",
      {{"rId2", "chart", "../charts/chart1.xml"}});
  deck.set_part("ppt/charts/chart1.xml", line_chart_part(points, value_labels));
  return deck.build();
}

void BM_LineChartDeck(benchmark::State& state, bool value_labels) {
  convert_in_child(state, line_chart_deck(static_cast<int>(state.range(0)), value_labels));
}

// The three lengths, one conversion each (repetitions give the spread).
void series_lengths(benchmark::internal::Benchmark* b) {
  b->Arg(30'000)->Arg(50'000)->Arg(70'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_LineChartDeck, plain, false)->Apply(series_lengths);
BENCHMARK_CAPTURE(BM_LineChartDeck, value_labels, true)->Apply(series_lengths);

}  // namespace
