#include "vantrel/core/text.hpp"

#include <gtest/gtest.h>

namespace vantrel::core {
namespace {

TEST(Text, AsciiCaseFoldingLeavesOtherBytes) {
  EXPECT_EQ(ascii_lower("DocTYPE-9_\xC3\x89"), "doctype-9_\xC3\x89");
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  const Case cases[] = {
      {"External", "external", true}, {"INF", "inf", true},  {"", "", true},
      {"abc", "abcd", false},         {"@", "`", false},      {"\xC3\x89", "\xC3\xA9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ascii_iequals(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(Text, TrimsUnicodeWhiteSpaceAtBothEnds) {
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {"  12 ", "12"},
      {"\t\n\xC2\xA0" "a b\xE3\x80\x80", "a b"},  // tab, line feed, no-break space, ideographic space
      {"\xE2\x80\x8B" "x", "\xE2\x80\x8B" "x"},     // zero-width space is not white space
      {" \x80 ", "\x80"},                           // an invalid byte is kept
      {" \xE2\x80\xA8 ", ""},                       // line separator only
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(trim_unicode_white_space(c.in), c.out) << c.in;
  EXPECT_TRUE(is_unicode_white_space(U'\u0085'));
  EXPECT_FALSE(is_unicode_white_space(U'\u180E'));
}

}  // namespace
}  // namespace vantrel::core
