// Opaque graphic frames: labels, the VML preview of OLE objects, related
// parts kept all or none, and the OLE picture's fill and line.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shape_tree_test_util.hpp"

namespace vantrel::pptx {
namespace {

namespace kind = model::shape_kind;
using testing::DeckFixture;

constexpr std::string_view kVmlType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing";
constexpr std::string_view kOleUri = "http://schemas.openxmlformats.org/presentationml/2006/ole";

std::string frame(std::string_view data, std::string_view uri, std::string_view frame_attrs = "") {
  return R"(<p:graphicFrame )" + std::string(frame_attrs) +
         R"(><p:nvGraphicFramePr><p:cNvPr id="4" name="F"/></p:nvGraphicFramePr><a:graphic><a:graphicData uri=")" +
         std::string(uri) + "\">" + std::string(data) + "</a:graphicData></a:graphic></p:graphicFrame>";
}

// A deck whose slide has two VML drawings (the first without the shape the
// frames name), an image, a package part without relationships, an
// external link, and a part that has relationships of its own.
testsupport::DeckBuilder frame_deck() {
  testsupport::DeckBuilder deck;
  deck.add_slide("", {{"rId2", std::string(kVmlType), "../drawings/vmlDrawing1.vml"},
                      {"rId3", std::string(kVmlType), "../drawings/vmlDrawing2.vml"},
                      {"rId4", "image", "../media/image1.png"},
                      {"rId5", "oleObject", "../embeddings/oleObject1.bin"},
                      {"rId6", "hyperlink", "https://example.com/", true},
                      {"rId7", "package", "../embeddings/book1.xlsx"},
                      {"rId8", "image", "../media/missing.png"}});
  deck.set_part("ppt/drawings/vmlDrawing1.vml", R"(<xml><v:shape id="_x0000_s9"/></xml>)");
  deck.set_part("ppt/drawings/vmlDrawing2.vml",
                R"(<xml xmlns:v="urn:v" xmlns:o="urn:o"><v:shape id="_x0000_s1025"><v:imagedata o:relid="rId1"/></v:shape>)"
                R"(<v:shape id="_x0000_s1026"><v:imagedata r:id="rId9"/></v:shape></xml>)");
  deck.set_part("ppt/drawings/_rels/vmlDrawing2.vml.rels",
                testsupport::relationships_xml(std::vector<testsupport::DeckRelationship>{
                    {"rId1", "image", "../media/image2.emf"}, {"rId9", "image", "../media/image1.png"}}));
  deck.set_part("ppt/media/image1.png", "png bytes");
  deck.set_part("ppt/media/image2.emf", "emf bytes");
  deck.set_part("ppt/embeddings/oleObject1.bin", "ole bytes");
  deck.set_part("ppt/embeddings/book1.xlsx", "xlsx bytes");
  deck.set_part("ppt/embeddings/_rels/book1.xlsx.rels",
                testsupport::relationships_xml(std::vector<testsupport::DeckRelationship>{
                    {"rId1", "image", "../media/image1.png"}}));
  return deck;
}

struct FrameDeck {
  FrameDeck() : fixture(frame_deck(), 1000) {}
  std::vector<model::Shape> tree(std::string_view body) {
    ShapeReadState state;
    return read_shape_tree(fixture.ctx(), fixture.part(), state,
                           testing::element_of("<p:spTree>" + std::string(body) + "</p:spTree>"), 0);
  }
  const kind::OtherGraphic& other(const model::Shape& shape) {
    EXPECT_TRUE(std::holds_alternative<kind::OtherGraphic>(shape.kind));
    static const kind::OtherGraphic none;
    const auto* found = std::get_if<kind::OtherGraphic>(&shape.kind);
    return found ? *found : none;
  }
  const model::MediaItem* media(std::uint32_t id) {
    for (const model::MediaItem& item : fixture.ctx().media.items)
      if (item.id == id) return &item;
    return nullptr;
  }
  DeckFixture fixture;
};

TEST(OpaqueFrame, Labels) {
  struct Case {
    std::string frame_xml;
    std::string_view label;
  };
  const std::vector<Case> cases{
      {frame(R"(<p:oleObj progId="Excel.Sheet.12" name="Sheet"/>)", kOleUri), "Excel.Sheet.12"},
      {frame(R"(<mc:x><p:oleObj name="Sheet"/></mc:x>)", kOleUri), "Sheet"},
      {frame(R"(<p:oleObj/>)", kOleUri), "Object"},
      {frame(R"(<p:oleObj progId="" name="Sheet"/>)", kOleUri), ""},
      {frame("", "http://schemas.openxmlformats.org/drawingml/2006/diagram"), "SmartArt"},
      {frame(R"(<c:chart r:id="rId99"/>)", "http://schemas.openxmlformats.org/drawingml/2006/chart"), "Chart"},
      {frame(R"(<c:chart r:id="rId4"/>)", "http://schemas.microsoft.com/office/drawing/2014/chartex"), "Chart"},
      {frame("", "http://example.com/things/widget"), "widget"},
      {frame("", "urn-without-slash"), "urn-without-slash"},
      {R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="5" name="G"/></p:nvGraphicFramePr></p:graphicFrame>)", ""},
  };
  FrameDeck deck;
  for (const Case& c : cases) {
    const std::vector<model::Shape> shapes = deck.tree(c.frame_xml);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(deck.other(shapes[0]).label, c.label) << c.frame_xml;
    EXPECT_TRUE(deck.other(shapes[0]).graphic_data_xml.starts_with("<p:graphicFrame")) << c.frame_xml;
  }
}

TEST(OpaqueFrame, OleObjectTakesItsVmlPreviewFromOneParse) {
  FrameDeck deck;
  const std::string ole = frame(R"(<p:oleObj spid="_x0000_s1025" progId="Word.Document.12"/>)", kOleUri);
  const std::vector<model::Shape> shapes =
      deck.tree(ole + ole + frame(R"(<p:oleObj spid="_x0000_s1026"/>)", kOleUri) +
                frame(R"(<p:oleObj spid="_x0000_s4000"/>)", kOleUri));
  ASSERT_EQ(shapes.size(), 4u);
  const auto preview = deck.other(shapes[0]).fallback_image;
  ASSERT_TRUE(preview);
  ASSERT_NE(deck.media(*preview), nullptr);
  EXPECT_EQ(deck.media(*preview)->file_name, "image2.emf");
  EXPECT_EQ(deck.other(shapes[1]).fallback_image, preview);
  ASSERT_TRUE(deck.other(shapes[2]).fallback_image);
  EXPECT_EQ(deck.media(*deck.other(shapes[2]).fallback_image)->file_name, "image1.png");
  EXPECT_FALSE(deck.other(shapes[3]).fallback_image);
  EXPECT_EQ(deck.fixture.ctx().vml_parses, 2u);
  EXPECT_EQ(deck.fixture.ctx().vml_image_cache.size(), 2u);

  // A blip of the frame that resolves comes first; one that does not is passed over.
  const std::vector<model::Shape> with_blip = deck.tree(frame(
      R"(<p:oleObj spid="_x0000_s1025"><p:pic><p:blipFill><a:blip r:embed="rId8"/></p:blipFill></p:pic></p:oleObj>)"
      R"(<a:blip r:embed="rId4"/>)",
      kOleUri));
  EXPECT_EQ(deck.media(*deck.other(with_blip[0]).fallback_image)->file_name, "image1.png");
  EXPECT_EQ(deck.fixture.ctx().vml_parses, 2u);
}

TEST(OpaqueFrame, RelatedPartsAreAllOrNone) {
  FrameDeck deck;
  const std::vector<model::Shape> shapes =
      deck.tree(frame(R"(<p:oleObj r:id="rId5"><a:blip r:embed="rId4"/><a:blip r:embed="rId5"/></p:oleObj>)", kOleUri) +
                frame(R"(<p:oleObj r:id="rId5"/><a:hlinkClick r:id="rId6"/><a:blip r:embed="rId4"/>)", kOleUri) +
                frame(R"(<p:oleObj r:id="rId7"/>)", kOleUri) + frame(R"(<p:oleObj r:id="rId8"/>)", kOleUri));
  ASSERT_EQ(shapes.size(), 4u);
  const std::vector<model::RelatedPart>& kept = deck.other(shapes[0]).related_parts;
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].relationship_id, "rId4");
  EXPECT_EQ(kept[1].relationship_id, "rId5");
  EXPECT_TRUE(kept[1].relationship_type.ends_with("/oleObject"));
  EXPECT_EQ(deck.media(kept[1].media)->file_name, "oleObject1.bin");
  EXPECT_TRUE(deck.other(shapes[1]).related_parts.empty());
  EXPECT_TRUE(deck.other(shapes[2]).related_parts.empty());
  EXPECT_TRUE(deck.other(shapes[3]).related_parts.empty());
}

TEST(OpaqueFrame, OlePictureGivesFillAndLine) {
  FrameDeck deck;
  const std::string pic =
      R"(<p:oleObj><p:embed/><p:pic><p:spPr><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)"
      R"(<a:ln w="25400"/></p:spPr></p:pic></p:oleObj>)";
  const std::vector<model::Shape> shapes = deck.tree(
      frame(pic, kOleUri) + frame(R"(<p:oleObj><p:pic><p:spPr/></p:pic></p:oleObj>)", kOleUri));
  ASSERT_EQ(shapes.size(), 2u);
  ASSERT_TRUE(shapes[0].fill && shapes[0].line);
  EXPECT_TRUE(std::holds_alternative<model::SolidFill>(*shapes[0].fill));
  EXPECT_EQ(shapes[0].line->width, 2.0);
  EXPECT_FALSE(shapes[1].fill || shapes[1].line);
}

}  // namespace
}  // namespace vantrel::pptx
