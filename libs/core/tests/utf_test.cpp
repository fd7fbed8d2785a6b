/*
 * Tests UTF-8 validation, lossy repair, code point encoding and decoding, conversion to and from
 * UTF-16 and UTF-32, and code-point-aware counting and cutting. Invalid input is replaced with
 * U+FFFD throughout.
 */
#include "vantrel/core/utf.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::core {
namespace {

// The UTF-8 bytes of U+FFFD, the replacement character.
constexpr std::string_view kFffd = "\xEF\xBF\xBD";

// Overlong, surrogate and out-of-range forms are replaced byte by byte, while a truncated but
// valid prefix counts as one maximal subpart and gets a single replacement.
TEST(Utf8, ValidityAndLossyDecoding) {
  struct Case {
    std::string_view bytes;
    bool valid;
    std::string lossy;
  };
  const std::string f(kFffd);
  const Case cases[] = {
      {"", true, ""},
      {"plain ascii text, longer than eight bytes", true, "plain ascii text, longer than eight bytes"},
      {"a\xC3\xA9z", true, "a\xC3\xA9z"},
      {"\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
      {"\xEF\xBF\xBD", true, "\xEF\xBF\xBD"},                 // a literal U+FFFD is valid
      {"abcdefgh\xFF", false, "abcdefgh" + f},                // after an ASCII run
      {"\xC0\xAF", false, f + f},                              // overlong: each byte
      {"\xE0\x80\xAF", false, f + f + f},                      // overlong three-byte form
      {"\xED\xA0\x80", false, f + f + f},                      // encoded surrogate
      {"\xF4\x90\x80\x80", false, f + f + f + f},              // above U+10FFFF
      {"\xE2\x82", false, f},                                  // truncated: one maximal subpart
      {"\xE2\x82x", false, f + "x"},
      {"\xF0\x9F\x98", false, f},
      {"\x80x", false, f + "x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
    EXPECT_EQ(utf8_lossy(c.bytes), c.lossy) << testing::PrintToString(c.bytes);
  }
}

// Cases sit at each encoding-length boundary. A surrogate or a value above U+10FFFF is written as
// U+FFFD.
TEST(Utf8, AppendAndDecodeCodePoints) {
  const std::pair<char32_t, std::string_view> cases[] = {
      {U'A', "A"},          {0x7FF, "\xDF\xBF"},        {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"}, {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, kFffd},      {0x110000, kFffd},
  };
  for (const auto& [cp, bytes] : cases) {
    std::string out;
    append_utf8(out, cp);
    EXPECT_EQ(out, bytes) << static_cast<std::uint32_t>(cp);
  }
  // next_code_point advances pos, yields U+FFFD for the stray byte, and returns nothing once pos
  // reaches the end.
  const std::string_view text = "a\xC3\xA9\xFF\xF0\x9F\x98\x80";
  std::size_t pos = 0;
  std::vector<char32_t> got;
  while (const auto cp = next_code_point(text, pos)) got.push_back(*cp);
  EXPECT_EQ(got, (std::vector<char32_t>{U'a', 0xE9, 0xFFFD, 0x1F600}));
  EXPECT_EQ(pos, text.size());
}

TEST(Utf8, ConvertsBetweenEncodings) {
  const std::string_view text = "a\xC3\xA9\xF0\x9F\x98\x80";
  // U+1F600 needs the UTF-16 surrogate pair D83D DE00.
  EXPECT_EQ(utf8_to_utf32(text), (std::u32string{U'a', 0xE9, 0x1F600}));
  EXPECT_EQ(utf8_to_utf16(text), (std::u16string{u'a', 0xE9, 0xD83D, 0xDE00}));
  EXPECT_EQ(utf32_to_utf8(U"a\u00E9\U0001F600"), text);
  EXPECT_EQ(utf16_to_utf8(u"a\u00E9\U0001F600"), text);
  // unpaired surrogates; the unit after a lone high surrogate is read again
  const std::u16string lone = {0xD800, u'x', 0xDC00, 0xD83D};
  // A lone high surrogate gives U+FFFD and the following x is read again, a lone low surrogate
  // gives U+FFFD, and the trailing high surrogate also gives U+FFFD.
  EXPECT_EQ(utf16_to_utf8(lone), std::string(kFffd) + "x" + std::string(kFffd) + std::string(kFffd));
  const std::array<std::uint8_t, 5> le = {0x61, 0x00, 0xE9, 0x00, 0x01};
  const std::array<std::uint8_t, 4> be = {0xD8, 0x3D, 0xDE, 0x00};
  EXPECT_EQ(utf16le_to_utf8(std::span(le).first(4)), "a\xC3\xA9");
  // The fifth, odd byte cannot form a unit, so it becomes one U+FFFD.
  EXPECT_EQ(utf16le_to_utf8(le), "a\xC3\xA9" + std::string(kFffd));  // an odd byte at the end
  EXPECT_EQ(utf16be_to_utf8(be), "\xF0\x9F\x98\x80");
}

// utf8_length counts code points, with each invalid byte counting as one. utf8_prefix takes up to
// n code points. utf8_prefix_bytes takes up to n bytes without splitting one: 2 bytes stop before
// the second half of é, and 6 bytes stop before the emoji at bytes 3 to 6.
TEST(Utf8, CountsAndCutsByCodePoint) {
  const std::string_view text = "a\xC3\xA9\xF0\x9F\x98\x80z";  // a, é, 😀, z: 8 bytes
  EXPECT_EQ(utf8_length(text), 4u);
  EXPECT_EQ(utf8_length("\xFF\xFE"), 2u);
  const std::pair<std::size_t, std::string_view> by_chars[] = {
      {0, ""}, {1, "a"}, {2, "a\xC3\xA9"}, {3, "a\xC3\xA9\xF0\x9F\x98\x80"}, {9, text}};
  for (const auto& [n, prefix] : by_chars) EXPECT_EQ(utf8_prefix(text, n), prefix) << n;
  const std::pair<std::size_t, std::string_view> by_bytes[] = {
      {0, ""}, {2, "a"}, {3, "a\xC3\xA9"}, {6, "a\xC3\xA9"}, {7, "a\xC3\xA9\xF0\x9F\x98\x80"}, {99, text}};
  for (const auto& [n, prefix] : by_bytes) EXPECT_EQ(utf8_prefix_bytes(text, n), prefix) << n;
}

}  // namespace
}  // namespace vantrel::core
