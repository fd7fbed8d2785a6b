// The diagram part cache under frames that name, in turn, more distinct
// large drawing parts than it holds: parts that left are parsed again, the
// cache never holds more than its bytes, and the parse allowance ends the
// parsing for the rest of the reading.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "drawingml_test_util.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/shape_reader.hpp"

namespace vantrel::pptx {
namespace {

// Drawing parts of 12 MiB: eleven of them are more than the cache holds.
constexpr std::size_t kDrawings = 11;
constexpr std::size_t kPaddingBytes = 12 * 1024 * 1024;

std::string frame(std::size_t n, std::size_t id) {
  return R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=")" + std::to_string(id) +
         R"(" name="D"/></p:nvGraphicFramePr><p:xfrm><a:off x="0" y="0"/><a:ext cx="1270000" cy="1270000"/></p:xfrm>)"
         R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/diagram">)"
         R"(<dgm:relIds r:dm="rIdM)" + std::to_string(n) + R"("/></a:graphicData></a:graphic></p:graphicFrame>)";
}

// Data part n names drawing n; drawing n holds one shape and a text of
// kPaddingBytes after its shape tree.
testsupport::DeckBuilder large_drawings_deck() {
  testsupport::DeckBuilder deck;
  std::vector<testsupport::DeckRelationship> relationships;
  for (std::size_t n = 1; n <= kDrawings; ++n) {
    const std::string id = std::to_string(n);
    relationships.push_back({"rIdM" + id, "diagramData", "../diagrams/data" + id + ".xml"});
    relationships.push_back({"rIdD" + id, "diagramDrawing", "../diagrams/drawing" + id + ".xml"});
    deck.set_part("ppt/diagrams/data" + id + ".xml",
                  R"(<dgm:dataModel xmlns:dgm="urn:dgm" xmlns:a="urn:a" xmlns:dsp="urn:dsp">)"
                  R"(<dgm:ptLst><dgm:pt modelId="d" type="doc"/></dgm:ptLst><dgm:cxnLst/>)"
                  R"(<dgm:extLst><a:ext uri="x"><dsp:dataModelExt relId="rIdD)" + id +
                      R"("/></a:ext></dgm:extLst></dgm:dataModel>)");
    deck.set_part("ppt/diagrams/drawing" + id + ".xml",
                  R"(<dsp:drawing xmlns:dsp="urn:dsp" xmlns:a="urn:a"><dsp:spTree>)"
                  R"(<dsp:sp><dsp:nvSpPr><dsp:cNvPr id="1" name=""/><dsp:cNvSpPr/></dsp:nvSpPr><dsp:spPr>)"
                  R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="127000" cy="127000"/></a:xfrm><a:prstGeom prst="rect"/>)"
                  R"(</dsp:spPr></dsp:sp></dsp:spTree><dsp:pad>)" +
                      std::string(kPaddingBytes, 'x') + "</dsp:pad></dsp:drawing>");
  }
  deck.add_slide("", std::move(relationships));
  return deck;
}

// Frames naming drawings 1 to 11, then again 1 to 11, and so on.
std::string frames_in_turn(std::size_t rounds) {
  std::string frames;
  for (std::size_t i = 0; i < rounds * kDrawings; ++i) frames += frame(i % kDrawings + 1, 10 + i);
  return frames;
}

struct LargeDrawings {
  LargeDrawings() : fixture(large_drawings_deck(), 100000) {}
  std::vector<model::Shape> tree(const std::string& body) {
    ShapeReadState state;
    return read_shape_tree(fixture.ctx(), fixture.part(), state,
                           testing::element_of("<p:spTree>" + body + "</p:spTree>"), 0);
  }
  testing::DeckFixture fixture;
};

bool is_opaque_smartart(const model::Shape& shape) {
  const auto* other = std::get_if<model::shape_kind::OtherGraphic>(&shape.kind);
  return other != nullptr && other->label == "SmartArt";
}

TEST(DiagramCache, DrawingsNamedInTurnBeyondTheCacheAreParsedAgain) {
  LargeDrawings deck;
  // The cache alone: the parse allowance would end this after about twenty
  // parts of this size (the next test).
  deck.fixture.ctx().diagram_parse_budget = std::numeric_limits<std::uint64_t>::max();
  const std::vector<model::Shape> shapes = deck.tree(frames_in_turn(2));
  ASSERT_EQ(shapes.size(), 2 * kDrawings);
  for (const model::Shape& shape : shapes) {
    const auto* children = model::group_children(shape);
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(children->size(), 1u);
  }
  const ReadContext& ctx = deck.fixture.ctx();
  // The first round parses every data and drawing part once; the eleventh
  // drawing pushes the first pair out, and from then on each frame finds
  // its pair gone (least recently used), so every frame parses two parts.
  EXPECT_EQ(ctx.diagram_part_parses, 4 * kDrawings);
  EXPECT_LE(ctx.diagram_cache_bytes, limits::kDiagramCacheBytes);
  EXPECT_FALSE(ctx.diagram_parse_budget_spent);
}

TEST(DiagramCache, ParseAllowanceEndsTheParsingOfPartsThatLeft) {
  LargeDrawings deck;
  // An allowance that pays for the first round of parts and a little more:
  // each drawing costs its padding bytes over the bytes per unit.
  deck.fixture.ctx().diagram_parse_budget = kDrawings * (kPaddingBytes / limits::kDiagramParseBytesPerUnit) + 1000;
  const std::vector<model::Shape> shapes = deck.tree(frames_in_turn(3));
  ASSERT_EQ(shapes.size(), 3 * kDrawings);
  const ReadContext& ctx = deck.fixture.ctx();
  EXPECT_TRUE(ctx.diagram_parse_budget_spent);
  EXPECT_EQ(ctx.diagram_parse_budget, 0u);
  // Parsing stops at the first frame whose pair left the cache after the
  // allowance ran out. Later frames still expand from the parts the cache
  // holds, with nothing parsed; the frames naming the pair that is gone stay
  // opaque.
  std::size_t first_opaque = 0;
  while (first_opaque < shapes.size() && model::group_children(shapes[first_opaque]) != nullptr) ++first_opaque;
  ASSERT_GT(first_opaque, kDrawings);
  ASSERT_LT(first_opaque, shapes.size());
  for (std::size_t i = first_opaque; i < shapes.size(); ++i) {
    if (i % kDrawings == first_opaque % kDrawings) {
      EXPECT_TRUE(is_opaque_smartart(shapes[i])) << i;
    } else {
      ASSERT_NE(model::group_children(shapes[i]), nullptr) << i;
      EXPECT_EQ(model::group_children(shapes[i])->size(), 1u) << i;
    }
  }
  EXPECT_LE(ctx.diagram_part_parses, 2 * first_opaque + 2);
  EXPECT_LE(ctx.diagram_cache_bytes, limits::kDiagramCacheBytes);
}

}  // namespace
}  // namespace vantrel::pptx
