/*
 * Checks how add-in tags are read: tag list parts are attached to shapes or slides through
 * custDataLst entries, and load_deck or read_customer_data reads them back. The tests pin the cap
 * on entries and tags and show that each part is parsed once and cached, even when malformed. They
 * also check a byte budget shared by all later reads, which cuts reading at the crossing tag and
 * logs one warning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawingml_test_util.hpp"
#include "read_presentation_test_util.hpp"
#include "vantrel/pptx/shape_reader.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::pptx {
namespace {

using testing::load_deck;
using testing::reader_namespaces;
using testsupport::DeckBuilder;
using testsupport::DeckRelationship;

constexpr std::string_view kBudgetWarning = "pptx: add-in tags over 67108864 bytes; the rest are dropped";

std::string tags_list(const std::vector<std::string>& ids) {
  // The leading custData entry names rIdX, a relationship no slide defines, and adds nothing to
  // any expected result.
  std::string x = "<p:custDataLst><p:custData r:id=\"rIdX\"/>";
  for (const std::string& id : ids) x += "<p:tags r:id=\"" + id + "\"/>";
  return x + "</p:custDataLst>";
}

std::string shape_with_tags(int id, const std::vector<std::string>& tag_ids) {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) + "\" name=\"s\"/><p:cNvSpPr/><p:nvPr>" +
         tags_list(tag_ids) + "</p:nvPr></p:nvSpPr><p:spPr/></p:sp>";
}

std::string tags_part(const std::string& tags) { return "<p:tagLst " + reader_namespaces() + ">" + tags + "</p:tagLst>"; }

std::string tag(const std::string& name, const std::string& value) {
  return "<p:tag name=\"" + name + "\" val=\"" + value + "\"/>";
}

TEST(CustomData, EntryAndTagLimits) {
  // 150 tags entries, each naming its own part of one tag: the first 100 count.
  std::vector<DeckRelationship> rels;
  std::vector<std::string> ids;
  DeckBuilder deck;
  for (int i = 0; i < 150; ++i) {
    const std::string n = std::to_string(i);
    rels.push_back({"rT" + n, "tags", "../tags/tag" + n + ".xml"});
    ids.push_back("rT" + n);
    deck.set_part("ppt/tags/tag" + n + ".xml", tags_part(tag("t" + n, "v")));
  }
  // A part of 10,005 tags, every 1,000th without a name.
  std::string many;
  // Nameless tags fall at i = 0, 1000, …, 9000, which is ten of the first 10,000. Tags past 10,000
  // are not looked at, so 10,000 − 10 = 9,990 remain, and m1 comes first.
  for (int i = 0; i < 10'005; ++i)
    many += i % 1000 == 0 ? "<p:tag val=\"nameless\"/>" : tag("m" + std::to_string(i), "");
  deck.set_part("ppt/tags/many.xml", tags_part(many));
  rels.push_back({"rMany", "tags", "../tags/many.xml"});
  deck.add_slide(shape_with_tags(2, ids) + shape_with_tags(3, {"rMany"}), rels);

  const model::Presentation p = load_deck(deck).presentation;
  ASSERT_EQ(p.slides.size(), 1u);
  ASSERT_EQ(p.slides[0]->shapes.size(), 2u);
  const auto& first = p.slides[0]->shapes[0].custom_data;
  ASSERT_EQ(first.size(), 100u);
  EXPECT_EQ(first.front(), (model::CustomerDataTag{"t0", "v"}));
  EXPECT_EQ(first.back().name, "t99");
  const auto& second = p.slides[0]->shapes[1].custom_data;
  EXPECT_EQ(second.size(), 9'990u) << "10,000 looked at, the ten without a name left out";
  EXPECT_EQ(second.front(), (model::CustomerDataTag{"m1", ""}));
}

TEST(CustomData, PartsParsedOnceAndSharedAcrossReferences) {
  DeckBuilder deck = testing::two_slide_deck({{"rId2", "tags", "../tags/tag1.xml"},
                                              {"rId3", "tags", "../tags/../tags/TAG1.xml"},
                                              {"rId4", "tags", "../tags/bad.xml"}});
  deck.set_part("ppt/tags/tag1.xml", tags_part(tag("a", "1") + tag("b", "2")));
  deck.set_part("ppt/tags/bad.xml", "<p:tagLst><p:tag name=\"x\"");
  testing::DeckFixture fixture(deck, 100);
  ReadContext& ctx = fixture.ctx();
  const XmlElement one = testing::element_of("<p:nvPr>" + tags_list({"rId2", "rId3", "rId2"}) + "</p:nvPr>");
  const XmlElement other = testing::element_of("<p:nvPr>" + tags_list({"rId3"}) + "</p:nvPr>");
  const auto first = read_customer_data(ctx, fixture.part(), one);
  EXPECT_EQ(first, (std::vector<model::CustomerDataTag>{{"a", "1"}, {"b", "2"}}))
      << "a part named twice in one list gives its tags once";
  EXPECT_EQ(read_customer_data(ctx, fixture.part(), other), first);
  EXPECT_EQ(ctx.tag_parts.size(), 1u) << "one parse for every reference";

  const XmlElement bad = testing::element_of("<p:nvPr>" + tags_list({"rId4", "rId9"}) + "</p:nvPr>");
  EXPECT_TRUE(read_customer_data(ctx, fixture.part(), bad).empty());
  EXPECT_TRUE(read_customer_data(ctx, fixture.part(), bad).empty());
  // The missing rId9 adds no cache entry, while the malformed rId4 does.
  EXPECT_EQ(ctx.tag_parts.size(), 2u) << "the malformed part is cached as empty";
  // The budget is charged per reference, not per parse. Each tag costs name 1 + value 1 + 48
  // bytes, part tag1 has two tags, and it was read through two lists: 2 × 50 × 2 = 200.
  EXPECT_EQ(ctx.tag_bytes, 2u * (1 + 1 + 48) * 2);
}

TEST(CustomData, BudgetStopsAllLaterCustomData) {
  // A part of 1,000 tags of 6 + 1,000 + 48 bytes each: 63 full copies fit in
  // 64 MiB, the 64th stops after 670 tags.
  std::string tags;
  // Each tag costs 6 + 1,000 + 48 = 1,054 bytes, so one part costs 1,054,000. After 63 copies
  // (66,402,000) there are 706,864 bytes left of 67,108,864, which is room for 670 tags, ending at
  // t10669.
  const std::string value(1000, 'v');
  for (int i = 0; i < 1000; ++i) tags += tag("t" + std::to_string(10'000 + i), value);
  std::string shapes;
  for (int i = 0; i < 70; ++i) shapes += shape_with_tags(i + 2, {"rId2"});
  DeckBuilder deck;
  deck.add_slide(shapes, {{"rId2", "tags", "../tags/tag1.xml"}});
  deck.add_slide("", {{"rId2", "tags", "../tags/tag1.xml"}});
  // Replaces the generated slide two so that its own custDataLst, read after the budget is spent,
  // must come back empty.
  deck.set_part("ppt/slides/slide2.xml", "<p:sld " + reader_namespaces() + "><p:cSld>" + tags_list({"rId2"}) +
                                             "</p:cSld></p:sld>");
  deck.set_part("ppt/tags/tag1.xml", tags_part(tags));

  testsupport::LogCapture log;
  const model::Presentation p = load_deck(deck).presentation;
  ASSERT_EQ(p.slides.size(), 2u);
  const auto& shapes_read = p.slides[0]->shapes;
  ASSERT_EQ(shapes_read.size(), 70u);
  EXPECT_EQ(shapes_read[62].custom_data.size(), 1000u);
  EXPECT_EQ(shapes_read[63].custom_data.size(), 670u) << "the crossing element keeps what came before";
  EXPECT_EQ(shapes_read[63].custom_data.back().name, "t10669");
  EXPECT_TRUE(shapes_read[64].custom_data.empty());
  EXPECT_TRUE(shapes_read[69].custom_data.empty());
  EXPECT_TRUE(p.slides[1]->custom_data.empty());
  // The warning is logged once, not again for each later element that is dropped.
  EXPECT_EQ(std::count(log.messages().begin(), log.messages().end(), std::string(kBudgetWarning)), 1);
}

}  // namespace
}  // namespace vantrel::pptx
