/*
 * Tests the strict number parsers, the saturating float and integer casts, total_cmp, and the
 * shortest and fixed-decimal formatters. The final loop in the format test checks that parse_f64
 * reads format_f64's output back to the same double.
 */
#include "vantrel/core/numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vantrel::core {
namespace {

// Underflow such as 1e-400 parses as zero rather than failing. Overflow in the next checks gives
// infinity, and the words inf, Infinity and NaN are accepted.
TEST(ParseF64, AcceptsTheLiteralGrammar) {
  struct Case { const char* text; double expected; };
  const Case cases[] = {
      {"0", 0}, {"+1.5", 1.5}, {"-2", -2}, {"1e3", 1000}, {"1E-2", 0.01}, {".5", 0.5},
      {"5.", 5}, {"1e-400", 0}, {"-1e-400", -0.0},
  };
  for (const auto& c : cases) {
    auto v = parse_f64(c.text);
    ASSERT_TRUE(v) << c.text;
    EXPECT_EQ(*v, c.expected) << c.text;
  }
  EXPECT_EQ(*parse_f64("1e400"), INFINITY);
  EXPECT_EQ(*parse_f64("-inf"), -INFINITY);
  EXPECT_EQ(*parse_f64("Infinity"), INFINITY);
  EXPECT_TRUE(std::isnan(*parse_f64("NaN")));
}

// The grammar allows no surrounding spaces, no hex, no comma decimal, at most one sign, and needs
// digits after an exponent marker.
TEST(ParseF64, RejectsEverythingElse) {
  for (const char* text : {"", "+", "-", ".", "e5", "1e", "1e+", " 1", "1 ", "0x10", "nan(1)", "1,5", "+-1", "--1"})
    EXPECT_FALSE(parse_f64(text)) << text;
}

// INT64_MIN parses, and one past INT64_MAX fails rather than wrapping. Unsigned targets reject a
// minus sign, while a leading plus and leading zeros are allowed.
TEST(ParseInt, SignsDigitsAndOverflow) {
  EXPECT_EQ(parse_i64("+42"), 42);
  EXPECT_EQ(parse_i64("-9223372036854775808"), INT64_MIN);
  EXPECT_FALSE(parse_i64("9223372036854775808"));
  EXPECT_FALSE(parse_i64("+"));
  EXPECT_FALSE(parse_i64("1.0"));
  EXPECT_EQ(parse_int<std::uint32_t>("4294967295"), 4294967295u);
  EXPECT_FALSE(parse_int<std::uint32_t>("4294967296"));
  EXPECT_FALSE(parse_int<std::uint32_t>("-1"));
  EXPECT_EQ(parse_int<std::uint8_t>("+007"), 7);
}

// The cast truncates toward zero, sends NaN to 0 and clamps out-of-range values to the target's
// limits, e.g. 300.0 to 255 for uint8.
TEST(SaturatingCast, TruncatesAndClamps) {
  EXPECT_EQ(saturating_cast<int>(2.9), 2);
  EXPECT_EQ(saturating_cast<int>(-2.9), -2);
  EXPECT_EQ(saturating_cast<int>(NAN), 0);
  EXPECT_EQ(saturating_cast<std::uint8_t>(300.0), 255);
  EXPECT_EQ(saturating_cast<std::uint32_t>(-1.0), 0u);
  EXPECT_EQ(saturating_cast<std::int64_t>(1e300), INT64_MAX);
}

// Mixed signedness still clamps correctly: 2^40 becomes INT32_MAX, and -1 into uint64 becomes 0
// rather than wrapping.
TEST(SaturatingIntCast, ClampsToTheTargetRange) {
  EXPECT_EQ((saturating_int_cast<std::uint8_t>(-5)), 0);
  EXPECT_EQ((saturating_int_cast<std::uint8_t>(300)), 255);
  EXPECT_EQ((saturating_int_cast<std::int32_t>(std::uint64_t{1} << 40)), INT32_MAX);
  EXPECT_EQ((saturating_int_cast<std::int16_t>(std::int64_t{-40000})), INT16_MIN);
  EXPECT_EQ((saturating_int_cast<std::uint64_t>(std::int64_t{-1})), 0u);
  EXPECT_EQ((saturating_int_cast<std::int64_t>(UINT64_MAX)), INT64_MAX);
  EXPECT_EQ((saturating_int_cast<int>(123u)), 123);
}

// Each neighbouring pair must compare strictly less. That places negative NaN first and NaN last,
// and puts -0.0 below 0.0.
TEST(TotalCmp, OrdersEveryDouble) {
  const double ordered[] = {-NAN, -INFINITY, -1, -0.0, 0.0, 1e-300, 1, INFINITY, NAN};
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i)
    EXPECT_LT(total_cmp(ordered[i], ordered[i + 1]), 0) << i;
  EXPECT_EQ(total_cmp(1.5, 1.5), 0);
}

// Output is positional with no exponent, so 1e21 prints every digit and 5e-324 prints 323 zeros
// before its 5.
TEST(FormatF64, ShortestPositional) {
  struct Case { double v; const char* text; };
  const Case cases[] = {{1, "1"}, {0.5, "0.5"}, {-2.25, "-2.25"}, {1e21, "1000000000000000000000"},
                        {1.5e-7, "0.00000015"}, {0.1 + 0.2, "0.30000000000000004"}, {0, "0"}};
  for (const auto& c : cases) EXPECT_EQ(format_f64(c.v), c.text);
  EXPECT_EQ(format_f64(NAN), "NaN");
  EXPECT_EQ(format_f64(-INFINITY), "-inf");
  EXPECT_EQ(format_f64(5e-324), "0." + std::string(323, '0') + "5");
  for (const double v : {0.1, 123.456, 1e-10, 9007199254740993.0, 1.7976931348623157e308})
    EXPECT_EQ(parse_f64(format_f64(v)), v) << v;
}

TEST(FormatFixed, RoundsTheExactBinaryValue) {
  struct Case { double v; int decimals; const char* text; };
  const Case cases[] = {{2.5, 2, "2.50"}, {2.5, 0, "2"}, {3.5, 0, "4"}, {0.125, 2, "0.12"},
                        {1.005, 2, "1.00"}, {-1.25, 1, "-1.2"}, {1e20, 1, "100000000000000000000.0"},
                        {0.5, -3, "0"}, {INFINITY, 2, "inf"}};
  for (const auto& c : cases) EXPECT_EQ(format_fixed(c.v, c.decimals), c.text) << c.v << " " << c.decimals;
}

}  // namespace
}  // namespace vantrel::core
