/*
 * Checks ByteReader against fixed byte arrays. Sequential reads in both byte orders advance the
 * position, while reads at an offset on a const reader leave it alone. A read past the end yields
 * nullopt and does not move the position. Offsets near the size_t maximum fail instead of
 * wrapping, and a sub-reader cannot reach past its window.
 */
#include "vantrel/core/byte_reader.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace vantrel::core {
namespace {

// FF FE and 00 80 are included so that the signed reads give negative values.
constexpr std::array<std::uint8_t, 8> kBytes = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE, 0x00, 0x80};

TEST(ByteReader, ReadsBothByteOrders) {
  ByteReader r(kBytes);
  EXPECT_EQ(r.u16le(), 0x0201);
  EXPECT_EQ(r.u16be(), 0x0304);
  // The little-endian read at offset 4 is 0xFEFF, which as int16 is -257.
  EXPECT_EQ(r.i16le(), -257);  // FF FE
  EXPECT_EQ(r.i8(), 0);
  // Byte 7 is 0x80, which as int8 is -128. That read reaches the end, so the next u8 fails.
  EXPECT_EQ(r.i8(), -128);
  EXPECT_TRUE(r.at_end());
  EXPECT_EQ(r.u8(), std::nullopt);

  const ByteReader at(kBytes);
  EXPECT_EQ(at.u32le_at(0), 0x04030201u);
  EXPECT_EQ(at.u32be_at(0), 0x01020304u);
  EXPECT_EQ(at.u16be_at(6), 0x0080);
  EXPECT_EQ(at.u16le_at(4), 0xFEFF);
  EXPECT_EQ(at.u8_at(7), 0x80);
  EXPECT_EQ(ByteReader(kBytes).u64le(), 0x8000FEFF04030201ull);
  EXPECT_EQ(ByteReader(kBytes).i32be(), 0x01020304);
}

TEST(ByteReader, FloatsAreLittleEndianIeee) {
  const std::array<std::uint8_t, 12> bytes = {0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F};
  ByteReader r(bytes);
  EXPECT_EQ(r.f32le(), 1.5f);
  const auto nan = r.f64le();
  // These eight bytes must decode to a NaN.
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(*nan));
}

TEST(ByteReader, SignedAndFloatReadsAtAnOffset) {
  // bytes 0..7: 01 02 03 04 FF FE 00 80; then 1.5f and -2.0f little-endian
  const std::array<std::uint8_t, 16> bytes = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE, 0x00, 0x80,
                                              0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0};
  const ByteReader r(bytes);
  struct Case {
    std::size_t offset;
    std::optional<std::int16_t> i16;
    std::optional<std::int32_t> i32;
  };
  // A read fails once offset plus width exceeds 16. Offset 14 fits an i16 but not an i32, and
  // offsets 15 and 16 fit neither.
  const Case cases[] = {
      {0, 0x0201, 0x04030201},
      {4, -257, static_cast<std::int32_t>(0x8000FEFFu)},  // FF FE 00 80: negative
      {6, -32768, 0x00008000},  // 00 80 00 00
      {12, 0, static_cast<std::int32_t>(0xC0000000u)},
      {14, static_cast<std::int16_t>(0xC000), std::nullopt},
      {15, std::nullopt, std::nullopt},
      {16, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r.i16le_at(c.offset), c.i16) << c.offset;
    EXPECT_EQ(r.i32le_at(c.offset), c.i32) << c.offset;
  }
  EXPECT_EQ(r.f32le_at(8), 1.5f);
  EXPECT_EQ(r.f32le_at(12), -2.0f);
  EXPECT_EQ(r.f32le_at(13), std::nullopt);
  // The width added to such an offset would overflow size_t, so these reads must fail rather than
  // wrap to a small offset.
  EXPECT_EQ(r.i32le_at(std::numeric_limits<std::size_t>::max() - 1), std::nullopt);
  EXPECT_EQ(r.f32le_at(std::numeric_limits<std::size_t>::max()), std::nullopt);
}

TEST(ByteReader, FailedReadsLeaveThePositionAlone) {
  // every read near the end, at every offset: either the value or nothing, never a partial move
  for (std::size_t start = 0; start <= kBytes.size(); ++start) {
    ByteReader r(kBytes);
    ASSERT_TRUE(r.seek(start));
    const bool fits4 = kBytes.size() - start >= 4, fits8 = kBytes.size() - start >= 8;
    EXPECT_EQ(r.u32le().has_value(), fits4) << start;
    const std::size_t after = start + (fits4 ? 4 : 0);
    EXPECT_EQ(r.position(), after);
    // An f64 read may succeed only when eight bytes are left.
    EXPECT_FALSE(r.f64le().has_value() && !fits8);
    EXPECT_EQ(ByteReader(kBytes).u32le_at(start).has_value(), fits4) << start;
  }
  ByteReader r(kBytes);
  // Seeking to the size is allowed, and seeking one past it is not.
  EXPECT_FALSE(r.seek(9));
  EXPECT_TRUE(r.seek(8));
  EXPECT_EQ(r.remaining(), 0u);
  EXPECT_TRUE(r.seek(2));
  // From position 2 only six bytes remain, so skip(7) and bytes(7) fail and the position stays at
  // 2.
  EXPECT_FALSE(r.skip(7));
  EXPECT_EQ(r.position(), 2u);
  EXPECT_FALSE(r.bytes(7));
  EXPECT_EQ(r.position(), 2u);
  EXPECT_EQ(r.bytes(6)->size(), 6u);
  EXPECT_TRUE(r.at_end());
  const std::size_t huge = std::numeric_limits<std::size_t>::max();
  EXPECT_FALSE(ByteReader(kBytes).skip(huge));
  EXPECT_FALSE(ByteReader(kBytes).u8_at(huge));
  EXPECT_FALSE(ByteReader(kBytes).u32be_at(huge - 1));
}

TEST(ByteReader, SubReadersAreBoundedByTheirWindow) {
  const ByteReader r(kBytes);
  // The window holds bytes 2..4 (03 04 FF). After one u16 only FF is left, so a second u16 fails
  // while a u8 succeeds.
  auto sub = r.sub(2, 3);
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->size(), 3u);
  EXPECT_EQ(sub->u16be(), 0x0304);
  EXPECT_EQ(sub->u16be(), std::nullopt);  // the byte after the window is not reachable
  EXPECT_EQ(sub->u8(), 0xFF);
  // An empty window at the end is valid. A start or end past the data, or a length that would
  // overflow, fails.
  EXPECT_TRUE(r.sub(8, 0));
  EXPECT_FALSE(r.sub(9, 0));
  EXPECT_FALSE(r.sub(4, 5));
  EXPECT_FALSE(r.sub(1, std::numeric_limits<std::size_t>::max()));
}

}  // namespace
}  // namespace vantrel::core
