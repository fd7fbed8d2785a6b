// The chart branch of graphic frames: frames that stay opaque, the size
// limit, one shared chart per part and reader, the reading's budgets over
// many chart parts, and hostile parts.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "chart_test_util.hpp"
#include "read_presentation_test_util.hpp"
#include "vantrel/pptx/package.hpp"
#include "vantrel/pptx/shape_reader.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::pptx {
namespace {

namespace kind = model::shape_kind;
using testing::chart_frame;
using testing::DeckReading;
using testing::kChartexUri;
using testing::kChartUri;
using testing::bar_group;
using testing::chart_part;
using testing::ser;

// Appends text n times into one buffer reserved up front, so n = 0 gives an empty string; the
// tests use it to build oversized inputs such as 1,000 copies of one series.
std::string repeat(std::string_view text, std::size_t n) {
  std::string out;
  out.reserve(text.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += text;
  return out;
}

// Returns the shared chart only when the shape's kind holds kind::Chart, and nullptr for every
// other kind, so a null result means the frame did not become a chart and comparing two results
// shows whether they share one object.
std::shared_ptr<const model::Chart> chart_in(const model::Shape& shape) {
  const auto* chart = std::get_if<kind::Chart>(&shape.kind);
  return chart != nullptr ? chart->chart : nullptr;
}

// Gives the label of an OtherGraphic shape and nullopt for any other kind, so comparing it with
// "Chart" fails for a frame that was read as a chart.
std::optional<std::string> opaque_label(const model::Shape& shape) {
  const auto* other = std::get_if<kind::OtherGraphic>(&shape.kind);
  return other != nullptr ? std::optional<std::string>(other->label) : std::nullopt;
}

// Of the five frames, rId9 has no relationship, rId2 targets an absent part, rId3 targets a part
// whose root is not a chart space, and the fourth carries the chartex URI although its target is a
// good chart; only the last frame may read.
TEST(ChartFrame, FramesWithoutAChartStayOpaque) {
  testsupport::DeckBuilder deck;
  deck.add_slide(chart_frame("rId9") + chart_frame("rId2") + chart_frame("rId3") + chart_frame("rId4", kChartexUri) +
                     chart_frame("rId4"),
                 {{"rId2", "chart", "../charts/missing.xml"},
                  {"rId3", "chart", "../charts/notchart.xml"},
                  {"rId4", "chart", "../charts/chart1.xml"}});
  // The root is c:other, so the inner c:chart element is not enough to give a chart.
  deck.set_part("ppt/charts/notchart.xml", "<c:other xmlns:c=\"c\"><c:chart/></c:other>");
  deck.set_part("ppt/charts/chart1.xml", chart_part(bar_group(ser())));
  DeckReading read(deck);
  const std::vector<model::Shape> shapes = read.slide(1);
  ASSERT_EQ(shapes.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(opaque_label(shapes[i]), "Chart") << i;
  const auto chart = chart_in(shapes[4]);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->series.size(), 1u);
  // A plain chart part brings no sidecar parts or relationships with it.
  EXPECT_TRUE(chart->sidecar_parts.empty() && chart->sidecar_relationships.empty());
}

TEST(ChartFrame, PartSizeLimit) {
  // A complete chart part; the padding is a trailing XML comment, so the chart reads the same at
  // any size.
  const std::string head = chart_part(bar_group(ser()));
  const std::string padding_open = "<!--";
  const std::string padding_close = "-->";
  // Builds head + "<!--" + fill + "-->" with exactly size bytes; size must exceed head.size() plus
  // the 7 bytes of the comment markers, or the fill count wraps around.
  auto part_of_size = [&](std::size_t size) {
    std::string xml = head + padding_open;
    xml.append(size - xml.size() - padding_close.size(), 'x');
    return xml + padding_close;
  };
  // One part exactly at the limit and one a single byte over it, so the test pins the boundary as
  // inclusive.
  for (const std::uint64_t size : {limits::kMaxXmlPartBytes, limits::kMaxXmlPartBytes + 1}) {
    testsupport::DeckBuilder deck;
    deck.add_slide(chart_frame("rId2"), {{"rId2", "chart", "../charts/chart1.xml"}});
    deck.set_part("ppt/charts/chart1.xml", part_of_size(size));
    testsupport::LogCapture log;
    DeckReading read(deck);
    const std::vector<model::Shape> shapes = read.slide(1);
    ASSERT_EQ(shapes.size(), 1u);
    const bool too_large = size > limits::kMaxXmlPartBytes;
    EXPECT_EQ(chart_in(shapes[0]) == nullptr, too_large) << size;
    // The warning names the part's path, and it appears only for the part that is over the limit.
    EXPECT_EQ(log.contains("pptx: XML part ppt/charts/chart1.xml too large"), too_large) << size;
  }
}

TEST(ChartFrame, InvalidUtf8BecomesReplacementCharacters) {
  testsupport::DeckBuilder deck;
  deck.add_slide(chart_frame("rId2"), {{"rId2", "chart", "../charts/chart1.xml"}});
  // The stray byte sits inside a trailing comment, so the chart still parses and only the decoded
  // text changes.
  deck.set_part("ppt/charts/chart1.xml", chart_part(bar_group(ser())) + "<!-- \xff -->");
  DeckReading read(deck);
  const auto chart = chart_in(read.slide(1).at(0));
  ASSERT_NE(chart, nullptr);
  ASSERT_NE(chart->part_text, nullptr);
  // part_text keeps the whole decoded part, so its tail shows the invalid byte turned into the
  // UTF-8 replacement character while the text around it is kept.
  EXPECT_TRUE(chart->part_text->ends_with("<!-- \xEF\xBF\xBD -->"));
}

// Slide 1 points rId2 at chart1 and two frames at broken.xml; slide 2 points rId5 at chart1, rId6
// at an absolute path in capitals, and a chartex frame at chart1.
TEST(ChartFrame, OneChartPerPartAndReader) {
  testsupport::DeckBuilder deck;
  deck.add_slide(chart_frame("rId2") + chart_frame("rId3") + chart_frame("rId3"),
                 {{"rId2", "chart", "../charts/chart1.xml"}, {"rId3", "chart", "../charts/broken.xml"}});
  deck.add_slide(chart_frame("rId5") + chart_frame("rId6") + chart_frame("rId5", kChartexUri),
                 {{"rId5", "chart", "../charts/chart1.xml"}, {"rId6", "chart", "/ppt/charts/BROKEN.xml"}});
  deck.set_part("ppt/charts/chart1.xml", chart_part(bar_group(ser())));
  // An unterminated root tag, so this part fails to parse.
  deck.set_part("ppt/charts/broken.xml", "<c:chartSpace");
  testsupport::LogCapture log;
  DeckReading read(deck);
  const std::vector<model::Shape> first = read.slide(1);
  const std::vector<model::Shape> second = read.slide(2);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  ASSERT_NE(chart_in(first[0]), nullptr);
  // Both slides receive the same Chart object for chart1, not two equal copies.
  EXPECT_EQ(chart_in(first[0]), chart_in(second[0]));
  EXPECT_EQ(opaque_label(first[1]), "Chart");
  EXPECT_EQ(opaque_label(first[2]), "Chart");
  EXPECT_EQ(opaque_label(second[1]), "Chart");
  // The chartex frame stays opaque even though its target is the chart that parsed on slide 1.
  EXPECT_EQ(opaque_label(second[2]), "Chart");
  // chart1 by each reader, and the broken part once.
  EXPECT_EQ(read.ctx().chart_part_reads, 3u);
  EXPECT_EQ(read.ctx().chart_cache.size(), 3u);
  // A part that is missing or does not parse logs nothing.
  EXPECT_TRUE(log.messages().empty());
}

TEST(ChartFrame, HostilePartsStayBounded) {
  // 1,000 series whose caches declare 4,294,967,295 points and hold one at 99,999.
  const std::string cache =
      ser(R"(<c:val><c:numLit><c:ptCount val="4294967295"/><c:pt idx="99999"><c:v>1</c:v></c:pt></c:numLit></c:val>)");
  // Each series declares the largest 32-bit count but holds a single point, far past its start.
  const model::Chart points = testing::chart_of(chart_part(bar_group(repeat(cache, 1'000))));
  std::uint64_t kept = 0;
  for (const model::ChartSeries& s : points.series) {
    // No series keeps more than the per-source cap, whatever count its cache declares.
    EXPECT_LE(s.values.size(), limits::kMaxChartSourcePoints);
    kept += s.values.size();
  }
  // Together the series keep exactly the per-part point cap, so this part reaches that cap.
  EXPECT_EQ(kept, limits::kMaxChartPartPoints);
  // 3,000 groups of 1,000 empty series.
  const model::Chart groups = testing::chart_of(chart_part(repeat(bar_group(repeat("<c:ser/>", 1'000)), 3'000)));
  // Three million series come in and the count stops at the per-part series cap.
  EXPECT_EQ(groups.series.size(), limits::kMaxChartSeries);
}

TEST(ChartFrame, ReadingBudgetsBoundManyParts) {
  // Declares the largest count but holds no points; because the test sums values.size(), the count
  // of points includes positions that are sized from that declaration.
  const std::string big_cache = R"(<c:val><c:numLit><c:ptCount val="4294967295"/></c:numLit></c:val>)";
  // Each part carries 10 series with the big cache, then 10 groups of 1,000 empty series: 10,010
  // series per part, repeated over 1,000 parts.
  const std::string part = chart_part(bar_group(repeat(ser(big_cache), 10)) + bar_group(repeat("<c:ser/>", 1'000)) +
                                      repeat(bar_group(repeat("<c:ser/>", 1'000)), 9));
  constexpr int kParts = 1'000;
  testsupport::DeckBuilder deck;
  std::string frames;
  std::vector<testsupport::DeckRelationship> relationships;
  // Relationship ids start at rId2 and chart names at chart1, so frame i targets chart i + 1.
  for (int i = 0; i < kParts; ++i) {
    const std::string id = "rId" + std::to_string(i + 2);
    frames += chart_frame(id);
    relationships.push_back({id, "chart", "../charts/chart" + std::to_string(i + 1) + ".xml"});
    deck.set_part("ppt/charts/chart" + std::to_string(i + 1) + ".xml", part);
  }
  deck.add_slide(frames, relationships);
  testsupport::LogCapture log;
  DeckReading read(deck);
  const std::vector<model::Shape> shapes = read.slide(1);
  ASSERT_EQ(shapes.size(), static_cast<std::size_t>(kParts));
  std::uint64_t points = 0;
  std::uint64_t series = 0;
  for (const model::Shape& shape : shapes) {
    const auto chart = chart_in(shape);
    ASSERT_NE(chart, nullptr);
    series += chart->series.size();
    for (const model::ChartSeries& s : chart->series) points += s.values.size();
  }
  // The totals over all parts equal the reading budgets exactly, so the budget is shared by the
  // whole reading and not granted per part.
  EXPECT_EQ(points, limits::kChartPointReadingBudget);
  EXPECT_EQ(series, limits::kChartSeriesReadingBudget);
  // By the last part both budgets are spent, so its chart still exists but has no series.
  EXPECT_TRUE(chart_in(shapes.back())->series.empty());
  // The context counters count down and end at zero.
  EXPECT_EQ(read.ctx().chart_budgets.points, 0u);
  EXPECT_EQ(read.ctx().chart_budgets.series, 0u);
  std::size_t warnings = 0;
  // The spent-budget warning is logged once for the reading, not once for each part that loses
  // data.
  for (const std::string& message : log.messages()) warnings += message == "pptx: chart data budget spent";
  EXPECT_EQ(warnings, 1u);
}

}  // namespace
}  // namespace vantrel::pptx
