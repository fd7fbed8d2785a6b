// Hostile inputs that must read in bounded time and memory: they simply run,
// and the test timeout catches work that grows with the square of the input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "package_fixture.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/testsupport/guide_chain_shapes.hpp"
#include "vantrel/testsupport/log_capture.hpp"
#include "read_presentation_test_util.hpp"

namespace vantrel::pptx {
namespace {

using testing::load_deck;
using testing::reader_namespaces;
using testsupport::DeckBuilder;
using testsupport::DeckRelationship;
using testsupport::relationships_xml;

// Short distinct ids: base 62 digits.
std::string short_id(std::size_t n) {
  // 62 digits: 0-9, then a-z, then A-Z.
  static constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string id;
  // Digits are written least significant first, and do/while gives "0" for n = 0. For example, 62
  // gives "01" and 63 gives "11". The last digit is never '0' except for n = 0, so the ids are
  // distinct.
  do {
    id.push_back(kDigits[n % kDigits.size()]);
    n /= kDigits.size();
  } while (n != 0);
  return id;
}

// A relationships part of `count` records with ids short_id(0 ..), each
// naming the part "t<id>", followed by a second record of id 0.
std::string many_relationships(std::size_t count) {
  std::string x = "<Relationships>";
  // A record is 40 bytes plus twice the id length. Ids of at most four digits cover 62^4 (over 14
  // million) values, so 48 bytes per record bounds both counts here.
  x.reserve(count * 48);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string id = short_id(i);
    x += "<Relationship Id=\"" + id + "\" Type=\"t\" Target=\"" + id + "\"/>";
  }
  // A second record for id "0" (short_id(0)) names "later", so lookups must return the first
  // record of an id.
  return x + "<Relationship Id=\"0\" Type=\"t\" Target=\"later\"/></Relationships>";
}

TEST(ReaderHostile, MillionsOfRelationshipsResolveThroughTheIndex) {
  // One and two million records, so a lookup whose cost grows with the record count would make the
  // loop quadratic and run past the timeout.
  for (const std::size_t count : {std::size_t{1'000'000}, std::size_t{2'000'000}}) {
    const Package package = testing::package_of({{"x/_rels/p.xml.rels", many_relationships(count)}});
    const PartContext part = build_part_context(package, "x/p.xml", XmlElement{});
    // The duplicate record stays in the relationship list. Only the index decides which record of
    // an id a lookup returns.
    ASSERT_EQ(part.relationships.size(), count + 1);
    std::size_t found = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const Relationship* rel = find_relationship(part, short_id(i));
      if (rel != nullptr && rel->target == short_id(i)) ++found;
    }
    EXPECT_EQ(found, count) << "the first record of an id wins";
  }
}

TEST(ReaderHostile, OneCommentsPartNamedByEveryRelationship) {
  std::vector<DeckRelationship> rels;
  // 100,000 comments relationships all target one part of 10,000 comments. The slide ends with a
  // single comment list, so repeated targets are read once.
  for (int i = 0; i < 100'000; ++i) rels.push_back({"c" + std::to_string(i), "comments", "../comments/c.xml"});
  std::string comments = "<p:cmLst " + reader_namespaces() + ">";
  for (int i = 0; i < 10'000; ++i) comments += "<p:cm authorId=\"0\"><p:text>comment</p:text></p:cm>";
  DeckBuilder deck;
  deck.add_slide("", rels);
  deck.set_part("ppt/comments/c.xml", comments + "</p:cmLst>");
  const model::Presentation p = load_deck(deck).presentation;
  ASSERT_EQ(p.slides.size(), 1u);
  ASSERT_EQ(p.slides[0]->comments.size(), 1u);
  EXPECT_EQ(p.slides[0]->comments[0]->size(), 10'000u);
}

TEST(ReaderHostile, ShapesFullOfTagsAgainstManyRelationships) {
  std::vector<DeckRelationship> rels;
  // 20,000 shapes each carry 100 tags references, cycling through 100,000 relationships to one
  // tags part. Every reference resolves to the same part, and the last shape ends with that part's
  // single tag, not 100 copies.
  for (int i = 0; i < 100'000; ++i) rels.push_back({"t" + std::to_string(i), "tags", "../tags/t.xml"});
  std::string shapes;
  for (int s = 0; s < 20'000; ++s) {
    shapes += "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(s + 2) + "\" name=\"\"/><p:cNvSpPr/><p:nvPr>"
              "<p:custDataLst>";
    for (int k = 0; k < 100; ++k) shapes += "<p:tags r:id=\"t" + std::to_string((s * 100 + k) % 100'000) + "\"/>";
    shapes += "</p:custDataLst></p:nvPr></p:nvSpPr><p:spPr/></p:sp>";
  }
  DeckBuilder deck;
  deck.add_slide(shapes, rels);
  deck.set_part("ppt/tags/t.xml", "<p:tagLst><p:tag name=\"n\" val=\"v\"/></p:tagLst>");
  const model::Presentation p = load_deck(deck).presentation;
  ASSERT_EQ(p.slides.size(), 1u);
  ASSERT_EQ(p.slides[0]->shapes.size(), 20'000u);
  EXPECT_EQ(p.slides[0]->shapes.back().custom_data, (std::vector<model::CustomerDataTag>{{"n", "v"}}));
}

TEST(ReaderHostile, CustomShowOfManyEntries) {
  std::vector<DeckRelationship> rels = {{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"}};
  std::string entries;
  for (int i = 0; i < 100'000; ++i) {
    // 100,000 slide relationships all name slide 1, and the show lists them in reverse order.
    rels.push_back({"s" + std::to_string(i), "slide", "slides/slide1.xml"});
    entries += "<p:sld r:id=\"s" + std::to_string(99'999 - i) + "\"/>";
  }
  DeckBuilder deck;
  deck.add_slide("");
  deck.set_part("ppt/_rels/presentation.xml.rels", relationships_xml(rels));
  deck.set_part("ppt/presentation.xml",
                "<p:presentation " + reader_namespaces() +
                    "><p:sldMasterIdLst><p:sldMasterId r:id=\"rId1\"/></p:sldMasterIdLst><p:sldIdLst>"
                    "<p:sldId id=\"256\" r:id=\"s0\"/></p:sldIdLst><p:custShowLst><p:custShow name=\"Long\">"
                    "<p:sldLst>" + entries + "</p:sldLst></p:custShow></p:custShowLst></p:presentation>");
  const model::Presentation p = load_deck(deck).presentation;
  ASSERT_EQ(p.slides.size(), 1u);
  ASSERT_EQ(p.custom_shows.size(), 1u);
  // All 100,000 entries stay. Unlike sections and the slide list, these entries are neither capped
  // at 10,000 nor merged by target.
  EXPECT_EQ(p.custom_shows[0].slide_ids.size(), 100'000u);
}

TEST(ReaderHostile, LongGuideChainsOnManyPaths) {
  // 20 shapes of 9,998 chained formulas and 1,000 paths each: the paths of a
  // shape share one evaluation.
  DeckBuilder shared_sizes;
  // Default parameters give 1,000 paths per shape that share one size.
  shared_sizes.add_slide(testsupport::guide_chain_shapes({.shapes = 20}));
  testsupport::LogCapture log;
  model::Presentation p = load_deck(shared_sizes).presentation;
  ASSERT_EQ(p.slides.size(), 1u);
  ASSERT_EQ(p.slides[0]->shapes.size(), 20u);
  for (const model::Shape& shape : p.slides[0]->shapes) {
    const auto* custom = std::get_if<model::CustomGeometry>(&shape.geometry);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->paths.size(), 1'000u);
  }
  // Nothing is logged, so the shared-size shapes stay within the guide budget.
  EXPECT_TRUE(log.messages().empty());

  // With a size of its own for each of 100 paths a shape needs 100
  // evaluations: what the reading's budget cannot pay keeps its box, with one warning.
  DeckBuilder own_sizes;
  own_sizes.add_slide(testsupport::guide_chain_shapes({.shapes = 20, .paths = 100, .distinct_sizes = true}));
  p = load_deck(own_sizes).presentation;
  ASSERT_EQ(p.slides.size(), 1u);
  // Each shape costs its 9,998 formulas once for each of its 100 paths.
  const std::uint64_t per_shape = 9'998 * 100;
  std::uint64_t custom = 0;
  for (const model::Shape& shape : p.slides[0]->shapes) {
    if (std::holds_alternative<model::CustomGeometry>(shape.geometry)) {
      ++custom;
    } else {
      EXPECT_EQ(std::get<model::PresetGeometry>(shape.geometry).name, "rect");
    }
  }
  EXPECT_GT(custom, 0u);
  // Shapes are read in turn until the budget runs short. With integer division, the count of
  // custom shapes is exactly how many full shape costs fit in kGuideEvaluationBudget, and the rest
  // become preset rect.
  EXPECT_EQ(custom, limits::kGuideEvaluationBudget / per_shape);
  // The warning appears once for the whole reading, not once per shape that falls back.
  EXPECT_EQ(log.messages(), std::vector<std::string>{"pptx: custom geometry guide budget spent"});
}

}  // namespace
}  // namespace vantrel::pptx
