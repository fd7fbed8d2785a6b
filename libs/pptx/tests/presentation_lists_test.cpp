/*
 * Checks how the presentation reader fills the model from the lists in the presentation part and
 * from its linked property parts. It covers section lists and leftover extension text, custom
 * shows, guides from the view properties and slide-show properties. Each test builds a small deck
 * with deck_with, reads it with load_deck and compares model fields. Some tests push a list one
 * past its cap to show where reading stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "read_presentation_test_util.hpp"

namespace vantrel::pptx {
namespace {

using testing::load_deck;
using testing::reader_namespaces;
using testsupport::DeckBuilder;
using testsupport::DeckRelationship;
using testsupport::relationships_xml;

// Extension uri that the extension-text test expects to be left out of extension_xml. The section
// test shows that section lists are found under any uri, not only this one.
constexpr std::string_view kSectionUri = "{521415D9-36F7-43E2-AB2F-B90AF26B5E84}";
// The root element built by deck_with declares only p, a and r, so every p14 sectionLst start tag
// carries this declaration itself.
constexpr std::string_view kP14 = "xmlns:p14=\"http://schemas.microsoft.com/office/powerpoint/2010/main\"";

// A deck of `slides` slides (sldId 256 and up, relationships rId3 and up)
// whose presentation part ends with `tail` and whose presentation
// relationships add `extra`.
DeckBuilder deck_with(int slides, const std::string& tail, std::vector<DeckRelationship> extra = {}) {
  DeckBuilder deck;
  // The master and theme take rId1 and rId2, so slide i gets rId(3+i) and sldId 256+i. For
  // example, slides = 2 gives rId3 with id 256 and rId4 with id 257.
  std::vector<DeckRelationship> rels = {{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
                                        {"rId2", "theme", "theme/theme1.xml"}};
  std::string list;
  for (int i = 0; i < slides; ++i) {
    // Each empty slide is expected at slides/slide<i+1>.xml, the path the relationship target on
    // the next line names.
    deck.add_slide("");
    rels.push_back({"rId" + std::to_string(3 + i), "slide", "slides/slide" + std::to_string(i + 1) + ".xml"});
    list += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"rId" + std::to_string(3 + i) + "\"/>";
  }
  // Extras come after the slide relationships. An extra that reuses a slide's id, such as rId4 in
  // the custom show test, is therefore the later record of that id.
  rels.insert(rels.end(), extra.begin(), extra.end());
  // Tail goes right after sldIdLst, so callers can append extLst, custShowLst or nothing.
  deck.set_part("ppt/presentation.xml",
                "<p:presentation " + reader_namespaces() +
                    "><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>"
                    "<p:sldIdLst>" + list + "</p:sldIdLst>" + tail + "</p:presentation>");
  // Replaces the builder's own presentation relationships with the master, theme, slide and extra
  // list built here.
  deck.set_part("ppt/_rels/presentation.xml.rels", relationships_xml(rels));
  return deck;
}

// Wraps body in a p:ext element carrying the given uri.
std::string ext(std::string_view uri, const std::string& body) {
  return "<p:ext uri=\"" + std::string(uri) + "\">" + body + "</p:ext>";
}

TEST(PresentationLists, SectionsFromAnyExtension) {
  // Section A lists 256, 999, an unknown p14:x, 257 and an sldId with no id. Only 256 and 257 name
  // slides, so A keeps two. The trailing bare section has neither name nor list.
  std::string sections = "<p14:sectionLst " + std::string(kP14) + ">";
  sections += "<p14:section name=\"A\"><p14:sldIdLst><p14:sldId id=\"256\"/><p14:sldId id=\"999\"/>"
              "<p14:x/><p14:sldId id=\"257\"/><p14:sldId/></p14:sldIdLst></p14:section><p14:other/>";
  sections += "<p14:section/></p14:sectionLst>";
  // The first extension has an unrelated uri and hides its list inside a wrap element, yet it is
  // the one read. The second extension's list, under the section uri, is ignored.
  const std::string tail = "<p:extLst>" + ext("{any}", "<wrap>" + sections + "</wrap>") +
                           ext(kSectionUri, "<p14:sectionLst " + std::string(kP14) +
                                                "><p14:section name=\"Second\"/></p14:sectionLst>") +
                           "</p:extLst>";
  const model::Presentation p = load_deck(deck_with(2, tail)).presentation;
  ASSERT_EQ(p.slides.size(), 2u);
  ASSERT_EQ(p.sections.size(), 2u) << "the first sectionLst alone";
  EXPECT_EQ(p.sections[0].name, "A");
  // Section slide ids are the model ids given to the slides, not the sldId values 256 and 257.
  EXPECT_EQ(p.sections[0].slide_ids, (std::vector<std::uint32_t>{p.slides[0]->id, p.slides[1]->id}));
  EXPECT_EQ(p.sections[1], model::Section{});

  // Here the extension with the section uri is empty and the list sits in a later uri-less ext, so
  // an empty first extension does not stop the search.
  std::string many = "<p:extLst>" + ext(kSectionUri, "") + "<p:ext><p14:sectionLst " + std::string(kP14) + ">";
  for (int i = 0; i < 10'001; ++i) many += "<p14:section name=\"" + std::to_string(i) + "\"/>";
  many += "</p14:sectionLst></p:ext></p:extLst>";
  const model::Presentation capped = load_deck(deck_with(1, many)).presentation;
  // The cap is 10,000: sections "0" through "9999" are kept and "10000" is dropped.
  ASSERT_EQ(capped.sections.size(), 10'000u);
  EXPECT_EQ(capped.sections.back().name, "9999");
}

TEST(PresentationLists, ExtensionTextLeavesOutSectionsAndReferences) {
  const std::string kept = ext("{keep}", "<q:x xmlns:q=\"urn:q\" a:b=\"1\"/>");
  // Of the four children, the section extension is dropped. {ref} is dropped because it holds an
  // r:id reference. p:notExt is dropped because it is not an ext element. Only {keep} survives.
  const std::string tail = "<p:extLst>" + ext(kSectionUri, "<p14:sectionLst " + std::string(kP14) + "/>") +
                           ext("{ref}", "<x><y r:id=\"rId9\"/></x>") + "<p:notExt/>" + kept + "</p:extLst>";
  const model::Presentation p = load_deck(deck_with(1, tail)).presentation;
  ASSERT_TRUE(p.extension_xml.has_value());
  // The fragment gains xmlns:p and xmlns:a from the root because it uses p:ext and the a:b
  // attribute. xmlns:r is not added, since nothing in it uses r. The local xmlns:q stays as
  // written.
  EXPECT_EQ(*p.extension_xml, "<p:ext uri=\"{keep}\" xmlns:p=\"" + std::string(testsupport::kNsP) + "\" xmlns:a=\"" +
                                  std::string(testsupport::kNsA) + "\"><q:x xmlns:q=\"urn:q\" a:b=\"1\"/></p:ext>")
      << "only the root declarations the fragment uses";

  const std::string only_sections = "<p:extLst>" + ext(kSectionUri, "") + "</p:extLst>";
  // With only the section extension present, nothing is left, so extension_xml is an empty
  // optional rather than an empty string.
  EXPECT_FALSE(load_deck(deck_with(1, only_sections)).presentation.extension_xml.has_value());
}

TEST(PresentationLists, CustomShowsKeepOnlySlides) {
  // Entries point to rId4, a notes slide, a layout, an unknown id, no r:id at all, and rId3. Only
  // the two slide relationships count, and they keep their list order. The second custShow has no
  // name, id or list.
  const std::string tail =
      "<p:custShowLst><p:custShow name=\"Short\" id=\"7\"><p:sldLst><p:sld r:id=\"rId4\"/><p:sld r:id=\"rIdN\"/>"
      "<p:sld r:id=\"rIdL\"/><p:sld r:id=\"rIdZ\"/><p:sld/><p:sld r:id=\"rId3\"/></p:sldLst></p:custShow>"
      "<p:custShow/></p:custShowLst>";
  const model::Presentation p =
      load_deck(deck_with(2, tail, {{"rIdN", "notesSlide", "notesSlides/notesSlide1.xml"},
                                    {"rIdL", "slideLayout", "slideLayouts/slideLayout1.xml"},
                                    {"rId4", "slide", "slides/slide1.xml"}}))
          .presentation;
  ASSERT_EQ(p.custom_shows.size(), 2u);
  EXPECT_EQ(p.custom_shows[0].name, "Short");
  // rId4 is first the deck_with slide relationship to slide 2, then the extra record to slide 1.
  // It resolves to slide 2, so the show is slide 2 then slide 1.
  EXPECT_EQ(p.custom_shows[0].slide_ids, (std::vector<std::uint32_t>{p.slides[1]->id, p.slides[0]->id}))
      << "the first relationship of an id wins";
  EXPECT_EQ(p.custom_shows[1], model::CustomShow{});
}

TEST(PresentationLists, GuidesOfTheFirstViewProperties) {
  // Six guides become five. pos is divided by 8, so 1152 gives 144 and -8 gives -1, and a missing
  // or unreadable pos gives 0. The flag is false only for orient exactly "horz", so "HORZ" keeps
  // the default. pos="inf" is dropped.
  const std::string view = "<p:viewPr " + reader_namespaces() +
                           "><p:slideViewPr><p:cSldViewPr><p:guideLst><p:guide pos=\"1152\" orient=\"horz\"/>"
                           "<p:guide/><p:guide orient=\"vert\" pos=\"-8\"/><p:guide orient=\"HORZ\"/>"
                           "<p:guide pos=\"inf\"/><p:guide pos=\"x\"/></p:guideLst></p:cSldViewPr></p:slideViewPr>"
                           "</p:viewPr>";
  // Two viewProps relationships, rId7 first. Both parts start with the same view, and later steps
  // replace only rId7's part.
  DeckBuilder deck = deck_with(1, "", {{"rId7", "viewProps", "viewProps.xml"}, {"rId8", "viewProps", "other.xml"}});
  deck.set_part("ppt/viewProps.xml", view);
  deck.set_part("ppt/other.xml", view);
  const model::Presentation p = load_deck(deck).presentation;
  EXPECT_EQ(p.guides, (std::vector<model::Guide>{{144.0, false}, {0.0, true}, {-1.0, true}, {0.0, true}, {0.0, true}}))
      << "a guide whose position is not finite is dropped";

  std::string many = "<p:viewPr><p:slideViewPr><p:guideLst>";
  // Guide i has pos i*8, so positions run 0 to 1000. The cap of 1,000 keeps positions 0 through
  // 999.
  for (int i = 0; i < 1'001; ++i) many += "<p:guide pos=\"" + std::to_string(i * 8) + "\"/>";
  deck.set_part("ppt/viewProps.xml", many + "</p:guideLst></p:slideViewPr></p:viewPr>");
  const auto capped = load_deck(deck).presentation.guides;
  ASSERT_EQ(capped.size(), 1'000u);
  EXPECT_EQ(capped.back().position, 999.0);

  // rId7's part is now malformed while other.xml still holds six valid guides. An empty result
  // shows that only the first viewProps relationship is read.
  deck.set_part("ppt/viewProps.xml", "<p:viewPr><broken");
  EXPECT_TRUE(load_deck(deck).presentation.guides.empty()) << "a later viewProps is not tried";
}

// A showPr fragment and the ShowProperties expected after reading it.
struct ShowCase {
  std::string show_pr;
  model::ShowProperties expected;
};

TEST(PresentationLists, ShowProperties) {
  // Starts from a default ShowProperties and applies one lambda's changes, so each case lists only
  // what differs.
  const auto props = [](auto change) {
    model::ShowProperties p;
    change(p);
    return p;
  };
  // Several readings show here. "1", "0" and "false" parse as booleans, while "maybe" and
  // showNarration="1" leave defaults. browse wins over kiosk. A missing start or end of sldRg
  // gives 1, and a negative one falls back the same way. An end past 32 bits clamps to 0xFFFFFFFF.
  // A custShow id with no named show keeps the id itself. A scheme pen color is not kept. An sRGB
  // pen keeps its raw value with alpha 255, and lumMod is not applied.
  const std::vector<ShowCase> cases = {
      {"<p:showPr/>", {}},
      {"<p:showPr loop=\"1\" showNarration=\"0\" showAnimation=\"false\" useTimings=\"0\"/>",
       props([](auto& p) { p.loop = p.narration_off = p.animation_off = true, p.use_timings = false; })},
      {"<p:showPr showNarration=\"1\" useTimings=\"maybe\"/>", {}},
      {"<p:showPr><p:kiosk/><p:browse/></p:showPr>", props([](auto& p) { p.show_type = "browsed"; })},
      {"<p:showPr><p:kiosk/></p:showPr>", props([](auto& p) { p.show_type = "kiosk"; })},
      {"<p:showPr><p:sldRg st=\"0\" end=\"-5\"/></p:showPr>",
       props([](auto& p) { p.slide_range = model::SlideRange{1, 1}; })},
      {"<p:showPr><p:sldRg/></p:showPr>", props([](auto& p) { p.slide_range = model::SlideRange{1, 1}; })},
      {"<p:showPr><p:sldRg st=\"2\" end=\"5000000000\"/></p:showPr>",
       props([](auto& p) { p.slide_range = model::SlideRange{2, 0xFFFFFFFF}; })},
      {"<p:showPr><p:custShow id=\"7\"/></p:showPr>", props([](auto& p) { p.custom_show = "7"; })},
      {"<p:showPr><p:custShow id=\"3\"/></p:showPr>", props([](auto& p) { p.custom_show = "Three"; })},
      {"<p:showPr><p:penClr><a:schemeClr val=\"accent1\"/></p:penClr></p:showPr>", {}},
      {"<p:showPr><p:penClr><a:srgbClr val=\"102030\"><a:lumMod val=\"50000\"/></a:srgbClr></p:penClr></p:showPr>",
       props([](auto& p) { p.pen_color = model::pack_rgba(0x10, 0x20, 0x30, 255); })},
  };
  // Named show id 3, which turns the custShow reference id="3" into the name "Three".
  const std::string shows = "<p:custShowLst><p:custShow id=\"3\" name=\"Three\"/></p:custShowLst>";
  for (const ShowCase& c : cases) {
    // A fresh deck for each case, with the presProps part linked as rId7.
    DeckBuilder deck = deck_with(1, shows, {{"rId7", "presProps", "presProps.xml"}});
    deck.set_part("ppt/presProps.xml", "<p:presentationPr " + reader_namespaces() + ">" + c.show_pr +
                                           "</p:presentationPr>");
    EXPECT_EQ(load_deck(deck).presentation.show_properties, c.expected) << c.show_pr;
  }
}

}  // namespace
}  // namespace vantrel::pptx
