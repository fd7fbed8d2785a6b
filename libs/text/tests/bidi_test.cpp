/*
 * Checks the Unicode property lookups, the split of UTF-8 text into left-to-right and
 * right-to-left runs, and bidi_levels_for_paragraph. The level cases pin down the engine's own
 * resolver, which also takes per-character flags marking text in a right-to-left language. Text
 * with explicit embedding, override or isolate characters goes through the standard algorithm
 * instead, and the paragraph level is still set by the caller.
 */
#include <gtest/gtest.h>

#include <string>

#include "unicode/char_properties.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/text/bidi.hpp"

namespace vantrel::text {
namespace {

TEST(CharProperties, BidiClassesAndOtherProperties) {
  struct Case {
    char32_t c;
    BidiClass cls;
  };
  const Case cases[] = {
      {U'a', BidiClass::L},     {0x05D0, BidiClass::R},   {0x0627, BidiClass::AL},  {U'1', BidiClass::EN},
      {U'+', BidiClass::ES},    {U'%', BidiClass::ET},    {0x0660, BidiClass::AN},  {U',', BidiClass::CS},
      {0x0301, BidiClass::NSM}, {0x200D, BidiClass::BN},  {U'\n', BidiClass::B},    {U'\t', BidiClass::S},
      {U' ', BidiClass::WS},    {U'!', BidiClass::ON},    {0x202A, BidiClass::LRE}, {0x202D, BidiClass::LRO},
      {0x202B, BidiClass::RLE}, {0x202E, BidiClass::RLO}, {0x202C, BidiClass::PDF}, {0x2066, BidiClass::LRI},
      {0x2067, BidiClass::RLI}, {0x2068, BidiClass::FSI}, {0x2069, BidiClass::PDI},
  };
  // Only U+202A–U+202E and U+2066–U+2069 count as explicit. A value beyond U+10FFFF reads as L,
  // and an unknown class name gives -1.
  for (const Case& c : cases) {
    EXPECT_EQ(bidi_class(c.c), c.cls) << std::hex << static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(is_explicit_bidi_class(c.cls), (c.c >= 0x202A && c.c <= 0x202E) || (c.c >= 0x2066 && c.c <= 0x2069));
  }
  EXPECT_EQ(bidi_class(0x110000), BidiClass::L);
  EXPECT_TRUE(is_white_space(0x3000));
  EXPECT_FALSE(is_white_space(0x200B));
  EXPECT_TRUE(is_alphabetic(0x05D0));
  EXPECT_TRUE(is_lowercase(0x00DF));
  EXPECT_FALSE(is_lowercase(U'A'));
  EXPECT_EQ(line_break_class(U'a'), line_break_class_named("AL"));
  EXPECT_EQ(line_break_class(0x4E00), line_break_class_named("ID"));
  EXPECT_EQ(line_break_class_named("no such class"), -1);
  EXPECT_EQ(general_category(0x0301), general_category_named("Mn"));
  EXPECT_EQ(general_category(U' '), general_category_named("Zs"));
}

// Runs are byte ranges. Neutrals and numbers join the run before them, and leading ones join the
// first strong run: a space before a Hebrew letter makes one right-to-left run of 3 bytes, and the
// space after the Hebrew word ends that run at 11. An empty text still gives one empty
// left-to-right run.
TEST(DirectionalRuns, SplitAtStrongCharacters) {
  struct Case {
    std::string text;
    std::vector<DirectionalRun> want;
  };
  const Case cases[] = {
      {"", {{0, 0, false}}},
      {"123 !", {{0, 5, false}}},
      {" \xD7\x90", {{0, 3, true}}},
      {"abc \xD7\x90\xD7\x91\xD7\x92 def", {{0, 4, false}, {4, 11, true}, {11, 14, false}}},
      {"\xD8\xA7" "1a", {{0, 3, true}, {3, 4, false}}},
  };
  for (const Case& c : cases) {
    const std::vector<DirectionalRun> runs = split_directional_runs(c.text);
    ASSERT_EQ(runs.size(), c.want.size()) << c.text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].start, c.want[i].start) << c.text;
      EXPECT_EQ(runs[i].end, c.want[i].end) << c.text;
      EXPECT_EQ(runs[i].rtl, c.want[i].rtl) << c.text;
    }
  }
}

// Levels of a text whose first `flagged` characters are in a right-to-left language.
std::vector<std::uint8_t> levels_of(const std::string& text, bool rtl, std::size_t flagged) {
  const std::u32string chars = core::utf8_to_utf32(text);
  // There is one flag per character, so the list is cut to the character count; ALL flags every
  // character.
  const std::vector<std::uint8_t> flags(std::min(flagged, chars.size()), 1);
  return bidi_levels_for_paragraph(text, chars, rtl, flags);
}

constexpr std::size_t ALL = static_cast<std::size_t>(-1);

// The flags change how weak and neutral characters resolve. In a left-to-right paragraph, digits
// after flagged Hebrew rise to 2 but stay 0 once the flags end, and an unflagged '!' between
// Hebrew and Latin stays 0 while the space before it takes 1. In a right-to-left paragraph a
// leading space takes the Latin letter's level 2, but a leading mark stays at 1.
TEST(BidiLevels, ResolverCases) {
  struct Case {
    const char* name;
    std::string text;
    bool rtl;
    std::size_t flagged;
    std::vector<std::uint8_t> want;
  };
  const Case cases[] = {
      {"english", "Hello, world", false, 0, std::vector<std::uint8_t>(12, 0)},
      {"latin in arabic run, rtl paragraph", "abc 123", true, ALL, std::vector<std::uint8_t>(7, 2)},
      {"hebrew, space, number", "\xD7\x90\xD7\x91\xD7\x92\xD7\x93 12", false, ALL, {1, 1, 1, 1, 1, 2, 2}},
      {"short flag list", "\xD7\x90\xD7\x91 12", false, 2, {1, 1, 1, 0, 0}},
      {"separator between numbers", "\xD7\x90" "12,34", false, ALL, {1, 2, 2, 2, 2, 2}},
      {"separator before a letter", "\xD7\x90" "1,a", false, ALL, {1, 2, 1, 0}},
      {"terminator before number", "\xD7\x90%12", false, ALL, {1, 2, 2, 2}},
      {"leading terminator", "%12", false, ALL, {2, 2, 2}},
      {"terminators after number", "12%%%", false, ALL, {2, 2, 2, 2, 2}},
      {"number after latin", "a 12", false, ALL, {0, 0, 0, 0}},
      {"neutral between directions", "\xD7\x90 a", false, ALL, {1, 1, 0}},
      {"neutrals outside rtl language", "\xD7\x90 !a", false, 0, {1, 1, 0, 0}},
      {"mark after hebrew", "\xD7\x90\xD6\xB0" "b", false, 0, {1, 1, 0}},
      {"leading mark", "\xCC\x81" "a", true, 0, {1, 2}},
      {"arabic digits", "\xD9\xA1\xD9\xA2", false, 0, {2, 2}},
      {"european digits, rtl paragraph", "\xD7\x90 12", true, 0, {1, 1, 2, 2}},
      {"leading space, rtl paragraph", " a", true, 0, {2, 2}},
      {"empty", "", true, ALL, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(levels_of(c.text, c.rtl, c.flagged), c.want) << c.name;
}

TEST(BidiLevels, ExplicitFormattingUsesTheStandardAlgorithm) {
  // RLO turns Latin letters right-to-left, which the engine's resolver never does.
  std::vector<std::uint8_t> levels = levels_of("\xE2\x80\xAE" "abc\xE2\x80\xAC" "d", false, 0);
  // Indexes 0 and 4 are the RLO and the PDF themselves, whose levels are not checked.
  ASSERT_EQ(levels.size(), 6u);
  EXPECT_EQ(levels[1], 1);
  EXPECT_EQ(levels[2], 1);
  EXPECT_EQ(levels[3], 1);
  EXPECT_EQ(levels[5], 0);
  // RLE raises left-to-right letters to level 2 in a left-to-right paragraph.
  levels = levels_of("\xE2\x80\xAB" "ab", false, 0);
  EXPECT_EQ(levels[1], 2);
  EXPECT_EQ(levels[2], 2);
  // Characters outside the basic plane are two UTF-16 units but one level.
  levels = levels_of("\xE2\x80\xAE\xF0\x9F\x98\x80" "a\xE2\x80\xAC" "b", false, 0);
  ASSERT_EQ(levels.size(), 5u);
  EXPECT_EQ(levels[1], 1);
  EXPECT_EQ(levels[2], 1);
  EXPECT_EQ(levels[4], 0);
  // The paragraph level is fixed by the caller, not found from the text.
  levels = levels_of("\xE2\x81\xA6" "a\xE2\x81\xA9 \xD7\x90", false, 0);
  // Under the standard rules the isolate would hide the 'a' and the Hebrew letter would make the
  // paragraph right-to-left. Here the LRI lifts 'a' to 2, the space stays at the left-to-right
  // level 0, and the Hebrew gets 1.
  ASSERT_EQ(levels.size(), 5u);
  EXPECT_EQ(levels[1], 2);
  EXPECT_EQ(levels[3], 0);
  EXPECT_EQ(levels[4], 1);
}

// 200,000 percent signs in a flagged right-to-left paragraph resolve to 1 at both ends. A run of
// 200,000 spaces between Hebrew and Latin also resolves, and its middle takes 1.
TEST(BidiLevels, LongTerminatorAndNeutralRunsResolve) {
  std::string percents(200'000, '%');
  std::vector<std::uint8_t> levels = levels_of(percents, true, ALL);
  ASSERT_EQ(levels.size(), 200'000u);
  EXPECT_EQ(levels.front(), 1);
  EXPECT_EQ(levels.back(), 1);
  // A number after them makes every terminator part of the number.
  levels = levels_of(percents + "1", false, ALL);
  EXPECT_EQ(levels.front(), 2);
  EXPECT_EQ(levels[199'999], 2);
  levels = levels_of("\xD7\x90" + std::string(200'000, ' ') + "a", false, ALL);
  EXPECT_EQ(levels[100'000], 1);
}

}  // namespace
}  // namespace vantrel::text
