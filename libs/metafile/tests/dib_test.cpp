/*
 * Tests a DIB decoder and its helpers. probe_dib reads a header and its colour table, and
 * decode_dib turns header plus pixel bytes into RGBA rows given top row first. The tests cover
 * bit-field masks, run-length data and 12-byte core headers under the BMP file layout, the pixel
 * limit, mirroring, blend alpha and cropping a source rectangle. The small writers below build
 * headers byte by byte, so each test fixes exactly which fields and trailing bytes the decoder
 * sees. Bitmaps from numbered() carry each pixel's index in its colour bytes, so reds() shows
 * where pixels moved.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "vantrel/metafile/dib.hpp"

namespace vantrel::metafile {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores v low byte first, so 0x0421 lands as 0x21, 0x04, the order the decoder reads.
void put_u16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = v >> 8;
}

// Writes the four bytes of v low byte first: put_u32(b, 0, 40) gives 40, 0, 0, 0.
void put_u32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// A BITMAPINFOHEADER (or a larger header of `size` bytes) followed by `extra` bytes.
Bytes header(std::uint32_t size, std::int32_t width, std::int32_t height, std::uint16_t bits,
             std::uint32_t compression = 0, std::uint32_t colors_used = 0, const Bytes& extra = {}) {
  // The buffer starts zeroed, so any field not written below reads as zero. A size such as 108
  // leaves room for fields a test writes afterwards. The casts keep a negative height's
  // two's-complement bits, which is how top-down pictures are written.
  Bytes b(size, 0);
  put_u32(b, 0, size);
  put_u32(b, 4, static_cast<std::uint32_t>(width));
  put_u32(b, 8, static_cast<std::uint32_t>(height));
  // The plane count is written as 1 every time.
  put_u16(b, 12, 1);
  put_u16(b, 14, bits);
  put_u32(b, 16, compression);
  put_u32(b, 32, colors_used);
  // Masks or colour-table entries go straight after the header, where the decoder looks for them.
  b.insert(b.end(), extra.begin(), extra.end());
  return b;
}

TEST(Dib, TwentyFourBitBottomUpComesOutTopRowFirst) {
  const Bytes h = header(40, 2, 2, 24);
  // Stored bottom row first: red, green (row 1 of the picture); blue, white (row 0).
  const Bytes bits = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  // Each row of two 3-byte pixels is padded to 8 bytes, so the 16 bytes hold both rows. The second
  // stored row, blue then white, comes out first, and each pixel gains alpha 255.
  const auto dib = decode_dib(h, bits, false);
  ASSERT_TRUE(dib);
  EXPECT_TRUE(dib->bottom_up);
  EXPECT_EQ(dib->pixels,
            (Bytes{0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255}));
}

TEST(Dib, OneBitColourTableFollowsColoursUsed) {
  const Bytes table = {0, 0, 255, 0, 255, 0, 0, 0};  // red, blue
  // The first pixel takes the top bit, 0, and the second the next bit, 1. The row's single byte is
  // padded to four.
  const Bytes bits = {0b0100'0000, 0, 0, 0};
  const auto two = decode_dib(header(40, 2, 1, 1, 0, 0, table), bits, false);
  ASSERT_TRUE(two);
  // With a colours-used count of zero, the table holds the two entries a bit count of 1 allows, so
  // index 0 is red and index 1 blue.
  EXPECT_EQ(two->pixels, (Bytes{255, 0, 0, 255, 0, 0, 255, 255}));
  // A colours-used count of 1 limits the table to its first entry, even though 8 bytes follow.
  const auto info = probe_dib(header(40, 2, 1, 1, 0, 1, table));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->color_table_entries, 1u);
  const auto one = decode_dib(header(40, 2, 1, 1, 0, 1, table), bits, false);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->pixels, (Bytes{255, 0, 0, 255, 0, 0, 0, 255}));  // index 1 is beyond: black
}

TEST(Dib, SixteenBitDefaultMasksScaleWithRounding) {
  const Bytes bits = {0xFF, 0x7F, 0x21, 0x04};
  // A height of -1 marks a top-down picture.
  const auto dib = decode_dib(header(40, 2, -1, 16), bits, false);
  ASSERT_TRUE(dib);
  EXPECT_FALSE(dib->bottom_up);
  // Without masks each pixel is read as 5-5-5. 0x7FFF has every field at 31, giving 255. 0x0421
  // has each field at 1, and 1 * 255 / 31 = 8.2 rounds to 8.
  EXPECT_EQ(dib->pixels, (Bytes{255, 255, 255, 255, 8, 8, 8, 255}));
}

TEST(Dib, ThirtyTwoBitAlphaOnlyWhenKept) {
  const Bytes bits = {10, 20, 30, 40};
  const auto opaque = decode_dib(header(40, 1, 1, 32), bits, false);
  const auto kept = decode_dib(header(40, 1, 1, 32), bits, true);
  ASSERT_TRUE(opaque && kept);
  // The bytes are blue, green, red and alpha, so 30, 20, 10 come out as red, green, blue. The
  // fourth byte is replaced with 255 unless the last argument keeps it.
  EXPECT_EQ(opaque->pixels, (Bytes{30, 20, 10, 255}));
  EXPECT_EQ(kept->pixels, (Bytes{30, 20, 10, 40}));
}

TEST(Dib, BitfieldMasksAndColourTableOffset) {
  Bytes masks(12);
  put_u32(masks, 0, 0xF800);
  put_u32(masks, 4, 0x07E0);
  put_u32(masks, 8, 0x001F);
  // Compression 3 makes the decoder read three masks after a 40-byte header, so the colour table
  // starts at 40 + 12 = 52.
  const Bytes info_header = header(40, 1, 1, 16, 3, 0, masks);
  const auto info = probe_dib(info_header);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->color_table_offset, 52u);
  EXPECT_EQ(info->red_mask, 0xF800u);
  const auto dib = decode_dib(info_header, Bytes{0x1F, 0xF8, 0, 0}, false);
  ASSERT_TRUE(dib);
  // Pixel 0xF81F fills the red and blue masks and leaves green empty.
  EXPECT_EQ(dib->pixels, (Bytes{255, 0, 255, 255}));

  // A 108-byte header carries its masks inside itself at offsets 40 to 48, so the colour table
  // offset stays at the header's end.
  Bytes v4 = header(108, 1, 1, 32, 3);
  put_u32(v4, 40, 0xFF);
  put_u32(v4, 44, 0xFF00);
  put_u32(v4, 48, 0xFF0000);
  const auto v4_info = probe_dib(v4);
  ASSERT_TRUE(v4_info);
  EXPECT_EQ(v4_info->color_table_offset, 108u);
  const auto v4_dib = decode_dib(v4, Bytes{1, 2, 3, 4}, false);
  ASSERT_TRUE(v4_dib);
  // Pixel 0x04030201 under masks 0xFF, 0xFF00 and 0xFF0000 yields 1, 2 and 3. The fourth byte is
  // dropped because alpha is not kept.
  EXPECT_EQ(v4_dib->pixels, (Bytes{1, 2, 3, 255}));
}

TEST(Dib, RefusedHeadersAndData) {
  struct Case {
    const char* what;
    Bytes header;
    std::size_t bits;
  };
  Bytes short_header = header(40, 1, 1, 24);
  // Cut to 35 bytes, one under the 36 the case requires.
  short_header.resize(35);
  Bytes short_bitfields = header(40, 1, 1, 16, 3);
  // A bit-field header must reach 52 bytes to hold its three masks, so 51 is refused.
  short_bitfields.resize(51);
  Bytes size_39 = header(40, 1, 1, 24);
  // The buffer is still 40 bytes long, but its size field claims 39.
  put_u32(size_39, 0, 39);
  const Case cases[] = {
      {"header under 36 bytes", short_header, 4},
      {"bit fields under 52 bytes", short_bitfields, 4},
      {"size under 40", size_39, 4},
      {"zero width", header(40, 0, 1, 24), 4},
      {"negative width", header(40, -1, 1, 24), 4},
      {"zero height", header(40, 1, 0, 24), 4},
      {"bit count 2", header(40, 1, 1, 2), 4},
      {"run-length", header(40, 1, 1, 8, 1), 4},
      {"bits too short", header(40, 3, 2, 24), 15},
      {"colour table does not fit", header(40, 1, 1, 8), 4},
  };
  // Each case fails for the reason its label names. A width of 3 at 24 bits needs 12 bytes a row,
  // 24 in all, so 15 falls short. An 8-bit picture with colours-used 0 implies 256 table entries
  // that are absent.
  for (const auto& c : cases) {
    EXPECT_FALSE(decode_dib(c.header, Bytes(c.bits), false)) << c.what;
  }
  EXPECT_FALSE(probe_dib(size_39));
  // The same 3 by 2 picture passes once all 24 bytes are present.
  EXPECT_TRUE(decode_dib(header(40, 3, 2, 24), Bytes(24), false));
}

TEST(Dib, PixelLimitIsInclusive) {
  // 8,000 x 5,000 = 40,000,000 pixels of 1 bit: 1,000 bytes a row.
  const Bytes table = {0, 0, 0, 0, 255, 255, 255, 0};
  // 8,000 x 5,000 is exactly 40,000,000 pixels and is accepted. One pixel more is refused under
  // the default limit.
  EXPECT_TRUE(decode_dib(header(40, 8000, 5000, 1, 0, 0, table), Bytes(1000 * 5000), false));
  // A row of 40,000,001 bits needs 5,000,001 bytes, padded to 5,000,004.
  EXPECT_FALSE(decode_dib(header(40, 40'000'001, 1, 1, 0, 0, table), Bytes(5'000'004), false));
  // The fifth argument raises the pixel limit and lets the same picture through.
  EXPECT_TRUE(decode_dib(header(40, 40'000'001, 1, 1, 0, 0, table), Bytes(5'000'004), false,
                         50'000'000));
}

// Red, green, blue and white as colour-table entries (blue, green, red, reserved).
const Bytes FOUR_COLOURS = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};

// Pixels written one letter each, top row first: r, g, b, w, k (opaque black)
// or . (transparent).
Bytes letters(std::string_view text) {
  // Characters other than the six letters, such as the spaces between rows, add nothing.
  Bytes out;
  for (char c : text) {
    switch (c) {
      case 'r': out.insert(out.end(), {255, 0, 0, 255}); break;
      case 'g': out.insert(out.end(), {0, 255, 0, 255}); break;
      case 'b': out.insert(out.end(), {0, 0, 255, 255}); break;
      case 'w': out.insert(out.end(), {255, 255, 255, 255}); break;
      case 'k': out.insert(out.end(), {0, 0, 0, 255}); break;
      case '.': out.insert(out.end(), {0, 0, 0, 0}); break;
      default: break;
    }
  }
  return out;
}

TEST(Dib, RunLengthDataOfBmpFiles) {
  struct Case {
    const char* what;
    bool four;
    Bytes data;
    const char* pixels;  // 4 x 3, top row first
  };
  const Case cases[] = {
      {"runs and ends of line", false, {3, 0, 1, 1, 0, 0, 4, 2, 0, 0, 2, 3, 0, 0, 0, 1}, "ww.. bbbb rrrg"},
      {"absolute data padded to a word", false, {0, 3, 1, 2, 3, 0, 0, 0, 2, 0, 0, 1}, ".... rr.. gbw."},
      {"delta", false, {1, 0, 0, 2, 2, 1, 1, 3, 0, 1}, ".... ...w r..."},
      {"a run past the row's end is cut there", false, {6, 1, 1, 2, 0, 0, 1, 3, 0, 1}, ".... w... gggg"},
      {"no end-of-bitmap code", false, {4, 0, 0, 0, 2}, ".... .... rrrr"},
      {"absolute data cut short", false, {0, 4, 1, 2}, ".... .... gb.."},
      {"a delta past the top row", false, {0, 2, 0, 5, 4, 1}, ".... .... ...."},
      {"indices beyond the table are black", false, {2, 9, 0, 1}, ".... .... kk.."},
      {"RLE4 runs alternate the two nibbles", true, {4, 0x12, 0, 0, 3, 0x30, 0, 1}, ".... wrw. gbgb"},
      {"RLE4 absolute data", true, {0, 3, 0x01, 0x20, 0, 1}, ".... .... rgb."},
      {"RLE4 absolute data padded to a word", true, {0, 5, 0x12, 0x33, 0x10, 0, 0, 0, 4, 0, 0, 1},
       ".... rrrr gbww"},
  };
  for (const auto& c : cases) {
    // Each case is a 4 by 3 bottom-up picture with the four-colour table. 4 bits pair with
    // compression 2 and 8 bits with compression 1. The first line the data draws is the last group
    // of letters, and pixels the data never reaches stay transparent. In the first case, 3, 0
    // draws three reds and 1, 1 a green, 0, 0 ends the line, 4, 2 and 2, 3 fill the rows above,
    // and 0, 1 ends the bitmap.
    const Bytes h = header(40, 4, 3, c.four ? 4 : 8, c.four ? 2 : 1, 4, FOUR_COLOURS);
    const auto info = probe_dib(h, DibLayouts::BmpFile);
    ASSERT_TRUE(info) << c.what;
    EXPECT_EQ(info->compression, c.four ? DibCompression::Rle4 : DibCompression::Rle8);
    // In the cut case, 6, 1 draws four greens. The following 1, 2 lands past the row's end and
    // draws nothing, and only the end-of-line code brings the white onto the next row. In the
    // padded RLE4 case, the five nibbles 1, 2, 3, 3, 1 take three bytes plus a pad byte, and the
    // fifth nibble is cut at the row's end.
    const auto dib = decode_dib(h, c.data, false, MAX_DIB_PIXELS, DibLayouts::BmpFile);
    ASSERT_TRUE(dib) << c.what;
    EXPECT_EQ(dib->pixels, letters(c.pixels)) << c.what;
  }
  // Metafile records refuse run lengths; BMP files refuse them stored top
  // down or with a bit count of the other kind.
  EXPECT_FALSE(probe_dib(header(40, 4, 3, 8, 1, 4, FOUR_COLOURS)));
  // A negative height, meaning top down, is refused for run-length data.
  EXPECT_FALSE(probe_dib(header(40, 4, -3, 8, 1, 4, FOUR_COLOURS), DibLayouts::BmpFile));
  // Compression 1 with a bit count of 4, and on the next line compression 2 with 8 bits, are
  // mismatched pairs.
  EXPECT_FALSE(probe_dib(header(40, 4, 3, 4, 1, 4, FOUR_COLOURS), DibLayouts::BmpFile));
  EXPECT_FALSE(probe_dib(header(40, 4, 3, 8, 2, 4, FOUR_COLOURS), DibLayouts::BmpFile));
}

TEST(Dib, CoreHeaderOfBmpFiles) {
  // 12 bytes: size, u16 width, height, planes, bit count; three-byte colour entries.
  const auto core = [](std::uint16_t width, std::uint16_t height, std::uint16_t bits, const Bytes& table) {
    // Width and height are 16-bit here, and the colour table follows at offset 12 with three bytes
    // an entry.
    Bytes b(12, 0);
    put_u32(b, 0, 12);
    put_u16(b, 4, width);
    put_u16(b, 6, height);
    put_u16(b, 8, 1);
    put_u16(b, 10, bits);
    b.insert(b.end(), table.begin(), table.end());
    return b;
  };
  const Bytes one_bit = core(2, 2, 1, {0, 0, 255, 255, 0, 0});  // red, blue
  const auto info = probe_dib(one_bit, DibLayouts::BmpFile);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->color_table_offset, 12u);
  // Two entries, the most a bit count of 1 allows.
  EXPECT_EQ(info->color_table_entries, 2u);
  // Bottom row first: blue red, then red blue.
  const auto dib = decode_dib(one_bit, Bytes{0b0100'0000, 0, 0, 0, 0b1000'0000, 0, 0, 0}, false, MAX_DIB_PIXELS,
                              DibLayouts::BmpFile);
  ASSERT_TRUE(dib);
  // The first stored row, bits 0 then 1, reads red then blue and becomes the bottom row. The
  // second, bits 1 then 0, reads blue then red and comes out on top.
  EXPECT_EQ(dib->pixels, letters("br rb"));

  Bytes palette(256 * 3, 0);
  // Each entry is stored blue, green, red, so entry 7's green sits at byte 22. Every other entry
  // stays black.
  palette[3 * 7 + 1] = 255;  // index 7 green
  const auto eight = decode_dib(core(3, 1, 8, palette), Bytes{7, 0, 7, 0}, false, MAX_DIB_PIXELS,
                                DibLayouts::BmpFile);
  ASSERT_TRUE(eight);
  // Indices 7, 0, 7 give green, black, green, and the row's 3 bytes are padded to 4.
  EXPECT_EQ(eight->pixels, letters("gkg"));
  EXPECT_FALSE(probe_dib(core(3, 1, 8, palette)));  // not in metafile records
  // The three bytes read as blue, green, red, so 255, 0, 0 is blue. The fourth byte pads the row.
  const auto rgb = decode_dib(core(1, 1, 24, {}), Bytes{255, 0, 0, 0}, false, MAX_DIB_PIXELS, DibLayouts::BmpFile);
  ASSERT_TRUE(rgb);
  EXPECT_EQ(rgb->pixels, letters("b"));
  // A table of 256 three-byte entries that does not fit, a zero side, a bit count of 16.
  EXPECT_FALSE(decode_dib(core(3, 1, 8, Bytes(255 * 3)), Bytes{7, 0, 7, 0}, false, MAX_DIB_PIXELS,
                          DibLayouts::BmpFile));
  EXPECT_FALSE(probe_dib(core(0, 1, 24, {}), DibLayouts::BmpFile));
  EXPECT_FALSE(probe_dib(core(1, 1, 16, {}), DibLayouts::BmpFile));
}

DibBitmap numbered(std::uint64_t w, std::uint64_t h, bool bottom_up = false) {
  // Pixel i gets grey level i, truncated to 8 bits, with alpha 255, so a pixel's red byte tells
  // where it started.
  DibBitmap b;
  b.width = w;
  b.height = h;
  b.bottom_up = bottom_up;
  for (std::uint64_t i = 0; i < w * h; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    b.pixels.insert(b.pixels.end(), {v, v, v, 255});
  }
  return b;
}

std::vector<int> reds(const DibBitmap& b) {
  std::vector<int> out;
  // Takes the first byte of each 4-byte pixel.
  for (std::size_t i = 0; i < b.pixels.size(); i += 4) out.push_back(b.pixels[i]);
  return out;
}

TEST(Dib, Mirroring) {
  auto b = numbered(3, 2);
  mirror_dib_pixels(b, true, false);
  // Horizontal mirroring reverses each row. The next call reverses the order of the rows.
  EXPECT_EQ(reds(b), (std::vector<int>{2, 1, 0, 5, 4, 3}));
  mirror_dib_pixels(b, false, true);
  EXPECT_EQ(reds(b), (std::vector<int>{5, 4, 3, 2, 1, 0}));
  auto partial = numbered(2, 3);
  partial.pixels.resize(2 * 2 * 4);  // only two complete rows
  mirror_dib_pixels(partial, false, true);
  // Only the two complete rows present are swapped, so pixels 0, 1 and 2, 3 trade places.
  EXPECT_EQ(reds(partial), (std::vector<int>{2, 3, 0, 1}));
  DibBitmap empty;
  mirror_dib_pixels(empty, true, true);
  EXPECT_TRUE(empty.pixels.empty());
}

TEST(Dib, BlendAlpha) {
  DibBitmap opaque = numbered(2, 1);
  // With 128 placed in bits 8 to 15, each opaque pixel's alpha drops to 128.
  apply_blend_alpha(opaque, 1 | (128u << 8));
  EXPECT_EQ(opaque.pixels[3], 128);
  EXPECT_EQ(opaque.pixels[7], 128);

  DibBitmap premultiplied;
  premultiplied.width = premultiplied.height = 1;
  premultiplied.pixels = {64, 64, 64, 128};
  apply_blend_alpha(premultiplied, 1 | (128u << 8) | (1u << 16));
  // With bit 16 also set, the colour channels come out doubled and the alpha halved: 64 becomes
  // 128, and 128 becomes 64.
  EXPECT_EQ(premultiplied.pixels, (Bytes{128, 128, 128, 64}));

  DibBitmap mixed;
  mixed.width = 3;
  mixed.height = 1;
  mixed.pixels = {0, 0, 0, 255, 255, 255, 255, 255, 9, 9, 9, 255};
  DibBitmap paint = mixed, inverted = mixed, anded = mixed, copied = mixed;
  // The value shifted into the upper 32 bits sets alpha by each pixel's colour. The first two
  // values make black transparent, and the first keeps white opaque. The third keeps black opaque
  // and clears white. The fourth leaves every pixel as it was.
  apply_blend_alpha(paint, std::uint64_t{0xEE0086} << 32);
  apply_blend_alpha(inverted, std::uint64_t{0x660046} << 32);
  apply_blend_alpha(anded, std::uint64_t{0x8800C6} << 32);
  apply_blend_alpha(copied, std::uint64_t{0xCC0020} << 32);
  EXPECT_EQ(paint.pixels[3], 0);
  EXPECT_EQ(inverted.pixels[3], 0);
  EXPECT_EQ(paint.pixels[7], 255);
  EXPECT_EQ(anded.pixels[3], 255);
  EXPECT_EQ(anded.pixels[7], 0);
  EXPECT_EQ(copied.pixels, mixed.pixels);
}

TEST(Dib, CropSource) {
  const auto b = numbered(10, 2);
  // Source x from -10 to 10 puts 10 columns off the bitmap's left. The destination spans 2 units
  // per source column, so cutting 10 columns moves x from 100 to 120 and leaves a width of 20.
  const auto left = crop_dib_source(b, {-10, 0, 20, 2}, {100, 0, 40, 10});
  ASSERT_TRUE(left);
  EXPECT_EQ(left->bitmap.width, 10u);
  EXPECT_DOUBLE_EQ(left->destination.x, 120);
  EXPECT_DOUBLE_EQ(left->destination.width, 20);

  // A source of zero width and height stands for the whole bitmap, whatever its origin.
  const auto whole = crop_dib_source(b, {3, 3, 0, 0}, {0, 0, 10, 2});
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->bitmap.pixels, b.pixels);

  // A source starting at the right edge holds no pixels. A source whose end overflows 64 bits is
  // refused.
  EXPECT_FALSE(crop_dib_source(b, {10, 0, 5, 2}, {0, 0, 5, 2}));
  EXPECT_FALSE(crop_dib_source(b, {INT64_MAX, 0, INT64_MAX, 2}, {0, 0, 5, 2}));

  // Rows of a bottom-up DIB count from the bottom: source row 0 is the last row.
  const auto up = numbered(2, 3, true);
  const auto bottom = crop_dib_source(up, {0, 0, 2, 1}, {0, 0, 2, 1});
  ASSERT_TRUE(bottom);
  EXPECT_FALSE(bottom->bitmap.bottom_up);
  // Source row 0 maps to the last stored row, pixels 4 and 5, and the result is top down.
  EXPECT_EQ(reds(bottom->bitmap), (std::vector<int>{4, 5}));

  auto short_buffer = numbered(2, 3);
  short_buffer.pixels.resize(8);
  // Two rows of two pixels need 16 bytes, and only 8 are present, so the crop is refused.
  EXPECT_FALSE(crop_dib_source(short_buffer, {0, 0, 2, 2}, {0, 0, 2, 2}));
}

}  // namespace
}  // namespace vantrel::metafile
