/*
 * Checks how slide comments are read from in-memory decks: helpers wrap comment elements in legacy
 * or modern roots, deck_with links slides to parts under ppt/comments/, and load_deck reads the
 * deck back. all_comments and texts flatten each slide's comment lists in list order, so the
 * expected vectors also fix the order of the parts. The tests cover which format wins, field
 * parsing, reply depth and count caps, and the sharing of one parsed list between references. The
 * last test calls the reader steps directly to inspect the read context's cache.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "read/reader_steps.hpp"
#include "read_presentation_test_util.hpp"
#include "vantrel/testsupport/xml_indent.hpp"

namespace vantrel::pptx {
namespace {

using testing::load_deck;
using testing::reader_namespaces;
using testsupport::DeckBuilder;
using testsupport::DeckRelationship;
using testsupport::relationships_xml;

// Declaring this content type for a part makes it read as modern even when its root prefix is not
// p188, as the third slide of the first test shows.
constexpr std::string_view kModernType = "application/vnd.ms-powerpoint.comments+xml";

std::string legacy(const std::string& comments) { return "<p:cmLst " + reader_namespaces() + ">" + comments + "</p:cmLst>"; }
// The prefix is bound to "urn:m" and "a" to "urn:a"; with the default p188 the root alone marks
// the part as modern.
std::string modern(const std::string& comments, std::string_view prefix = "p188") {
  return "<" + std::string(prefix) + ":cmLst xmlns:" + std::string(prefix) + "=\"urn:m\" xmlns:a=\"urn:a\">" + comments +
         "</" + std::string(prefix) + ":cmLst>";
}
// With no attributes this gives "<p:cm >", which is still well-formed.
std::string cm(const std::string& attributes, const std::string& children = "") {
  return "<p:cm " + attributes + ">" + children + "</p:cm>";
}

// A deck of slides with the given comments relationships, comments parts
// under ppt/comments/ and the presentation's author relationships.
DeckBuilder deck_with(const std::vector<std::vector<DeckRelationship>>& slides,
                      const std::vector<std::pair<std::string, std::string>>& parts,
                      std::vector<DeckRelationship> presentation_extra = {}) {
  DeckBuilder deck;
  // Slide relationships start at rId3, leaving rId2 free and keeping the extra ids used by
  // callers, such as rId8 and rId9, clear of them.
  std::vector<DeckRelationship> pres = {{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"}};
  for (std::size_t i = 0; i < slides.size(); ++i) {
    deck.add_slide("", slides[i]);
    pres.push_back({"rId" + std::to_string(3 + i), "slide", "slides/slide" + std::to_string(i + 1) + ".xml"});
  }
  pres.insert(pres.end(), presentation_extra.begin(), presentation_extra.end());
  deck.set_part("ppt/_rels/presentation.xml.rels", relationships_xml(pres));
  // The "ppt/comments/" prefix matches the "../comments/" targets of comments_rel, which resolve
  // from ppt/slides/.
  for (const auto& [name, text] : parts) deck.set_part("ppt/comments/" + name, text);
  return deck;
}

DeckRelationship comments_rel(const std::string& id, const std::string& name) {
  return {id, "comments", "../comments/" + name};
}

std::vector<model::Comment> all_comments(const model::Slide& slide) {
  std::vector<model::Comment> out;
  // Each entry is a handle to a list that other slides may share, so the elements are copied out
  // rather than the handle.
  for (const auto& list : slide.comments) out.insert(out.end(), list->begin(), list->end());
  return out;
}

std::vector<std::string> texts(const model::Slide& slide) {
  std::vector<std::string> out;
  for (const model::Comment& c : all_comments(slide)) out.push_back(c.text);
  return out;
}

// Slide one mixes a legacy and a modern part, slide two holds only legacy parts plus a missing and
// a malformed one, and slide three has a modern part known only by its content type. A modern part
// on a slide drops all of that slide's legacy parts, and missing or malformed parts add nothing.
TEST(Comments, ModernPartsWinOverLegacyOnes) {
  const auto text_cm = [](const std::string& text) { return cm("", "<p:text>" + text + "</p:text>"); };
  DeckBuilder deck = deck_with({{comments_rel("rId2", "l1.xml"), comments_rel("rId3", "m1.xml")},
                                {comments_rel("rId2", "l2.xml"), comments_rel("rId3", "l1.xml"),
                                 comments_rel("rId4", "missing.xml"), comments_rel("rId5", "bad.xml")},
                                {comments_rel("rId2", "l1.xml"), comments_rel("rId3", "typed.xml")}},
                               {{"l1.xml", legacy(text_cm("L1"))},
                                {"l2.xml", legacy(text_cm("L2"))},
                                {"m1.xml", modern(text_cm("M1"))},
                                {"bad.xml", "<p:cmLst>"},
                                {"typed.xml", modern(text_cm("T"), "q")}});
  // The builder stores parts as bytes, so the content types part is copied into a string and an
  // Override is inserted just before its closing tag.
  std::string types(reinterpret_cast<const char*>(deck.parts().at("[Content_Types].xml").data()),
                    deck.parts().at("[Content_Types].xml").size());
  types.insert(types.find("</Types>"),
               "<Override PartName=\"/ppt/comments/typed.xml\" ContentType=\"" + std::string(kModernType) + "\"/>");
  deck.set_part("[Content_Types].xml", types);
  const model::Presentation p = load_deck(deck).presentation;
  ASSERT_EQ(p.slides.size(), 3u);
  EXPECT_EQ(texts(*p.slides[0]), (std::vector<std::string>{"M1"})) << "a p188 root counts as modern";
  EXPECT_EQ(texts(*p.slides[1]), (std::vector<std::string>{"L2", "L1"})) << "legacy parts in relationship order";
  EXPECT_EQ(texts(*p.slides[2]), (std::vector<std::string>{"T"})) << "the modern content type";
}

// Expected values: legacy positions are divided by 8 (x 80 and y " 16 " give 10 and 2), and modern
// ones by 12700 (1270000 gives 100). Unparsable values such as "inf" or "x" give 0. Status
// matching is case-sensitive: only "resolved" is true. Legacy text is the concatenated text of its
// descendants ("a<b>b</b>" gives "ab"). Modern paragraphs are joined with "\n".
TEST(Comments, FieldsOfLegacyAndModernComments) {
  const std::string legacy_part =
      legacy(cm("authorId=\"0\" dt=\"D\" created=\"C\" status=\"Resolved\"",
                "<p:pos x=\"80\" y=\" 16 \"/><p:text>a<b>b</b></p:text><p:txBody><a:p>no</a:p></p:txBody>") +
             cm("authorId=\"9\" created=\"C\" status=\"resolved\"", "<p:pos x=\"inf\"/>") + cm("authorId=\"1\""));
  const std::string modern_part = modern(cm(
      "authorId=\"{A}\"", "<p:pos x=\"1270000\" y=\"x\"/><p:txBody><a:bodyPr/><a:p><a:r><a:t>one</a:t></a:r></a:p>"
                          "<a:p><a:r><a:t>two</a:t></a:r></a:p></p:txBody>"));
  // Two entries share id 0, so the later "A"/"B" is expected, the entry without an id is ignored,
  // and the foreign element x still supplies id 1.
  const std::string authors = "<p:cmAuthorLst " + reader_namespaces() +
                              "><p:cmAuthor id=\"0\" name=\"Old\" initials=\"O\"/><p:cmAuthor name=\"no id\"/>"
                              "<p:cmAuthor id=\"0\" name=\"A\" initials=\"B\"/><x id=\"1\" name=\"Any\"/></p:cmAuthorLst>";
  const std::string modern_authors = "<p188:authorLst xmlns:p188=\"urn:m\"><p188:author id=\"{A}\" name=\"Mo\"/>"
                                     "</p188:authorLst>";
  DeckBuilder deck = deck_with({{comments_rel("rId2", "l.xml")}, {comments_rel("rId2", "m.xml")}},
                               {{"l.xml", legacy_part}, {"m.xml", modern_part}, {"authors.xml", authors},
                                {"modern_authors.xml", modern_authors}},
                               {{"rId8", "commentAuthors", "comments/authors.xml"},
                                {"rId9", "authors", "comments/modern_authors.xml"}});
  const model::Presentation p = load_deck(deck).presentation;
  ASSERT_EQ(p.slides.size(), 2u);
  const auto old_style = all_comments(*p.slides[0]);
  ASSERT_EQ(old_style.size(), 3u);
  EXPECT_EQ(old_style[0], (model::Comment{"A", "B", "ab", "D", {}, 10.0, 2.0, false}))
      << "the later author wins; text wins over txBody; dt over created; Resolved is not resolved";
  // authorId 9 has no matching author, so the name and initials stay empty.
  EXPECT_EQ(old_style[1], (model::Comment{"", "", "", "C", {}, 0.0, 0.0, true}));
  EXPECT_EQ(old_style[2].author_name, "Any") << "author entries of any element name";
  const auto new_style = all_comments(*p.slides[1]);
  ASSERT_EQ(new_style.size(), 1u);
  EXPECT_EQ(new_style[0], (model::Comment{"Mo", "", "one\ntwo", "", {}, 100.0, 0.0, false}));
  // White space between the elements of an indented part is not text.
  const model::Presentation indented =
      load_deck(deck_with({{comments_rel("rId2", "m.xml")}}, {{"m.xml", testsupport::indent_xml(modern_part)}}))
          .presentation;
  EXPECT_EQ(texts(*indented.slides[0]), (std::vector<std::string>{"one\ntwo"}));

  // Without author relationships on the presentation, names cannot be resolved and stay empty.
  const model::Presentation no_authors =
      load_deck(deck_with({{comments_rel("rId2", "l.xml")}}, {{"l.xml", legacy_part}})).presentation;
  EXPECT_EQ(all_comments(*no_authors.slides[0])[0].author_name, "");
}

TEST(Comments, RepliesAndCounts) {
  std::string chain = "<p:text>level 5</p:text>";
  // Built from the inside out: the top comment is level 0 and the replies nest down to level 5,
  // one level deeper than the reader keeps.
  for (int level = 4; level >= 0; --level)
    chain = "<p:text>level " + std::to_string(level) + "</p:text><p:replyLst><p:reply>" + chain +
            "</p:reply></p:replyLst>";
  std::string many_replies;
  // 1,001 replies on one comment, one more than the 1,000 expected to be kept.
  for (int i = 0; i < 1'001; ++i) many_replies += "<p:reply/>";
  std::string many;
  // 10,000 empty comments and a final one with text: only the first 10,000 are kept, so the last
  // kept has empty text.
  for (int i = 0; i < 10'000; ++i) many += "<p:cm/>";
  DeckBuilder deck = deck_with(
      {{comments_rel("rId2", "chain.xml")}, {comments_rel("rId2", "many.xml")}},
      {{"chain.xml", modern(cm("", chain) + cm("", "<p:replyLst>" + many_replies + "</p:replyLst>"))},
       {"many.xml", legacy(many + cm("", "<p:text>last</p:text>"))}});
  const model::Presentation p = load_deck(deck).presentation;
  const auto threads = all_comments(*p.slides[0]);
  ASSERT_EQ(threads.size(), 2u);
  const model::Comment* c = &threads[0];
  int depth = 0;
  while (!c->replies.empty()) {
    c = &c->replies[0];
    ++depth;
  }
  EXPECT_EQ(depth, 4) << "four levels below the top";
  EXPECT_EQ(c->text, "level 4");
  EXPECT_EQ(threads[1].replies.size(), 1'000u);
  const auto counted = all_comments(*p.slides[1]);
  ASSERT_EQ(counted.size(), 10'000u);
  EXPECT_EQ(counted.back().text, "");
}

TEST(Comments, EachPartReadOnceAndShared) {
  const std::string part_a = legacy(cm("", "<p:text>A</p:text>"));
  // Targets resolve to paths under ppt/comments/. "../comments/A.XML" resolves to the same part as
  // "a.xml" despite the case, so slide one names part A three times.
  DeckBuilder deck = deck_with({{comments_rel("rId2", "a.xml"), comments_rel("rId3", "b.xml"),
                                 comments_rel("rId4", "../comments/A.XML"), comments_rel("rId5", "a.xml")},
                                {comments_rel("rId2", "c.xml"), comments_rel("rId3", "a.xml")}},
                               {{"a.xml", part_a},
                                {"b.xml", legacy(cm("", "<p:text>B</p:text>"))},
                                {"c.xml", legacy(cm("", "<p:text>C</p:text>"))}});
  const model::Presentation p = load_deck(deck).presentation;
  ASSERT_EQ(p.slides.size(), 2u);
  EXPECT_EQ(texts(*p.slides[0]), (std::vector<std::string>{"A", "B"})) << "a part named thrice counts once, first place";
  EXPECT_EQ(texts(*p.slides[1]), (std::vector<std::string>{"C", "A"}));
  ASSERT_EQ(p.slides[0]->comments.size(), 2u);
  ASSERT_EQ(p.slides[1]->comments.size(), 2u);
  // The same parsed list of part A backs both slides rather than two copies.
  EXPECT_TRUE(p.slides[0]->comments[0].shares_with(p.slides[1]->comments[1])) << "one list of A for both slides";

  // The read context's cache holds one entry per part, however often named.
  const auto package = read_package(deck.build());
  ASSERT_TRUE(package.ok());
  // A fresh context whose cache starts empty, so its size after two reads counts only the slide's
  // parts a and b.
  ReadContext ctx{package.value()};
  const auto slide_root = load_part_tree(package.value(), "ppt/slides/slide1.xml");
  const auto pres_root = load_part_tree(package.value(), "ppt/presentation.xml");
  ASSERT_TRUE(slide_root && pres_root);
  const PartContext slide = build_part_context(package.value(), "ppt/slides/slide1.xml", *slide_root);
  const PartContext presentation = build_part_context(package.value(), "ppt/presentation.xml", *pres_root);
  const auto first = read_slide_comments(ctx, presentation, slide);
  const auto again = read_slide_comments(ctx, presentation, slide);
  EXPECT_EQ(ctx.comment_parts.size(), 2u);
  ASSERT_EQ(first.size(), 2u);
  // The second call finds the list in the cache and returns the same shared list.
  EXPECT_TRUE(first[0].shares_with(again[0]));
}

}  // namespace
}  // namespace vantrel::pptx
