/*
 * Tests number formatting. format_number parses a code and formats one value with separators
 * chosen by language. parse_number_format and format_parsed_number split that work, so a code is
 * parsed once for many values. Codes split into at most three sections of tokens. A code longer
 * than MAX_NUMBER_FORMAT_CODE_BYTES is marked cut and falls back to General.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "vantrel/model/limits.hpp"
#include "vantrel/model/numfmt.hpp"

namespace vantrel::model {
namespace {

struct FormatCase {
  std::string code;
  double value;
  std::optional<std::string> language;
  std::string expected;
};

TEST(FormatNumber, Table) {
  const std::optional<std::string> none;
  const double inf = std::numeric_limits<double>::infinity();
  // Worked cases: 0,, divides by a million, so 2,500,000 gives 2.5, which rounds to the even 2,
  // and 3,500,000 gives 4. #,##0, divides by a thousand, giving 1,235. −0.001 under 0 prints −0,
  // while −0.0 prints 0. General keeps six significant digits, as in 1.23457E+11. Language tags
  // are case-insensitive and accept an underscore. Unknown tags use comma grouping. Values that
  // are not finite print empty.
  const std::vector<FormatCase> cases = {
      // Placeholders, grouping and separators by language.
      {"0.00", 3.14159, none, "3.14"},
      {"#,##0", 1234567, none, "1,234,567"},
      {"#,##0", 1234567, "de-DE", "1.234.567"},
      {"#,##0", 1234567, "fr-FR", "1\u00A0234\u00A0567"},
      {"#,##0", 1234567, "en_US", "1,234,567"},
      {"#,##0", 1234567, "PT_br", "1.234.567"},
      {"#,##0", 1234567, "xx", "1,234,567"},
      {"#,##0", 1234567, "deu", "1,234,567"},
      {"# ##0", 1234567, none, "1,234,567"},
      // Percent and scaling commas (2.5 goes to the even digit).
      {"0%", 0.256, none, "26%"},
      {"0.0%", 0.256, none, "25.6%"},
      {"#,##0,", 1234567, none, "1,235"},
      {"0,,", 2500000, none, "2"},
      {"0,,", 3500000, none, "4"},
      // Sections and signs.
      {"0;(0)", -5, none, "(5)"},
      {"0", -5, none, "-5"},
      {"0;-0;\"zero\"", 0, none, "zero"},
      {"0;-0", 0, none, "0"},
      {"0", -0.001, none, "-0"},
      {"0", -0.0, none, "0"},
      {"0.00;[Red]-0.00", -2, none, "-2.00"},
      {";", 0, none, ""},
      {"\"pos\";\"neg\"", -1, none, "neg"},
      // General.
      {"General", 1234.5, none, "1234.5"},
      {"General", 0.1 + 0.2, none, "0.3"},
      {"General", 1.23456789012e11, none, "1.23457E+11"},
      {"General", 1e-10, none, "1E-10"},
      {"General", 1.5, "de", "1,5"},
      {"General", -1234.5, none, "-1234.5"},
      {"general", 0, none, "0"},
      {"", 42, none, "42"},
      {" General ;0", 7, none, "7"},
      {"General", 1e-300, none, "1E-300"},
      {"General", 1.5e11, "fr", "1,5E+11"},
      // Scientific and engineering exponents.
      {"0.00E+00", 12345, none, "1.23E+04"},
      {"##0.0E+0", 12345, none, "12.3E+3"},
      {"0.0E-0", 12345, none, "1.2E4"},
      {"0.0E+0", 0.00012345, none, "1.2E-4"},
      {"0.0E+0", 9.96, none, "1.0E+1"},
      {"0.00E+00", 0, none, "0.00E+00"},
      {"0.00E+00", 1e-310, none, "1.00E-310"},
      {"0.0E+0", std::numeric_limits<double>::denorm_min(), none, "4.9E-324"},
      {"0.0E+0", std::numeric_limits<double>::max(), none, "1.8E+308"},
      {"0.0 E+00", 12345, none, "1.2 E+04"},
      {"0.0E+0\"x\"", 12345, none, "1.2E+4x"},
      {"0.0E+0", -12345, none, "-1.2E+4"},
      {"0E", 5, none, "5E"},
      // Literals, currency brackets and ignored brackets.
      {"[$\u20AC-407] #,##0.00", 5, "en", "\u20AC 5.00"},
      {"[$-409]0", 5, none, "5"},
      {"[Red][>=100]0.0", 3, none, "3.0"},
      {"\\$0", 5, none, "$5"},
      {"0_)", 5, none, "5"},
      {"*-0", 5, none, "5"},
      {"0 \"kg\"", 3, none, "3 kg"},
      {"0 \u20AC", 3, none, "3 \u20AC"},
      {"m/d/yyyy", 44000, none, "m/d/yyyy"},
      {"\"text only\"", 7, none, "text only"},
      {"\"unclosed", -7, none, "unclosed"},
      // Placeholders and what lies between them.
      {"# ?/?", 1.5, none, "2"},
      {"#.00", 0.5, none, ".50"},
      {"0.00", 0.5, none, "0.50"},
      {"#.##", 5, none, "5"},
      {"000-00", 12345, none, "12345"},
      {"00000", 42, none, "00042"},
      {"#", 0, none, ""},
      {"0.0#", 1.25, none, "1.25"},
      {"0.0#", 1.5, none, "1.5"},
      // Values that are not finite.
      {"0", inf, none, ""},
      {"General", -inf, none, ""},
      {"0.00", std::numeric_limits<double>::quiet_NaN(), none, ""},
  };
  // On failure, the message shows the code, the value and the language, or (none).
  for (const FormatCase& c : cases) {
    EXPECT_EQ(format_number(c.code, c.value, c.language), c.expected)
        << "code [" << c.code << "] value " << c.value << " language " << c.language.value_or("(none)");
  }
}

TEST(FormatNumber, ParsedOnceFormatsManyValues) {
  // The three sections cover positive values, negative values in parentheses, and zero as a
  // literal dash.
  const ParsedNumberFormat parsed = parse_number_format("#,##0.0;(#,##0.0);\"-\"");
  EXPECT_EQ(format_parsed_number(parsed, 1234.56, std::nullopt), "1,234.6");
  EXPECT_EQ(format_parsed_number(parsed, -1234.56, std::nullopt), "(1,234.6)");
  EXPECT_EQ(format_parsed_number(parsed, 0, std::nullopt), "-");
  // 0.04 rounds to 0,0 but still uses the positive section, so the section is chosen from the raw
  // value, not the rounded one.
  EXPECT_EQ(format_parsed_number(parsed, 0.04, "de"), "0,0");
  // A default-constructed ParsedNumberFormat formats as General.
  EXPECT_EQ(format_parsed_number(ParsedNumberFormat{}, 2.5, std::nullopt), "2.5");
}

TEST(ParseNumberFormat, SectionsAndTokens) {
  using namespace format_token;
  // Semicolons inside quotes, brackets or after a backslash do not split;
  // only three sections are kept.
  const ParsedNumberFormat parsed = parse_number_format("0\\;0;\"a;b\";[<;0]0;General");
  // The fourth section, General, is dropped. The escaped semicolon becomes a literal, and the
  // bracket [<;0] is skipped whole.
  ASSERT_EQ(parsed.sections.size(), 3u);
  EXPECT_FALSE(parsed.cut);
  EXPECT_EQ(parsed.sections[0].tokens,
            (std::vector<FormatToken>{Digit{'0'}, Literal{";"}, Digit{'0'}}));
  EXPECT_EQ(parsed.sections[1].tokens, (std::vector<FormatToken>{Literal{"a;b"}}));
  EXPECT_EQ(parsed.sections[2].tokens, (std::vector<FormatToken>{Digit{'0'}}));

  // _) becomes a space, and [$US$-409] becomes the literal US$. The fill *x, the @, the bracket
  // [h] and the trailing lone backslash leave no token.
  const ParsedNumberFormat tokens = parse_number_format("#,?0.%_)*x@[$US$-409][h]\\");
  ASSERT_EQ(tokens.sections.size(), 1u);
  EXPECT_EQ(tokens.sections[0].tokens,
            (std::vector<FormatToken>{Digit{'#'}, Comma{}, Digit{'?'}, Digit{'0'}, DecimalPoint{}, Percent{},
                                      Literal{" "}, Literal{"US$"}}));

  // A blank code or any letter case of General parses as General. A blank first section followed
  // by more sections does not.
  EXPECT_TRUE(parse_number_format("  ").sections.at(0).general);
  EXPECT_TRUE(parse_number_format("GENERAL").sections.at(0).general);
  EXPECT_FALSE(parse_number_format(" ;0").sections.at(0).general);
}

TEST(NumberFormatCodeBound, ExactDigitsUpToTheBound) {
  // 1,000 fraction placeholders: the exact binary value of 0.1, then zeros.
  const std::string thousand = "0." + std::string(1000, '0');
  const std::string exact = "0.1000000000000000055511151231257827021181583404541015625";
  EXPECT_EQ(format_number(thousand, 0.1, std::nullopt), exact + std::string(945, '0'));

  // The code "0." plus MAX − 2 zeros is exactly 1,024 bytes. This is the largest length that is
  // not cut, so it gives 1,022 places: 55 exact digits and 967 zeros.
  const std::string at_bound = "0." + std::string(MAX_NUMBER_FORMAT_CODE_BYTES - 2, '0');
  ASSERT_EQ(at_bound.size(), 1024u);
  const ParsedNumberFormat honoured = parse_number_format(at_bound);
  EXPECT_FALSE(honoured.cut);
  EXPECT_EQ(format_parsed_number(honoured, 0.1, std::nullopt), exact + std::string(1022 - 55, '0'));

  // One byte over the bound cuts the whole code to General, so 0.1 prints as 0.1.
  const std::string over = at_bound + "0";
  const ParsedNumberFormat cut = parse_number_format(over);
  EXPECT_TRUE(cut.cut);
  ASSERT_EQ(cut.sections.size(), 1u);
  EXPECT_TRUE(cut.sections[0].general);
  EXPECT_EQ(format_parsed_number(cut, 0.1, std::nullopt), "0.1");
  EXPECT_EQ(format_number(over, 0.1, std::nullopt), "0.1");
  // A code of a million bytes is also cut. The result still follows the language, using a decimal
  // comma for de.
  EXPECT_EQ(format_number(std::string(1'000'000, '0'), -0.25, "de"), "-0,25");
}

TEST(NumberFormatCodeBound, LargestValuesWithManyPlaceholders) {
  // The largest double with grouping, percent and 1,000 decimals; percent
  // overflowing to infinity formats as 0.
  const std::string code = "#,##0." + std::string(1000, '0');
  // The largest double has 309 integer digits. Grouping adds (309 − 1) / 3 = 102 commas, plus one
  // point and 1,000 decimals.
  const std::string max_text = format_number(code, std::numeric_limits<double>::max(), std::nullopt);
  EXPECT_EQ(max_text.substr(0, 8), "179,769,");
  EXPECT_EQ(max_text.size(), 309u + 102u + 1u + 1000u);
  // Multiplying the largest double by 100 overflows to infinity, and that prints as 0%.
  EXPECT_EQ(format_number("0%", std::numeric_limits<double>::max(), std::nullopt), "0%");
}

TEST(FormatCustomSection, DigitRunBetweenPrefixAndSuffix) {
  using namespace format_token;
  // A dollar prefix, a digit run with grouping and one decimal, and a " net" suffix.
  const std::vector<FormatToken> tokens = {Literal{"$"}, Digit{'#'}, Comma{}, Digit{'#'}, Digit{'#'}, Digit{'0'},
                                           DecimalPoint{}, Digit{'0'}, Literal{" net"}};
  // The two indices bound the digit run, and the last two arguments are the group and decimal
  // separators: 9876.54 gives 9 876,5 with a no-break space, and 0.04 gives 0.0.
  EXPECT_EQ(format_custom_section(tokens, 1, 7, 9876.54, "\u00A0", ","), "$9\u00A0876,5 net");
  EXPECT_EQ(format_custom_section(tokens, 1, 7, 0.04, ",", "."), "$0.0 net");
}

}  // namespace
}  // namespace vantrel::model
