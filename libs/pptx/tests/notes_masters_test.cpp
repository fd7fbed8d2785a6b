/*
 * Checks how the reader builds the notes master and the handout master from the presentation
 * part's relationships. A helper builds a one-slide deck and lets each test add its own master
 * relationships. Each master part has one shape, a two-entry colour map and a one-level notes
 * style. Most checks load the whole deck and look at names, themes, styles, ids and which
 * relationship is used. One test calls read_notes_and_handout_masters directly, with a read
 * context whose last id is already at the top of its range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "read/reader_steps.hpp"
#include "read_presentation_test_util.hpp"
#include "vantrel/model/theme.hpp"

namespace vantrel::pptx {
namespace {

using testing::load_deck;
using testing::reader_namespaces;
using testsupport::DeckBuilder;
using testsupport::DeckRelationship;
using testsupport::relationships_xml;

// Builds the XML for a master part whose root element is named by root. It holds a cSld with the
// given name, a tree with one shape of id 5 and a clrMap with two attributes. The tail goes just
// before the closing tag, which is why the tests expect one shape and two colour-map entries.
std::string master_part(std::string_view root, std::string_view c_sld_name, std::string_view tail) {
  return "<p:" + std::string(root) + " " + reader_namespaces() + "><p:cSld name=\"" + std::string(c_sld_name) +
         "\"><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>"
         "<p:sp><p:nvSpPr><p:cNvPr id=\"5\" name=\"s\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr/></p:sp>"
         "</p:spTree></p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\"/>" + std::string(tail) + "</p:" + std::string(root) + ">";
}

// Has a single lvl1pPr, so a body style taken from it has exactly one level.
constexpr std::string_view kNotesStyle = "<p:notesStyle><a:lvl1pPr algn=\"r\"/></p:notesStyle>";

// A one-slide deck whose presentation part relates to the given masters; the
// slide master's theme is renamed so that a copy of it shows.
DeckBuilder deck_with_masters(std::vector<DeckRelationship> extra) {
  DeckBuilder deck;
  deck.add_slide("");
  std::vector<DeckRelationship> rels = {{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
                                        {"rId2", "theme", "theme/theme1.xml"},
                                        {"rId3", "slide", "slides/slide1.xml"}};
  // The extra relationships follow rId1 to rId3, so the callers give them rId4 and rId5 to keep
  // every id distinct.
  rels.insert(rels.end(), extra.begin(), extra.end());
  deck.set_part("ppt/_rels/presentation.xml.rels", relationships_xml(rels));
  // Copies the bytes of the theme part the builder made into a string so that its name can be
  // edited.
  std::string theme(reinterpret_cast<const char*>(deck.parts().at("ppt/theme/theme1.xml").data()),
                    deck.parts().at("ppt/theme/theme1.xml").size());
  // The 12 is the length of "Office Theme". The new name has the same length, so only the name
  // text changes.
  theme.replace(theme.find("Office Theme"), 12, "Master Theme");
  deck.set_part("ppt/theme/theme1.xml", theme);
  // Both masters get kNotesStyle. The notes master's cSld name, "Own name", is the one the test
  // expects to be ignored.
  deck.set_part("ppt/notesMasters/notesMaster1.xml", master_part("notesMaster", "Own name", kNotesStyle));
  deck.set_part("ppt/handoutMasters/handoutMaster1.xml", master_part("handoutMaster", "Handouts", kNotesStyle));
  return deck;
}

TEST(NotesMasters, ThemesNamesAndStyles) {
  const model::Presentation p =
      load_deck(deck_with_masters({{"rId4", "notesMaster", "notesMasters/notesMaster1.xml"},
                                   {"rId5", "handoutMaster", "handoutMasters/handoutMaster1.xml"}}))
          .presentation;
  ASSERT_EQ(p.masters.size(), 1u);
  ASSERT_EQ(p.masters[0]->theme.name, "Master Theme");
  ASSERT_TRUE(p.notes_master && p.handout_master);
  const model::SlideMaster& notes = *p.notes_master;
  EXPECT_EQ(notes.name, "Notes Master") << "the notes master never takes its cSld name";
  // The notes master keeps the default theme, not the renamed slide-master theme, unlike the
  // handout master checked below.
  EXPECT_EQ(notes.theme, model::default_theme());
  EXPECT_EQ(notes.shapes.size(), 1u);
  EXPECT_EQ(notes.color_map.entries.size(), 2u);
  EXPECT_EQ(notes.body_style.levels.size(), 1u) << "notesStyle becomes the body style";
  EXPECT_TRUE(notes.title_style.levels.empty());
  const model::SlideMaster& handout = *p.handout_master;
  EXPECT_EQ(handout.name, "Handouts");
  EXPECT_EQ(handout.theme, p.masters[0]->theme) << "a copy of the first slide master's theme";
  EXPECT_TRUE(handout.body_style.levels.empty()) << "a handout notesStyle is ignored";
  EXPECT_TRUE(handout.layouts.empty());
  ASSERT_FALSE(p.masters[0]->layouts.empty());
  // Ids run on from the slide master's last layout: notes master is that id + 1, handout master +
  // 2, and last_used_id stops at the handout id.
  EXPECT_EQ(notes.id, p.masters[0]->layouts.back().id + 1) << "the layouts take the last ids before them";
  EXPECT_EQ(notes.id + 1, handout.id);
  EXPECT_EQ(p.last_used_id, handout.id) << "both ids follow every id taken before them";

  // A second deck relates only a handout master, whose part has an empty cSld name and no style,
  // so the name falls back to "Handout Master".
  DeckBuilder empty_name = deck_with_masters({{"rId5", "handoutMaster", "handoutMasters/handoutMaster1.xml"}});
  empty_name.set_part("ppt/handoutMasters/handoutMaster1.xml", master_part("handoutMaster", "", ""));
  EXPECT_EQ(load_deck(empty_name).presentation.handout_master->name, "Handout Master");
}

// The first notesMaster relationship points at a part that does not exist. The later, valid one is
// not used, so no notes master is built. No handoutMaster relationship exists either.
TEST(NotesMasters, OnlyTheFirstRelationshipIsTried) {
  const model::Presentation p =
      load_deck(deck_with_masters({{"rId4", "notesMaster", "notesMasters/missing.xml"},
                                   {"rId5", "notesMaster", "notesMasters/notesMaster1.xml"}}))
          .presentation;
  EXPECT_EQ(p.notes_master, nullptr);
  EXPECT_EQ(p.handout_master, nullptr);
}

TEST(NotesMasters, IdsSaturateAtTheTop) {
  DeckBuilder deck = deck_with_masters({{"rId4", "notesMaster", "notesMasters/notesMaster1.xml"},
                                        {"rId5", "handoutMaster", "handoutMasters/handoutMaster1.xml"}});
  const auto package = read_package(deck.build());
  ASSERT_TRUE(package.ok());
  ReadContext ctx{package.value()};
  // 0xFFFFFFFF is the largest 32-bit value. Both masters then get that same id instead of wrapping
  // round to 0.
  ctx.last_id = 0xFFFFFFFF;
  const auto root = load_part_tree(package.value(), "ppt/presentation.xml");
  ASSERT_TRUE(root.has_value());
  const PartContext part = build_part_context(package.value(), "ppt/presentation.xml", *root);
  // The presentation starts with no slide masters, which is why the handout master falls back to
  // the default theme.
  model::Presentation presentation;
  read_notes_and_handout_masters(ctx, part, *root, presentation);
  ASSERT_TRUE(presentation.notes_master && presentation.handout_master);
  EXPECT_EQ(presentation.notes_master->id, 0xFFFFFFFFu);
  EXPECT_EQ(presentation.handout_master->id, 0xFFFFFFFFu);
  EXPECT_EQ(presentation.handout_master->theme, model::default_theme()) << "no slide master: the default theme";
}

}  // namespace
}  // namespace vantrel::pptx
