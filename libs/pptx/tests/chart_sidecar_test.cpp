// The parts kept with a chart: the chart part's own relationships, the parts
// they reach within the chart material folders (depth first, each followed
// by its relationships part), the refusals and their warnings, the depth,
// part-count and byte limits, the cache per chart part, and a hostile package.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "chart_test_util.hpp"
#include "read/chart/sidecar_parts.hpp"
#include "read_presentation_test_util.hpp"
#include "vantrel/pptx/chart_reader.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/package.hpp"
#include "vantrel/pptx/relationships.hpp"
#include "vantrel/pptx/shape_reader.hpp"
#include "vantrel/testsupport/deck_builder.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::pptx {
namespace {

namespace kind = model::shape_kind;
using testing::chart_frame;
using testing::kChartexUri;
using testing::kChartUri;
using testsupport::DeckBuilder;
using testsupport::DeckRelationship;
using testsupport::LogCapture;

// Relationship types are recorded as full URIs, so the expectations rebuild them from this prefix
// and the short names handed to DeckBuilder.
constexpr std::string_view kRelPrefix = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// The content type a kept relationships part carries. The tests check it on every part whose name
// ends in .rels, including one that was refused for its size.
constexpr std::string_view kRelsType = "application/vnd.openxmlformats-package.relationships+xml";

// type_uri("chartStyle") gives the prefix followed by chartStyle, which is the form found in
// ChartSidecarRelationship::type.
std::string type_uri(std::string_view short_name) { return std::string(kRelPrefix) + std::string(short_name); }

// Writes the relationships part that belongs to `part`. The depth test calls it a second time for
// the chart part and expects the second list to be the one read. An empty list still writes a
// part, and that part is then kept like any other.
void relate(DeckBuilder& deck, std::string_view part, const std::vector<DeckRelationship>& relationships) {
  deck.set_part(rels_part_name(part), testsupport::relationships_xml(relationships));
}

// A package read into one reading context, whose chart parts are collected
// directly or through the chart frames of its slides.
class SidecarDeck : public testing::DeckReading {
 public:
  using DeckReading::DeckReading;
  // Every call goes through the same reading context, so the retained byte count and the per-chart
  // cache carry over between calls on one SidecarDeck. Tests set ctx().retained_sidecar_bytes
  // before calling to decide how much budget is left.
  ChartSidecarLists collect(std::string_view chart = "ppt/charts/chart1.xml") {
    return collect_chart_sidecar_parts(ctx(), chart);
  }
  // The package's own bytes of a part, for comparison with what a sidecar part holds. An absent
  // part gives an empty vector.
  std::vector<std::uint8_t> bytes_of(std::string_view part) const {
    const auto bytes = part_bytes(package(), part);
    return bytes ? std::vector<std::uint8_t>(bytes->begin(), bytes->end()) : std::vector<std::uint8_t>{};
  }
};

// Names in list order, because the tests check the depth-first order as well as what is kept.
std::vector<std::string> names_of(const std::vector<model::ChartSidecarPart>& parts) {
  std::vector<std::string> names;
  for (const model::ChartSidecarPart& part : parts) names.push_back(part.name);
  return names;
}

std::vector<std::string> ids_of(const std::vector<model::ChartSidecarRelationship>& relationships) {
  std::vector<std::string> ids;
  for (const model::ChartSidecarRelationship& relationship : relationships) ids.push_back(relationship.id);
  return ids;
}

// The sum of the sizes of the parts whose bytes were retained. Refused parts carry null bytes and
// add nothing, so the result is what the reading's retained_sidecar_bytes should have grown by.
std::uint64_t kept_bytes(const std::vector<model::ChartSidecarPart>& parts) {
  return std::accumulate(parts.begin(), parts.end(), std::uint64_t{0},
                         [](std::uint64_t sum, const model::ChartSidecarPart& part) {
                           return sum + (part.bytes ? part.bytes->size() : 0);
                         });
}

std::vector<std::uint8_t> filled(std::size_t size, std::uint8_t value = 'x') {
  return std::vector<std::uint8_t>(size, value);
}

// The shared chart of a chart shape, or null for any other kind, so tests can compare frames by
// pointer identity.
std::shared_ptr<const model::Chart> chart_in(const model::Shape& shape) {
  const auto* chart = std::get_if<kind::Chart>(&shape.kind);
  return chart != nullptr ? chart->chart : nullptr;
}

TEST(ChartSidecar, StylePartsKeptWithTheirRelationshipsParts) {
  DeckBuilder deck;
  relate(deck, "ppt/charts/chart1.xml",
         {{"rId1", "chartColorStyle", "colors1.xml"}, {"rId2", "chartStyle", "style1.xml"}});
  deck.set_part("ppt/charts/colors1.xml", "<cs:colorStyle xmlns:cs=\"cs\"/>");
  deck.set_part("ppt/charts/style1.xml", "<cs:chartStyle xmlns:cs=\"cs\"/>");
  // colors1 has no relationships part and gets none in the list. style1's empty one is kept right
  // after style1.
  relate(deck, "ppt/charts/style1.xml", {});
  LogCapture log;
  SidecarDeck read(deck);
  const ChartSidecarLists lists = read.collect();

  const std::vector<model::ChartSidecarRelationship> expected_relationships = {
      {"rId1", type_uri("chartColorStyle"), "colors1.xml", "ppt/charts/colors1.xml", false},
      {"rId2", type_uri("chartStyle"), "style1.xml", "ppt/charts/style1.xml", false}};
  EXPECT_EQ(lists.relationships, expected_relationships);
  EXPECT_EQ(names_of(lists.parts), (std::vector<std::string>{"ppt/charts/colors1.xml", "ppt/charts/style1.xml",
                                                             "ppt/charts/_rels/style1.xml.rels"}));
  for (const model::ChartSidecarPart& part : lists.parts) {
    SCOPED_TRACE(part.name);
    ASSERT_NE(part.bytes, nullptr);
    EXPECT_EQ(*part.bytes, read.bytes_of(part.name));
    // XML parts carry application/xml and relationships parts carry kRelsType. No text is filled
    // in for either.
    EXPECT_EQ(part.content_type, part.name.ends_with(".rels") ? kRelsType : "application/xml");
    EXPECT_FALSE(part.text.has_value());
  }
  EXPECT_EQ(read.ctx().retained_sidecar_bytes, kept_bytes(lists.parts));
  // Nothing was refused, so nothing is logged.
  EXPECT_TRUE(log.messages().empty());
}

TEST(ChartSidecar, OnlyChartMaterialIsKept) {
  DeckBuilder deck;
  relate(deck, "ppt/charts/chart1.xml",
         {{"rId1", "package", "../embeddings/Workbook1.xlsx"},
          {"rId2", "slide", "../slides/slide1.xml"},
          {"rId3", "chart", "chart2.xml"},
          {"rId4", "oleObject", "file:///C:/data/Book1.xlsx", true},
          {"rId5", "image", "../media/image9.png"}});
  // With slide1 and chart2 present, their refusals are warned as "not kept". The absent image9 is
  // warned as "missing" instead.
  deck.add_slide("");
  deck.set_part("ppt/embeddings/Workbook1.xlsx", filled(1000, 0x50));
  deck.set_part("ppt/charts/chart2.xml", testing::chart_part(testing::bar_group(testing::ser())));
  LogCapture log;
  SidecarDeck read(deck);
  const ChartSidecarLists lists = read.collect();

  // Only the workbook in the embeddings folder and the external link survive. The external one
  // keeps its target as written, has an empty target_part and adds no part. The slide, the other
  // chart and the missing image drop out of the relationship list as well.
  const std::vector<model::ChartSidecarRelationship> expected = {
      {"rId1", type_uri("package"), "../embeddings/Workbook1.xlsx", "ppt/embeddings/Workbook1.xlsx", false},
      {"rId4", type_uri("oleObject"), "file:///C:/data/Book1.xlsx", "", true}};
  EXPECT_EQ(lists.relationships, expected);
  ASSERT_EQ(lists.parts.size(), 1u);
  EXPECT_EQ(lists.parts[0].name, "ppt/embeddings/Workbook1.xlsx");
  EXPECT_EQ(lists.parts[0].content_type, "");  // the package gives none for .xlsx
  ASSERT_NE(lists.parts[0].bytes, nullptr);
  EXPECT_EQ(*lists.parts[0].bytes, filled(1000, 0x50));
  // Only the workbook's 1,000 bytes are charged.
  EXPECT_EQ(read.ctx().retained_sidecar_bytes, 1000u);
  EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                "pptx: chart relationship target ppt/slides/slide1.xml is not kept",
                                "pptx: chart relationship target ppt/charts/chart2.xml is not kept",
                                "pptx: chart relationship target ppt/media/image9.png is missing"}));
  // Every warning is logged under the chart reader's target.
  for (const std::string& target : log.targets()) EXPECT_EQ(target, "vantrel_pptx::read::chart");
}

TEST(ChartSidecar, RelationshipsWithUnfitFieldsAreSkipped) {
  // A field of exactly the limit is kept, and one character more is skipped.
  const std::string at_limit(limits::kMaxChartRelationshipFieldChars, 'a');
  // Each repetition is two bytes, so this id is twice the limit in bytes. Its case is kept, which
  // shows the limit counts characters rather than bytes.
  const std::string wide_at_limit = [] {
    std::string text;
    for (std::size_t i = 0; i < limits::kMaxChartRelationshipFieldChars; ++i) text += "\xC3\xA9";
    return text;
  }();
  struct Case {
    DeckRelationship relationship;
    bool kept;
  };
  // The refused cases are ids with angle brackets, quotes or control bytes, a type with a control
  // byte, an empty target, a target with angle brackets, and an id one past the limit. Each
  // refusal drops both the relationship and its part.
  const std::vector<Case> cases = {
      {{"a<b", "image", "../media/image1.png"}, false},
      {{"a>b", "image", "../media/image1.png"}, false},
      {{"a\"b", "image", "../media/image1.png"}, false},
      {{"a'b", "image", "../media/image1.png"}, false},
      {{"r\x01", "image", "../media/image1.png"}, false},
      {{"r\xC2\x85", "image", "../media/image1.png"}, false},
      {{"r\x7F", "image", "../media/image1.png"}, false},
      {{"rId1", "image", ""}, false},
      {{"rId1", "image", "../media/image<1>.png"}, false},
      {{"rId1", "image\x02", "../media/image1.png"}, false},
      {{at_limit + "a", "image", "../media/image1.png"}, false},
      {{at_limit, "image", "../media/image1.png"}, true},
      {{wide_at_limit, "image", "../media/image1.png"}, true},
      {{"rId1", "image", "../media/image1.png"}, true},
  };
  for (const Case& c : cases) {
    // The id is cut to eight characters so that the long-id cases keep the trace short.
    SCOPED_TRACE(c.relationship.id.substr(0, 8) + " " + c.relationship.type + " " + c.relationship.target);
    DeckBuilder deck;
    relate(deck, "ppt/charts/chart1.xml", {c.relationship});
    deck.set_part("ppt/media/image1.png", filled(10));
    LogCapture log;
    SidecarDeck read(deck);
    const ChartSidecarLists lists = read.collect();
    EXPECT_EQ(lists.relationships.size(), c.kept ? 1u : 0u);
    EXPECT_EQ(lists.parts.size(), c.kept ? 1u : 0u);
    // Each skipped relationship logs its id, and a kept one logs nothing.
    EXPECT_EQ(log.contains("pptx: skipping chart relationship " + c.relationship.id), !c.kept);
  }
}

TEST(ChartSidecar, SharedAndCircularTargetsAreKeptOnce) {
  DeckBuilder deck;
  relate(deck, "ppt/charts/chart1.xml",
         {{"rId1", "chartUserShapes", "../drawings/drawing1.xml"},
          {"rId2", "chartUserShapes", "/ppt/drawings/DRAWING1.xml"},
          {"rId3", "chart", "chart1.xml"}});
  // The drawing relates back to the chart part, to an image, and to itself.
  deck.set_part("ppt/drawings/drawing1.xml", "<c:userShapes xmlns:c=\"c\"/>");
  relate(deck, "ppt/drawings/drawing1.xml",
         {{"rId1", "chart", "../charts/chart1.xml"}, {"rId2", "image", "../media/image1.png"},
          {"rId3", "chartUserShapes", "drawing1.xml"}});
  deck.set_part("ppt/media/image1.png", filled(20));
  deck.set_part("ppt/charts/chart1.xml", testing::chart_part(testing::bar_group(testing::ser())));
  LogCapture log;
  SidecarDeck read(deck);
  const ChartSidecarLists lists = read.collect();

  // Both relationships to the drawing and the one back to the chart part itself are kept.
  EXPECT_EQ(ids_of(lists.relationships), (std::vector<std::string>{"rId1", "rId2", "rId3"}));
  // rId2 reaches the same part as rId1 despite the leading slash and the different case, so the
  // drawing is kept only once. The relationship still keeps its target_part as spelled in its own
  // target.
  EXPECT_EQ(lists.relationships[1].target_part, "ppt/drawings/DRAWING1.xml");
  // Depth first: the drawing, then its relationships part, then the image it reaches. Neither
  // chart1 nor the drawing reached a second time adds a part, and the chart relationship back to
  // chart1 raises no warning.
  EXPECT_EQ(names_of(lists.parts), (std::vector<std::string>{"ppt/drawings/drawing1.xml",
                                                             "ppt/drawings/_rels/drawing1.xml.rels",
                                                             "ppt/media/image1.png"}));
  EXPECT_EQ(read.ctx().retained_sidecar_bytes, kept_bytes(lists.parts));
  EXPECT_TRUE(log.messages().empty());
}

TEST(ChartSidecar, ByteBudgetOfTheReading) {
  DeckBuilder deck;
  relate(deck, "ppt/charts/chart1.xml",
         {{"rId1", "package", "../embeddings/Workbook1.xlsx"},
          {"rId2", "chartColorStyle", "colors1.xml"},
          {"rId3", "chartStyle", "style1.xml"}});
  deck.set_part("ppt/embeddings/Workbook1.xlsx", filled(5'000));
  deck.set_part("ppt/charts/colors1.xml", filled(100));
  // colors1's relationships part, padded beyond what is left after colors1.
  deck.set_part("ppt/charts/_rels/colors1.xml.rels",
                testsupport::relationships_xml(std::vector<DeckRelationship>{}) + std::string(2'000, ' '));
  deck.set_part("ppt/charts/style1.xml", filled(50));
  LogCapture log;
  SidecarDeck read(deck);
  // This leaves 1,000 bytes of budget before the collection starts.
  const std::uint64_t earlier = limits::kMaxChartSidecarBytes - 1'000;
  read.ctx().retained_sidecar_bytes = earlier;
  const ChartSidecarLists lists = read.collect();

  // Refused parts stay listed with null bytes. Trace: 1,000 bytes are left; the 5,000-byte
  // workbook is refused; colors1 takes 100, leaving 900; its padded relationships part of over
  // 2,000 bytes is refused; style1 takes 50, leaving 850.
  ASSERT_EQ(names_of(lists.parts),
            (std::vector<std::string>{"ppt/embeddings/Workbook1.xlsx", "ppt/charts/colors1.xml",
                                      "ppt/charts/_rels/colors1.xml.rels", "ppt/charts/style1.xml"}));
  EXPECT_EQ(lists.parts[0].bytes, nullptr);
  EXPECT_NE(lists.parts[1].bytes, nullptr);
  EXPECT_EQ(lists.parts[2].bytes, nullptr);
  // A part refused for its size still carries its content type.
  EXPECT_EQ(lists.parts[2].content_type, kRelsType);
  EXPECT_NE(lists.parts[3].bytes, nullptr);
  EXPECT_EQ(ids_of(lists.relationships), (std::vector<std::string>{"rId1", "rId2", "rId3"}));
  // 100 + 50 bytes charged, for colors1 and style1.
  EXPECT_EQ(read.ctx().retained_sidecar_bytes, earlier + 150);
  // Only the workbook's refusal appears in the log.
  const std::vector<std::string> warned = {
      "pptx: chart sidecar retained byte budget exceeded for ppt/embeddings/Workbook1.xlsx"};
  EXPECT_EQ(log.messages(), warned);

  // A part that exactly fills the budget is kept.
  DeckBuilder exact;
  relate(exact, "ppt/charts/chart1.xml", {{"rId1", "image", "../media/image1.png"}});
  exact.set_part("ppt/media/image1.png", filled(1'000));
  SidecarDeck exact_read(exact);
  exact_read.ctx().retained_sidecar_bytes = earlier;
  // 1,000 bytes against 1,000 left are kept, and the count lands exactly on the limit.
  EXPECT_NE(exact_read.collect().parts.at(0).bytes, nullptr);
  EXPECT_EQ(exact_read.ctx().retained_sidecar_bytes, limits::kMaxChartSidecarBytes);
}

TEST(ChartSidecar, EachChartPartWalkedOncePerReading) {
  // One chart part shown by two chart frames and a chart-extension frame: the
  // part reads as both kinds, so the second reader's chart comes from the cache.
  const std::string both =
      R"(<c:chartSpace xmlns:c="c"><c:chartData><c:data id="0"><c:numDim type="val"><c:lvl><c:pt idx="0">7</c:pt>)"
      R"(</c:lvl></c:numDim></c:data></c:chartData><c:chart><c:plotArea><c:barChart><c:ser/></c:barChart>)"
      R"(<c:plotAreaRegion><c:series layoutId="waterfall"/></c:plotAreaRegion></c:plotArea></c:chart></c:chartSpace>)";
  DeckBuilder deck;
  deck.add_slide(chart_frame("rId2") + chart_frame("rId2") + chart_frame("rId2", kChartexUri),
                 {{"rId2", "chart", "../charts/chart1.xml"}});
  deck.set_part("ppt/charts/chart1.xml", both);
  relate(deck, "ppt/charts/chart1.xml",
         {{"rId1", "package", "../embeddings/Workbook1.xlsx"}, {"rId2", "image", "../media/image1.png"}});
  deck.set_part("ppt/embeddings/Workbook1.xlsx", filled(300));
  deck.set_part("ppt/media/image1.png", filled(40));
  SidecarDeck read(deck);
  // The shapes come in frame order: two chart frames, then the extension frame.
  const std::vector<model::Shape> shapes = read.slide(1);
  ASSERT_EQ(shapes.size(), 3u);
  const auto first = chart_in(shapes[0]);
  const auto extension = chart_in(shapes[2]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(extension, nullptr);
  // Both chart frames share one chart object. The extension reading is a separate object that
  // carries the same lists.
  EXPECT_EQ(chart_in(shapes[1]), first);
  EXPECT_NE(extension, first);
  EXPECT_EQ(names_of(first->sidecar_parts),
            (std::vector<std::string>{"ppt/embeddings/Workbook1.xlsx", "ppt/media/image1.png"}));
  EXPECT_EQ(ids_of(first->sidecar_relationships), (std::vector<std::string>{"rId1", "rId2"}));
  EXPECT_EQ(extension->sidecar_relationships, first->sidecar_relationships);
  EXPECT_EQ(extension->sidecar_parts, first->sidecar_parts);  // the same shared bytes
  // 300 + 40 bytes, charged once even though the part is shown three times.
  EXPECT_EQ(read.ctx().retained_sidecar_bytes, 340u);
  // The image reached through the chart is not registered as slide media.
  EXPECT_TRUE(read.ctx().media.items.empty());
  EXPECT_TRUE(read.ctx().media.part_ids.empty());

  // A further call hands out a copy of the cached lists: no warning, nothing counted.
  LogCapture log;
  // A leading slash and a different case still find the cached part.
  const ChartSidecarLists again = read.collect("/PPT/charts/chart1.xml");
  EXPECT_EQ(again.parts, first->sidecar_parts);
  EXPECT_EQ(read.ctx().retained_sidecar_bytes, 340u);
  EXPECT_TRUE(log.messages().empty());
}

TEST(ChartSidecar, DepthAndPartCountLimits) {
  // ppt/embeddings/p0.bin relates to p1.bin and so on up to p10.bin.
  DeckBuilder chain;
  relate(chain, "ppt/charts/chart1.xml", {{"rId1", "package", "../embeddings/p0.bin"}});
  // Each p<i>.bin relates to the next one. p10's target p11.bin is never set, so it never becomes
  // a part.
  for (int i = 0; i <= 10; ++i) {
    const std::string part = "ppt/embeddings/p" + std::to_string(i) + ".bin";
    chain.set_part(part, filled(4));
    relate(chain, part, {{"rId1", "package", "p" + std::to_string(i + 1) + ".bin"}});
  }
  {
    LogCapture log;
    SidecarDeck read(chain);
    const ChartSidecarLists lists = read.collect();
    std::vector<std::string> expected;
    for (int i = 0; i <= 8; ++i) {
      expected.push_back("ppt/embeddings/p" + std::to_string(i) + ".bin");
      expected.push_back("ppt/embeddings/_rels/p" + std::to_string(i) + ".bin.rels");
    }
    EXPECT_EQ(names_of(lists.parts), expected);
    // Trace: the walk keeps p0 through p8, each with its relationships part, which makes 18 parts.
    // It stops on reaching p9.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"pptx: chart part closure stopped at ppt/embeddings/p9.bin"}));
  }
  // A part refused for its depth is not remembered: a shallower path takes it.
  relate(chain, "ppt/charts/chart1.xml",
         {{"rId1", "package", "../embeddings/p0.bin"}, {"rId2", "package", "../embeddings/p9.bin"}});
  {
    SidecarDeck read(chain);
    const ChartSidecarLists lists = read.collect();
    EXPECT_EQ(ids_of(lists.relationships), (std::vector<std::string>{"rId1", "rId2"}));
    EXPECT_EQ(lists.parts.size(), 22u);  // p0..p10 with their relationships parts
  }

  // More than the part limit of media parts: the first ones are kept.
  DeckBuilder wide;
  std::vector<DeckRelationship> relationships;
  // Ten more image relationships than the part limit, each pointing to a 2-byte image.
  for (std::size_t i = 0; i < limits::kMaxChartSidecarParts + 10; ++i) {
    const std::string file = "image" + std::to_string(i) + ".png";
    relationships.push_back({"rId" + std::to_string(i), "image", "../media/" + file});
    wide.set_part("ppt/media/" + file, filled(2));
  }
  relate(wide, "ppt/charts/chart1.xml", relationships);
  LogCapture log;
  SidecarDeck read(wide);
  const ChartSidecarLists lists = read.collect();
  // The excess relationships are dropped along with their parts, and each of the ten logs a stop.
  EXPECT_EQ(lists.parts.size(), limits::kMaxChartSidecarParts);
  EXPECT_EQ(lists.relationships.size(), limits::kMaxChartSidecarParts);
  // image255 being the last part kept means the limit here is 256 parts, images 0 to 255.
  EXPECT_EQ(lists.parts.back().name, "ppt/media/image255.png");
  EXPECT_EQ(log.messages().size(), 10u);
  EXPECT_TRUE(log.contains("pptx: chart part closure stopped at ppt/media/image256.png"));
}

TEST(ChartSidecar, HostileWorkbooksStayWithinTheByteBudget) {
  // 24 chart parts, each relating to the same workbook of a quarter of the
  // budget and one byte, and to a small image: 192 MiB of workbooks related.
  constexpr std::size_t kCharts = 24;
  // One byte over a quarter of the budget B, so three copies fit: 3 × (B/4 + 1) = 3B/4 + 3. A
  // fourth would make B + 4.
  constexpr std::size_t kWorkbook = limits::kMaxChartSidecarBytes / 4 + 1;
  std::string frames;
  std::vector<DeckRelationship> slide_relationships;
  DeckBuilder deck;
  // Each chart part is walked on its own, so the same workbook is charged once for every chart
  // that keeps it.
  for (std::size_t i = 1; i <= kCharts; ++i) {
    const std::string chart = "chart" + std::to_string(i) + ".xml";
    frames += chart_frame("rId" + std::to_string(i + 1));
    slide_relationships.push_back({"rId" + std::to_string(i + 1), "chart", "../charts/" + chart});
    deck.set_part("ppt/charts/" + chart, testing::chart_part(testing::bar_group(testing::ser())));
    relate(deck, "ppt/charts/" + chart,
           {{"rId1", "package", "../embeddings/Workbook1.xlsx"}, {"rId2", "image", "../media/image1.png"}});
  }
  deck.add_slide(frames, slide_relationships);
  deck.set_part("ppt/embeddings/Workbook1.xlsx", filled(kWorkbook));
  deck.set_part("ppt/media/image1.png", filled(64));
  LogCapture log;
  SidecarDeck read(deck);
  const std::vector<model::Shape> shapes = read.slide(1);
  ASSERT_EQ(shapes.size(), kCharts);
  std::uint64_t total = 0;
  std::size_t workbooks_kept = 0;
  for (const model::Shape& shape : shapes) {
    const auto chart = chart_in(shape);
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->sidecar_parts.size(), 2u);
    if (chart->sidecar_parts[0].bytes != nullptr) ++workbooks_kept;
    EXPECT_NE(chart->sidecar_parts[1].bytes, nullptr);  // the small image always fits
    total += kept_bytes(chart->sidecar_parts);
  }
  // Three charts keep the workbook. After them at most B/4 − 3 bytes remain, which is too little
  // for another copy but still holds all 24 × 64 image bytes.
  EXPECT_EQ(workbooks_kept, 3u);
  EXPECT_EQ(total, 3 * kWorkbook + kCharts * 64);
  EXPECT_LE(total, limits::kMaxChartSidecarBytes);
  // The reading's count equals the sum over every chart's retained parts.
  EXPECT_EQ(read.ctx().retained_sidecar_bytes, total);
  EXPECT_TRUE(log.contains("pptx: chart sidecar retained byte budget exceeded for ppt/embeddings/Workbook1.xlsx"));
}

TEST(ChartSidecar, InternalRelationshipTargetsInOrder) {
  // The Relationship fields here are the id, the type, an empty field, the target, the resolved
  // target_part, and the external flag.
  std::vector<Relationship> relationships = {{"rId1", "image", "", "a.png", "ppt/media/a.png", false},
                                             {"rId2", "hyperlink", "", "https://x", "https://x", true},
                                             {"rId3", "image", "", "b.png", "ppt/media/b.png", false}};
  // The external target is dropped. The internal ones keep their order and are given by their
  // resolved part names.
  EXPECT_EQ(chart::internal_relationship_targets(std::move(relationships)),
            (std::vector<std::string>{"ppt/media/a.png", "ppt/media/b.png"}));
}

}  // namespace
}  // namespace vantrel::pptx
