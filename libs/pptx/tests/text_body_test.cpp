/*
 * Tests read_text_body on txBody elements: body properties and their clamps, warp presets,
 * paragraph and run limits, splitting at line breaks, fields, math zones, and the sharing of equal
 * property records. Most tests read through a ShapeDeck, whose context keeps reading-wide state
 * that each read updates: the text budget, the empty-paragraph allowance and the languages kept so
 * far. That makes the order of reads on one deck significant. Tests that need sharing across
 * slides or real relationships load whole decks from a DeckBuilder instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "read_presentation_test_util.hpp"
#include "shape_tree_test_util.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::pptx {
namespace {

using testing::element_of;
using testing::load_deck;
using testing::ShapeDeck;
namespace rk = model::run_kind;

// Uses the deck's own context and part, so any budget spent here carries over to the next read on
// the same deck.
model::TextBody body_of(ShapeDeck& deck, std::string_view inner) {
  return read_text_body(deck.ctx(), deck.part(), element_of("<p:txBody>" + std::string(inner) + "</p:txBody>"));
}

// Children go inside bodyPr, such as autofit or warp elements; only the body properties are
// returned.
model::BodyProperties body_pr(ShapeDeck& deck, std::string_view attrs, std::string_view children = "") {
  return body_of(deck, "<a:bodyPr " + std::string(attrs) + ">" + std::string(children) + "</a:bodyPr>").body;
}

TEST(TextBody, BodyPropertiesAndTheirClamps) {
  ShapeDeck deck;
  // -12700 EMU is -1 point, and a rot of -5.4e6 in 60000ths of a degree is -90. 25400 EMU of
  // column spacing is 2 points, and "on" reads as true. An unknown upright value and an absent
  // tIns stay unset.
  const auto body = body_pr(deck, R"(lIns="-12700" rot="-5.4e6" spcCol="25400" anchor="ctr" anchorCtr="on" wrap="square" vert="vert270" upright="maybe")");
  EXPECT_EQ(body.left_inset, -1.0);
  EXPECT_EQ(body.rotation, -90.0);
  EXPECT_EQ(body.column_spacing, 2.0);
  EXPECT_EQ(body.anchor, model::TextAnchor::ctr);
  EXPECT_EQ(body.anchor_center, true);
  EXPECT_EQ(body.wrap, true);
  EXPECT_EQ(body.vertical, model::TextVertical::vert270);
  EXPECT_FALSE(body.upright);
  EXPECT_FALSE(body.top_inset);

  // numCol below 1 reads as 1, and values above 16 clamp to 16.
  const std::pair<std::string_view, std::uint32_t> columns[] = {{"0", 1}, {"-3", 1}, {"40", 16}, {"2", 2}};
  for (const auto& [text, expected] : columns)
    EXPECT_EQ(body_pr(deck, "numCol=\"" + std::string(text) + "\"").column_count, expected) << text;
  // wrap="none" reads as false. An anchor outside the known values leaves anchor unset.
  EXPECT_EQ(body_pr(deck, R"(wrap="none" anchor="middle")").wrap, false);
  EXPECT_FALSE(body_pr(deck, R"(anchor="middle")").anchor);

  const auto autofit = [&](std::string_view children) { return body_pr(deck, "", children).autofit; };
  // Both values are in thousandths of a percent. fontScale 500 would be 0.005 and clamps up to
  // 0.01, lnSpcReduction 20000 is 0.2, and 250000 clamps to 1.0. Among several autofit elements,
  // the last one decides.
  EXPECT_EQ(autofit(R"(<a:normAutofit fontScale="500" lnSpcReduction="20000"/>)"),
            (model::Autofit{model::NormalAutofit{0.01, 0.2}}));
  EXPECT_EQ(autofit(R"(<a:normAutofit fontScale="250000"/>)"), (model::Autofit{model::NormalAutofit{1.0, 0.0}}));
  EXPECT_EQ(autofit(R"(<a:spAutoFit/><a:normAutofit/>)"), (model::Autofit{model::NormalAutofit{}}));
  EXPECT_EQ(autofit(R"(<a:normAutofit/><a:noAutofit/>)"), (model::Autofit{model::NoAutofit{}}));

  // With no bodyPr the body properties are defaults, and an empty a:p still counts as a paragraph.
  const auto bare = body_of(deck, R"(<a:lstStyle/><a:p/>)");
  EXPECT_EQ(bare.body, model::BodyProperties{});
  EXPECT_EQ(bare.paragraphs.size(), 1u);
}

TEST(TextBody, WarpPresetsAndAdjusts) {
  ShapeDeck deck;
  const auto warp = [&](std::string_view children) {
    const auto body = body_pr(deck, "", children);
    return std::make_pair(body.warp_preset, body.warp_adjust);
  };
  using Adjusts = std::vector<double>;
  // Only adj2 is given. The adjust list runs up to it, and adj1 reads 12500.
  EXPECT_EQ(warp(R"(<a:prstTxWarp prst="textWave1"><a:avLst><a:gd name="adj2" fmla="val 5000"/></a:avLst></a:prstTxWarp>)"),
            std::make_pair(std::optional<std::string>("textWave1"), Adjusts{12500, 5000}));
  // 5e12 clamps to 1e9, and the list ends at adj1, the last one given.
  EXPECT_EQ(warp(R"(<a:prstTxWarp prst="textWave1"><a:avLst><a:gd name="adj1" fmla="val 5e12"/></a:avLst></a:prstTxWarp>)").second,
            Adjusts{1e9});
  // adj3 fills three slots, and the slots not given are 0. adj9 and adj0 are ignored, as are names
  // other than adjN and fmla text that is not "val" with a number.
  EXPECT_EQ(warp(R"(<a:prstTxWarp prst="odd"><a:avLst><a:gd name="adj3" fmla="val 1"/><a:gd name="adj9" fmla="val 1"/>)"
                 R"(<a:gd name="adj0" fmla="val 1"/><a:gd name="x" fmla="val 1"/><a:gd name="adj" fmla="val x"/>)"
                 R"(<a:gd name="adj" fmla="cos 1"/></a:avLst></a:prstTxWarp>)")
                .second,
            (Adjusts{0, 0, 1}));
  // textPlain, textNoShape and a prstTxWarp without prst all leave no preset.
  EXPECT_EQ(warp(R"(<a:prstTxWarp prst="textPlain"/><a:prstTxWarp prst="textNoShape"/>)").first, std::nullopt);
  EXPECT_EQ(warp(R"(<a:prstTxWarp prst="textPlain"/><a:prstTxWarp/>)").first, std::nullopt);
  // A preset without avLst has no adjust values.
  EXPECT_TRUE(warp(R"(<a:prstTxWarp prst="textArchUp"/>)").second.empty());
}

TEST(TextBody, ParagraphLimitKeepsTheFirstHundredThousand) {
  ShapeDeck deck;
  std::string paragraphs;
  // The paragraph after the first 100,000 is dropped.
  for (int i = 0; i < 100'001; ++i) paragraphs += "<a:p/>";
  EXPECT_EQ(body_of(deck, paragraphs).paragraphs.size(), 100'000u);
}

model::Paragraph paragraph_of(ShapeDeck& deck, std::string_view inner) {
  return body_of(deck, "<a:p>" + std::string(inner) + "</a:p>").paragraphs.at(0);
}

// Writes "|" for a break, the text for a run, and the text in braces for a field; other kinds add
// nothing.
std::string kinds(const model::Paragraph& paragraph) {
  std::string out;
  for (const auto& run : paragraph.runs) {
    if (std::holds_alternative<rk::Break>(run.kind)) out += "|";
    if (std::holds_alternative<rk::Run>(run.kind)) out += run.text;
    if (std::holds_alternative<rk::Field>(run.kind)) out += "{" + run.text + "}";
  }
  return out;
}

TEST(Paragraphs, RunsSplitAtLineBreaks) {
  ShapeDeck deck;
  // "\n" and "\v" each become a break. Empty pieces are not kept, so "a\n\n" gives a and two
  // breaks, and empty text gives no runs.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a\nb", "a|b"}, {"\v", "|"}, {"a\n\n", "a||"}, {"", ""},
  };
  for (const auto& [text, expected] : cases) {
    const auto p = paragraph_of(deck, R"(<a:r><a:rPr b="1"/><a:t>)" + std::string(text) + "</a:t></a:r>");
    EXPECT_EQ(kinds(p), expected);
    // Every piece, breaks included, shares the source run's one properties record.
    for (const auto& run : p.runs) {
      EXPECT_EQ(run.properties->bold, true);
      EXPECT_TRUE(run.properties.shares_with(p.runs.front().properties));
    }
  }
  // A run without a:t yields no piece.
  EXPECT_TRUE(paragraph_of(deck, "<a:r><a:rPr/></a:r>").runs.empty());
}

TEST(Paragraphs, RunLimitAndSharedPropertiesOfALongSplitRun) {
  ShapeDeck deck;
  std::string breaks;
  for (int i = 0; i < 10'000; ++i) breaks += "<a:br/>";
  // 10,000 breaks fill the run limit, so the run that follows is dropped.
  EXPECT_EQ(kinds(paragraph_of(deck, breaks + "<a:r><a:t>x</a:t></a:r>")), std::string(10'000, '|'));

  // 10,000 line feeds: runs up to the limit, every piece holding the one copy.
  const auto p = paragraph_of(deck, R"(<a:r><a:rPr sz="1200"/><a:t>)" + std::string(10'000, '\n') + "</a:t></a:r>");
  ASSERT_EQ(p.runs.size(), 10'000u);
  for (const auto& run : p.runs) ASSERT_TRUE(run.properties.shares_with(p.runs[0].properties));
  // sz is in hundredths of a point, so 1200 is 12.
  EXPECT_EQ(p.runs[0].properties->size, 12.0);
}

TEST(Paragraphs, FieldsPropertiesAndEndMarks) {
  ShapeDeck deck;
  // Of the two pPr, the last gives algn and lvl. The endParaRPr before them is still read, and 900
  // gives 9 points. A fld without type gets an empty field_type, and its own rPr gives its
  // properties.
  const auto p = paragraph_of(
      deck, R"(<a:endParaRPr sz="900"/><a:pPr lvl="3" algn="ctr"><a:defRPr sz="1000"/></a:pPr><a:pPr algn="r"/>)"
            R"(<a:fld id="x"><a:t>4</a:t></a:fld><a:fld type="slidenum"><a:rPr i="1"/><a:t>5</a:t></a:fld>)");
  EXPECT_EQ(p.level, 0u);  // the second pPr has no lvl
  EXPECT_EQ(p.properties->align, model::TextAlign::r);
  EXPECT_EQ(p.properties->default_run.size, 10.0);  // kept from the first pPr
  EXPECT_EQ(p.end_properties->size, 9.0);
  ASSERT_EQ(p.runs.size(), 2u);
  EXPECT_EQ(std::get<rk::Field>(p.runs[0].kind).field_type, "");
  EXPECT_EQ(p.runs[0].text, "4");
  EXPECT_EQ(std::get<rk::Field>(p.runs[1].kind).field_type, "slidenum");
  EXPECT_EQ(p.runs[1].properties->italic, true);
  // A lone pPr with lvl 3 sets the paragraph level.
  EXPECT_EQ(paragraph_of(deck, R"(<a:pPr lvl="3"/>)").level, 3u);
}

// One Math piece per math run, in document order, with the properties of
// its a:rPr (not the math-only m:rPr, nor an operator's ctrlPr); the first
// piece carries the XML of the zone's element children.
TEST(Paragraphs, MathZonesGiveOnePiecePerMathRunWithItsProperties) {
  ShapeDeck deck;
  // The part declares the m prefix at its root. Each stored oMath then carries both the a and the
  // m declarations.
  PartContext part = deck.part();
  part.root_namespaces.push_back({"xmlns:m", "http://math"});
  const std::string ten_point_italic = R"(<a:rPr sz="1000" i="1"><a:latin typeface="Cambria Math"/></a:rPr>)";
  const auto body = read_text_body(
      deck.ctx(), part,
      element_of(R"(<p:txBody><a:p><a14:m><m:oMath><m:r><m:rPr><m:nor/></m:rPr>)" + ten_point_italic +
                 R"(<m:t>x</m:t></m:r></m:oMath>text<m:oMath><m:sSup><m:sSupPr><m:ctrlPr><a:rPr sz="4000"/>)"
                 R"(</m:ctrlPr></m:sSupPr><m:e><m:r>)" + ten_point_italic +
                 R"(<m:t>=</m:t></m:r></m:e><m:sup><m:r><m:t>1</m:t></m:r><m:r><a:rPr sz="4000"/></m:r></m:sup>)"
                 R"(</m:sSup></m:oMath></a14:m></a:p></p:txBody>)"));
  const model::Paragraph& zone = body.paragraphs.at(0);
  // Pieces come from the three m:r elements that have text. The last m:r has properties but no m:t
  // and adds none, and the text between the two oMath elements is not read.
  ASSERT_EQ(zone.runs.size(), 3u);
  const std::string declarations =
      R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:m="http://math")";
  EXPECT_EQ(model::paragraph_plain_texts(body.paragraphs).at(0), "x=1");
  EXPECT_EQ(std::get<rk::Math>(zone.runs[0].kind).xml,
            R"(<m:oMath )" + declarations + R"(><m:r><m:rPr><m:nor/></m:rPr>)" + ten_point_italic +
                R"(<m:t>x</m:t></m:r></m:oMath><m:oMath )" + declarations + R"(><m:sSup><m:sSupPr><m:ctrlPr>)"
                R"(<a:rPr sz="4000"/></m:ctrlPr></m:sSupPr><m:e><m:r>)" + ten_point_italic +
                R"(<m:t>=</m:t></m:r></m:e><m:sup><m:r><m:t>1</m:t></m:r><m:r><a:rPr sz="4000"/></m:r></m:sup>)"
                R"(</m:sSup></m:oMath>)");
  EXPECT_EQ(zone.runs[0].properties->size, 10.0);
  EXPECT_EQ(zone.runs[0].properties->italic, true);
  EXPECT_EQ(zone.runs[0].properties->latin, "Cambria Math");
  EXPECT_EQ(zone.runs[1].text, "=");
  // Equal rPr elements share one properties record.
  EXPECT_TRUE(zone.runs[1].properties.shares_with(zone.runs[0].properties));
  // The "1" run has no a:rPr of its own, so it gets the default handle, not the sz 4000 from
  // ctrlPr.
  EXPECT_EQ(zone.runs[2].properties, model::RunPropertiesHandle());
  for (std::size_t i = 1; i < zone.runs.size(); ++i) EXPECT_EQ(std::get<rk::Math>(zone.runs[i].kind).xml, "");
}

// A zone without text keeps its XML on one empty piece; a zone meeting a
// full paragraph keeps the pieces that fit, the XML on the first of them.
TEST(Paragraphs, MathZonesWithoutTextAndAtTheRunLimit) {
  ShapeDeck deck;
  // The zone's only m:r has no text, yet it still yields one piece, with default properties, that
  // holds the zone's XML.
  const auto empty = paragraph_of(deck, R"(<a14:m><m:oMath><m:r><a:rPr sz="900"/></m:r></m:oMath></a14:m>)");
  ASSERT_EQ(empty.runs.size(), 1u);
  EXPECT_EQ(empty.runs[0].text, "");
  EXPECT_EQ(empty.runs[0].properties, model::RunPropertiesHandle());
  EXPECT_NE(std::get<rk::Math>(empty.runs[0].kind).xml, "");

  std::string breaks;
  // 9,999 breaks leave room for one piece. "a" is kept with its properties and the zone's XML, and
  // "b" is dropped.
  for (int i = 0; i < 9'999; ++i) breaks += "<a:br/>";
  const auto full = paragraph_of(deck, breaks + R"(<a14:m><m:oMath><m:r><a:rPr sz="900"/><m:t>a</m:t></m:r>)"
                                                R"(<m:r><m:t>b</m:t></m:r></m:oMath></a14:m>)");
  ASSERT_EQ(full.runs.size(), 10'000u);
  EXPECT_EQ(full.runs.back().text, "a");
  EXPECT_EQ(full.runs.back().properties->size, 9.0);
  EXPECT_NE(std::get<rk::Math>(full.runs.back().kind).xml, "");
  // With 10,000 breaks already there, the zone gets no piece at all.
  EXPECT_EQ(paragraph_of(deck, breaks + "<a:br/><a14:m><m:oMath><m:r><m:t>a</m:t></m:r></m:oMath></a14:m>").runs.size(),
            10'000u);
}

// A slide whose one text box holds the given paragraphs.
testsupport::DeckBuilder text_box_deck(std::string_view paragraphs) {
  testsupport::DeckBuilder deck;
  deck.add_slide(R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Text"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
                 R"(<p:spPr/><p:txBody><a:bodyPr/>)" + std::string(paragraphs) + "</p:txBody></p:sp>");
  return deck;
}

// Returns a static empty list when the first slide, its first shape or its text is missing, so a
// failed load reads as no paragraphs.
const std::vector<model::Paragraph>& paragraphs_of(const LoadedPresentation& loaded) {
  static const std::vector<model::Paragraph> none;
  const auto& slides = loaded.presentation.slides;
  if (slides.empty() || slides[0]->shapes.empty() || !slides[0]->shapes[0].text) return none;
  return slides[0]->shapes[0].text->paragraphs;
}

TEST(Paragraphs, EmptyParagraphsShareTheDefaultProperties) {
  std::string paragraphs;
  // Alternates bare a:p with ones holding an empty pPr and endParaRPr. Both kinds must end on the
  // handles of a default Paragraph.
  for (int i = 0; i < 100'000; ++i) paragraphs += i % 2 == 0 ? "<a:p/>" : "<a:p><a:pPr/><a:endParaRPr/></a:p>";
  const LoadedPresentation loaded = load_deck(text_box_deck(paragraphs));
  const auto& read = paragraphs_of(loaded);
  ASSERT_EQ(read.size(), 100'000u);
  const model::Paragraph unset;
  for (const model::Paragraph& p : read) {
    ASSERT_TRUE(p.properties.shares_with(unset.properties));
    ASSERT_TRUE(p.end_properties.shares_with(unset.end_properties));
    ASSERT_TRUE(p.runs.empty());
    ASSERT_EQ(p.level, 0u);
  }
}

// Numbered paragraphs whose levels go round, in two text boxes on two
// slides: each level's properties and the runs' properties are one copy for
// the whole reading.
TEST(Paragraphs, PropertiesAlikeShareOneCopyOverTheReading) {
  std::string paragraphs;
  // Levels cycle 0, 1, 2, each with a romanUcPeriod auto-number starting at 32767. The same box on
  // two slides makes 36 paragraphs.
  for (int i = 0; i < 18; ++i)
    paragraphs += "<a:p><a:pPr lvl=\"" + std::to_string(i % 3) +
                  "\"><a:buAutoNum type=\"romanUcPeriod\" startAt=\"32767\"/></a:pPr>"
                  "<a:r><a:rPr lang=\"en-US\" b=\"1\"/><a:t>Item</a:t></a:r></a:p>";
  const std::string box = R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Text"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
                          R"(<p:spPr/><p:txBody><a:bodyPr/>)" + paragraphs + "</p:txBody></p:sp>";
  testsupport::DeckBuilder deck;
  deck.add_slide(box).add_slide(box);
  const LoadedPresentation loaded = load_deck(deck);
  ASSERT_EQ(loaded.presentation.slides.size(), 2u);
  std::vector<const model::Paragraph*> read;
  for (const auto& slide : loaded.presentation.slides)
    for (const model::Paragraph& p : slide->shapes.at(0).text->paragraphs) read.push_back(&p);
  ASSERT_EQ(read.size(), 36u);
  for (std::size_t i = 0; i < read.size(); ++i) {
    const model::Paragraph& p = *read[i];
    EXPECT_EQ(p.level, i % 3);
    EXPECT_EQ(p.properties->bullet, (model::Bullet{model::AutoNumber{"romanUcPeriod", 32767}}));
    // Paragraph i shares its properties with the first paragraph of the same level, across the
    // second slide too.
    EXPECT_TRUE(p.properties.shares_with(read[i % 3]->properties)) << i;
    ASSERT_EQ(p.runs.size(), 1u);
    EXPECT_EQ(p.runs[0].properties->bold, true);
    EXPECT_TRUE(p.runs[0].properties.shares_with(read[0]->runs[0].properties)) << i;
  }
}

// The same properties element in two slides whose relationships give its
// link different targets: each slide keeps its own link.
TEST(Paragraphs, PropertiesAlikeInTheFileButNotInValueStayApart) {
  const std::string box =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Text"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr/>)"
      R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr><a:hlinkClick r:id="rId2"/></a:rPr><a:t>link</a:t></a:r></a:p>)"
      R"(</p:txBody></p:sp>)";
  testsupport::DeckBuilder deck;
  // The rPr text is identical on both slides, but rId2 resolves to a different external target on
  // each.
  deck.add_slide(box, {{"rId2", "hyperlink", "https://one.example/", true}});
  deck.add_slide(box, {{"rId2", "hyperlink", "https://two.example/", true}});
  const LoadedPresentation loaded = load_deck(deck);
  ASSERT_EQ(loaded.presentation.slides.size(), 2u);
  const auto link_of = [&](std::size_t slide) {
    return loaded.presentation.slides[slide]->shapes.at(0).text->paragraphs.at(0).runs.at(0).properties;
  };
  ASSERT_TRUE(link_of(0)->hyperlink_click && link_of(1)->hyperlink_click);
  EXPECT_NE(link_of(0), link_of(1));
}

// A reading whose text budget runs out part-way: the paragraphs read before
// keep their runs, every later one in any body is empty, and the reading
// warns once.
TEST(Paragraphs, TextBudgetReadsLaterParagraphsEmpty) {
  ShapeDeck deck;
  std::string paragraphs;
  for (int i = 0; i < 10; ++i)
    paragraphs += "<a:p><a:pPr algn=\"ctr\"/><a:r><a:rPr sz=\"" + std::to_string(1000 + i) +
                  "\"/><a:t>paragraph</a:t></a:r></a:p>";
  const model::TextBody first = body_of(deck, "<a:bodyPr/><a:p><a:r><a:t>paragraph</a:t></a:r></a:p>");
  const std::uint64_t one_plain_paragraph = limits::kTextReadingBudget - deck.ctx().text_budget;
  EXPECT_GE(one_plain_paragraph, sizeof(model::Paragraph) + sizeof(model::TextRun) + 9);
  EXPECT_LT(one_plain_paragraph, 1'000u);
  EXPECT_EQ(first.paragraphs.at(0).runs.size(), 1u);

  // Room for a few paragraphs whose run properties each need a copy of their own.
  deck.ctx().text_budget = 3 * sizeof(model::RunProperties);
  testsupport::LogCapture log;
  // Each sz differs, so each run needs its own properties copy. After one to three paragraphs the
  // budget runs out, and the rest are still counted but read as default paragraphs.
  const model::TextBody cut = body_of(deck, "<a:bodyPr/>" + paragraphs);
  ASSERT_EQ(cut.paragraphs.size(), 10u);
  std::size_t kept = 0;
  while (kept < cut.paragraphs.size() && !cut.paragraphs[kept].runs.empty()) ++kept;
  EXPECT_GE(kept, 1u);
  EXPECT_LE(kept, 3u);
  for (std::size_t i = kept; i < cut.paragraphs.size(); ++i) EXPECT_EQ(cut.paragraphs[i], model::Paragraph{}) << i;
  // The spent budget carries over to the next body read on the same deck, and the warning is
  // logged only once.
  const model::TextBody later = body_of(deck, "<a:bodyPr/><a:p><a:r><a:t>more</a:t></a:r></a:p>");
  EXPECT_EQ(later.paragraphs.at(0), model::Paragraph{});
  EXPECT_EQ(log.messages(), std::vector<std::string>{"pptx: text budget spent; further paragraphs read empty"});
}

// Past the text budget, empty paragraphs are kept only while their own
// allowance lasts: a body of countless paragraphs read after the budget is
// spent cannot grow the model without bound.
TEST(Paragraphs, EmptyParagraphsPastTheTextBudgetAreBounded) {
  ShapeDeck deck;
  // The text budget is already 0, so only the empty-paragraph allowance of 3 applies.
  deck.ctx().text_budget = 0;
  deck.ctx().empty_paragraph_budget = 3;
  std::string paragraphs;
  for (int i = 0; i < 5; ++i) paragraphs += "<a:p><a:r><a:t>paragraph</a:t></a:r></a:p>";
  testsupport::LogCapture log;
  const model::TextBody first = body_of(deck, "<a:bodyPr/>" + paragraphs);
  EXPECT_EQ(first.paragraphs, std::vector<model::Paragraph>(3));
  EXPECT_EQ(first.paragraphs.capacity(), 3u) << "the list holds no more than it keeps";
  // The first body used up the allowance, so a second body keeps no paragraph at all; the log
  // still holds one warning.
  EXPECT_TRUE(body_of(deck, "<a:bodyPr/>" + paragraphs).paragraphs.empty());
  EXPECT_EQ(log.messages(), std::vector<std::string>{"pptx: text budget spent; further paragraphs read empty"});
}

// Each new language costs the text shaper for the rest of the process, so a
// reading keeps a bounded number of them: later new ones read as unset with
// one warning, while languages already kept stay on every later run.
TEST(Paragraphs, RunLanguagesPastTheLimitReadAsUnset) {
  ShapeDeck deck;
  std::string paragraphs;
  // Two more distinct languages than the limit, then a paragraph that reuses x-0 and puts a new
  // language on its end mark.
  const std::size_t count = limits::kMaxRunLanguages + 2;
  for (std::size_t i = 0; i < count; ++i)
    paragraphs += "<a:p><a:r><a:rPr lang=\"x-" + std::to_string(i) + "\"/><a:t>text</a:t></a:r></a:p>";
  paragraphs += "<a:p><a:r><a:rPr lang=\"x-0\"/><a:t>text</a:t></a:r><a:endParaRPr lang=\"x-new\"/></a:p>";
  testsupport::LogCapture log;
  const model::TextBody body = body_of(deck, "<a:bodyPr/>" + paragraphs);
  ASSERT_EQ(body.paragraphs.size(), count + 1);
  const auto language = [&](std::size_t i) { return body.paragraphs[i].runs.at(0).properties->language; };
  EXPECT_EQ(language(0), "x-0");
  EXPECT_EQ(language(limits::kMaxRunLanguages - 1), "x-" + std::to_string(limits::kMaxRunLanguages - 1));
  // The first language past the limit, and every later new one, reads as unset.
  EXPECT_EQ(language(limits::kMaxRunLanguages), std::nullopt);
  EXPECT_EQ(language(count - 1), std::nullopt);
  // x-0 was kept before the limit, so a later run still gets it. The new language on the end mark
  // reads as unset.
  EXPECT_EQ(language(count), "x-0");
  EXPECT_EQ(body.paragraphs[count].end_properties->language, std::nullopt);
  EXPECT_EQ(log.messages(), std::vector<std::string>{"pptx: more than 256 run languages; further ones read as unset"});
}

TEST(Paragraphs, RepeatedPropertiesShareOneCopyAndKeepTheirValues) {
  // Four paragraphs: two equal, one that differs only in align, and one with a bold defRPr and no
  // endParaRPr.
  const LoadedPresentation loaded = load_deck(text_box_deck(
      R"(<a:p><a:pPr algn="ctr"/><a:endParaRPr sz="900"/></a:p><a:p><a:pPr algn="ctr"/><a:endParaRPr sz="900"/></a:p>)"
      R"(<a:p><a:pPr algn="r"/><a:endParaRPr sz="900"/></a:p><a:p><a:pPr algn="r"><a:defRPr b="1"/></a:pPr></a:p>)"));
  const auto& read = paragraphs_of(loaded);
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0].properties->align, model::TextAlign::ctr);
  EXPECT_TRUE(read[1].properties.shares_with(read[0].properties));
  EXPECT_TRUE(read[1].end_properties.shares_with(read[0].end_properties));
  EXPECT_EQ(read[2].properties->align, model::TextAlign::r);
  EXPECT_FALSE(read[2].properties.shares_with(read[1].properties));
  EXPECT_TRUE(read[2].end_properties.shares_with(read[0].end_properties));
  EXPECT_EQ(read[2].end_properties->size, 9.0);
  EXPECT_EQ(read[3].properties->default_run.bold, true);
  // Without endParaRPr the end properties are the default handle.
  EXPECT_EQ(read[3].end_properties, model::RunPropertiesHandle());

  // Paragraphs compare by their properties, shared or not.
  model::Paragraph centred;
  // Built from designated initialisers and shared with no read record, yet it compares equal to
  // read[0].
  centred.properties = model::ParagraphProperties{.align = model::TextAlign::ctr};
  centred.end_properties = model::RunProperties{.size = 9.0};
  EXPECT_EQ(read[0], centred);
  EXPECT_NE(read[2], centred);
}

}  // namespace
}  // namespace vantrel::pptx
