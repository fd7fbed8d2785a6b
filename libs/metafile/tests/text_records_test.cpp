// Text records: reading text and advances, the code pages of 8-bit text, and
// the placement of a run (alignment, current position, escapement, mirroring).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device_context/device_context.hpp"
#include "records/emf_types.hpp"
#include "text/text_records.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/testsupport/metafile_writer.hpp"

namespace vantrel::metafile {
namespace {

namespace ts = testsupport;

// Map mode set straight on the mapping in the escapement test, which expects this mode to turn y
// upward so that an upward move ends at a larger y.
constexpr std::uint32_t MM_HIMETRIC = 3;

// Returns the run only when the context holds exactly one drawing and it is a TextDraw. Zero
// drawings, several drawings or a drawing of another kind all give null, so an ASSERT_NE on the
// result also checks that exactly one text run was drawn.
const MetafileTextRun* only_run(const DeviceContext& dc) {
  if (dc.drawings.size() != 1) return nullptr;
  const auto* text = std::get_if<TextDraw>(&dc.drawings[0]);
  return text ? text->run.get() : nullptr;
}

// Builds the UTF-8 bytes of a single code point, so expected text can be written as code points;
// for example, 0x410 gives two bytes.
std::string utf8(char32_t cp) {
  std::string s;
  core::append_utf8(s, cp);
  return s;
}

// Takes the record type from the first four bytes, read little-endian, and passes it along with
// the whole record. A record shorter than four bytes plays as type 0.
void play(DeviceContext& dc, const std::vector<std::uint8_t>& record) {
  play_text_record(dc, core::ByteReader(record).u32le_at(0).value_or(0), record);
}

// With no mapping set, the frame stays the identity. Colour, origin, advances and the ETO_CLIPPED
// rectangle pass onto the run unchanged.
TEST(TextRecords, WideTextWithAdvancesAndRectangle) {
  DeviceContext dc;
  dc.text_color = 0xFF0000FF;
  play(dc, ts::emr_ext_text_out_w({10, 20, ETO_CLIPPED, {0, 0, 50, 30}, {6, 7}}, u"Hi"));
  const MetafileTextRun* run = only_run(dc);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->text, "Hi");
  EXPECT_EQ(run->advances, (std::vector<float>{6, 7}));
  EXPECT_EQ(run->origin_x, 10);
  EXPECT_EQ(run->origin_y, 20);
  EXPECT_EQ(run->text_color, 0xFF0000FFu);
  ASSERT_TRUE(run->clip_box);
  EXPECT_EQ(*run->clip_box, (TextRunRect{0, 0, 50, 30}));
  EXPECT_DOUBLE_EQ(run->frame.a, 1);
  EXPECT_DOUBLE_EQ(run->frame.d, 1);
}

// Glyph-index text is not drawn by either record kind, so two plays leave the context empty.
TEST(TextRecords, GlyphIndexTextDrawsNothing) {
  DeviceContext dc;
  play(dc, ts::emr_ext_text_out_w({0, 0, ETO_GLYPH_INDEX | ETO_NO_RECT}, u"AB"));
  play(dc, ts::emr_small_text_out({0, 0, ETO_GLYPH_INDEX | ETO_NO_RECT}, u"AB"));
  EXPECT_TRUE(dc.drawings.empty());
}

TEST(TextRecords, CountIsCutAtTheCharacterLimit) {
  DeviceContext dc;
  // Every unit is 'a', one UTF-8 byte each, so the byte size of the text equals its character
  // count after the cut from 20000 to 16384.
  const std::u16string text(20'000, u'a');
  play(dc, ts::emr_ext_text_out_w({0, 0, ETO_NO_RECT}, text));
  ASSERT_NE(only_run(dc), nullptr);
  EXPECT_EQ(only_run(dc)->text.size(), 16'384u);
}

TEST(TextRecords, AdvancesRunningPastTheRecordAreDroppedWhole) {
  DeviceContext dc;
  // Two advances for three characters: the third lies past the record end.
  play(dc, ts::emr_ext_text_out_w({0, 0, ETO_NO_RECT, {}, {5, 5}}, u"abc"));
  ASSERT_NE(only_run(dc), nullptr);
  EXPECT_EQ(only_run(dc)->text, "abc");
  // The text is kept while the advances go all together rather than in part.
  EXPECT_TRUE(only_run(dc)->advances.empty());
}

TEST(TextRecords, PdyAdvancesUseEveryOtherValue) {
  DeviceContext dc;
  // Under ETO_PDY the two characters still give exactly two advances, 4 and 9, one for each
  // character.
  play(dc, ts::emr_ext_text_out_w({0, 0, ETO_NO_RECT | ETO_PDY, {}, {4, 9}}, u"ab"));
  ASSERT_NE(only_run(dc), nullptr);
  EXPECT_EQ(only_run(dc)->advances, (std::vector<float>{4, 9}));
}

TEST(TextRecords, ShortOrOverrunningTextIsSkipped) {
  DeviceContext dc;
  // A count of 40 characters runs past the end of the record, so no run is made.
  play(dc, ts::emr_ext_text_out_w({0, 0, ETO_NO_RECT, {}, {}, 40}, u"ab"));  // count past the record
  auto small = ts::emr_small_text_out({0, 0, 0}, u"ab");
  // Cutting the record to 48 bytes leaves the rectangle incomplete, so this record is also skipped
  // rather than partly read.
  small.resize(48);  // rectangle cut
  play_text_record(dc, EMR_SMALLTEXTOUT, small);
  EXPECT_TRUE(dc.drawings.empty());
}

TEST(TextRecords, SmallTextOutReadsWideAndEightBitText) {
  DeviceContext dc;
  play(dc, ts::emr_small_text_out({3, 4, ETO_NO_RECT}, u"Wide"));
  // ETO_SMALL_CHARS stores one byte per character. With no font the charset is 0, and 0xE9 becomes
  // U+00E9, the two UTF-8 bytes C3 A9 checked below.
  play(dc, ts::emr_small_text_out({3, 4, ETO_NO_RECT | ETO_SMALL_CHARS}, u"na\xE9"));
  ASSERT_EQ(dc.drawings.size(), 2u);
  EXPECT_EQ(std::get<TextDraw>(dc.drawings[0]).run->text, "Wide");
  EXPECT_EQ(std::get<TextDraw>(dc.drawings[1]).run->text, "na\xC3\xA9");
}

TEST(TextRecords, EightBitTextUsesTheFontCharset) {
  DeviceContext dc;
  // The font charset 204 picks the code page in which 0xC0 decodes to U+0410. Family and charset
  // are copied onto the run as well.
  dc.font = std::make_shared<LogFont>(LogFont{"Arial", -12, 0, 400, false, false, false, 204, 0});
  const std::uint8_t bytes[] = {0xC0, 'b'};
  play(dc, ts::emr_ext_text_out_a({0, 0, ETO_NO_RECT, {}, {3, 4}}, bytes));
  ASSERT_NE(only_run(dc), nullptr);
  EXPECT_EQ(only_run(dc)->text, utf8(0x410) + "b");
  EXPECT_EQ(only_run(dc)->advances, (std::vector<float>{3, 4}));
  EXPECT_EQ(only_run(dc)->family, "Arial");
  EXPECT_EQ(only_run(dc)->charset, 204);
}

TEST(TextRecords, SurrogatePairSumsItsAdvances) {
  const char16_t units[] = {u'a', 0xD83D, 0xDE00, 0xDC00};
  const float advances[] = {1, 7, 3, 2};
  // The pair 0xD83D 0xDE00 becomes U+1F600 with an advance of 7+3=10. The lone low surrogate
  // 0xDC00 becomes U+FFFD and keeps its own advance of 2. Empty advances stay empty.
  const DecodedText out = decode_utf16_text(units, advances);
  EXPECT_EQ(out.text, "a" + utf8(0x1F600) + utf8(0xFFFD));
  EXPECT_EQ(out.advances, (std::vector<float>{1, 10, 2}));
  EXPECT_TRUE(decode_utf16_text(units, {}).advances.empty());
}

TEST(TextRecords, UpdateCpRightAlignedMovesLeftByHalfTheFontHeightPerCharacter) {
  DeviceContext dc;
  dc.font = std::make_shared<LogFont>(LogFont{"Arial", -20, 0, 400, false, false, false, 0, 0});
  dc.text_align = 1 | 2;  // TA_UPDATECP | TA_RIGHT
  dc.current_position = {100, 50};
  // With no advances, each character moves half of the height 20, which is 10. Four characters
  // give 40, so with TA_RIGHT the position goes from x=100 to 60.
  place_text(dc, 7, 7, {"abcd", {}}, 0, std::nullopt);
  EXPECT_DOUBLE_EQ(dc.current_position.x, 60);
  EXPECT_DOUBLE_EQ(dc.current_position.y, 50);
  const MetafileTextRun* run = only_run(dc);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->origin_x, 100);  // drawn at the old current position, not at (7, 7)
  EXPECT_EQ(run->horizontal_align, 2);
}

TEST(TextRecords, EscapementUnderYUpMappingMovesToLargerY) {
  DeviceContext dc;
  dc.mapping.map_mode = MM_HIMETRIC;
  dc.font = std::make_shared<LogFont>(LogFont{"Arial", -20, 0, 400, false, false, false, 0, 900});
  dc.text_align = 1;
  // Escapement 900 with the advances 10+10 moves the current position 20 along the rotated
  // baseline. Under the y-up mode that lands at (0, 20) rather than at negative y.
  place_text(dc, 0, 0, {"ab", {10, 10}}, 0, std::nullopt);
  EXPECT_NEAR(dc.current_position.x, 0, 1e-9);
  EXPECT_NEAR(dc.current_position.y, 20, 1e-9);
}

TEST(TextRecords, MirroredMappingKeepsTextPointingRight) {
  DeviceContext dc;
  dc.mapping.world = XForm{-1, 0, 0, 1, 0, 0};
  // The world transform mirrors x, so the origin 10 maps to -10. A positive frame.a with a zero
  // frame.b means the glyphs still run rightward.
  place_text(dc, 10, 10, {"ab", {}}, 0, std::nullopt);
  const MetafileTextRun* run = only_run(dc);
  ASSERT_NE(run, nullptr);
  EXPECT_GT(run->frame.a, 0);
  EXPECT_NEAR(run->frame.b, 0, 1e-12);
  EXPECT_EQ(run->origin_x, -10);
}

TEST(TextRecords, OpaqueBackgroundNeedsARectangle) {
  DeviceContext dc;
  // ETO_OPAQUE without a rectangle draws only the text, with no background fill.
  place_text(dc, 0, 0, {"a", {}}, ETO_OPAQUE, std::nullopt);
  EXPECT_EQ(dc.drawings.size(), 1u);
  dc.background_color = 0xFF00FF00;
  // With a rectangle, the background fill comes before the text. Drawings 1 and 2 are the fill in
  // the background colour and then the text.
  place_text(dc, 0, 0, {"a", {}}, ETO_OPAQUE, LogicalRect{0, 0, 10, 10});
  ASSERT_EQ(dc.drawings.size(), 3u);
  const auto* fill = std::get_if<PathDraw>(&dc.drawings[1]);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->fill, 0xFF00FF00u);
  EXPECT_TRUE(std::holds_alternative<TextDraw>(dc.drawings[2]));
}

TEST(TextRecords, NoFontGivesEmptyFamilyAndZeroHeight) {
  DeviceContext dc;
  // With no font selected, the run gets an empty family and height 0 instead of failing.
  place_text(dc, 0, 0, {"a", {}}, 0, std::nullopt);
  ASSERT_NE(only_run(dc), nullptr);
  EXPECT_EQ(only_run(dc)->family, "");
  EXPECT_EQ(only_run(dc)->height, 0);
}

TEST(TextRecords, EmptyTextDrawsNothing) {
  DeviceContext dc;
  // An empty string adds no drawing at all.
  place_text(dc, 0, 0, {"", {}}, 0, std::nullopt);
  EXPECT_TRUE(dc.drawings.empty());
}

// One decoding case: a font charset, the bytes to decode and the single code point they must give.
struct CodePageCase {
  std::uint8_t charset;
  std::vector<std::uint8_t> bytes;
  char32_t expected;
};

TEST(TextRecords, CodePages) {
  std::vector<CodePageCase> cases;
  // These bytes have no character under charset 238 and decode to U+FFFD, as does 0x98 under 204
  // and the bytes on the line after next under charset 0.
  for (std::uint8_t b : {0x81, 0x83, 0x88, 0x90, 0x98}) cases.push_back({238, {b}, 0xFFFD});
  cases.push_back({204, {0x98}, 0xFFFD});
  for (std::uint8_t b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) cases.push_back({0, {b}, 0xFFFD});
  cases.push_back({0, {0x80}, 0x20AC});
  cases.push_back({0, {0x9F}, 0x0178});
  cases.push_back({238, {0x8A}, 0x0160});
  cases.push_back({204, {0x88}, 0x20AC});
  cases.push_back({204, {0xC0}, 0x0410});
  // Under charset 2 each byte b maps to U+F000 + b, as with 0xC0 and 0x41.
  cases.push_back({2, {0xC0}, 0xF0C0});
  cases.push_back({2, {0x41}, 0xF041});
  // Under charset 128 the two bytes form one character, a space.
  cases.push_back({128, {0x82, 0xA0}, U' '});
  cases.push_back({161, {0x41}, U'A'});  // any other charset: ASCII as is
  for (const CodePageCase& c : cases) {
    // The trace names the charset and the first byte in hex, so a failing case can be found among
    // the many in the loop.
    SCOPED_TRACE(testing::Message() << "charset " << int{c.charset} << " byte " << std::hex << int{c.bytes[0]});
    EXPECT_EQ(decode_ansi_text(c.bytes, c.charset, {}).text, utf8(c.expected));
  }
}

TEST(TextRecords, DbcsPairSumsItsAdvancesAndALastLeadByteStandsAlone) {
  const std::uint8_t bytes[] = {'a', 0x82, 0xA0, 0x82};
  const float advances[] = {1, 2, 3};
  // 'a' takes advance 1. The pair 0x82 0xA0 becomes one space with 2+3=5. The last lead byte has
  // no trail byte, so it decodes alone to U+201A and gets 0, because the three advances are used
  // up.
  const DecodedText out = decode_ansi_text(bytes, 128, advances);
  EXPECT_EQ(out.text, "a " + utf8(0x201A));
  EXPECT_EQ(out.advances, (std::vector<float>{1, 5, 0}));
}

}  // namespace
}  // namespace vantrel::metafile
