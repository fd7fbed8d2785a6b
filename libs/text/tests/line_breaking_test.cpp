#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vantrel/text/line_breaking.hpp"

namespace vantrel::text {
namespace {

// One character per code point, each its own grapheme and cluster, every
// advance 10 points unless `advances` says otherwise.
ParagraphLayout paragraph(std::u32string_view text, std::vector<double> advances = {}) {
  ParagraphLayout layout;
  layout.chars.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    ShapedChar ch;
    ch.code = text[i];
    ch.cluster = i;
    ch.advance = i < advances.size() ? advances[i] : 10.0;
    layout.chars.push_back(ch);
  }
  return layout;
}

LineContext context(double first_width, double other_width = 0.0) {
  LineContext ctx;
  ctx.first_line_width = first_width;
  ctx.other_line_width = other_width > 0.0 ? other_width : first_width;
  return ctx;
}

std::string describe(const std::vector<LineRange>& lines) {
  std::string out;
  for (const LineRange& l : lines) {
    out += "(" + std::to_string(l.start) + "," + std::to_string(l.end) + "," + std::to_string(l.next) + ")";
  }
  return out;
}

TEST(BreakParagraphIntoLines, OpportunitiesAndFilling) {
  struct Case {
    const char* name;
    std::u32string text;
    double width;
    bool latin_line_break;
    std::string expected;
  };
  const Case cases[] = {
      // "/" followed by a letter: no opportunity unless latinLnBrk, so the
      // word is cut where it stops fitting; with latinLnBrk after the slash.
      {"slash", U"a/bcd", 35, false, "(0,3,3)(3,5,5)"},
      {"slash latinLnBrk", U"a/bcd", 35, true, "(0,2,2)(2,5,5)"},
      // A space after the slash: the line ends after the space, which stays
      // outside the line.
      {"slash space", U"a/ b", 25, false, "(0,2,3)(3,4,4)"},
      // Korean syllables never part; only the space breaks.
      {"korean", U"\uAC00 \uB098\uB2E4\uB77C", 35, false, "(0,1,2)(2,5,5)"},
      {"korean words", U"\uAC00\uB098 \uB2E4\uB77C", 35, false, "(0,2,3)(3,5,5)"},
      // No line starts with a small kana or U+30FC: the break comes before
      // the kana that precedes it.
      {"small kana", U"\u3042\u3044\u3046\u3063", 35, false, "(0,2,2)(2,4,4)"},
      {"prolonged sound mark", U"\u30A2\u30A4\u30A6\u30FC", 35, false, "(0,2,2)(2,4,4)"},
      // Never before an em dash, never after a zero-width space.
      {"em dash", U"a bc\u2014d", 45, false, "(0,1,2)(2,6,6)"},
      {"zero-width space", U"a b\u200Bcd", 45, false, "(0,1,2)(2,6,6)"},
      // A long word is cut at the last grapheme boundary that fits.
      {"long word", U"abcdefgh", 35, false, "(0,3,3)(3,6,6)(6,8,8)"},
      // Trailing spaces of wrapped lines fall between end and next.
      {"trailing spaces", U"ab   cd ef", 45, false, "(0,2,5)(5,7,8)(8,10,10)"},
      {"three letters and a vertical tab", U"abc\u000B", 100, false, "(0,3,4)(4,4,4)"},
      {"line feed", U"ab\ncd", 100, false, "(0,2,3)(3,5,5)"},
      {"empty", U"", 100, false, "(0,0,0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParagraphLayout layout = paragraph(c.text);
    model::ParagraphProperties properties;
    properties.latin_line_break = c.latin_line_break;
    layout.properties = properties;
    EXPECT_EQ(describe(break_paragraph_into_lines(layout, context(c.width))), c.expected);
  }
}

TEST(BreakParagraphIntoLines, GraphemesAreNeverSplit) {
  // "b" and its combining accent (10 points each) form one grapheme.
  ParagraphLayout layout = paragraph(U"ab\u0301c");
  layout.chars[2].grapheme_start = false;
  EXPECT_EQ(describe(break_paragraph_into_lines(layout, context(25))), "(0,1,1)(1,3,3)(3,4,4)");

  // A grapheme wider than the line still gets a line of its own.
  ParagraphLayout wide = paragraph(U"aWb", {10, 100, 10});
  EXPECT_EQ(describe(break_paragraph_into_lines(wide, context(25))), "(0,1,1)(1,2,2)(2,3,3)");

  // A cluster member never starts a line either.
  ParagraphLayout cluster = paragraph(U"abc");
  cluster.chars[2].cluster = 1;
  EXPECT_EQ(describe(break_paragraph_into_lines(cluster, context(25))), "(0,1,1)(1,3,3)");
}

TEST(BreakParagraphIntoLines, WrapOffEndsLinesOnlyAtLineBreaks) {
  ParagraphLayout layout = paragraph(U"abc def\nghi\u000Bjk");
  LineContext ctx = context(15);
  ctx.wrap = false;
  EXPECT_EQ(describe(break_paragraph_into_lines(layout, ctx)), "(0,7,8)(8,11,12)(12,14,14)");
}

TEST(BreakParagraphIntoLines, HangingPunctuation) {
  // U+3002 overflows the 35-point line by itself.
  ParagraphLayout layout = paragraph(U"\u3042\u3044\u3046\u3002");
  model::ParagraphProperties properties;
  properties.hanging_punctuation = true;
  layout.properties = properties;
  EXPECT_EQ(describe(break_paragraph_into_lines(layout, context(35))), "(0,4,4)");
  properties.hanging_punctuation = false;
  layout.properties = properties;
  EXPECT_EQ(describe(break_paragraph_into_lines(layout, context(35))), "(0,2,2)(2,4,4)");
  properties.hanging_punctuation.reset();
  layout.properties = properties;
  EXPECT_EQ(describe(break_paragraph_into_lines(layout, context(35))), "(0,2,2)(2,4,4)");
}

TEST(BreakParagraphIntoLines, TabThatPassesTheEndMovesWithItsText) {
  // The default tab of 40 takes the pen from 20 to 40, past the 35-point
  // first line; the tab and "cd" go to the wider second line.
  ParagraphLayout layout = paragraph(U"ab\tcd");
  LineContext ctx = context(35, 100);
  ctx.default_tab = 40;
  EXPECT_EQ(describe(break_paragraph_into_lines(layout, ctx)), "(0,2,2)(2,5,5)");
  // Spaces before the tab stay off the first line.
  ParagraphLayout spaced = paragraph(U"ab \tcd");
  EXPECT_EQ(describe(break_paragraph_into_lines(spaced, ctx)), "(0,2,3)(3,6,6)");
}

TEST(CharsToString, EncodesCodePointsInOrder) {
  const ParagraphLayout layout = paragraph(U"a\u00E9\U0001F600");
  EXPECT_EQ(chars_to_string(layout.chars), "a\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(BreakParagraphIntoLines, LongParagraphsBreak) {
  // A million characters of words, and a million without any opportunity.
  std::u32string words;
  while (words.size() < 1'000'000) words += U"word ";
  const std::u32string solid(1'000'000, U'x');
  for (const std::u32string* text : std::vector<const std::u32string*>{&words, &solid}) {
    const ParagraphLayout layout = paragraph(*text);
    const std::vector<LineRange> lines = break_paragraph_into_lines(layout, context(200));
    EXPECT_EQ(lines.back().next, text->size());
    EXPECT_GT(lines.size(), 40'000u);
  }
}

}  // namespace
}  // namespace vantrel::text
