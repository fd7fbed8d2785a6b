/*
 * Tests the script tag and complexity class given to each code point, and how neutral characters
 * inherit a script across a paragraph. Also covers where long text is cut into shaping pieces,
 * which language tags count as right to left, and that script_of_char can drive the font fallback
 * search. Each part compares table inputs with exact expected outputs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "vantrel/fonts/fallback.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/fonts/resolve.hpp"
#include "vantrel/text/script.hpp"

namespace vantrel::text {
namespace {

// Prints the four-letter tag, or "none" when a character has no script, so failures read as text.
std::string tag_text(const std::optional<fonts::ScriptTag>& tag) {
  return tag ? std::string(tag->begin(), tag->end()) : std::string("none");
}

TEST(ScriptOfChar, TableEdgesExceptionsAndClasses) {
  struct Case {
    char32_t c;
    const char* tag;
    int char_class;
  };
  // Rows sit on block edges: 0x024F is Latin but 0x0250 is not, 0x0655 has no script but 0x0656 is
  // Arabic, and 0xFF21 is Latin with class 0 while 0xFF01 has class 1 and no script. Class 0
  // covers Latin, Greek, Armenian and Georgian; 1 covers Han, Hangul, Kana and CJK punctuation; 2
  // covers Arabic, Hebrew, Thai and Devanagari; 255 covers the rest, including values past
  // 0x10FFFF.
  const Case cases[] = {
      {U'a', "Latn", 0},      {U'Z', "Latn", 0},      {U'!', "none", 255},    {U'1', "none", 255},
      {0x00AA, "Latn", 0},    {0x00D7, "none", 255},  {0x024F, "Latn", 0},    {0x0250, "none", 255},
      {0x061F, "none", 255},  {0x0640, "none", 255},  {0x060C, "none", 255},  {0x064B, "none", 255},
      {0x0655, "none", 255},  {0x0656, "Arab", 2},    {0x0670, "none", 255},  {0x0641, "Arab", 2},
      {0x05D0, "Hebr", 2},    {0x0590, "none", 255},  {0x0E01, "Thai", 2},    {0x0915, "Deva", 2},
      {0x0531, "Armn", 0},    {0x10D0, "Geor", 0},    {0x1F80, "Grek", 0},    {0xFD3E, "none", 255},
      {0xFD3D, "Arab", 2},    {0xFEFE, "Arab", 2},    {0xFEFF, "none", 255},  {0x3001, "none", 1},
      {0x3200, "none", 1},    {0xFF01, "none", 1},    {0xFF21, "Latn", 0},    {0xFF66, "Kana", 1},
      {0xAC00, "Hang", 1},    {0x4E00, "Hani", 1},    {0x20000, "Hani", 1},   {0x323AF, "Hani", 1},
      {0x323B0, "none", 255}, {0x1EE00, "Arab", 2},   {0x1F600, "none", 255}, {0x10FFFF, "none", 255},
      {0x110000, "none", 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tag_text(script_of_char(c.c)), c.tag) << std::hex << static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(script_complexity_class(c.c), c.char_class) << std::hex << static_cast<std::uint32_t>(c.c);
  }
}

std::vector<CharScript> resolved(std::u32string_view chars) {
  std::vector<CharScript> scripts = scripts_of_chars(chars);
  resolve_paragraph_scripts(scripts);
  return scripts;
}

// Renders each record as its tag (or ----) followed by its class, so a whole paragraph compares as
// one string.
std::string summary(const std::vector<CharScript>& scripts) {
  std::string out;
  for (const CharScript& s : scripts) {
    out += s.has_script ? std::string(s.tag.begin(), s.tag.end()) : std::string("----");
    out += std::to_string(s.char_class) + " ";
  }
  return out;
}

TEST(ParagraphScripts, NeutralsTakeTheScriptBeforeThem) {
  struct Case {
    std::u32string text;
    std::string want;
  };
  // Leading neutrals take the first script after them, as the Latn on the first ! shows. Digits
  // with no script anywhere get class 0 and no tag.
  const Case cases[] = {
      {U"abc 123", "Latn0 Latn0 Latn0 Latn0 Latn0 Latn0 Latn0 "},
      {U"123", "----0 ----0 ----0 "},
      {U"", ""},
      {U"!a!\u05D0!", "Latn0 Latn0 Latn0 Hebr2 Hebr2 "},
      // Class-1 punctuation is classified, so it becomes the current record.
      {U"\u4E00\u3001!", "Hani1 ----1 ----1 "},
  };
  for (const Case& c : cases) EXPECT_EQ(summary(resolved(c.text)), c.want);
  // This check skips resolve_paragraph_scripts, so the digit keeps its raw class 255.
  EXPECT_EQ(summary(scripts_of_chars(std::u32string_view(U"a1"))), "Latn0 ----255 ");
}

// Pieces are byte ranges [first, second) that must start at 0, end at the text size and meet
// without gaps.
void expect_pieces_cover(std::string_view text, const std::vector<ShapingPiece>& pieces) {
  ASSERT_FALSE(pieces.empty());
  EXPECT_EQ(pieces.front().first, 0u);
  EXPECT_EQ(pieces.back().second, text.size());
  for (std::size_t i = 1; i < pieces.size(); ++i) EXPECT_EQ(pieces[i].first, pieces[i - 1].second);
}

TEST(SplitTextForShaping, SpacedTextEndsPiecesAfterALateSpace) {
  std::string text;
  const char* words[] = {"lorem", "ipsum", "dolorem", "sit", "amet", "consectetur", "adipiscing"};
  // Repeats the words until there are at least 3000 bytes, then trims to exactly 3000, so the last
  // word may be cut short.
  for (std::size_t i = 0; text.size() < 3000; ++i) text += std::string(words[i % 7]) + " ";
  text.resize(3000);
  const std::vector<ShapingPiece> pieces = split_text_for_shaping(text, 1024);
  expect_pieces_cover(text, pieces);
  ASSERT_GE(pieces.size(), 3u);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::size_t length = pieces[i].second - pieces[i].first;
    EXPECT_LE(length, 1024u);
    if (i + 1 == pieces.size()) continue;
    EXPECT_EQ(text[pieces[i].second - 1], ' ');
    // Every piece but the last ends just after a space and is at least half the 1024 limit, and
    // the next piece does not start with a space.
    EXPECT_GE(length, 512u);
    EXPECT_NE(text[pieces[i].second], ' ');
  }
}

TEST(SplitTextForShaping, UnspacedTextKeepsMarksWithTheirBase) {
  std::string text;
  while (text.size() < 2000) text += "e\xCC\x81";  // e, U+0301
  const std::vector<ShapingPiece> pieces = split_text_for_shaping(text, 1024);
  expect_pieces_cover(text, pieces);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].second, 1023u);  // 1024 would split a mark from its base
}

TEST(SplitTextForShaping, SmallCases) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::vector<ShapingPiece> want;
  };
  // An empty text still yields one empty piece, and a zero limit falls back to one character per
  // piece. A space is used only in the second half of the limit: one at byte 2 is ignored for a
  // hard cut at 10, while one at byte 6 moves the cut to 7. With nothing else to cut at, each
  // U+200D still becomes its own piece.
  const Case cases[] = {
      {"", 1024, {{0, 0}}},
      {"abc", 3, {{0, 3}}},
      {"ab", 0, {{0, 1}, {1, 2}}},
      {"\xC3\xA9\xC3\xA9", 1, {{0, 2}, {2, 4}}},                // a character longer than the limit
      {"ab cdefghijklmnop", 10, {{0, 10}, {10, 17}}},          // a space in the first half is not used
      {"abcdef ghijklmnop", 10, {{0, 7}, {7, 17}}},            // a space in the second half is
      {"abcdefghi\xE2\x80\x8D" "jkl", 10, {{0, 8}, {8, 15}}},  // no cut either side of U+200D (BN)
      {"\xE2\x80\x8D\xE2\x80\x8D\xE2\x80\x8D", 4, {{0, 3}, {3, 6}, {6, 9}}},
      {"a\xFF\xFF\xFF", 2, {{0, 2}, {2, 4}}},  // invalid bytes are one character each
  };
  for (const Case& c : cases) EXPECT_EQ(split_text_for_shaping(c.text, c.limit), c.want) << c.text;
}

TEST(RtlLanguage, PrimarySubtag) {
  for (const char* tag : {"he-IL", "IW", "ckb", "AR-sa", "ar_EG", "ar", "fa", "SYR-x", "dv"}) {
    EXPECT_TRUE(is_rtl_language(tag)) << tag;
  }
  // Only the whole primary subtag counts, matched without regard to case and ended by - or _, so
  // arab, arcx and en-ar are not right to left.
  for (const char* tag : {"en", "arab", "", "-ar", "_he", "e", "arcx", "en-ar"}) EXPECT_FALSE(is_rtl_language(tag)) << tag;
}

TEST(RtlLanguage, RunFlags) {
  // One flag per run; a run with no language gets 0.
  std::vector<RunStyle> runs(4);
  runs[0].language = "ar-SA";
  runs[2].language = "en-US";
  runs[3].language = "he";
  EXPECT_EQ(run_rtl_language_flags(runs), (std::vector<std::uint8_t>{1, 0, 0, 1}));
}

TEST(ScriptOfChar, ServesTheFontFallbackSearch) {
  // Depends on fonts installed on the system, so it skips instead of failing where they are
  // absent.
  if (!std::filesystem::exists("/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf")) {
    GTEST_SKIP() << "Debian Noto fonts are not installed";
  }
  const std::unique_ptr<fonts::FontDb> db = fonts::new_font_db({"/usr/share/fonts"});
  const fonts::FaceHandle run = fonts::resolve_face_for_family(*db, "Carlito", "Regular");
  ASSERT_TRUE(run);
  const std::u32string text = U"\u0645";
  // The run's own face is the first candidate; the expected result is an Arabic face found through
  // the tag script_of_char gives the letter.
  const fonts::FaceHandle face =
      fonts::fallback_face_for_text(*db, text, {&run, 1}, "Regular", fonts::ScriptOfChar(script_of_char));
  ASSERT_TRUE(face);
  EXPECT_EQ(face->family, "Noto Naskh Arabic");
}

}  // namespace
}  // namespace vantrel::text
