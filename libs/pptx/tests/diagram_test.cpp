// SmartArt data: display order of nodes, levels, connections, texts,
// pictures, the kind tables and the related part texts.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "drawingml_test_util.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/pptx/shape_reader.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/smartart.hpp"

namespace vantrel::pptx {
namespace {

using testing::element_of;

// Builds one dgm:pt with the given model id and a single run of text, which falls back to the id
// when `text` is empty. The type attribute is left out when `type` is empty, so pt("a") gives a
// point of type "node" whose text is "a".
std::string pt(std::string_view id, std::string_view type = "node", std::string_view text = "") {
  std::string xml = "<dgm:pt modelId=\"" + std::string(id) + "\"";
  if (!type.empty()) xml += " type=\"" + std::string(type) + "\"";
  xml += "><dgm:t><a:p><a:r><a:t>" + std::string(text.empty() ? id : text) + "</a:t></a:r></a:p></dgm:t></dgm:pt>";
  return xml;
}

// Builds one dgm:cxn from `src` to `dest`. `extra` is pasted raw between the attributes and "/>",
// so callers pass whole attributes such as srcOrd="1" or type="presOf".
std::string cxn(std::string_view src, std::string_view dest, std::string_view extra = "") {
  return "<dgm:cxn srcId=\"" + std::string(src) + "\" destId=\"" + std::string(dest) + "\" " + std::string(extra) +
         "/>";
}

// Every model built here starts with a point "doc" of type doc, so tests make the top-level nodes
// by connecting them from "doc".
std::string data(std::string_view points, std::string_view connections) {
  return R"(<dgm:dataModel><dgm:ptLst><dgm:pt modelId="doc" type="doc"/>)" + std::string(points) +
         "</dgm:ptLst><dgm:cxnLst>" + std::string(connections) + "</dgm:cxnLst></dgm:dataModel>";
}

// Model ids in the order read_diagram_data_model returned them, which is how the tests compare
// display order.
std::vector<std::string> ids(const std::vector<DiagramPoint>& points) {
  std::vector<std::string> out;
  for (const DiagramPoint& p : points) out.push_back(p.model_id);
  return out;
}

// The expected order a, g, b, d, c shows several rules. Children of doc sort by srcOrd: a(0),
// b(1), d(1), c(2), and b and d keep their cxnLst order at equal srcOrd. g, a child of a, follows
// a before its siblings. e is reached only through a presOf connection and is left out. The
// connection to pres1 names no point, and the back edge g to a does not list a twice.
TEST(DiagramData, DisplayOrder) {
  const XmlElement root =
      element_of(data(pt("a") + pt("b") + pt("c") + pt("d") + pt("e") + pt("g"),
                      cxn("doc", "c", R"(srcOrd="2")") + cxn("doc", "a", R"(srcOrd="0")") +
                          cxn("doc", "b", R"(srcOrd="1")") + cxn("doc", "d", R"(srcOrd="1")") +
                          cxn("a", "g", R"(srcOrd="0")") + cxn("doc", "e", R"(type="presOf")") +
                          cxn("doc", "pres1") + cxn("g", "a")));
  const std::vector<DiagramPoint> points = read_diagram_data_model(root);
  EXPECT_EQ(ids(points), (std::vector<std::string>{"a", "g", "b", "d", "c"}));
  // g hangs one step below the top-level nodes, so its level is 1.
  EXPECT_EQ(points[1].node.level, 1);
  EXPECT_EQ(points[0].node.text, "a");
}

// A chain of 13 nodes, each a child of the one before it.
TEST(DiagramData, LevelsLimitsTextsAndPictures) {
  std::string points;
  std::string connections;
  std::string parent = "doc";
  for (int i = 0; i < 13; ++i) {
    const std::string id = "n" + std::to_string(i);
    points += pt(id);
    connections += cxn(parent, id);
    parent = id;
  }
  const std::vector<DiagramPoint> chain = read_diagram_data_model(element_of(data(points, connections)));
  ASSERT_EQ(chain.size(), 13u);
  // Levels count up from 0 under doc but stop at 8: node 7 is at level 7, and node 12 is still at
  // 8.
  EXPECT_EQ(chain[12].node.level, 8);
  EXPECT_EQ(chain[7].node.level, 7);

  std::string many_points;
  std::string many_connections;
  // 2500 children of doc in srcOrd order; only the first 2000 are kept, so the last one read is
  // m1999.
  for (int i = 0; i < 2500; ++i) {
    many_points += pt("m" + std::to_string(i));
    many_connections += cxn("doc", "m" + std::to_string(i), "srcOrd=\"" + std::to_string(i) + "\"");
  }
  const auto many = read_diagram_data_model(element_of(data(many_points, many_connections)));
  ASSERT_EQ(many.size(), 2000u);
  EXPECT_EQ(many.back().model_id, "m1999");

  // Runs within one paragraph join with no separator ("onetwo"). The expected string also fixes
  // how a paragraph of only spaces and a paragraph with a leading space come out.
  const XmlElement t = element_of(
      "<dgm:t><a:p><a:r><a:t>one</a:t></a:r><a:r><a:t>two</a:t></a:r></a:p><a:p><a:r><a:t>  </a:t></a:r></a:p>"
      "<a:p><a:r><a:t> three</a:t></a:r></a:p></dgm:t>");
  EXPECT_EQ(diagram_point_text(t), "onetwo  three");

  // A pres point with presName titleText1 and presAssocID "a" gives node a its title_text.
  const std::string title =
      R"(<dgm:pt modelId="p1" type="pres"><dgm:prSet presName="titleText1" presAssocID="a"/>)"
      R"(<dgm:t><a:p><a:r><a:t>Title</a:t></a:r></a:p></dgm:t></dgm:pt>)";
  // An unclosed prefix. It is finished twice below with the ids 1 and 2, so two pres points for
  // node a carry pictures rId1 and rId2.
  const std::string picture = R"(<dgm:pt modelId="p2" type="pres"><dgm:prSet presAssocID="a"/><dgm:spPr><a:blipFill>)"
                              R"(<a:blip r:embed="rId)";
  // Node a has type "asst", which the test expects to mark it as an assistant.
  const XmlElement with_pictures = element_of(data(pt("a", "asst") + title + picture + R"(1"/></a:blipFill></dgm:spPr></dgm:pt>)" +
                                                       picture + R"(2"/></a:blipFill></dgm:spPr></dgm:pt>)",
                                                   cxn("doc", "a")));
  const auto listed = read_diagram_data_model(with_pictures);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_TRUE(listed[0].node.assistant);
  EXPECT_EQ(listed[0].node.title_text, "Title");
  // Of the two pictures for node a, only the first comes back, as the single entry {0, "rId1"}.
  EXPECT_EQ(read_diagram_picture_points(with_pictures), (std::vector<DiagramPicturePoint>{{0, "rId1"}}));
  // A model with no cxnLst yields no nodes at all.
  EXPECT_TRUE(read_diagram_data_model(element_of("<dgm:dataModel><dgm:ptLst/></dgm:dataModel>")).empty());
}

// Layout ids map to kinds as follows. Matching ignores case (CYCLE2 gives cycle). pList2 depends
// on the category: "Process" gives pictureProcess and "list" gives pictureHList. Ids that are not
// built in fall back on their name: HListThing gives hBulletList, BigArrowShape gives process, and
// anything else gives list, even with the category "relationship".
TEST(DiagramKinds, LayoutQuickStyleAndColorTables) {
  struct LayoutCase {
    std::string_view id;
    std::string_view category;
    std::string_view kind;
  };
  for (const LayoutCase& c : {
           LayoutCase{"urn:microsoft.com/office/officeart/2005/8/layout/cycle2", "", "cycle"},
           LayoutCase{"URN:MICROSOFT.COM/OFFICE/OFFICEART/2005/8/LAYOUT/CYCLE2", "", "cycle"},
           LayoutCase{"urn:microsoft.com/office/officeart/2005/8/layout/pList2", "Process", "pictureProcess"},
           LayoutCase{"urn:microsoft.com/office/officeart/2005/8/layout/pList2", "list", "pictureHList"},
           LayoutCase{"urn:microsoft.com/office/officeart/2005/8/layout/default", "", "blockList"},
           LayoutCase{"urn:microsoft.com/office/officeart/2008/layout/HalfCircleOrganizationChart", "", "halfCircleOrgChart"},
           LayoutCase{"urn:x/ab12", "list", "list"},
           LayoutCase{"urn:x/HListThing", "", "hBulletList"},
           LayoutCase{"urn:x/somethingelse", "", "list"},
           LayoutCase{"urn:x/other", "relationship", "list"},
           LayoutCase{"urn:x/BigArrowShape", "", "process"},
       })
    EXPECT_EQ(builtin_diagram_layout_kind(c.id, c.category), c.kind) << c.id << " " << c.category;

  // Quick styles: simple5 gives intense and 3d3 gives cartoon, while simple1 and an empty id both
  // give no kind.
  const std::string_view qs = "urn:microsoft.com/office/officeart/2005/8/quickstyle/";
  EXPECT_EQ(diagram_quick_style_kind(std::string(qs) + "simple5"), "intense");
  EXPECT_EQ(diagram_quick_style_kind(std::string(qs) + "3d3"), "cartoon");
  EXPECT_EQ(diagram_quick_style_kind(std::string(qs) + "simple1"), "");
  EXPECT_EQ(diagram_quick_style_kind(""), "");
  // Color schemes: the suffix after the underscore can change the kind (accent2_4 gives
  // accent2Grad, accent2_2 gives accent2). accent0_3, colorful1, colorful6 and unknown ids give no
  // kind.
  const std::string cs = "urn:microsoft.com/office/officeart/2005/8/colors/";
  for (const auto& [id, kind] : std::vector<std::pair<std::string, std::string>>{
           {"accent2_4", "accent2Grad"}, {"accent2_2", "accent2"}, {"accent0_3", ""}, {"colorful4", "range45"},
           {"colorful6", ""}, {"colorful1", ""}, {"accent6", "accent6"}, {"accent1_35", "accent1"}, {"other", ""}})
    EXPECT_EQ(diagram_color_scheme_kind(cs + id), kind) << id;
}

// The layout part's own uniqueId and category take precedence. The doc point's loTypeId "x/cycle2"
// would give cycle, yet the expected kind is pictureProcess, from pList2 with the category
// "process".
TEST(DiagramKinds, ReadSmartArtWithRelatedParts) {
  testsupport::DeckBuilder deck;
  deck.add_slide("", {{"rId2", "diagramLayout", "../diagrams/layout1.xml"},
                      {"rId3", "diagramQuickStyle", "../diagrams/quickStyle1.xml"},
                      {"rId4", "diagramColors", "../diagrams/colors1.xml"}});
  deck.set_part("ppt/diagrams/layout1.xml",
                R"(<dgm:layoutDef xmlns:dgm="urn:d" uniqueId="urn:microsoft.com/office/officeart/2005/8/layout/pList2">)"
                R"(<dgm:catLst><dgm:cat type="process"/></dgm:catLst></dgm:layoutDef>)");
  deck.set_part("ppt/diagrams/quickStyle1.xml", "<qs/>");
  deck.set_part("ppt/diagrams/colors1.xml", std::string(5 * 1024 * 1024, ' '));
  testing::DeckFixture fixture(deck, 100);
  // r:dm names rId9, which has no slide relationship, but the data model root is handed to
  // read_smartart directly.
  const XmlElement rel_ids = element_of(R"(<dgm:relIds r:dm="rId9" r:lo="rId2" r:qs="rId3" r:cs="rId4"/>)");
  const XmlElement root = element_of(
      R"(<dgm:dataModel><dgm:ptLst><dgm:pt modelId="d" type="doc"><dgm:prSet loTypeId="x/cycle2" )"
      R"(qsTypeId="x/3d1" csTypeId="x/colorful2"/></dgm:pt>)" +
      pt("a") + "</dgm:ptLst><dgm:cxnLst>" + cxn("d", "a") + "</dgm:cxnLst></dgm:dataModel>");
  const auto diagram = read_smartart(fixture.ctx(), fixture.part(), rel_ids, root);
  ASSERT_TRUE(diagram);
  EXPECT_EQ(diagram->layout_kind, "pictureProcess");
  EXPECT_EQ(diagram->layout_id, "urn:microsoft.com/office/officeart/2005/8/layout/pList2");
  // The short ids "x/3d1" and "x/colorful2" in the doc point's prSet still give the kinds polished
  // and range23.
  EXPECT_EQ(diagram->quick_style_kind, "polished");
  EXPECT_EQ(diagram->color_scheme_kind, "range23");
  ASSERT_TRUE(diagram->quick_style_xml);
  EXPECT_EQ(diagram->quick_style_xml->get(), "<qs/>");
  // A second read over the same context returns layout text that shares storage with the first
  // read.
  EXPECT_TRUE(read_smartart(fixture.ctx(), fixture.part(), rel_ids, root)->layout_xml->shares_with(*diagram->layout_xml));
  EXPECT_FALSE(diagram->colors_xml);
  ASSERT_EQ(diagram->nodes.size(), 1u);
  // A model whose only node has no connection from doc gives no nodes, and read_smartart then
  // returns nothing.
  EXPECT_FALSE(read_smartart(fixture.ctx(), fixture.part(), rel_ids,
                             element_of(data(pt("a"), ""))));
}

}  // namespace
}  // namespace vantrel::pptx

namespace vantrel::pptx {
namespace {

// The graphicData uri that marks a graphic frame as a diagram.
constexpr std::string_view kDiagramUri = "http://schemas.openxmlformats.org/drawingml/2006/diagram";

// A slide-level diagram frame at x = 12700 EMU (1 pt), 2540000 x 1270000 EMU (200 x 100 pt). r:dm
// is a parameter; lo, qs and cs are fixed at rId3 to rId5 to match diagram_deck.
std::string diagram_frame(std::string_view dm = "rId2", int id = 10) {
  return R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=")" + std::to_string(id) +
         R"(" name="D"/></p:nvGraphicFramePr><p:xfrm><a:off x="12700" y="0"/><a:ext cx="2540000" cy="1270000"/></p:xfrm>)"
         R"(<a:graphic><a:graphicData uri=")" + std::string(kDiagramUri) + R"("><dgm:relIds r:dm=")" + std::string(dm) +
         R"(" r:lo="rId3" r:qs="rId4" r:cs="rId5"/></a:graphicData></a:graphic></p:graphicFrame>)";
}

// A red 127000 EMU (10 pt) square rectangle in the dsp namespace, with the given shape id.
std::string drawing_sp(int id) {
  return R"(<dsp:sp><dsp:nvSpPr><dsp:cNvPr id=")" + std::to_string(id) +
         R"(" name=""/><dsp:cNvSpPr/></dsp:nvSpPr><dsp:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="127000" cy="127000"/></a:xfrm>)"
         R"(<a:prstGeom prst="rect"/><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></dsp:spPr></dsp:sp>)";
}

// Wraps shape XML in a dsp:drawing with its spTree and the two namespaces the reader sees.
std::string drawing_part(std::string_view tree) {
  return R"(<dsp:drawing xmlns:dsp="http://schemas.microsoft.com/office/drawing/2008/diagram" )"
         R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><dsp:spTree>)" +
         std::string(tree) + "</dsp:spTree></dsp:drawing>";
}

// Node n1 has the text "One" and a pres point giving it picture rId1. `drawing_rel` names the
// drawing in the extLst; passing an empty one leaves the extLst out, so the data names no drawing.
std::string data_part(std::string_view drawing_rel = "rId6") {
  std::string ext = drawing_rel.empty() ? "" :
      R"(<dgm:extLst><a:ext uri="x"><dsp:dataModelExt relId=")" + std::string(drawing_rel) + R"("/></a:ext></dgm:extLst>)";
  return R"(<dgm:dataModel xmlns:dgm="urn:dgm" xmlns:a="urn:a" xmlns:dsp="urn:dsp" xmlns:r="urn:r">)"
         R"(<dgm:ptLst><dgm:pt modelId="d" type="doc"/><dgm:pt modelId="n1"><dgm:t><a:p><a:r><a:t>One</a:t></a:r></a:p></dgm:t></dgm:pt>)"
         R"(<dgm:pt modelId="p1" type="pres"><dgm:prSet presAssocID="n1"/><dgm:spPr><a:blipFill><a:blip r:embed="rId1"/></a:blipFill></dgm:spPr></dgm:pt>)"
         R"(</dgm:ptLst><dgm:cxnLst><dgm:cxn srcId="d" destId="n1"/></dgm:cxnLst>)" + ext + "</dgm:dataModel>";
}

// One slide whose relationships rId2 to rId6 lead to the data, layout, quick style, colors and
// drawing parts. The data part's own relationships map rId1 to an image, and an empty `data` uses
// data_part().
testsupport::DeckBuilder diagram_deck(std::string_view slide_tree, std::string_view drawing,
                                      std::string_view data = "") {
  testsupport::DeckBuilder deck;
  deck.add_slide(std::string(slide_tree), {{"rId2", "diagramData", "../diagrams/data1.xml"},
                                           {"rId3", "diagramLayout", "../diagrams/layout1.xml"},
                                           {"rId4", "diagramQuickStyle", "../diagrams/quickStyle1.xml"},
                                           {"rId5", "diagramColors", "../diagrams/colors1.xml"},
                                           {"rId6", "diagramDrawing", "../diagrams/drawing1.xml"}});
  deck.set_part("ppt/diagrams/data1.xml", data.empty() ? data_part() : data);
  deck.set_part("ppt/diagrams/_rels/data1.xml.rels", testsupport::relationships_xml(std::vector<testsupport::DeckRelationship>{
                                                         {"rId1", "image", "../media/image1.png"}}));
  deck.set_part("ppt/media/image1.png", "png bytes");
  deck.set_part("ppt/diagrams/layout1.xml",
                R"(<dgm:layoutDef xmlns:dgm="urn:d" uniqueId="urn:microsoft.com/office/officeart/2005/8/layout/cycle2"/>)");
  deck.set_part("ppt/diagrams/quickStyle1.xml", "<qs/>");
  deck.set_part("ppt/diagrams/colors1.xml", "<cs/>");
  deck.set_part("ppt/diagrams/drawing1.xml", drawing_part(drawing));
  return deck;
}

// Each call to tree reads the body with a fresh ShapeReadState. The fixture, and with it the
// ReadContext with its caches and budgets, stays the same across calls within one DiagramDeck.
struct DiagramDeck {
  explicit DiagramDeck(const testsupport::DeckBuilder& deck) : fixture(deck, 1000) {}
  std::vector<model::Shape> tree(std::string_view body, std::uint32_t depth = 0) {
    ShapeReadState state;
    return read_shape_tree(fixture.ctx(), fixture.part(), state,
                           element_of("<p:spTree>" + std::string(body) + "</p:spTree>"), depth);
  }
  testing::DeckFixture fixture;
};

// The drawing's two shapes become group children with ids above 1000. The group's child space is
// the frame size in points (200 x 100), and the frame's 12700 EMU offset reads as x = 1.0.
TEST(DiagramFrame, ExpandsIntoGroupWithFreshIdsAndData) {
  DiagramDeck deck(diagram_deck("", drawing_sp(1) + drawing_sp(2)));
  const std::vector<model::Shape> shapes = deck.tree(diagram_frame());
  ASSERT_EQ(shapes.size(), 1u);
  const auto* group = std::get_if<model::shape_kind::Group>(&shapes[0].kind);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->children.size(), 2u);
  EXPECT_GT(group->children[0].id, 1000u);
  EXPECT_GT(group->children[1].id, 1000u);
  EXPECT_EQ(group->child_transform, (model::Transform2D{0, 0, 200, 100}));
  EXPECT_EQ(shapes[0].transform->x, 1.0);
  ASSERT_TRUE(shapes[0].smartart);
  EXPECT_EQ(shapes[0].smartart->layout_kind, "cycle");
  ASSERT_EQ(shapes[0].smartart->nodes.size(), 1u);
  EXPECT_EQ(shapes[0].smartart->nodes[0].text, "One");
  const auto picture = shapes[0].smartart->nodes[0].picture;
  ASSERT_TRUE(picture);
  // The node's picture is the media id recorded for the image that the data part's rId1 leads to.
  EXPECT_EQ(deck.fixture.ctx().media.part_ids.at("ppt/media/image1.png"), *picture);
}

TEST(DiagramFrame, FramesThatStayOpaque) {
  {
    DiagramDeck deck(diagram_deck("", drawing_sp(1)));
    std::string nested = diagram_frame();
    // Nine nested groups put the frame at nesting depth 9, where it stays an opaque "SmartArt"
    // graphic.
    for (int i = 0; i < 9; ++i) nested = "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"3\" name=\"\"/></p:nvGrpSpPr>" + nested + "</p:grpSp>";
    std::vector<model::Shape> shapes = deck.tree(nested);
    const model::Shape* inner = &shapes.at(0);
    for (int i = 0; i < 9; ++i) inner = &model::group_children(*inner)->at(0);
    ASSERT_TRUE(std::holds_alternative<model::shape_kind::OtherGraphic>(inner->kind));
    EXPECT_EQ(std::get<model::shape_kind::OtherGraphic>(inner->kind).label, "SmartArt");
    // Read at depth 8, the same frame still expands into a group, so the cut lies between depth 8
    // and 9.
    EXPECT_EQ(deck.tree(diagram_frame(), 8).size(), 1u);
    EXPECT_TRUE(std::holds_alternative<model::shape_kind::Group>(deck.tree(diagram_frame(), 8)[0].kind));
  }
  // The data part names no drawing, so the frame cannot be expanded.
  DiagramDeck deck(diagram_deck("", drawing_sp(1), data_part("")));
  const std::vector<model::Shape> shapes = deck.tree(diagram_frame());
  const auto& other = std::get<model::shape_kind::OtherGraphic>(shapes.at(0).kind);
  EXPECT_EQ(other.label, "SmartArt");
  // The data part has relationships of its own, so no part is kept.
  EXPECT_TRUE(other.related_parts.empty());
  EXPECT_FALSE(shapes[0].smartart);
}

// With an empty drawing and a data part whose relationships list is empty, the opaque frame keeps
// its four related parts, in the order dm, lo, qs, cs (rId2 to rId5).
TEST(DiagramFrame, RelatedPartsOfAnOpaqueDiagram) {
  testsupport::DeckBuilder builder = diagram_deck("", "", data_part(""));
  builder.set_part("ppt/diagrams/_rels/data1.xml.rels", testsupport::relationships_xml({}));
  DiagramDeck deck(builder);
  const std::vector<model::Shape> shapes = deck.tree(diagram_frame());
  const auto& other = std::get<model::shape_kind::OtherGraphic>(shapes.at(0).kind);
  ASSERT_EQ(other.related_parts.size(), 4u);
  EXPECT_EQ(other.related_parts[0].relationship_id, "rId2");
  EXPECT_EQ(other.related_parts[3].relationship_id, "rId5");
}

// Fifty frames all name the same 1000-shape drawing. The first 20 expand fully, the shape budget
// is then 0, and every later frame stays opaque. Data and drawing are parsed once each (two
// parses) and served from the cache after that.
TEST(DiagramFrame, ShapeBudgetAndCacheAcrossFrames) {
  std::string drawing;
  for (int i = 0; i < 1000; ++i) drawing += drawing_sp(i + 1);
  std::string frames;
  for (int i = 0; i < 50; ++i) frames += diagram_frame("rId2", 10 + i);
  DiagramDeck deck(diagram_deck("", drawing));
  const std::vector<model::Shape> shapes = deck.tree(frames);
  ASSERT_EQ(shapes.size(), 50u);
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    if (i < 20) {
      EXPECT_EQ(model::group_children(shapes[i])->size(), 1000u) << i;
    } else {
      ASSERT_TRUE(std::holds_alternative<model::shape_kind::OtherGraphic>(shapes[i].kind)) << i;
      EXPECT_EQ(std::get<model::shape_kind::OtherGraphic>(shapes[i].kind).label, "SmartArt");
    }
  }
  EXPECT_EQ(deck.fixture.ctx().diagram_part_parses, 2u);
  EXPECT_EQ(deck.fixture.ctx().diagram_shape_budget, 0u);
  EXPECT_TRUE(shapes[19].smartart->layout_xml->shares_with(*shapes[0].smartart->layout_xml));
}

// Ten frames inside the drawing, renamed to dsp, point back through the drawing's own
// relationships to the same data and drawing.
TEST(DiagramFrame, SelfNamingDrawingIsNotExpandedInsideItself) {
  testsupport::DeckBuilder builder = diagram_deck("", "");
  std::string frames;
  for (int i = 0; i < 10; ++i) frames += diagram_frame("rId2", 10 + i);
  std::string drawing = drawing_part(drawing_sp(1) + frames);
  // The drawing's own relationships lead back to the same data and drawing.
  for (const std::string from : {"<p:", "</p:"}) {
    const std::string to = from == "<p:" ? "<dsp:" : "</dsp:";
    for (std::size_t at = drawing.find(from); at != std::string::npos; at = drawing.find(from, at))
      drawing.replace(at, from.size(), to);
  }
  builder.set_part("ppt/diagrams/drawing1.xml", drawing);
  builder.set_part("ppt/diagrams/_rels/drawing1.xml.rels",
                   testsupport::relationships_xml(std::vector<testsupport::DeckRelationship>{
                       {"rId2", "diagramData", "data1.xml"}, {"rId6", "diagramDrawing", "drawing1.xml"}}));
  DiagramDeck deck(builder);
  const std::vector<model::Shape> shapes = deck.tree(frames);
  // Each slide frame expands to the drawing's shape plus its ten inner frames. The inner frames,
  // which name the drawing being expanded, stay opaque, and the two parts are still parsed only
  // once each.
  ASSERT_EQ(shapes.size(), 10u);
  for (const model::Shape& shape : shapes) {
    const auto* children = model::group_children(shape);
    ASSERT_NE(children, nullptr);
    ASSERT_EQ(children->size(), 11u);
    EXPECT_TRUE(std::holds_alternative<model::shape_kind::OtherGraphic>(children->back().kind));
  }
  EXPECT_EQ(deck.fixture.ctx().diagram_part_parses, 2u);
}

}  // namespace
}  // namespace vantrel::pptx

namespace vantrel::pptx {
namespace {

// One text box case. `moved` says whether the text leaves its shape for a separate shape. `insets`
// holds the expected left, top, right and bottom insets in points, and `moved_rotation` the moved
// shape's rotation in degrees.
struct TextCase {
  std::string_view name;
  std::string xfrm_attrs;  // of the shape's xfrm
  std::string geometry;
  std::string body_attrs;
  std::string paragraph;
  std::string tx_xfrm;  // rot attribute, then off and ext in EMU
  bool moved;
  std::array<double, 4> insets;  // when it stays and the body is not empty
  double moved_rotation;
};

// A shape of 1270000 x 635000 EMU (100 x 50 pt) whose dsp:txXfrm follows its txBody.
std::string text_shape(const TextCase& c) {
  return R"(<dsp:sp><dsp:nvSpPr><dsp:cNvPr id="1" name="S"/></dsp:nvSpPr><dsp:spPr><a:xfrm )" + c.xfrm_attrs +
         R"(><a:off x="0" y="0"/><a:ext cx="1270000" cy="635000"/></a:xfrm>)" + c.geometry +
         R"(</dsp:spPr><dsp:txBody><a:bodyPr )" + c.body_attrs + "/>" + c.paragraph + "</dsp:txBody>" + c.tx_xfrm +
         "</dsp:sp>";
}

std::string tx_xfrm(std::string_view rot, long x, long y, long cx, long cy) {
  return "<dsp:txXfrm " + std::string(rot) + "><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
         "\"/><a:ext cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/></dsp:txXfrm>";
}

TEST(DiagramText, TextBoxesWidenInsetsOrMoveText) {
  const std::string rect = R"(<a:prstGeom prst="rect"/>)";
  const std::string text = "<a:p><a:r><a:t>Hi</a:t></a:r></a:p>";
  // A text box 10 pt and 5 pt in from the shape, 80 x 40 pt in size. "fits" expects 17.2 = 10 +
  // 7.2 and 8.6 = 5 + 3.6, the gap added to the default insets; lIns="0" leaves a left inset of
  // just the 10 pt gap.
  const std::string inner = tx_xfrm("", 127000, 63500, 1016000, 508000);
  const std::array<double, 4> none{};
  // The cases pin these edges. A box 63 EMU (about 0.005 pt) outside still fits, keeping the
  // default insets, while 254 EMU (0.02 pt) moves the text. 359.995 degrees stays, 0.02 degrees
  // moves. A shape rotation of 30 with a text rotation of 350 moves with 20 (380 wrapped). An
  // empty body, and a box 127 EMU wide, stay with no insets set.
  const std::vector<TextCase> cases{
      {"fits", "", rect, "", text, inner, false, {17.2, 8.6, 17.2, 8.6}, 0},
      {"left inset 0", "", rect, R"(lIns="0")", text, inner, false, {10, 8.6, 17.2, 8.6}, 0},
      {"0.005 outside", "", rect, "", text, tx_xfrm("", -63, 0, 1270063, 635000), false, {7.2, 3.6, 7.2, 3.6}, 0},
      {"0.02 outside", "", rect, "", text, tx_xfrm("", -254, 0, 1270000, 635000), true, none, 0},
      {"rotated 90", "", rect, "", text, tx_xfrm(R"(rot="5400000")", 127000, 63500, 1016000, 508000), true, none, 90},
      {"flipped", R"(flipH="1")", rect, "", text, inner, true, none, 0},
      {"vert", "", rect, R"(vert="vert")", text, inner, true, none, 0},
      {"upright", "", rect, R"(upright="1")", text, inner, true, none, 0},
      {"359.995", "", rect, "", text, tx_xfrm(R"(rot="21599700")", 127000, 63500, 1016000, 508000), false,
       {17.2, 8.6, 17.2, 8.6}, 0},
      {"0.02 degrees", "", rect, "", text, tx_xfrm(R"(rot="1200")", 127000, 63500, 1016000, 508000), true, none, 0.02},
      {"30 and 350", R"(rot="1800000")", rect, "", text, tx_xfrm(R"(rot="21000000")", 127000, 63500, 1016000, 508000),
       true, none, 20},
      {"empty body", "", rect, "", "<a:p/>", tx_xfrm(R"(rot="5400000")", 0, 0, 100, 100), false, none, 0},
      {"narrow box", "", rect, "", text, tx_xfrm(R"(rot="5400000")", 0, 0, 127, 635000), false, none, 0},
      {"custom geometry", "", R"(<a:custGeom><a:pathLst/></a:custGeom>)", "", text,
       tx_xfrm("", 0, 0, 1270000, 635000), false, {7.2, 3.6, 7.2, 3.6}, 0},
  };
  for (const TextCase& c : cases) {
    DiagramDeck deck(diagram_deck("", text_shape(c)));
    const std::vector<model::Shape> shapes = deck.tree(diagram_frame());
    const auto* children = model::group_children(shapes.at(0));
    ASSERT_NE(children, nullptr) << c.name;
    // Moved text leaves the owner without text and adds a second child after it.
    ASSERT_EQ(children->size(), c.moved ? 2u : 1u) << c.name;
    const model::Shape& owner = children->at(0);
    if (c.moved) {
      // The moved shape takes the owner's name, has no fill, and gets an id of its own.
      EXPECT_FALSE(owner.text) << c.name;
      const model::Shape& moved = children->at(1);
      ASSERT_TRUE(moved.text && moved.transform) << c.name;
      EXPECT_NEAR(moved.transform->rotation, c.moved_rotation, 1e-9) << c.name;
      EXPECT_EQ(moved.name, "S");
      EXPECT_EQ(moved.fill, std::optional<model::Fill>(model::NoFill{}));
      EXPECT_NE(moved.id, owner.id);
      continue;
    }
    ASSERT_TRUE(owner.text) << c.name;
    // Where no insets are expected, the owner keeps its text but has no left inset.
    if (c.insets == none) {
      EXPECT_FALSE(owner.text->body.left_inset) << c.name;
      continue;
    }
    const model::BodyProperties& body = owner.text->body;
    const std::array<double, 4> got{body.left_inset.value_or(-1), body.top_inset.value_or(-1),
                                    body.right_inset.value_or(-1), body.bottom_inset.value_or(-1)};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.insets[i], 1e-3) << c.name << " " << i;
  }
}

// Moved text inside a dsp group stays within that group, which then holds the owner and the moved
// text.
TEST(DiagramText, GroupMembersAndSpentBudget) {
  const TextCase moved{"", "", R"(<a:prstGeom prst="rect"/>)", R"(vert="vert")", "<a:p><a:r><a:t>Hi</a:t></a:r></a:p>",
                       tx_xfrm("", 0, 0, 1270000, 635000), true, {}, 0};
  const std::string group = R"(<dsp:grpSp><dsp:nvGrpSpPr><dsp:cNvPr id="7" name=""/></dsp:nvGrpSpPr>)" +
                            text_shape(moved) + "</dsp:grpSp>";
  DiagramDeck deck(diagram_deck("", group));
  const std::vector<model::Shape> shapes = deck.tree(diagram_frame());
  EXPECT_EQ(model::group_children(model::group_children(shapes.at(0))->at(0))->size(), 2u);

  // With a shape budget of 2, the two drawing shapes use it all. The owner keeps its text (no
  // third shape is made), and the budget ends spent.
  DiagramDeck spent(diagram_deck("", text_shape(moved) + drawing_sp(5)));
  spent.fixture.ctx().diagram_shape_budget = 2;
  const std::vector<model::Shape> kept = spent.tree(diagram_frame());
  const auto* children = model::group_children(kept.at(0));
  ASSERT_EQ(children->size(), 2u);
  EXPECT_TRUE(children->at(0).text);
  EXPECT_EQ(spent.fixture.ctx().diagram_shape_budget, 0u);
  EXPECT_TRUE(spent.fixture.ctx().diagram_shape_budget_spent);
}

}  // namespace
}  // namespace vantrel::pptx

namespace vantrel::pptx {
namespace {

// Counts shapes at every nesting level, each group and its children alike.
std::size_t count_shapes(const std::vector<model::Shape>& shapes) {
  std::size_t count = 0;
  for (const model::Shape& shape : shapes) {
    ++count;
    if (const auto* children = model::group_children(shape)) count += count_shapes(*children);
  }
  return count;
}

// Drawings 1 to 12 each hold a shape and five frames whose relationships lead to the next data and
// drawing. Expansion would fan out five ways per level, so only the shape budget and the frame
// depth limit bound it.
TEST(DiagramFrame, ChainOfDrawingsStaysWithinTheReadingBudget) {
  testsupport::DeckBuilder builder = diagram_deck("", "");
  std::string frames;
  for (int i = 0; i < 5; ++i) frames += diagram_frame("rId2", 10 + i);
  std::string dsp_frames = frames;
  // The same p: to dsp: rewrite as above, so the frames can sit in a drawing part.
  for (const std::string from : {"<p:", "</p:"}) {
    const std::string to = from == "<p:" ? "<dsp:" : "</dsp:";
    for (std::size_t at = dsp_frames.find(from); at != std::string::npos; at = dsp_frames.find(from, at))
      dsp_frames.replace(at, from.size(), to);
  }
  for (int i = 1; i <= 12; ++i) {
    const std::string n = std::to_string(i);
    const std::string next = std::to_string(i + 1);
    builder.set_part("ppt/diagrams/drawing" + n + ".xml", drawing_part(drawing_sp(1) + dsp_frames));
    builder.set_part("ppt/diagrams/data" + n + ".xml", data_part());
    builder.set_part("ppt/diagrams/_rels/drawing" + n + ".xml.rels",
                     testsupport::relationships_xml(std::vector<testsupport::DeckRelationship>{
                         {"rId2", "diagramData", "data" + next + ".xml"},
                         {"rId6", "diagramDrawing", "drawing" + next + ".xml"}}));
  }
  DiagramDeck deck(builder);
  const std::vector<model::Shape> shapes = deck.tree(frames);
  EXPECT_EQ(deck.fixture.ctx().diagram_shape_budget, 0u);
  // Beyond the budget only the slide's own frames and the groups that were
  // being expanded when it ran out, one per nesting level.
  EXPECT_LE(count_shapes(shapes), limits::kDiagramShapeBudget + shapes.size() + limits::kMaxDiagramFrameDepth + 1);
  // By the time the last slide frame is read, the budget is gone and that frame stays opaque.
  EXPECT_TRUE(std::holds_alternative<model::shape_kind::OtherGraphic>(shapes.back().kind));
}

}  // namespace
}  // namespace vantrel::pptx

namespace vantrel::pptx {
namespace {

// The data part's extLst names rId2 as its drawing, which in the slide's relationships is the data
// part itself. The frame stays opaque, after two parses.
TEST(DiagramFrame, DataPartNamedAsItsOwnDrawing) {
  testsupport::DeckBuilder builder = diagram_deck("", drawing_sp(1), data_part("rId2"));
  DiagramDeck deck(builder);
  const std::vector<model::Shape> shapes = deck.tree(diagram_frame());
  EXPECT_TRUE(std::holds_alternative<model::shape_kind::OtherGraphic>(shapes.at(0).kind));
  EXPECT_EQ(deck.fixture.ctx().diagram_part_parses, 2u);
}

}  // namespace
}  // namespace vantrel::pptx
