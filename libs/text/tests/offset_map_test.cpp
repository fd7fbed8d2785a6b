/*
 * Checks the mapping between UTF-8 bytes, decoded code points and UTF-16 units, and the byte
 * offsets where extended grapheme clusters start. Each offset table holds one entry per character
 * plus a final entry equal to the text length, so an empty text still gives {0}. Bytes that do not
 * decode become U+FFFD. The grapheme tests also require cluster starts to fall on character
 * starts, and each thread to get its own results.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>

#include "unicode/graphemes.hpp"
#include "unicode/offset_map.hpp"
#include "vantrel/core/utf.hpp"

namespace vantrel::text {
namespace {

using Offsets = std::vector<std::size_t>;

// A stray byte and each byte of an encoded surrogate become one U+FFFD apiece, while an incomplete
// sequence becomes a single U+FFFD spanning its bytes. char_byte_offsets and core::utf8_length
// must agree with the decoder.
TEST(OffsetMap, DecodesCharactersWithTheirOffsets) {
  struct Case {
    std::string text;
    std::u32string chars;
    Offsets offsets;
  };
  const Case cases[] = {
      {"", U"", {0}},
      {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E9\u20AC\U0001F600", {0, 1, 3, 6, 10}},
      {"a\xFF" "b", U"a\uFFFD" "b", {0, 1, 2, 3}},
      {"\xE2\x82", U"\uFFFD", {0, 2}},                        // a truncated sequence is one character
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", {0, 1, 2, 3}},  // an encoded surrogate is three
  };
  for (const Case& c : cases) {
    const DecodedText decoded = decode_utf8_with_offsets(c.text);
    EXPECT_EQ(decoded.chars, c.chars);
    EXPECT_EQ(decoded.offsets, c.offsets);
    EXPECT_EQ(char_byte_offsets(c.text), c.offsets);
    EXPECT_EQ(decoded.chars.size(), core::utf8_length(c.text));
  }
}

TEST(OffsetMap, ConvertsBetweenBytesAndCharacters) {
  const Offsets offsets = decode_utf8_with_offsets("a\xC3\xA9\xE2\x82\xAC" "b").offsets;  // 0 1 3 6, size 7
  // Characters start at bytes 0, 1, 3 and 6 of a 7-byte text. char_index_at_byte gives the
  // character holding a byte, and 4, the count, at or past the end. char_index_starting_at answers
  // only at a character start or at the end, 7, and gives nothing inside a sequence or beyond the
  // end.
  const std::size_t at_byte[] = {0, 1, 1, 2, 2, 2, 3, 4, 4};
  const std::optional<std::size_t> starting_at[] = {0, 1, std::nullopt, 2, std::nullopt, std::nullopt, 3, 4,
                                                    std::nullopt};
  for (std::size_t byte = 0; byte < 9; ++byte) {
    EXPECT_EQ(char_index_at_byte(offsets, byte), at_byte[byte]) << byte;
    EXPECT_EQ(char_index_starting_at(offsets, byte), starting_at[byte]) << byte;
  }
  // Indices past the last character clamp to the length, 7, and empty tables give 0.
  const std::size_t of_char[] = {0, 1, 3, 6, 7, 7};
  for (std::size_t index = 0; index < 6; ++index) EXPECT_EQ(byte_offset_of_char(offsets, index), of_char[index]);
  EXPECT_EQ(char_index_at_byte({}, 5), 0u);
  EXPECT_EQ(byte_offset_of_char({}, 5), 0u);
}

TEST(OffsetMap, Utf16MapsBackToCharacters) {
  const Utf16Text utf16 = utf16_with_char_map(U"a\U0001F600b");
  EXPECT_EQ(utf16.units, (std::u16string{u'a', 0xD83D, 0xDE00, u'b'}));
  // The emoji takes two units. Both maps end with an extra entry for the end: 3 characters, 4
  // units.
  EXPECT_EQ(utf16.unit_to_char, (Offsets{0, 1, 1, 2, 3}));
  EXPECT_EQ(utf16.char_to_unit, (Offsets{0, 1, 3, 4}));
  // A lone surrogate and a value above U+10FFFF cannot be encoded, and each becomes one U+FFFD
  // unit.
  const char32_t unencodable[] = {0xD800, 0x110000};
  const Utf16Text replaced = utf16_with_char_map(std::u32string_view(unencodable, 2));
  EXPECT_EQ(replaced.units, (std::u16string{0xFFFD, 0xFFFD}));
  EXPECT_EQ(utf16_with_char_map(U"").char_to_unit, (Offsets{0}));
}

TEST(Graphemes, ExtendedClusterStarts) {
  struct Case {
    const char* name;
    std::string text;
    Offsets want;
  };
  // The joined family and each pair of regional indicators stay one cluster each, and the three
  // jamo form one syllable. Each invalid byte is its own cluster, and a truncated sequence is one.
  const Case cases[] = {
      {"empty", "", {0}},
      {"ascii", "abc", {0, 1, 2, 3}},
      {"combining mark", "e\xCC\x81x", {0, 3, 4}},
      {"crlf", "\r\na", {0, 2, 3}},
      {"zwj family", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7!", {0, 18, 19}},
      {"two flags", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", {0, 8, 16}},
      {"hangul jamo", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", {0, 9}},
      {"invalid bytes", "a\xFF\xFE" "b", {0, 1, 2, 3, 4}},
      {"truncated sequence", "\xE2\x82" "a", {0, 2, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(grapheme_break_offsets(c.text), c.want) << c.name;
}

// Random bytes, mostly invalid UTF-8 mixed with marks, joiners and emoji.
TEST(Graphemes, ArbitraryBytesGiveClustersOnCharacterStarts) {
  // The fixed seed makes the 300 texts the same on every run.
  std::mt19937 random(21);
  const std::string parts[] = {"a", "\xCC\x81", "\xE2\x80\x8D", "\xF0\x9F\x98\x80", "\xF0\x9F\x87\xAB", "\r\n", "\xFF",
                               "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF", "\xE1\x84\x80"};
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 40);
    for (int k = 0; k < count; ++k) text += parts[random() % std::size(parts)];
    const Offsets starts = char_byte_offsets(text);
    const Offsets clusters = grapheme_break_offsets(text);
    ASSERT_FALSE(clusters.empty());
    EXPECT_EQ(clusters.front(), 0u);
    EXPECT_EQ(clusters.back(), text.size());
    for (std::size_t i = 0; i < clusters.size(); ++i) {
      EXPECT_TRUE(char_index_starting_at(starts, clusters[i]).has_value()) << i;
      if (i > 0) {
        EXPECT_LT(clusters[i - 1], clusters[i]);
      }
    }
  }
}

TEST(Graphemes, EachThreadKeepsItsOwnIterator) {
  Offsets first;
  Offsets second;
  std::thread a([&] {
    for (int i = 0; i < 200; ++i) first = grapheme_break_offsets("e\xCC\x81x");
  });
  std::thread b([&] {
    for (int i = 0; i < 200; ++i) second = grapheme_break_offsets("ab");
  });
  a.join();
  b.join();
  EXPECT_EQ(first, (Offsets{0, 3, 4}));
  EXPECT_EQ(second, (Offsets{0, 1, 2}));
}

}  // namespace
}  // namespace vantrel::text
