/*
 * Tests how the slide parts of a loaded deck become model slides: the layout link, the hidden and
 * master-shape flags, the colour map override, notes text, shape order with control pictures, and
 * the extension list. Small helpers build slide, shape and notes XML as plain strings. deck_of
 * writes those strings into a DeckBuilder, wires the first master to two layouts and loads the
 * whole deck. Each test therefore checks only the resulting model::Presentation and never the
 * parts themselves.
 */
#include <gtest/gtest.h>

#include "read_presentation_test_util.hpp"
#include "vantrel/model/text.hpp"

namespace vantrel::pptx {
namespace {

using testing::load_deck;
using testing::reader_namespaces;
using testsupport::DeckBuilder;
using testsupport::DeckRelationship;
using testsupport::relationships_xml;

// The nvPr holds the given placeholder XML, or nothing for a plain shape. The one paragraph gets a
// run only when text is non-empty, so an empty text gives a paragraph without runs. The lstStyle
// with an lvl1pPr lets the notes test check that notes keep no list style.
std::string sp(int id, std::string_view ph, std::string_view text) {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) + "\" name=\"s\"/><p:cNvSpPr/><p:nvPr>" +
         std::string(ph) + "</p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle><a:lvl1pPr algn=\"r\"/>"
         "</a:lstStyle><a:p>" + (text.empty() ? "" : "<a:r><a:t>" + std::string(text) + "</a:t></a:r>") +
         "</a:p></p:txBody></p:sp>";
}

// Shapes go into spTree exactly as given, so callers can nest groups and mix placeholder and plain
// shapes in any order.
std::string notes_xml(std::string_view shapes) {
  return "<p:notes " + reader_namespaces() + "><p:cSld><p:spTree>" + std::string(shapes) +
         "</p:spTree></p:cSld></p:notes>";
}

// The attributes are pasted raw after the namespaces, so callers can pass an empty string or flag
// values that are not booleans.
std::string slide_xml(std::string_view attributes, std::string_view children) {
  return "<p:sld " + reader_namespaces() + " " + std::string(attributes) + ">" + std::string(children) + "</p:sld>";
}

// Slides of one deck, each given as its part text and its relationships
// after the layout's (rId1), with a second layout for the first master.
model::Presentation deck_of(const std::vector<std::pair<std::string, std::vector<DeckRelationship>>>& slides,
                            const std::vector<std::pair<std::string, std::string>>& extra_parts = {}) {
  // add_slide("") registers slide i+1. Its part text is then replaced wholesale, so
  // slides[i].first must be a whole p:sld document.
  DeckBuilder deck;
  for (std::size_t i = 0; i < slides.size(); ++i) {
    deck.add_slide("");
    const std::string n = std::to_string(i + 1);
    deck.set_part("ppt/slides/slide" + n + ".xml", slides[i].first);
    // With an empty list the slide's rels part is not overwritten here.
    if (!slides[i].second.empty())
      deck.set_part("ppt/slides/_rels/slide" + n + ".xml.rels", relationships_xml(slides[i].second));
  }
  // The master lists slideLayout1 as rId1 and slideLayout2 as rId3. The tests then expect
  // layouts[0] to be layout 1 and layouts[1] to be layout 2.
  deck.set_part("ppt/slideMasters/_rels/slideMaster1.xml.rels",
                relationships_xml(std::vector<DeckRelationship>{{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"},
                                                                {"rId2", "theme", "../theme/theme1.xml"},
                                                                {"rId3", "slideLayout", "../slideLayouts/slideLayout2.xml"}}));
  // A bare layout with only a named cSld, the target of the master's rId3.
  deck.set_part("ppt/slideLayouts/slideLayout2.xml", "<p:sldLayout " + reader_namespaces() + "><p:cSld name=\"Two\"/></p:sldLayout>");
  // Extra parts are written last, so they can also replace any part set above.
  for (const auto& [name, text] : extra_parts) deck.set_part(name, text);
  return load_deck(deck).presentation;
}

// Slide 1 turns both flags off with "0" and "false" and links layout 2. Slide 2 gives flag values
// that are not booleans, which leave it shown with master shapes on, and its first slideLayout
// relationship targets a slide. Slide 3 has only an image relationship and no cSld.
TEST(Slides, LayoutLinkFlagsAndColorMapOverride) {
  const DeckRelationship layout2{"rId1", "slideLayout", "../slideLayouts/slideLayout2.xml"};
  // Typed as a slideLayout relationship, yet its target is a slide part.
  const DeckRelationship not_a_layout{"rId1", "slideLayout", "../slides/slide1.xml"};
  const model::Presentation p = deck_of({
      {slide_xml("show=\"0\" showMasterSp=\"false\"",
                 "<p:clrMapOvr><a:overrideClrMapping bg1=\"dk1\" xmlns:q=\"urn:q\" tx1=\"lt1\"/></p:clrMapOvr>"),
       {layout2}},
      {slide_xml("show=\"perhaps\" showMasterSp=\"no\"", "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>"),
       {not_a_layout, {"rId2", "slideLayout", "../slideLayouts/slideLayout2.xml"}}},
      {slide_xml("", ""), {{"rId9", "image", "../media/x.png"}}},
  });
  ASSERT_EQ(p.slides.size(), 3u);
  const auto& layouts = p.masters[0]->layouts;
  ASSERT_EQ(layouts.size(), 2u);
  const model::Slide& first = *p.slides[0];
  // layouts[1] is slideLayout2, reached through the master's rId3.
  EXPECT_EQ(first.layout_id, layouts[1].id);
  EXPECT_TRUE(first.hidden);
  EXPECT_FALSE(first.show_master_shapes);
  ASSERT_TRUE(first.color_map_override.has_value());
  // Only the mapping attributes become entries, in document order; the xmlns:q declaration between
  // them is not one.
  EXPECT_EQ(first.color_map_override->entries,
            (std::vector<std::pair<std::string, std::string>>{{"bg1", "dk1"}, {"tx1", "lt1"}}));
  const model::Slide& second = *p.slides[1];
  EXPECT_EQ(second.layout_id, layouts[0].id) << "only the first slideLayout relationship is looked at";
  EXPECT_FALSE(second.hidden);
  EXPECT_TRUE(second.show_master_shapes);
  // masterClrMapping means no override at all, so the optional stays empty.
  EXPECT_FALSE(second.color_map_override.has_value());
  const model::Slide& third = *p.slides[2];
  EXPECT_EQ(third.layout_id, layouts[0].id) << "no slideLayout relationship: the default layout";
  EXPECT_TRUE(third.name.empty());
  EXPECT_TRUE(third.shapes.empty()) << "a slide without cSld is still produced";
}

// n1 holds a sldImg placeholder, a group with a typeless placeholder, and a top-level body
// placeholder; only the body placeholder's text is expected. Slide 2 targets N1.xml, which differs
// only in letter case, and still gets the same shared notes. n2 puts an empty idx 1 placeholder
// before idx 2, n3 has no placeholder, and slide 5 targets a part that does not exist.
TEST(Slides, NotesTextFromTheFirstBodyPlaceholder) {
  const std::string title = sp(2, "<p:ph type=\"sldImg\"/>", "image");
  const std::vector<std::pair<std::string, std::string>> notes = {
      {"ppt/notesSlides/n1.xml", notes_xml(title + "<p:grpSp>" + sp(9, "<p:ph/>", "grouped") + "</p:grpSp>" +
                                            sp(3, "<p:ph type=\"body\" idx=\"1\"/>", "Say this"))},
      {"ppt/notesSlides/n2.xml", notes_xml(sp(2, "<p:ph idx=\"1\"/>", "") + sp(3, "<p:ph idx=\"2\"/>", "later"))},
      {"ppt/notesSlides/n3.xml", notes_xml(sp(2, "", "not a placeholder"))},
  };
  // Every slide also gets rId3 pointing at n1. Slide 5 still expects empty notes, which shows that
  // this later link is never used.
  const auto with_notes = [](std::string_view target) {
    return std::vector<DeckRelationship>{{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"},
                                         {"rId2", "notesSlide", std::string(target)},
                                         {"rId3", "notesSlide", "../notesSlides/n1.xml"}};
  };
  const model::Presentation p = deck_of({{slide_xml("", ""), with_notes("../notesSlides/n1.xml")},
                                         {slide_xml("", ""), with_notes("../notesSlides/N1.xml")},
                                         {slide_xml("", ""), with_notes("../notesSlides/n2.xml")},
                                         {slide_xml("", ""), with_notes("../notesSlides/n3.xml")},
                                         {slide_xml("", ""), with_notes("../notesSlides/missing.xml")}},
                                        notes);
  ASSERT_EQ(p.slides.size(), 5u);
  const model::TextBody& said = *p.slides[0]->notes;
  EXPECT_EQ(model::join_lines(said), "Say this");
  EXPECT_TRUE(said.list_style.levels.empty()) << "notes keep no list style";
  EXPECT_EQ(*p.slides[1]->notes, said) << "a shared notes part gives equal text";
  EXPECT_TRUE(p.slides[1]->notes.shares_with(p.slides[0]->notes)) << "and one copy of it";
  // n2's first placeholder has idx 1 and no type, yet it counts as the body. Its empty text wins
  // over "later" in idx 2.
  EXPECT_EQ(*p.slides[2]->notes, model::TextBody{}) << "the first body placeholder decides, even when empty";
  // n3 has only a plain shape, so its text is not taken and the notes are an empty body.
  EXPECT_EQ(*p.slides[3]->notes, model::TextBody{});
  EXPECT_EQ(*p.slides[4]->notes, model::TextBody{}) << "only the first notesSlide relationship is used";
}

// The p:pic inside p:controls is read after the spTree shapes, so it comes second, behind the
// plain shape "a".
TEST(Slides, ShapesThenControlPictures) {
  const std::string pic =
      "<p:pic><p:nvPicPr><p:cNvPr id=\"7\" name=\"ctl\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill/><p:spPr/></p:pic>";
  const model::Presentation p = deck_of({{slide_xml("", "<p:cSld name=\"Named\"><p:spTree>" + sp(5, "", "a") +
                                                           "</p:spTree><p:controls><p:control>" + pic +
                                                           "</p:control></p:controls></p:cSld>"),
                                          {}}});
  ASSERT_EQ(p.slides.size(), 1u);
  const model::Slide& slide = *p.slides[0];
  EXPECT_EQ(slide.name, "Named");
  ASSERT_EQ(slide.shapes.size(), 2u);
  EXPECT_EQ(slide.shapes[1].name, "ctl");
}

// In the first slide, an ext has a child with an r:embed relationship reference. That drops the
// whole extLst, including the second, empty ext. The second slide keeps its single ext.
TEST(Slides, ExtensionListDroppedWhenItReferencesARelationship) {
  const model::Presentation p = deck_of({
      {slide_xml("", "<p:extLst><p:ext uri=\"u\"><x:y xmlns:x=\"urn:x\" r:embed=\"rId4\"/></p:ext><p:ext/></p:extLst>"), {}},
      {slide_xml("", "<p:extLst><p:ext uri=\"u\"/></p:extLst>"), {}},
  });
  ASSERT_EQ(p.slides.size(), 2u);
  EXPECT_FALSE(p.slides[0]->extension_xml.has_value());
  // The stored XML is the ext element alone, without the extLst wrapper, and the p namespace is
  // declared on it.
  EXPECT_EQ(p.slides[1]->extension_xml, "<p:ext uri=\"u\" xmlns:p=\"" + std::string(testsupport::kNsP) + "\"/>");
}

}  // namespace
}  // namespace vantrel::pptx
