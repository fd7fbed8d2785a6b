/*
 * Tests read_shape_tree and read_control_pictures. They cover id assignment, connector references,
 * the shape-count and nesting limits, element matching, placeholders, group child frames,
 * non-visual properties and graphic frames. ShapeDeck::tree resets deck.state before each read, so
 * id_map and shape_count start empty. The counter that hands out new ids starts at 1001 and lives
 * outside the state: it keeps counting across reads on one deck. id_map records which id each file
 * id became, and connector references are resolved through it.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "shape_tree_test_util.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::pptx {
namespace {

using testing::ShapeDeck;
using testing::sp;
namespace kind = model::shape_kind;

// A file id in range is kept: 5, 12.9 truncated to 12, and 1073741823. 1, 1073741824 and -3 go to
// the counter, with -3 recorded under key 0. A non-numeric or missing id adds no id_map entry.
TEST(ShapeTreeIds, KeepsFirstFreeIdInRangeAndRenumbersTheRest) {
  struct Case {
    std::string id_attr;
    std::uint32_t expected;  // 0: a new id from the counter
    std::optional<std::uint32_t> mapped_from;
  };
  const Case cases[] = {
      {R"(id="5")", 5, 5},          {R"(id="1")", 0, 1},          {R"(id="-3")", 0, 0},
      {R"(id="1073741823")", 1073741823, 1073741823},              {R"(id="1073741824")", 0, 1073741824},
      {R"(id="12.9")", 12, 12},     {R"(id="x")", 0, std::nullopt}, {"", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    ShapeDeck deck;
    const auto shapes = deck.tree(sp(c.id_attr + R"( name="A")"));
    ASSERT_EQ(shapes.size(), 1u) << c.id_attr;
    // A fresh deck per case means a renumbered shape always gets the first counter value, 1001.
    const std::uint32_t expected = c.expected != 0 ? c.expected : 1001;
    EXPECT_EQ(shapes[0].id, expected) << c.id_attr;
    EXPECT_EQ(shapes[0].name, "A");
    if (c.mapped_from) {
      EXPECT_EQ(deck.state.id_map.at(*c.mapped_from), expected) << c.id_attr;
    } else {
      EXPECT_TRUE(deck.state.id_map.empty()) << c.id_attr;
    }
  }
}

// A repeated 5 draws 1001, and both 1s draw new ids since 1 is never kept. id_map keeps the first
// mapping of each file id: 5 stays 5 and 1 maps to 1002, not 1003.
TEST(ShapeTreeIds, RepeatedIdsAndRenumberAll) {
  ShapeDeck deck;
  const auto shapes = deck.tree(sp(R"(id="5")") + sp(R"(id="5")") + sp(R"(id="1")") + sp(R"(id="1")"));
  ASSERT_EQ(shapes.size(), 4u);
  EXPECT_EQ(shapes[0].id, 5u);
  EXPECT_EQ(shapes[1].id, 1001u);
  EXPECT_EQ(shapes[2].id, 1002u);
  EXPECT_EQ(shapes[3].id, 1003u);
  EXPECT_EQ(deck.state.id_map.at(5), 5u);
  EXPECT_EQ(deck.state.id_map.at(1), 1002u);

  // renumber_all sends even a free id like 7 to the counter, which continues at 1004 because the
  // deck's context persists while this state is new.
  ShapeReadState renumber;
  renumber.renumber_all = true;
  const auto fresh = read_shape_tree(deck.ctx(), deck.part(), renumber,
                                     testing::element_of("<spTree>" + sp(R"(id="7")") + sp(R"(id="7")") + "</spTree>"), 0);
  EXPECT_EQ(fresh[0].id, 1004u);
  EXPECT_EQ(fresh[1].id, 1005u);
  EXPECT_EQ(renumber.id_map.at(7), 1004u);
}

// Builds a cxnSp with file id 40, splicing the given attributes into stCxn and endCxn.
std::string connector(std::string_view start_id, std::string_view end_id) {
  return R"(<p:cxnSp><p:nvCxnSpPr><p:cNvPr id="40"/><p:cNvCxnSpPr><a:stCxn )" + std::string(start_id) +
         R"(/><a:endCxn )" + std::string(end_id) + R"(/></p:cNvCxnSpPr><p:nvPr/></p:nvCxnSpPr></p:cxnSp>)";
}

// A connector inside a group resolves file id 1, which became 1001, and keeps site idx 3. The
// unknown id 9 leaves no end. At top level, id 5 with no idx gives site 0, and an endCxn without
// id gives no end.
TEST(ShapeTreeConnectors, ReferencesFollowTheIdsGivenAtAnyDepth) {
  ShapeDeck deck;
  const auto shapes = deck.tree(sp(R"(id="1")") + sp(R"(id="5")") +
                                "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"6\"/></p:nvGrpSpPr>" +
                                connector(R"(id="1" idx="3")", R"(id="9")") + "</p:grpSp>" +
                                connector(R"(id="5")", R"(idx="2")"));
  ASSERT_EQ(shapes.size(), 4u);
  const auto& inner = std::get<kind::Connector>(std::get<kind::Group>(shapes[2].kind).children.at(0).kind);
  ASSERT_TRUE(inner.start);
  EXPECT_EQ(inner.start->shape_id, 1001u);  // file id 1 was renumbered
  EXPECT_EQ(inner.start->site, 3u);
  EXPECT_FALSE(inner.end);  // no shape carried id 9
  const auto& outer = std::get<kind::Connector>(shapes[3].kind);
  EXPECT_EQ(outer.start, (model::ConnectionRef{5, 0}));
  EXPECT_FALSE(outer.end);  // no id
}

// With no cNvPr id anywhere, id_map has no entry for 2, so the start stays empty.
TEST(ShapeTreeConnectors, TreeWithoutFileIdsDropsEveryConnection) {
  ShapeDeck deck;
  const auto shapes = deck.tree(
      R"(<p:cxnSp><p:nvCxnSpPr><p:cNvPr/><p:cNvCxnSpPr><a:stCxn id="2"/></p:cNvCxnSpPr></p:nvCxnSpPr></p:cxnSp>)");
  EXPECT_FALSE(std::get<kind::Connector>(shapes.at(0).kind).start);
}

// The 20001st top-level shape is refused with one log line, leaving 20000.
TEST(ShapeTreeBudget, StopsAtTwentyThousandShapes) {
  ShapeDeck deck;
  std::string body;
  for (int i = 0; i < 20'001; ++i) body += "<p:sp/>";
  testsupport::LogCapture log;
  EXPECT_EQ(deck.tree(body).size(), 20'000u);
  EXPECT_TRUE(log.contains("pptx: too many shapes in ppt/slides/slide1.xml"));

  // The group and its 20000 children bring shape_count to 20001, and the sibling after the group
  // is then refused.
  std::string group = "<p:grpSp>";
  for (int i = 0; i < 20'000; ++i) group += "<p:sp/>";
  group += "</p:grpSp><p:sp/>";
  const auto shapes = deck.tree(group);
  ASSERT_EQ(shapes.size(), 1u);  // the sibling after the group is not read
  EXPECT_EQ(std::get<kind::Group>(shapes[0].kind).children.size(), 20'000u);
  EXPECT_EQ(deck.state.shape_count, 20'001u);
}

// Groups at depths 0 to 32 are read, one per level, and the group at depth 32 comes back empty:
// the 34th group and the sp inside it are dropped with the nesting log.
TEST(ShapeTreeBudget, ThirtyFourNestedGroups) {
  ShapeDeck deck;
  std::string body;
  for (int i = 0; i < 34; ++i) body += "<p:grpSp>";
  body += "<p:sp/>";
  for (int i = 0; i < 34; ++i) body += "</p:grpSp>";
  testsupport::LogCapture log;
  const auto shapes = deck.tree(body);
  const model::Shape* level = &shapes.at(0);
  for (int depth = 0; depth < 32; ++depth) {
    const auto& children = std::get<kind::Group>(level->kind).children;
    ASSERT_EQ(children.size(), 1u) << depth;
    level = &children[0];
  }
  EXPECT_TRUE(std::get<kind::Group>(level->kind).children.empty());  // the group at depth 32
  EXPECT_TRUE(log.contains("pptx: group nesting too deep in ppt/slides/slide1.xml"));
}

// Only child elements whose local name matches exactly are shapes: SP is not, and text or property
// elements are skipped. sp with no prefix or any prefix counts.
TEST(ShapeTree, IgnoresOtherChildrenAndMatchesByLocalName) {
  ShapeDeck deck;
  EXPECT_TRUE(deck.tree("<p:nvGrpSpPr/><p:grpSpPr/><p:extLst/>text<p:SP/>").empty());
  EXPECT_EQ(deck.tree("<sp/><x:sp/>").size(), 2u);
}

// A title placeholder with only an xfrm gets an empty CustomGeometry, while an ordinary shape
// without geometry gets the default preset. useBgFill="1" wins over the solidFill.
TEST(ShapeTree, PlaceholderGeometryAndBackgroundFill) {
  ShapeDeck deck;
  const std::string ph = R"(<p:nvSpPr><p:cNvPr id="2"/><p:cNvSpPr/><p:nvPr><p:ph type="title"/></p:nvPr></p:nvSpPr>)";
  const std::string xfrm_only = R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="12700" cy="12700"/></a:xfrm></p:spPr>)";
  const auto shapes = deck.tree("<p:sp>" + ph + xfrm_only + "</p:sp>" + sp(R"(id="3")", xfrm_only) +
                                "<p:sp>" + ph + R"(<p:spPr><a:prstGeom prst="ellipse"/></p:spPr></p:sp>)" +
                                R"(<p:sp useBgFill="1"><p:spPr><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></p:spPr></p:sp>)");
  ASSERT_EQ(shapes.size(), 4u);
  EXPECT_EQ(shapes[0].geometry, model::Geometry(model::CustomGeometry{}));
  EXPECT_EQ(shapes[0].placeholder->placeholder_type, model::PlaceholderType::title);
  EXPECT_EQ(shapes[1].geometry, model::Geometry(model::PresetGeometry{}));
  EXPECT_EQ(std::get<model::PresetGeometry>(shapes[2].geometry).name, "ellipse");
  EXPECT_EQ(shapes[3].fill, std::optional<model::Fill>(model::UseBackgroundFill{}));
}

// chOff 0,0 and chExt 1270 by -5 give a child frame of 0, 0, 0.1, 0 after clamping, and rot 60000
// is 1 degree. Without chOff or chExt the child frame copies the group's own off and ext, 1, 2,
// 10, 20. A bare grpSp has a default child frame and no transform.
TEST(ShapeTree, GroupChildFrames) {
  ShapeDeck deck;
  const auto shapes = deck.tree(
      R"(<p:grpSp><p:grpSpPr><a:xfrm rot="60000"><a:off x="12700" y="25400"/><a:ext cx="127000" cy="254000"/>)"
      R"(<a:chOff x="0" y="0"/><a:chExt cx="1270" cy="-5"/></a:xfrm></p:grpSpPr></p:grpSp>)"
      R"(<p:grpSp><p:grpSpPr><a:xfrm><a:off x="12700" y="25400"/><a:ext cx="127000" cy="254000"/></a:xfrm></p:grpSpPr></p:grpSp>)"
      R"(<p:grpSp/>)");
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(std::get<kind::Group>(shapes[0].kind).child_transform, (model::Transform2D{0, 0, 0.1, 0}));
  EXPECT_EQ(shapes[0].transform->rotation, 1.0);
  EXPECT_EQ(std::get<kind::Group>(shapes[1].kind).child_transform, (model::Transform2D{1, 2, 10, 20}));
  EXPECT_EQ(std::get<kind::Group>(shapes[2].kind).child_transform, model::Transform2D{});
  EXPECT_FALSE(shapes[2].transform);
}

// hidden="on" reads as true, and decorative comes from the a16 extension. Four lock flags leave
// locked false, while all eight on the picture set it. A bogus type falls back to body, idx -4 to
// 0, and orient Vert is not vertical. An empty ph on a pic becomes obj.
TEST(ShapeTree, NonVisualProperties) {
  ShapeDeck deck;
  const auto shapes = deck.tree(
      R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="N" descr="D" title="T" hidden="on">)"
      R"(<a:extLst><a:ext><a16:decorative val="1"/></a:ext></a:extLst></p:cNvPr>)"
      R"(<p:cNvSpPr txBox="1"><a:spLocks noGrp="1" noRot="1" noMove="1" noResize="1"/></p:cNvSpPr>)"
      R"(<p:nvPr><p:ph type="bogus" idx="-4" orient="Vert" sz="half" hasCustomPrompt="true"/></p:nvPr></p:nvSpPr></p:sp>)"
      R"(<p:pic><p:nvPicPr><p:cNvPr id="8"/><p:cNvPicPr><a:picLocks noGrp="1" noRot="1" noMove="1" noResize="1")"
      R"( noEditPoints="1" noAdjustHandles="1" noChangeArrowheads="1" noChangeShapeType="1"/></p:cNvPicPr>)"
      R"(<p:nvPr><p:ph/></p:nvPr></p:nvPicPr></p:pic>)");
  ASSERT_EQ(shapes.size(), 2u);
  const model::Shape& s = shapes[0];
  EXPECT_EQ(s.description, "D");
  EXPECT_EQ(s.title, "T");
  EXPECT_TRUE(s.hidden);
  EXPECT_TRUE(s.decorative);
  EXPECT_TRUE(s.text_box);
  EXPECT_FALSE(s.locked);  // noEditPoints and the rest are absent
  EXPECT_EQ(s.placeholder, (model::Placeholder{"half", 0, false, true, model::PlaceholderType::body}));
  EXPECT_TRUE(shapes[1].locked);
  EXPECT_EQ(shapes[1].placeholder->placeholder_type, model::PlaceholderType::obj);
}

// Starting from 19999 shapes, one picture comes back and shape_count ends exactly at 20000, so
// control pictures count against the same limit as the tree.
TEST(ShapeTree, ControlPicturesShareTheBudget) {
  ShapeDeck deck;
  ShapeReadState state;
  state.shape_count = 19'999;
  const auto controls = testing::element_of(
      R"(<p:controls><p:control/><p:control><p:pic><p:nvPicPr><p:cNvPr id="3"/></p:nvPicPr>)"
      R"(<p:blipFill><a:blip r:embed="rId2"/></p:blipFill></p:pic></p:control>)"
      R"(<p:control><p:pic/></p:control></p:controls>)");
  const auto pictures = read_control_pictures(deck.ctx(), deck.part(), state, controls);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<kind::Picture>(pictures[0].kind));
  EXPECT_EQ(state.shape_count, 20'000u);
}

// An unknown graphicData gets the last URI segment as its label and keeps the whole frame's XML.
// An OLE object is labelled by its name attribute, and 12700 EMU reads as x 1.
TEST(ShapeTree, GraphicFrameKeepsItsXmlAndLabel) {
  ShapeDeck deck;
  const auto shapes = deck.tree(
      R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="3" name="F"/></p:nvGraphicFramePr>)"
      R"(<p:xfrm><a:off x="12700" y="0"/><a:ext cx="0" cy="0"/></p:xfrm><a:graphic>)"
      R"(<a:graphicData uri="http://example.com/things/widget"/></a:graphic></p:graphicFrame>)"
      R"(<p:graphicFrame><a:graphic><a:graphicData uri="x"><p:oleObj name="Sheet"/></a:graphicData></a:graphic></p:graphicFrame>)");
  ASSERT_EQ(shapes.size(), 2u);
  const auto& frame = std::get<kind::OtherGraphic>(shapes[0].kind);
  EXPECT_EQ(frame.label, "widget");
  EXPECT_TRUE(frame.graphic_data_xml.starts_with("<p:graphicFrame"));
  EXPECT_EQ(shapes[0].transform->x, 1.0);
  EXPECT_EQ(std::get<kind::OtherGraphic>(shapes[1].kind).label, "Sheet");
}

}  // namespace
}  // namespace vantrel::pptx
