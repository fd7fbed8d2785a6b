/*
 * Checks autonumber_text, which turns a scheme name and a number into a list label, and the
 * helpers it is built from. The prefix of the scheme picks the numeral system and the suffix picks
 * the punctuation. For some systems a number out of range falls back to decimal digits, and so do
 * an unknown scheme and an empty one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "vantrel/text/autonumber.hpp"

namespace vantrel::text {
namespace {

std::string times(std::string_view letter, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += letter;
  return out;
}

struct Case {
  std::string_view scheme;
  std::uint32_t n;
  std::string expected;
};

void expect_cases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(autonumber_text(c.scheme, c.n), c.expected) << c.scheme << " " << c.n;
}

// Alphabetic labels repeat a single letter: 28 gives "bb". The repetition stops at 50 letters, so
// 1352, which would be 52 Zs, gives 50. Out-of-range circled numbers still come back as symbols
// and not digits, and Chinese numerals switch to digits at 100000 but keep the full-width period.
TEST(Autonumber, SchemesAndPunctuation) {
  expect_cases({
      {"arabicPeriod", 3, "3."},
      {"arabicParenBoth", 12, "(12)"},
      {"arabicParenR", 1, "1)"},
      {"arabicPlain", 7, "7"},
      {"romanUcPeriod", 4, "IV."},
      {"romanUcPeriod", 3999, "MMMCMXCIX."},
      {"romanUcPeriod", 4000, "4000."},
      {"alphaLcParenR", 28, "bb)"},
      {"alphaLcParenR", 0, ")"},
      {"alphaUcPeriod", 1352, times("Z", 50) + "."},
      {"alphaUcPeriod", 1353, times("A", 50) + "."},
      {"circleNumDbPlain", 25, "\u2473"},
      {"circleNumWdWhitePlain", 11, "\u2460"},
      {"ea1ChsPeriod", 15, "\u5341\u4E94\uFF0E"},
      {"ea1ChsPeriod", 100000, "100000\uFF0E"},
      {"arabicDbPeriod", 3, "\uFF13\uFF0E"},
      {"thaiNumParenR", 10, "\u0E51\u0E50)"},
      {"hebrew2Minus", 23, "\u05D0\u05D0-"},
      {"", 5, "5"},
  });
}

// An unmatched prefix still keeps a recognised suffix: "RomanUcPeriod" gives "4." while
// "unknownScheme" gives no punctuation. Roman numerals turn 0 into a digit, and the largest 32-bit
// number comes back whole.
TEST(Autonumber, NumeralSystems) {
  expect_cases({
      {"romanLcPeriod", 1994, "mcmxciv."},
      {"romanLcParenR", 0, "0)"},
      {"alphaLcPeriod", 26, "z."},
      {"circleNumWdBlackPlain", 10, "\u277F"},
      {"circleNumWdBlackPlain", 0, "\u2776"},
      {"circleNumWdWhitePlain", 0, "\u2460"},
      {"circleNumDbPlain", 20, "\u2473"},
      {"ea1JpnChsDbPeriod", 10, "\u4E00\u3007\uFF0E"},
      {"ea1ChtPeriod", 0, "0\uFF0E"},
      {"hindiAlpha1Period", 34, "\u0915\u0915."},
      {"hindiAlphaPeriod", 2, "\u0906."},
      {"hindiNumParenR", 9, "\u096F)"},
      {"thaiAlphaPeriod", 41, "\u0E2E."},
      {"arabic1Minus", 3, "\u062A-"},
      {"arabic2Minus", 3, "\u062C-"},
      {"unknownScheme", 4294967295u, "4294967295"},
      {"RomanUcPeriod", 4, "4."},  // scheme prefixes are case-sensitive
  });
}

// A zero is written once for each gap, and a lone leading ten drops its one: 10 is 十, but 110 is
// 一百一十 and 10010 is 一万零一十. The Japanese–Korean plain scheme writes digit by digit instead.
TEST(Autonumber, ChineseNumerals) {
  const std::pair<std::uint32_t, std::string_view> cases[] = {
      {10, "十"},         {11, "十一"},         {20, "二十"},   {101, "一百零一"},
      {110, "一百一十"},  {1001, "一千零一"},   {10000, "一万"}, {99999, "九万九千九百九十九"},
      {10010, "一万零一十"}, {5, "五"},
  };
  for (const auto& [n, expected] : cases) EXPECT_EQ(chinese_numeral_text(n), expected) << n;
  EXPECT_EQ(autonumber_text("ea1ChsPlain", 101), "一百零一");
  EXPECT_EQ(autonumber_text("ea1JpnKorPlain", 10), "一〇");
}

// number_with_digit_table maps each decimal digit d to base + d, and transliterate_digits changes
// only ASCII digits. An empty alphabet or a zero gives an empty string.
TEST(Autonumber, SupportingFunctions) {
  const char32_t two_letters[] = {U'x', U'y'};
  EXPECT_EQ(alpha_number_text(two_letters, 3), "xx");
  EXPECT_EQ(alpha_number_text(two_letters, 0), "");
  EXPECT_EQ(alpha_number_text({}, 3), "");
  EXPECT_EQ(number_with_digit_table(105, 0xFF10), "\uFF11\uFF10\uFF15");
  EXPECT_EQ(circled_number_text(11), "\u2776");
  EXPECT_EQ(repeat_char(0x05D0, 3), "\u05D0\u05D0\u05D0");
  EXPECT_EQ(transliterate_digits("a10-9"), "a\u4E00\u3007-\u4E5D");
  EXPECT_EQ(roman_numeral_text(3888, true), "MMMDCCCLXXXVIII");
}

}  // namespace
}  // namespace vantrel::text
