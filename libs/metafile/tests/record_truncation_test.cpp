// Every record handler against records cut short: below its minimum size a
// record changes nothing, and at no length does a handler read past the
// record (the cut copies are exact heap blocks, so the address sanitizer
// catches any over-read).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "record_cases.hpp"
#include "record_player.hpp"
#include "records/emf_types.hpp"
#include "vantrel/testsupport/metafile_writer.hpp"

namespace vantrel::metafile {
namespace {

namespace ts = testsupport;

// The first `length` bytes of the record in a block of exactly that size.
std::vector<std::uint8_t> cut(const std::vector<std::uint8_t>& record, std::size_t length) {
  return std::vector<std::uint8_t>(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length));
}

TEST(RecordTruncation, BelowTheMinimumSizeNothingChanges) {
  const std::string untouched = describe(prepared());
  for (const Case& c : cases()) {
    ASSERT_GE(c.record.size(), c.needs) << c.name;
    DeviceContext full = prepared();
    ASSERT_TRUE(play_record(full, c.record)) << c.name;
    EXPECT_NE(describe(full), untouched) << c.name << " has no effect in the prepared context";
    if (c.acts_at_needs) {
      DeviceContext at_needs = prepared();
      play_record(at_needs, cut(c.record, c.needs));
      EXPECT_EQ(describe(at_needs), describe(full)) << c.name;
    }
    // Every record has its 8-byte header; the players never hand over less.
    if (c.needs <= 8) continue;
    DeviceContext dc = prepared();
    ASSERT_TRUE(play_record(dc, cut(c.record, c.needs - 4))) << c.name;
    EXPECT_EQ(describe(dc), untouched) << c.name;
  }
}

TEST(RecordTruncation, NoLengthReadsPastTheRecord) {
  for (const Case& c : cases()) {
    for (std::size_t length = 0; length <= c.record.size(); ++length) {
      DeviceContext dc = prepared();
      const std::vector<std::uint8_t> bytes = cut(c.record, length);
      const std::uint32_t type = core::ByteReader(c.record).u32le_at(0).value_or(0);
      play_device_context_record(dc, type, bytes) || play_clip_record(dc, type, bytes) ||
          play_object_record(dc, type, bytes) || play_shape_record(dc, type, bytes) ||
          play_poly_record(dc, type, bytes) || play_text_record(dc, type, bytes) ||
          play_bitmap_record(dc, type, bytes);
    }
  }
}

TEST(RecordTruncation, FontFieldsPastTheRecordReadAsAbsent) {
  ts::EmfFont font;
  font.height = -20;
  font.width = 8;
  font.escapement = 450;
  font.weight = 700;
  font.italic = font.underline = font.strike_out = 1;
  font.charset = 2;
  font.face = u"Carlito";
  const auto record = ts::emr_ext_create_font(0, font);
  struct Expect {
    std::size_t length;
    float width;
    double escapement;
    std::uint16_t weight;
    bool italic, underline, strike_out;
    std::uint8_t charset;
    const char* family;
  };
  const Expect expects[] = {
      {16, 0, 0, 0, false, false, false, 0, ""},
      {20, 8, 0, 0, false, false, false, 0, ""},
      {24, 8, 450, 0, false, false, false, 0, ""},
      {31, 8, 450, 0, false, false, false, 0, ""},
      {32, 8, 450, 700, false, false, false, 0, ""},
      {34, 8, 450, 700, true, true, false, 0, ""},
      {36, 8, 450, 700, true, true, true, 2, ""},
      {45, 8, 450, 700, true, true, true, 2, "Ca"},  // a half unit is not read
      {104, 8, 450, 700, true, true, true, 2, "Carlito"},
  };
  for (const Expect& e : expects) {
    DeviceContext dc;
    ASSERT_TRUE(play_record(dc, cut(record, e.length)));
    select_gdi_object(dc, 0);
    ASSERT_TRUE(dc.font) << e.length;
    EXPECT_EQ(dc.font->height, -20) << e.length;
    EXPECT_EQ(dc.font->width, e.width) << e.length;
    EXPECT_EQ(dc.font->escapement, e.escapement) << e.length;
    EXPECT_EQ(dc.font->weight, e.weight) << e.length;
    EXPECT_EQ(dc.font->italic, e.italic) << e.length;
    EXPECT_EQ(dc.font->underline, e.underline) << e.length;
    EXPECT_EQ(dc.font->strike_out, e.strike_out) << e.length;
    EXPECT_EQ(dc.font->charset, e.charset) << e.length;
    EXPECT_EQ(dc.font->family, e.family) << e.length;
  }
}

TEST(RecordTruncation, OptionalHatchAndCornerFields) {
  // CREATEBRUSHINDIRECT without its hatch field reads hatch 0.
  DeviceContext dc;
  ASSERT_TRUE(play_record(dc, cut(ts::emr_create_brush_indirect(0, 2, 0xFF, 3), 20)));
  select_gdi_object(dc, 0);
  EXPECT_EQ(dc.brush.style, 2u);
  EXPECT_EQ(dc.brush.hatch, 0u);
  // MODIFYWORLDTRANSFORM without its mode does nothing at all.
  DeviceContext m;
  ASSERT_TRUE(play_record(m, cut(ts::emr_xform(EMR_MODIFYWORLDTRANSFORM, {2, 0, 0, 2, 0, 0}, 4), 32)));
  EXPECT_EQ(m.mapping.world, XForm{});
}

}  // namespace
}  // namespace vantrel::metafile
