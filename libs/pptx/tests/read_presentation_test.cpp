/*
 * Checks the top-level read_presentation paths and several part helpers. Covered paths include
 * package and presentation-part errors, fallback to the usual part path, the slide list and id
 * numbering, the default master, and slide and notes sizes. Whole-deck tests read through
 * load_deck, or through error_of when failure is expected. Helper tests build a PartContext by
 * hand: they list the relationships, index them with index_relationships, then call read_slide_id,
 * read_master_list, collect_slide_ids or read_custom_show_names on a single parsed element.
 */
#include <gtest/gtest.h>

#include "read/presentation/presentation_part.hpp"
#include "read_presentation_test_util.hpp"
#include "vantrel/testsupport/log_capture.hpp"
#include "vantrel/testsupport/zip_writer.hpp"

namespace vantrel::pptx {
namespace {

using testing::load_deck;
using testing::reader_namespaces;
using testsupport::DeckBuilder;
using testsupport::DeckRelationship;
using testsupport::relationships_xml;

// Reads a deck that must fail and returns the error's display text. If the read succeeds, the
// expectation fails and an empty string comes back.
std::string error_of(const DeckBuilder& deck) {
  const auto result = read_presentation(deck.build());
  EXPECT_FALSE(result.ok());
  return result.ok() ? std::string() : result.error().display();
}

// A presentation part with the given children, its relationships the
// builder's (rId1 master, rId2 theme, rId3.. slides).
std::string presentation_with(std::string_view children, std::string_view attributes = "") {
  // The master list entry has an r:id but no id attribute. children follow it, and attributes go
  // on the root start tag.
  return "<p:presentation " + reader_namespaces() + " " + std::string(attributes) + ">" +
         "<p:sldMasterIdLst><p:sldMasterId r:id=\"rId1\"/></p:sldMasterIdLst>" + std::string(children) +
         "</p:presentation>";
}

TEST(ReadPresentation, PackageErrorsPassThrough) {
  const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'z', 'i', 'p'};
  // Bytes that are not a zip archive must produce exactly the error read_package gives for them.
  const auto result = read_presentation(garbage);
  ASSERT_FALSE(result.ok());
  const auto package_error = read_package(garbage);
  ASSERT_FALSE(package_error.ok());
  EXPECT_EQ(result.error(), package_error.error());
}

TEST(ReadPresentation, PresentationPartErrors) {
  DeckBuilder missing_target;
  // The root relationships send officeDocument to a part that does not exist, and the message
  // names that target.
  missing_target.set_part("_rels/.rels", relationships_xml(std::vector<DeckRelationship>{
                                             {"rId1", "officeDocument", "ppt/missing.xml"}}));
  EXPECT_EQ(error_of(missing_target), "not a PPTX file: missing or unreadable ppt/missing.xml");

  DeckBuilder wrong_root;
  // A well-formed part whose root is a slide, not a presentation.
  wrong_root.set_part("ppt/presentation.xml", "<p:sld " + reader_namespaces() + "/>");
  EXPECT_EQ(error_of(wrong_root), "not a PPTX file: ppt/presentation.xml is not a presentation part");

  DeckBuilder malformed;
  // Malformed XML is reported with the same message as a missing part.
  malformed.set_part("ppt/presentation.xml", "<p:presentation");
  EXPECT_EQ(error_of(malformed), "not a PPTX file: missing or unreadable ppt/presentation.xml");
}

TEST(ReadPresentation, FallsBackToTheUsualPresentationPart) {
  DeckBuilder deck;
  deck.add_slide("");
  // With no officeDocument relationship, the reader still finds ppt/presentation.xml and its
  // slide.
  deck.set_part("_rels/.rels", relationships_xml(std::vector<DeckRelationship>{}));
  EXPECT_EQ(load_deck(deck).presentation.slides.size(), 1u);

  DeckBuilder other_prefix;
  other_prefix.add_slide("");
  // The x prefix is bound to the presentation namespace, and the part is still accepted and its
  // slide list read.
  other_prefix.set_part("ppt/presentation.xml",
                        "<x:presentation xmlns:x=\"" + std::string(testsupport::kNsP) + "\" xmlns:r=\"" +
                            std::string(testsupport::kNsR) + "\"><x:sldIdLst><x:sldId id=\"300\" r:id=\"rId3\"/>"
                            "</x:sldIdLst></x:presentation>");
  EXPECT_EQ(load_deck(other_prefix).presentation.slides.size(), 1u);
}

TEST(ReadPresentation, SlideListIdsAndUnreadableSlides) {
  DeckBuilder deck;
  deck.add_slide(R"(<p:sp><p:nvSpPr><p:cNvPr id="4000" name="a"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr></p:sp>)");
  deck.add_slide("");
  deck.add_slide("");
  deck.drop_part("ppt/slides/slide2.xml");
  // The fourth entry names slide 1 again with a leading "/" and other case.
  deck.set_part("ppt/_rels/presentation.xml.rels",
                relationships_xml(std::vector<DeckRelationship>{{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
                                                                {"rId3", "slide", "slides/slide1.xml"},
                                                                {"rId4", "slide", "slides/slide2.xml"},
                                                                {"rId5", "slide", "slides/slide3.xml"},
                                                                {"rId6", "slide", "/PPT/Slides/Slide1.xml"}}));
  // The sldId entries run as follows. 256 reads slide 1. 257 points at the dropped slide 2. 258
  // names rId9, which has no relationship. 259 reads slide 3. 260 names slide 1 again. Only slides
  // 1 and 3 result. rId9 is not reported as unreadable, and the repeat of slide 1 is not added
  // twice.
  deck.set_part("ppt/presentation.xml",
                presentation_with("<p:sldIdLst><p:sldId id=\"256\" r:id=\"rId3\"/><p:sldId id=\"257\" r:id=\"rId4\"/>"
                                  "<p:sldId id=\"258\" r:id=\"rId9\"/><p:sldId id=\"259\" r:id=\"rId5\"/>"
                                  "<p:sldId id=\"260\" r:id=\"rId6\"/></p:sldIdLst>"));
  testsupport::LogCapture log;
  const LoadedPresentation loaded = load_deck(deck);
  EXPECT_EQ(loaded.unreadable_slides, std::vector<std::string>{"ppt/slides/slide2.xml"});
  EXPECT_TRUE(log.contains("pptx: slide ppt/slides/slide2.xml is missing or unreadable; skipped"));
  const auto& slides = loaded.presentation.slides;
  ASSERT_EQ(slides.size(), 2u);
  // Shape id 4000 on slide 1 is the largest cNvPr id, so the slide ids go 4001 and 4002.
  EXPECT_EQ(slides[0]->id, 4001u) << "the counter starts at the largest cNvPr id";
  EXPECT_EQ(slides[1]->id, 4002u) << "no id is spent on the unreadable slide";
  EXPECT_GE(loaded.presentation.last_used_id, 4002u);
}

TEST(ReadPresentation, IdCounterStartsPastTheShapeIdsOfLaterSlides) {
  DeckBuilder deck;
  deck.add_slide("");
  deck.add_slide(R"(<p:sp><p:nvSpPr><p:cNvPr id="7000" name="a"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr></p:sp>)");
  // Slide 2's shape id 7000 is counted before slide 1 gets its id. The shape ids of all slides are
  // scanned before any slide id is handed out.
  const LoadedPresentation loaded = load_deck(deck);
  const auto& slides = loaded.presentation.slides;
  ASSERT_EQ(slides.size(), 2u);
  EXPECT_EQ(slides[0]->id, 7001u) << "the first slide's id already counts the second slide's shapes";
  EXPECT_EQ(slides[1]->id, 7002u);
  ASSERT_EQ(slides[1]->shapes.size(), 1u);
  // The shape keeps its own cNvPr id. Only the slides take new ids.
  EXPECT_EQ(slides[1]->shapes[0].id, 7000u);
}

TEST(ReadPresentation, NoReadableMasterGivesTheDefaultMaster) {
  DeckBuilder deck;
  deck.add_slide("");
  deck.drop_part("ppt/slideMasters/slideMaster1.xml");
  testsupport::LogCapture log;
  const LoadedPresentation loaded = load_deck(deck);
  EXPECT_TRUE(log.contains("pptx: master ppt/slideMasters/slideMaster1.xml missing; skipped"));
  EXPECT_TRUE(log.contains("pptx: no readable slide master; using a default one"));
  const auto& masters = loaded.presentation.masters;
  ASSERT_EQ(masters.size(), 1u);
  // The default master has 11 layouts, and the slide is placed on the first.
  ASSERT_EQ(masters[0]->layouts.size(), 11u);
  ASSERT_EQ(loaded.presentation.slides.size(), 1u);
  EXPECT_EQ(loaded.presentation.slides[0]->layout_id, masters[0]->layouts[0].id);
  EXPECT_EQ(loaded.presentation.slides[0]->id, 2u);
  EXPECT_GT(masters[0]->layouts[0].id, 2u) << "the default master's ids come after the slide id";
  EXPECT_EQ(loaded.presentation.last_used_id, 202u) << "the counter moves on by 200";
}

TEST(PresentationPart, SizesAndFirstSlideNumber) {
  struct Case {
    std::string children;
    std::string attributes;
    double width, height, notes_width, notes_height;
    std::uint32_t first;
  };
  // Sizes are EMU divided by 12,700: 12,192,000 gives 960 and 6,858,000 gives 540. Width and
  // height fall back to 960 and 540 each on its own. This happens for cx=0, for 254,012,700 (which
  // is 20,001), and for "x", while 20,000 is kept. notesSz cx 9,144,000 gives 720, and its missing
  // cy keeps the default 720. firstSlideNum 0 is kept, -3 gives 0, 12,000 is capped at 9,999, and
  // text gives the default 1.
  const std::vector<Case> cases = {
      {"<p:sldSz cx=\"12192000\" cy=\"6858000\"/>", "", 960, 540, 540, 720, 1},
      {"<p:sldSz cx=\"0\" cy=\"254000000\"/>", "firstSlideNum=\"0\"", 960, 20000, 540, 720, 0},
      {"<p:sldSz cx=\"254012700\" cy=\"x\"/>", "firstSlideNum=\"-3\"", 960, 540, 540, 720, 0},
      {"<p:notesSz cx=\"9144000\"/>", "firstSlideNum=\"12000\"", 960, 540, 720, 720, 9999},
      {"", "firstSlideNum=\"seven\"", 960, 540, 540, 720, 1},
  };
  for (const Case& c : cases) {
    DeckBuilder deck;
    // No slides are added, so only the sizes and first number are read from the part built here.
    deck.set_part("ppt/presentation.xml", presentation_with(c.children, c.attributes));
    const model::Presentation p = load_deck(deck).presentation;
    EXPECT_EQ(p.slide_width, c.width) << c.children;
    EXPECT_EQ(p.slide_height, c.height) << c.children;
    EXPECT_EQ(p.notes_width, c.notes_width) << c.children;
    EXPECT_EQ(p.notes_height, c.notes_height) << c.children;
    EXPECT_EQ(p.first_slide_number, c.first) << c.attributes;
    EXPECT_TRUE(p.default_text_style.levels.empty()) << "no defaultTextStyle gives no levels";
  }
}

TEST(PresentationPart, SlideIdsAndMasterFallback) {
  PartContext part;
  // rIdB and rIdC name the same master with different case and a leading slash. rIdD names a
  // second master.
  part.relationships = {{"rIdA", "slide", "", "", "ppt/slides/a.xml", false},
                        {"rIdB", "slideMaster", "", "", "ppt/slideMasters/m1.xml", false},
                        {"rIdC", "slideMaster", "", "", "/PPT/slideMasters/M1.xml", false},
                        {"rIdD", "slideMaster", "", "", "ppt/slideMasters/m2.xml", false}};
  part.relationship_index = index_relationships(part.relationships);
  // Slide ids parse with clamping. A negative or non-numeric id gives 0, and anything past 32 bits
  // gives 0xFFFFFFFF. Each case still yields a reference because rIdA resolves.
  const std::vector<std::pair<std::string, std::uint32_t>> ids = {
      {"-5", 0}, {"5000000000", 0xFFFFFFFF}, {"abc", 0}, {"256", 256}};
  for (const auto& [text, id] : ids) {
    const auto ref = read_slide_id(part, testing::xml_of("<p:sldId id=\"" + text + "\" r:id=\"rIdA\"/>"));
    ASSERT_TRUE(ref.has_value());
    EXPECT_EQ(ref->id, id) << text;
  }
  // An r:id with no relationship yields no reference at all.
  EXPECT_FALSE(read_slide_id(part, testing::xml_of("<p:sldId id=\"1\" r:id=\"rIdZ\"/>")).has_value());

  const auto root = testing::xml_of(
      "<p:presentation><p:sldMasterIdLst><p:sldMasterId r:id=\"nope\"/></p:sldMasterIdLst></p:presentation>");
  // The only master entry names an unknown id, so the list falls back to the slideMaster
  // relationships. rIdB and rIdC collapse into one entry, keeping the first spelling, and m2
  // follows.
  EXPECT_EQ(read_master_list(root, part),
            (std::vector<std::string>{"ppt/slideMasters/m1.xml", "ppt/slideMasters/m2.xml"}));
}

TEST(PresentationPart, TableStylesPartOfTheFirstRelationship) {
  DeckBuilder deck;
  deck.set_part("ppt/_rels/presentation.xml.rels",
                relationships_xml(std::vector<DeckRelationship>{{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
                                                                {"rId7", "tableStyles", "tableStyles.xml"},
                                                                {"rId8", "tableStyles", "other.xml"}}));
  // Only rId7's part is read. The style without a styleId is dropped, and "{a1}" is stored
  // upper-cased as "{A1}".
  deck.set_part("ppt/tableStyles.xml", "<a:tblStyleLst xmlns:a=\"" + std::string(testsupport::kNsA) +
                                           "\"><a:tblStyle styleId=\"{a1}\"/><a:tblStyle styleName=\"no id\"/>"
                                           "<a:tblStyle styleId=\"b2\" styleName=\"B\"/></a:tblStyleLst>");
  deck.set_part("ppt/other.xml", "<a:tblStyleLst><a:tblStyle styleId=\"c\"/></a:tblStyleLst>");
  const model::Presentation p = load_deck(deck).presentation;
  ASSERT_EQ(p.table_styles.size(), 2u);
  EXPECT_EQ(p.table_styles[0].style_id, "{A1}");
  EXPECT_EQ(p.table_styles[1].name, "B");

  deck.drop_part("ppt/tableStyles.xml");
  // Once rId7's target is gone, the result is empty even though other.xml exists.
  EXPECT_TRUE(load_deck(deck).presentation.table_styles.empty()) << "no other tableStyles relationship is tried";
}

TEST(PresentationPart, SlideListCapAndCustomShowNames) {
  PartContext part;
  part.relationships = {{"rId1", "slide", "", "", "ppt/slides/s1.xml", false}};
  part.relationship_index = index_relationships(part.relationships);
  std::string list = "<p:sldIdLst>";
  // Entries i = 0, 1000, ... 10000 are bad references, each followed by a p:x, and the rest
  // resolve.
  for (int i = 0; i < 10'005; ++i) list += i % 1000 == 0 ? "<p:sldId r:id=\"bad\"/><p:x/>" : "<p:sldId r:id=\"rId1\"/>";
  list += "</p:sldIdLst>";
  const XmlElement element = testing::xml_of(list);
  // The cap counts sldId elements, bad ones included, and ignores other elements. The first 10,000
  // sldIds (i < 10,000) hold 10 bad ones, which leaves 9,990.
  EXPECT_EQ(collect_slide_ids(element.children, "sldId", 10'000, part).size(), 9'990u);

  Package package;
  ReadContext ctx{package};
  // Two shows share id 1, and the later name "B" wins. A show with no id is left out of the map.
  read_custom_show_names(ctx, testing::xml_of("<p:presentation><p:custShowLst><p:custShow id=\"1\" name=\"A\"/>"
                                              "<p:custShow id=\"1\" name=\"B\"/><p:custShow name=\"C\"/>"
                                              "</p:custShowLst></p:presentation>"));
  EXPECT_EQ(ctx.custom_show_names, (std::unordered_map<std::string, std::string>{{"1", "B"}}));
}

}  // namespace
}  // namespace vantrel::pptx
