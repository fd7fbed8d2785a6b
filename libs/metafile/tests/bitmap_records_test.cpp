// Bitmap records: destination fills by raster operation, decoded bitmaps with
// their transparency, cropping and mirroring, and where they land on the device.
#include <gtest/gtest.h>

#include <vector>

#include "bitmap/bitmap_records.hpp"
#include "objects/gdi_objects.hpp"
#include "records/emf_types.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/testsupport/metafile_writer.hpp"

namespace vantrel::metafile {
namespace {

namespace ts = testsupport;

// Map mode value the YUp test writes straight into the context; under it the device box is
// expected to lie above the origin, since y grows upward.
constexpr std::uint32_t MM_HIMETRIC = 3;
// Raster operation that the SourceAnd test expects to keep black source pixels opaque and make
// white ones fully transparent.
constexpr std::uint32_t SRCAND = 0x8800C6;

// Reads the record type from the first four bytes, little endian, and passes it on with the whole
// record; a record shorter than four bytes is played as type 0.
void play(DeviceContext& dc, const std::vector<std::uint8_t>& record) {
  play_bitmap_record(dc, core::ByteReader(record).u32le_at(0).value_or(0), record);
}

// Two pixels, black then white, in one row.
ts::DibParts black_white() {
  // RGBA bytes, four per pixel; dib_32bpp builds the DIB header and bits from them, and the
  // expected pixel vectors below use this same order.
  const std::uint8_t rgba[] = {0, 0, 0, 255, 255, 255, 255, 255};
  return ts::dib_32bpp(2, 1, rgba);
}

// Gives the drawing as a BitmapDraw only when there is exactly one drawing and it has that kind;
// zero drawings, several drawings or another kind give null, so callers ASSERT_NE before
// dereferencing.
const BitmapDraw* only_bitmap(const DeviceContext& dc) {
  return dc.drawings.size() == 1 ? std::get_if<BitmapDraw>(&dc.drawings[0]) : nullptr;
}

// Collects the fourth byte of each 4-byte pixel, which is alpha in the RGBA layout the expected
// pixel vectors use.
std::vector<std::uint8_t> alphas(const DibBitmap& b) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 3; i < b.pixels.size(); i += 4) out.push_back(b.pixels[i]);
  return out;
}

// The destination box is read as x, y, width and height and kept as given, and the pixels come
// back in the order they went in.
TEST(BitmapRecords, BitBltCopiesTheSourceToItsDestination) {
  DeviceContext dc;
  play(dc, ts::emr_bit_blt({10, 20, 2, 1}, ROP_SRCCOPY, 0, 0, black_white()));
  const BitmapDraw* draw = only_bitmap(dc);
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->destination.x, 10);
  EXPECT_EQ(draw->destination.y, 20);
  EXPECT_EQ(draw->destination.width, 2);
  EXPECT_EQ(draw->destination.height, 1);
  EXPECT_EQ(draw->bitmap.pixels, (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 255, 255}));
}

// PATCOPY draws with the current brush and needs no bits. A solid brush gives a filled, unstroked
// PathDraw of five segments, and a hatched brush gives a PatternPathDraw.
TEST(BitmapRecords, PatCopyFillsWithTheBrushWithoutABitmap) {
  DeviceContext dc;
  dc.brush = BrushObject{nullptr, BS_SOLID, 0xFF0000FF, 0};
  play(dc, ts::emr_bit_blt({0, 0, 10, 10}, ROP_PATCOPY, 0, 0, {}));
  dc.brush = BrushObject{nullptr, BS_HATCHED, 0xFF00FF00, 3};
  play(dc, ts::emr_bit_blt({0, 0, 10, 10}, ROP_PATCOPY, 0, 0, {}));
  ASSERT_EQ(dc.drawings.size(), 2u);
  const auto* solid = std::get_if<PathDraw>(&dc.drawings[0]);
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(solid->fill, 0xFF0000FFu);
  EXPECT_FALSE(solid->stroke);
  EXPECT_EQ(solid->segments.size(), 5u);
  EXPECT_TRUE(std::holds_alternative<PatternPathDraw>(dc.drawings[1]));
}

// Both fill operations ignore the empty DIB and give opaque black and opaque white fills, through
// BitBlt and StretchBlt alike.
TEST(BitmapRecords, BlacknessAndWhitenessFillWithoutABitmap) {
  DeviceContext dc;
  play(dc, ts::emr_bit_blt({0, 0, 4, 4}, ROP_BLACKNESS, 0, 0, {}));
  play(dc, ts::emr_stretch_blt({0, 0, 4, 4}, ROP_WHITENESS, {0, 0, 1, 1}, {}));
  ASSERT_EQ(dc.drawings.size(), 2u);
  EXPECT_EQ(std::get<PathDraw>(dc.drawings[0]).fill, 0xFF000000u);
  EXPECT_EQ(std::get<PathDraw>(dc.drawings[1]).fill, 0xFFFFFFFFu);
}

TEST(BitmapRecords, SourceCopyWithoutBitsDrawsNothing) {
  DeviceContext dc;
  ts::DibParts no_bits = black_white();
  // The header stays but the bits are gone, so there is nothing to decode and nothing is drawn.
  no_bits.bits.clear();
  play(dc, ts::emr_bit_blt({0, 0, 2, 1}, ROP_SRCCOPY, 0, 0, no_bits));
  EXPECT_TRUE(dc.drawings.empty());
}

TEST(BitmapRecords, BlocksOutsideTheRecordDrawNothing) {
  DeviceContext dc;
  std::vector<std::uint8_t> record = ts::emr_stretch_dibits({0, 0, 2, 1}, {0, 0, 2, 1}, ROP_SRCCOPY, black_white());
  // Dropping four bytes leaves the bits running past the end of the record, so the whole record is
  // ignored.
  record.resize(record.size() - 4);
  // The type is passed directly because the record has been cut and no longer matches its own size
  // field.
  play_bitmap_record(dc, EMR_STRETCHDIBITS, record);
  EXPECT_TRUE(dc.drawings.empty());
}

// Width -2 at x 10 becomes a box at x 8 with width 2, and the row is mirrored, so white now comes
// first.
TEST(BitmapRecords, NegativeDestinationWidthMirrors) {
  DeviceContext dc;
  play(dc, ts::emr_stretch_dibits({10, 0, -2, 1}, {0, 0, 2, 1}, ROP_SRCCOPY, black_white()));
  const BitmapDraw* draw = only_bitmap(dc);
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->destination.x, 8);
  EXPECT_EQ(draw->destination.width, 2);
  EXPECT_EQ(draw->bitmap.pixels, (std::vector<std::uint8_t>{255, 255, 255, 255, 0, 0, 0, 255}));
}

TEST(BitmapRecords, SetDibitsToDeviceNeedsASourceSize) {
  DeviceContext dc;
  // A source width of zero draws nothing, which keeps the drawing list empty for only_bitmap
  // below.
  play(dc, ts::emr_set_dibits_to_device(0, 0, {0, 0, 0, 1}, 0, black_white()));
  EXPECT_TRUE(dc.drawings.empty());
  // A source box at x 1 with width 1 takes only the second pixel, the white one, and places it at
  // destination (5, 6).
  play(dc, ts::emr_set_dibits_to_device(5, 6, {1, 0, 1, 1}, 0, black_white()));
  const BitmapDraw* draw = only_bitmap(dc);
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->destination.x, 5);
  EXPECT_EQ(draw->destination.width, 1);
  EXPECT_EQ(draw->bitmap.pixels, (std::vector<std::uint8_t>{255, 255, 255, 255}));
}

TEST(BitmapRecords, SourceAndKeepsOnlyTheBlack) {
  DeviceContext dc;
  // Expected result: the black pixel keeps alpha 255 and the white pixel drops to 0.
  play(dc, ts::emr_stretch_dibits({0, 0, 2, 1}, {0, 0, 2, 1}, SRCAND, black_white()));
  ASSERT_NE(only_bitmap(dc), nullptr);
  EXPECT_EQ(alphas(only_bitmap(dc)->bitmap), (std::vector<std::uint8_t>{255, 0}));
}

TEST(BitmapRecords, ConstantAlphaHalvesEveryPixel) {
  DeviceContext dc;
  // Per-pixel alpha is off, so the constant 128 replaces the alpha of each pixel, even the opaque
  // ones.
  play(dc, ts::emr_alpha_blend({0, 0, 2, 1}, 128, false, {0, 0, 2, 1}, black_white()));
  ASSERT_NE(only_bitmap(dc), nullptr);
  EXPECT_EQ(alphas(only_bitmap(dc)->bitmap), (std::vector<std::uint8_t>{128, 128}));
}

TEST(BitmapRecords, PerPixelAlphaIsKeptOnlyForAlphaBlend) {
  // Pixel alphas 64 and 255. AlphaBlend with the per-pixel flag keeps 64, while StretchDIBits
  // treats the bitmap as opaque and forces every alpha to 255.
  const std::uint8_t rgba[] = {0, 0, 0, 64, 0, 0, 0, 255};
  const ts::DibParts dib = ts::dib_32bpp(2, 1, rgba);
  DeviceContext dc;
  play(dc, ts::emr_alpha_blend({0, 0, 2, 1}, 255, true, {0, 0, 2, 1}, dib));
  play(dc, ts::emr_stretch_dibits({0, 0, 2, 1}, {0, 0, 2, 1}, ROP_SRCCOPY, dib));
  ASSERT_EQ(dc.drawings.size(), 2u);
  EXPECT_EQ(alphas(std::get<BitmapDraw>(dc.drawings[0]).bitmap), (std::vector<std::uint8_t>{64, 255}));
  EXPECT_EQ(alphas(std::get<BitmapDraw>(dc.drawings[1]).bitmap), (std::vector<std::uint8_t>{255, 255}));
}

TEST(BitmapRecords, YUpMappingPutsTheFirstRowAtTheBottom) {
  const std::uint8_t rgba[] = {0, 0, 0, 255, 255, 255, 255, 255};  // one column: black over white
  DeviceContext dc;
  dc.mapping.map_mode = MM_HIMETRIC;
  // A 1 by 2 DIB stretched to a 100 by 200 box under the y-up mapping; the rows come back flipped,
  // so the first row (black) ends up last in the pixels.
  play(dc, ts::emr_stretch_dibits({0, 0, 100, 200}, {0, 0, 1, 2}, ROP_SRCCOPY, ts::dib_32bpp(1, 2, rgba)));
  const BitmapDraw* draw = only_bitmap(dc);
  ASSERT_NE(draw, nullptr);
  EXPECT_LT(draw->destination.y, 0);  // y up: the box lies above the device origin
  EXPECT_GT(draw->destination.height, 0);
  EXPECT_EQ(draw->bitmap.pixels, (std::vector<std::uint8_t>{255, 255, 255, 255, 0, 0, 0, 255}));
}

}  // namespace
}  // namespace vantrel::metafile
