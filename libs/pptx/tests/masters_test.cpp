/*
 * Reads slide masters, their layouts and slide backgrounds out of decks built in memory.
 * `two_master_deck` sets up a presentation with two masters that share one layout. The tests check
 * the order in which layouts are claimed, the attributes read from each layout, the fallback theme
 * and name, the Blank layout made for a master with no layouts, and the cap on layout candidates.
 * `read_background` is called directly against a bare reader for each bg form.
 */
#include <gtest/gtest.h>

#include "read/masters/masters.hpp"
#include "read_presentation_test_util.hpp"

namespace vantrel::pptx {
namespace {

using testing::BareReader;
using testing::load_deck;
using testing::reader_namespaces;
using testing::xml_of;
using testsupport::DeckBuilder;
using testsupport::DeckRelationship;
using testsupport::relationships_xml;

// The clrMap carries an xmlns:x declaration next to bg1 and tx1; the first test expects only the
// two mapping attributes as entries, so declarations are not read as color mappings.
std::string master_xml(std::string_view c_sld_attributes, std::string_view layout_ids) {
  return "<p:sldMaster " + reader_namespaces() + "><p:cSld " + std::string(c_sld_attributes) +
         "><p:spTree/></p:cSld><p:clrMap xmlns:x=\"urn:x\" bg1=\"lt1\" tx1=\"dk1\"/>" + std::string(layout_ids) +
         "</p:sldMaster>";
}

// `attributes` goes into the sldLayout start tag and `rest` follows the cSld, so overrides and
// extLst land after the name.
std::string layout_xml(std::string_view attributes, std::string_view name, std::string_view rest = "") {
  return "<p:sldLayout " + reader_namespaces() + " " + std::string(attributes) + "><p:cSld name=\"" +
         std::string(name) + "\"/>" + std::string(rest) + "</p:sldLayout>";
}

// Two masters; the first relates to layouts A, B, C and lists B, A; the
// second relates only to A, which the first already took.
DeckBuilder two_master_deck() {
  // The presentation's relationships name the masters as rId1 and rIdM2, and the sldMasterIdLst
  // gives them in that order.
  DeckBuilder deck;
  deck.set_part("ppt/presentation.xml",
                "<p:presentation " + reader_namespaces() +
                    "><p:sldMasterIdLst><p:sldMasterId r:id=\"rId1\"/><p:sldMasterId r:id=\"rIdM2\"/>"
                    "</p:sldMasterIdLst></p:presentation>");
  deck.set_part("ppt/_rels/presentation.xml.rels",
                relationships_xml(std::vector<DeckRelationship>{{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
                                                                {"rIdM2", "slideMaster", "slideMasters/slideMaster2.xml"}}));
  // The first master lists B before A. C is related but not listed, and the test expects it after
  // the listed ones.
  deck.set_part("ppt/slideMasters/slideMaster1.xml",
                master_xml("name=\"First\"", "<p:sldLayoutIdLst><p:sldLayoutId r:id=\"rIdB\"/><p:sldLayoutId r:id=\"rIdA\"/>"
                                             "</p:sldLayoutIdLst>"));
  deck.set_part("ppt/slideMasters/_rels/slideMaster1.xml.rels",
                relationships_xml(std::vector<DeckRelationship>{{"rIdA", "slideLayout", "../slideLayouts/a.xml"},
                                                                {"rIdB", "slideLayout", "../slideLayouts/b.xml"},
                                                                {"rIdC", "slideLayout", "../slideLayouts/c.xml"},
                                                                {"rIdT", "theme", "../theme/theme1.xml"}}));
  deck.set_part("ppt/slideMasters/slideMaster2.xml", master_xml("", ""));
  // This target differs only in case from the first master's a.xml. The test expects it to count
  // as the layout the first master has already taken, and theme/missing.xml is never set.
  deck.set_part("ppt/slideMasters/_rels/slideMaster2.xml.rels",
                relationships_xml(std::vector<DeckRelationship>{{"rIdA", "slideLayout", "../slideLayouts/A.xml"},
                                                                {"rIdT", "theme", "../theme/missing.xml"}}));
  // masterClrMapping means the layout keeps the master's color map, so no override is stored.
  deck.set_part("ppt/slideLayouts/a.xml", layout_xml("", "A", "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>"));
  // showMasterSp="0" turns master shapes off. An empty extLst is still recorded, as empty text.
  deck.set_part("ppt/slideLayouts/b.xml",
                layout_xml("type=\"title\" showMasterSp=\"0\"", "B",
                           "<p:clrMapOvr><a:overrideClrMapping bg1=\"dk1\" tx1=\"lt1\"/></p:clrMapOvr><p:extLst/>"));
  // An unreadable showMasterSp value leaves master shapes shown.
  deck.set_part("ppt/slideLayouts/c.xml", layout_xml("showMasterSp=\"maybe\"", "C"));
  return deck;
}

// Ids grow in reading order: the master first, then its layouts in the order it claims them.
TEST(Masters, LayoutsClaimedOnceInOrderWithBlank) {
  const model::Presentation p = load_deck(two_master_deck()).presentation;
  ASSERT_EQ(p.masters.size(), 2u);
  const model::SlideMaster& first = *p.masters[0];
  EXPECT_EQ(first.name, "First");
  EXPECT_EQ(first.theme.name, "Office Theme");
  EXPECT_EQ(first.color_map.entries, (std::vector<std::pair<std::string, std::string>>{{"bg1", "lt1"}, {"tx1", "dk1"}}));
  ASSERT_EQ(first.layouts.size(), 3u);
  EXPECT_EQ(first.layouts[0].name, "B");
  EXPECT_EQ(first.layouts[1].name, "A");
  EXPECT_EQ(first.layouts[2].name, "C");
  EXPECT_LT(first.id, first.layouts[0].id);
  EXPECT_LT(first.layouts[0].id, first.layouts[1].id);

  const model::SlideLayout& b = first.layouts[0];
  EXPECT_EQ(b.layout_type, model::SlideLayoutType::title);
  EXPECT_FALSE(b.show_master_shapes);
  ASSERT_TRUE(b.color_map_override.has_value());
  EXPECT_EQ(b.color_map_override->entries.size(), 2u);
  EXPECT_EQ(b.extension_xml, "") << "an empty extLst is kept as empty text";
  const model::SlideLayout& a = first.layouts[1];
  EXPECT_EQ(a.layout_type, model::SlideLayoutType::cust);
  EXPECT_TRUE(a.show_master_shapes);
  EXPECT_FALSE(a.color_map_override.has_value()) << "masterClrMapping keeps the master's map";
  EXPECT_FALSE(a.extension_xml.has_value());
  EXPECT_TRUE(first.layouts[2].show_master_shapes);

  const model::SlideMaster& second = *p.masters[1];
  // With no theme part, the master keeps the default theme and, having no cSld name, takes the
  // theme's name.
  EXPECT_EQ(second.theme, model::default_theme()) << "a missing theme part keeps the default theme";
  EXPECT_EQ(second.name, model::default_theme().name) << "no cSld name takes the theme's name";
  ASSERT_EQ(second.layouts.size(), 1u) << "layout A belongs to the first master";
  // A master left with no layouts gets a generated Blank layout, whose id comes after the
  // master's.
  EXPECT_EQ(second.layouts[0].name, "Blank");
  EXPECT_EQ(second.layouts[0].layout_type, model::SlideLayoutType::blank);
  EXPECT_GT(second.layouts[0].id, second.id);
}

// Of the 1200 layout relationships only l999 and l1000 have parts. The expected result is that the
// first 1000 candidates (rId0..rId999) are examined, so l999 is read and l1000 is never reached.
// No Blank layout is added, because one layout was found.
TEST(Masters, LayoutCandidatesStopAtTheLimit) {
  DeckBuilder deck;
  std::vector<DeckRelationship> rels;
  for (int i = 0; i < 1'200; ++i)
    rels.push_back({"rId" + std::to_string(i), "slideLayout", "../slideLayouts/l" + std::to_string(i) + ".xml"});
  deck.set_part("ppt/slideMasters/slideMaster1.xml", master_xml("", ""));
  deck.set_part("ppt/slideMasters/_rels/slideMaster1.xml.rels", relationships_xml(rels));
  deck.set_part("ppt/slideLayouts/l999.xml", layout_xml("", "last examined"));
  deck.set_part("ppt/slideLayouts/l1000.xml", layout_xml("", "beyond the limit"));
  const model::Presentation p = load_deck(deck).presentation;
  ASSERT_EQ(p.masters.size(), 1u);
  ASSERT_EQ(p.masters[0]->layouts.size(), 1u);
  EXPECT_EQ(p.masters[0]->layouts[0].name, "last examined");
}

TEST(Masters, Backgrounds) {
  BareReader reader;
  // Each call parses the given cSld fragment and reads its background with the bare reader's
  // context and part.
  const auto bg = [&](std::string_view xml) { return read_background(reader.ctx(), reader.part(), xml_of(xml)); };
  using model::background::Properties;
  using model::background::Reference;
  // No bg element, or one with neither bgPr nor bgRef, gives no background at all.
  EXPECT_FALSE(bg("<p:cSld/>").has_value());
  EXPECT_FALSE(bg("<p:cSld><p:bg/></p:cSld>").has_value());
  // A bgPr with no fill child reads as NoFill.
  EXPECT_EQ(bg("<p:cSld><p:bg><p:bgPr/></p:bg></p:cSld>"), model::Background{Properties{model::NoFill{}}});
  const model::Background reference_1003{Reference{model::scheme_color(model::SchemeColor::accent2), 1003}};
  // A child that is not a color (a:x) is skipped and the schemeClr after it is used.
  EXPECT_EQ(bg("<p:cSld><p:bg><p:bgRef idx=\"1003\"><a:x/><a:schemeClr val=\"accent2\"/></p:bgRef></p:bg></p:cSld>"),
            reference_1003);
  EXPECT_EQ(bg("<p:cSld><p:bg><p:bgRef/></p:bg></p:cSld>"), model::Background{Reference{}});
  const model::Background clamped{Reference{model::scheme_color(model::SchemeColor::bg1), 0}};
  // A negative idx is clamped to 0.
  EXPECT_EQ(bg("<p:cSld><p:bg><p:bgRef idx=\"-4\"/></p:bg></p:cSld>"), clamped);
  const model::Background red{Properties{model::SolidFill{model::rgb_color(model::pack_rgba(255, 0, 0, 255))}}};
  EXPECT_EQ(bg("<p:cSld><p:bg><p:bgRef idx=\"1001\"/><p:bgPr><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"
               "</p:bgPr></p:bg></p:cSld>"),
            red)
      << "bgPr wins over bgRef";
}

}  // namespace
}  // namespace vantrel::pptx
