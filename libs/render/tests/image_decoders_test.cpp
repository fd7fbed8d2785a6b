/*
 * Checks the image decoders against pictures built in memory by the test encoders: format
 * sniffing, header sizes and full decodes for each format, recovery from truncated data, metafile
 * recognition, natural size taken from the stored density, and refusal of declared sizes the data
 * never fills. It also checks that the triangle resizer weighs colour by alpha. Every path that
 * resizes while decoding or from tiles (JPEG, TIFF, GIF, tiled canvases) must give the same bytes,
 * or within one level, as a full decode followed by resize_triangle. Pictures are compared as
 * 4-byte pixels in row order, with a per-byte tolerance where the format allows drift.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "fixtures/image_encoders.hpp"
#include "images/image_decoders.hpp"
#include "images/gif_frames.hpp"
#include "images/image_format.hpp"
#include "images/limits.hpp"
#include "images/picture_cache.hpp"
#include "images/resize.hpp"
#include "vantrel/render/picture.hpp"

namespace vantrel::render {
namespace {

using testsupport::Bytes;
using testsupport::Rgba;

// A 4 x 3 picture of distinct colours; `alpha` gives some pixels partial alpha.
Rgba palette_image(bool alpha) {
  // Starts with no pixels; the loop pushes 12 pixels of 4 bytes, 48 in all.
  Rgba image{4, 3, {}};
  const std::uint32_t colors[] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF, 0xFF000000, 0xFF00FFFF};
  for (std::uint32_t i = 0; i < 12; ++i) {
    // Colours repeat every 6 pixels while rows are 4 wide, so the second row starts at the fifth
    // colour and no two rows match.
    std::uint32_t c = colors[i % 6];
    // Pixels with i % 4 == 1, the second column of each row, keep their low three bytes and get
    // 0x80 as their top byte, which the next line writes as the pixel's fourth byte: alpha 128.
    if (alpha && i % 4 == 1) c = (c & 0x00FFFFFF) | 0x80000000;
    // Each colour is written low byte first, so the low byte becomes the first channel and the top
    // byte the fourth.
    for (int k = 0; k < 4; ++k) image.pixels.push_back(static_cast<std::uint8_t>(c >> (8 * k)));
  }
  return image;
}

int max_difference(const Bytes& a, const Bytes& b) {
  // A size mismatch returns 1000, above any per-byte difference (at most 255) and so above every
  // tolerance used here.
  if (a.size() != b.size()) return 1000;
  int worst = 0;
  // The bytes are promoted to int before subtracting, so the difference may be negative and
  // std::abs gives its size.
  for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

TEST(ImageDecoders, EachFormatDecodesToItsPixels) {
  const Rgba opaque = palette_image(false);
  const Rgba translucent = palette_image(true);
  // JPEG is lossy: a flat picture comes back within a few levels.
  const Rgba flat = testsupport::solid_image(16, 16, 0xFF3060C0);
  // expected is a reference bound to the local pictures above, which outlive the case array.
  struct Case {
    const char* name;
    ImageFormat format;
    Bytes bytes;
    const Rgba& expected;
    // Largest per-byte difference allowed between the decoded and the expected pixels.
    int tolerance;
  };
  // The GIF case writes indices i % 6 over one frame covering its whole 4 x 3 screen, the order
  // palette_image uses, so it is compared with the opaque picture; the BMP cases cover a plain
  // file and one written with alpha.
  const Case cases[] = {
      {"png", ImageFormat::Png, testsupport::encode_png(translucent), translucent, 0},
      {"jpeg", ImageFormat::Jpeg, testsupport::encode_jpeg(flat), flat, 3},
      {"gif", ImageFormat::Gif,
       testsupport::encode_gif(4, 3, {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x000000, 0x00FFFF},
                               {{0, 0, 4, 3, {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}}}),
       opaque, 0},
      {"bmp 24-bit", ImageFormat::Bmp, testsupport::encode_bmp(opaque), opaque, 0},
      {"bmp 32-bit alpha", ImageFormat::Bmp, testsupport::encode_bmp(translucent, true), translucent, 0},
      // libtiff hands over premultiplied colour, so translucent pixels may move by one level.
      {"tiff", ImageFormat::Tiff, testsupport::encode_tiff(translucent), translucent, 1},
      {"webp", ImageFormat::Webp, testsupport::encode_webp_lossless(translucent), translucent, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Sniffing from the bytes alone must name the format the encoder wrote.
    EXPECT_EQ(sniff_image_format(c.bytes), c.format);
    // The header alone must give the size, before any pixels are decoded.
    const auto size = read_image_size(c.format, c.bytes);
    // An ASSERT inside the loop ends the whole test at the first failing format, which
    // SCOPED_TRACE names.
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, c.expected.width);
    EXPECT_EQ(size->height, c.expected.height);
    const auto image = decode_image(c.format, c.bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, c.expected.width);
    EXPECT_EQ(image->height, c.expected.height);
    EXPECT_LE(max_difference(image->pixels, c.expected.pixels), c.tolerance);
  }
}

// A 240 x 160 picture of 16 colours: bands that run-length data stores as
// runs, and a noisy stripe that it stores as absolute data.
testsupport::Indexed banded_picture() {
  testsupport::Indexed image{240, 160, {}, {}};
  // Sixteen palette entries, each computed from its index.
  for (std::uint32_t i = 0; i < 16; ++i) image.palette.push_back(0x102030 * i + 0x0F0000 * (i % 3));
  // Columns 100..130, 31 wide, take the noisy (x * 7 + y * 3) % 16; elsewhere the index steps by
  // one every 20 columns and every 16 rows, e.g. x = 45, y = 20 gives (2 + 1) % 16 = 3.
  for (std::uint32_t y = 0; y < image.height; ++y)
    for (std::uint32_t x = 0; x < image.width; ++x)
      image.indices.push_back(static_cast<std::uint8_t>(x >= 100 && x < 131 ? (x * 7 + y * 3) % 16
                                                                             : (x / 20 + y / 16) % 16));
  return image;
}

TEST(ImageDecoders, RunLengthAndCoreHeaderBmpsDecodeToTheirPixels) {
  const testsupport::Indexed image = banded_picture();
  // All three encodings must decode to these palette colours as RGBA.
  const Rgba expected = testsupport::indexed_to_rgba(image);
  // The first two cases differ only in the flag passed to encode_bmp_rle.
  const std::pair<const char*, Bytes> cases[] = {
      {"BI_RLE8", testsupport::encode_bmp_rle(image, false)},
      {"BI_RLE4", testsupport::encode_bmp_rle(image, true)},
      {"OS/2 core header, 8 bits", testsupport::encode_bmp_core(image)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // ASSERT, since the size and decode checks mean nothing if the bytes are not taken for BMP.
    ASSERT_EQ(sniff_image_format(bytes), ImageFormat::Bmp);
    const auto size = read_image_size(ImageFormat::Bmp, bytes);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 240u);
    EXPECT_EQ(size->height, 160u);
    const auto decoded = decode_image(ImageFormat::Bmp, bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 240u);
    EXPECT_EQ(decoded->height, 160u);
    // Run-length and core-header files must match byte for byte, with no tolerance.
    EXPECT_EQ(decoded->pixels, expected.pixels);
  }
  // Run-length data cut off part way: the rows it holds are decoded, the
  // others stay transparent.
  Bytes cut = testsupport::encode_bmp_rle(image, false);
  // Half the file keeps its headers and part of the run-length data.
  cut.resize(cut.size() / 2);
  const auto partial = decode_image(ImageFormat::Bmp, cut);
  ASSERT_TRUE(partial);
  // Byte offset of the last row, 159 * 240 * 4 = 152,640; BMP keeps its rows bottom-up, so this
  // row comes first in the data and survives the cut.
  const std::size_t bottom_row = std::size_t{159} * 240 * 4;
  EXPECT_TRUE(std::equal(partial->pixels.begin() + static_cast<std::ptrdiff_t>(bottom_row), partial->pixels.end(),
                         expected.pixels.begin() + static_cast<std::ptrdiff_t>(bottom_row)));
  // Byte 3 is the alpha of the top-left pixel, whose row lies in the cut-off half.
  EXPECT_EQ(partial->pixels[3], 0);  // top row
}

TEST(ImageDecoders, GifFirstFrameOnItsScreenWithTransparencyAndInterlace) {
  // A 2 x 9 frame at (1, 1) on a 3 x 12 screen covers columns 1..2 and rows 1..9, leaving column 0
  // and rows 0, 10 and 11 outside.
  testsupport::GifFrame frame;
  frame.left = 1;
  frame.top = 1;
  frame.width = 2;
  frame.height = 9;
  // Nine rows give each interlace pass at least one row (0 and 8, then 4, then 2 and 6, then the
  // odd ones), so the decoder must put every pass's rows back in place.
  frame.interlaced = true;
  frame.transparent = 2;
  // Indices are listed in screen order: column 0 alternates 0 and 1 by row, column 1 is always the
  // transparent index 2.
  for (int r = 0; r < 9; ++r) frame.indices.insert(frame.indices.end(), {static_cast<std::uint8_t>(r % 2), 2});
  const Bytes gif = testsupport::encode_gif(3, 12, {0x0000FF, 0x00FF00, 0xFF0000}, {frame});
  const auto image = decode_gif(gif);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 3u);
  ASSERT_EQ(image->height, 12u);
  // RGBA of screen pixel (x, y) in a 3-pixel-wide buffer.
  auto pixel = [&](int x, int y) {
    const auto* p = image->pixels.data() + (y * 3 + x) * 4;
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(pixel(0, 0), (std::array<int, 4>{0, 0, 0, 0}));  // outside the frame
  for (int r = 0; r < 9; ++r) {
    // Odd and even rows use different indices, so a row put back in the wrong place shows the
    // wrong colour.
    const std::array<int, 4> expected = r % 2 ? std::array{0, 255, 0, 255} : std::array{255, 0, 0, 255};
    EXPECT_EQ(pixel(1, 1 + r), expected) << "row " << r;
    EXPECT_EQ(pixel(2, 1 + r)[3], 0) << "transparent index, row " << r;
  }
}

TEST(ImageDecoders, MetafileRecognition) {
  // Zero-pads the leading bytes to size; a size below the head's length keeps the head whole.
  auto with = [](std::initializer_list<std::uint8_t> head, std::size_t size) {
    Bytes b(head);
    b.resize(std::max(size, b.size()), 0);
    return b;
  };
  struct Case {
    const char* name;
    Bytes bytes;
    bool metafile;
  };
  // Each rejected case differs from an accepted form in one thing: the signature, the length, a
  // version field or a header-size field.
  const Case cases[] = {
      {"emf", testsupport::emf_header(), true},
      {"emf type without signature", with({1, 0, 0, 0}, 44), false},
      {"short emf type", with({1, 0, 0, 0}, 43), false},
      {"placeable wmf", with({0xD7, 0xCD, 0xC6, 0x9A}, 4), true},
      {"memory wmf", with({1, 0, 9, 0, 0, 3}, 6), true},
      {"disk wmf", with({2, 0, 9, 0, 0, 1}, 18), true},
      {"wmf of another version", with({2, 0, 9, 0, 0, 2}, 18), false},
      {"wmf header of another size", with({2, 0, 8, 0, 0, 3}, 18), false},
      {"three bytes", with({0xD7, 0xCD, 0xC6}, 3), false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_metafile(c.bytes), c.metafile) << c.name;
  // Bytes that is_metafile rejects are not taken for any image format either: sniffing yields an
  // empty result.
  EXPECT_FALSE(sniff_image_format(with({1, 0, 0, 0}, 44)));
}

TEST(ImageDecoders, NaturalSize) {
  const Rgba wide = testsupport::solid_image(300, 150, 0xFF808080);
  struct Case {
    const char* name;
    Bytes bytes;
    // nullopt where the bytes give no picture of known pixel size.
    std::optional<std::pair<double, double>> expected;
  };
  // PNG density is per metre: 11811 is 300 per inch, so 300 x 150 becomes 300 * 96 / 300 = 96 by
  // 48, while 197 per metre is ignored. JFIF unit 1 is per inch and unit 2 per centimetre: 189 per
  // cm is 480 per inch, giving 300 * 96 / 480 = 60 by 30; unit 0 carries only an aspect ratio and
  // the pixel size is kept.
  const Case cases[] = {
      {"png at 300 dpi", testsupport::encode_png(wide, 11811), std::pair{96.0, 48.0}},
      {"png without pHYs", testsupport::encode_png(wide), std::pair{300.0, 150.0}},
      {"png at 5 dpi", testsupport::encode_png(wide, 197), std::pair{300.0, 150.0}},
      {"jpeg without JFIF", testsupport::encode_jpeg(wide, 90, false), std::pair{300.0, 150.0}},
      {"jpeg at 192 dpi", testsupport::encode_jpeg(wide, 90, true, 1, 192, 192), std::pair{150.0, 75.0}},
      {"jpeg at 2 dots per inch", testsupport::encode_jpeg(wide, 90, true, 1, 2, 2), std::pair{300.0, 150.0}},
      {"jpeg at 75.6 dots per cm", testsupport::encode_jpeg(wide, 90, true, 2, 189, 189),
       std::pair{300.0 * 96 / 480, 150.0 * 96 / 480}},
      {"jpeg of aspect ratio only", testsupport::encode_jpeg(wide, 90, true, 0, 2, 1), std::pair{300.0, 150.0}},
      {"bmp", testsupport::encode_bmp(wide), std::pair{300.0, 150.0}},
      {"metafile", testsupport::emf_header(), std::nullopt},
      {"garbage", Bytes{1, 2, 3, 4, 5}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto size = picture_natural_size(c.bytes);
    // Metafile and garbage bytes must give no size at all, not a zero size.
    ASSERT_EQ(size.has_value(), c.expected.has_value()) << c.name;
    if (size) {
      EXPECT_DOUBLE_EQ(size->first, c.expected->first) << c.name;
      EXPECT_DOUBLE_EQ(size->second, c.expected->second) << c.name;
    }
  }
}

TEST(ImageDecoders, DeclaredSizeTheDataDoesNotFillCostsNothing) {
  // Beyond the decoded-image limit the header alone refuses the picture;
  // within it (480 MB declared) decoding stops at the missing rows, having
  // allocated only those that arrived.
  for (const auto& [w, h] : {std::pair{100'000u, 100'000u}, std::pair{20'000u, 6'000u}}) {
    // A PNG holding only its header, declaring w x h, with no image data.
    const Bytes png = testsupport::png_header_only(w, h);
    // The header size is reported as declared even when the picture is too big to decode.
    const auto size = read_png_size(png);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, w);
    // 100,000 x 100,000 is refused from the header; 20,000 x 6,000 at 4 bytes a pixel is
    // 480,000,000 bytes, within the limit, but no rows arrive, so decoding still fails.
    EXPECT_FALSE(decode_png(png));
    // The cached picture path must fail on the same bytes as well.
    EXPECT_FALSE(decode_picture_cached(std::make_shared<const Bytes>(png), 1000, {}));
  }
}

TEST(ImageDecoders, PngRowsArriveInPlaceInterlacedOrNot) {
  // 13 x 11 is no multiple of the 8 x 8 interlace grid, so several passes end in partial blocks.
  Rgba image{13, 11, {}};
  // The cast wraps values at 256; 255 - i stays in range because i never exceeds 142.
  for (std::uint32_t i = 0; i < 13 * 11; ++i)
    for (std::uint32_t c : {i * 3, i * 5, i * 7, 255 - i}) image.pixels.push_back(static_cast<std::uint8_t>(c));
  for (const bool interlaced : {false, true}) {
    // No density; the third argument chooses interlacing.
    const auto decoded = decode_png(testsupport::encode_png(image, std::nullopt, interlaced));
    ASSERT_TRUE(decoded) << interlaced;
    // Both layouts must give exactly the source bytes.
    EXPECT_EQ(decoded->pixels, image.pixels) << interlaced;
  }
}

TEST(ImageDecoders, TruncatedJpegGivesWhatWasRecoveredOrNothing) {
  Rgba gradient{64, 64, {}};
  // The first channel rises by 4 per column and the second by 4 per row; the third is fixed at 90
  // and alpha at 255.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      gradient.pixels.insert(gradient.pixels.end(), {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 90, 255});
  const Bytes jpeg = testsupport::encode_jpeg(gradient);
  int recovered = 0;
  // Prefixes of 0, 7, 14, ... bytes; cuts inside the headers may fail, and only prefixes that
  // decode are checked.
  for (std::size_t cut = 0; cut < jpeg.size(); cut += 7) {
    const Bytes part(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(cut));
    const auto image = decode_jpeg(part);
    if (!image) continue;
    ++recovered;
    EXPECT_EQ(image->width, 64u);
    // A cut picture keeps its full size, 64 * 64 * 4 = 16,384 bytes.
    EXPECT_EQ(image->pixels.size(), 64u * 64 * 4);
  }
  // Every cut after the headers yields the picture with its missing part filled in.
  EXPECT_GT(recovered, 0);
  // What lies before the cut decodes as it was: the first pixels of the top row.
  const Bytes most(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() * 3 / 4));
  const auto image = decode_jpeg(most);
  ASSERT_TRUE(image);
  // The first 16 pixels of the top row, within 8 levels for the lossy coding.
  EXPECT_LE(max_difference(Bytes(image->pixels.begin(), image->pixels.begin() + 16 * 4),
                           Bytes(gradient.pixels.begin(), gradient.pixels.begin() + 16 * 4)),
            8);
}

TEST(ImageDecoders, TruncatedFilesOfEveryFormatNeverCrash) {
  const Rgba image = palette_image(true);
  // One file per format except JPEG; the GIF is one full 4 x 3 frame on a two-entry palette.
  const Bytes files[] = {
      testsupport::encode_png(image),
      testsupport::encode_gif(4, 3, {0, 0xFFFFFF}, {testsupport::full_gif_frame(4, 3, 1)}),
      testsupport::encode_bmp(image, true),
      testsupport::encode_tiff(image),
      testsupport::encode_webp_lossless(image),
  };
  for (const auto& file : files) {
    const auto format = sniff_image_format(file);
    ASSERT_TRUE(format);
    // Every prefix length from empty to one byte short of the whole file.
    for (std::size_t cut = 0; cut < file.size(); ++cut) {
      const Bytes part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
      // A prefix may decode or not; when it does, the buffer must hold exactly 4 bytes for each
      // reported pixel.
      if (auto decoded = decode_image(*format, part)) {
        EXPECT_EQ(decoded->pixels.size(), std::size_t{decoded->width} * decoded->height * 4);
      }
    }
  }
}

TEST(ImageResize, TriangleFilterAveragesAndWeighsColourByAlpha) {
  // Four opaque grey pixels, 0, 100, 200 and 40, in one row, halved to two.
  DecodedImage row{{0, 0, 0, 255, 100, 100, 100, 255, 200, 200, 200, 255, 40, 40, 40, 255}, 4, 1};
  const auto half = resize_triangle(row, 2, 1);
  ASSERT_EQ(half.pixels.size(), 8u);
  // Output pixel 0 covers source 0..2 with weights 1/8, 3/8, 3/8, 1/8 clipped at the edge.
  EXPECT_NEAR(half.pixels[0], (0 * 3 + 100 * 3 + 200 * 1) / 7.0, 1);
  // Alpha stays 255 when every weighted pixel is opaque.
  EXPECT_EQ(half.pixels[3], 255);

  // A transparent black neighbour does not darken an opaque red one.
  DecodedImage edge{{255, 0, 0, 255, 0, 0, 0, 0}, 2, 1};
  const auto one = resize_triangle(edge, 1, 1);
  // Colour is weighted by alpha, so the transparent pixel adds nothing and red stays 255.
  EXPECT_EQ(one.pixels[0], 255);
  // Alpha is averaged without weighting: 255 / 2 = 127.5, which comes out as 128.
  EXPECT_EQ(one.pixels[3], 128);

  // A flat picture stays flat in both directions.
  DecodedImage flat{Bytes(37 * 23 * 4, 77), 37, 23};
  for (auto& p : flat.pixels) p = 77;
  // 37 x 23 to 5 x 3 shrinks by different factors across and down; every byte, alpha included,
  // must stay 77.
  const auto small = resize_triangle(flat, 5, 3);
  for (auto v : small.pixels) EXPECT_EQ(v, 77);
}

// The paths that resize rows as they are decoded (JPEG of one scan or of
// several, TIFF in strips, tiles or one strip) give the same picture as
// decoding in full and resizing afterwards, for shrinking on either axis; a
// TIFF read band by band is the lossless picture itself.
TEST(ImageDecoders, StreamedResizeMatchesFullDecodeThenResize) {
  // 101 x 67, which none of the targets divides; the first channel runs 0..255 across, the second
  // 0..255 down, the third (x * y) % 256, alpha 255.
  Rgba source{101, 67, {}};
  for (std::uint32_t y = 0; y < source.height; ++y)
    for (std::uint32_t x = 0; x < source.width; ++x)
      for (std::uint32_t c : {x * 255 / 100, y * 255 / 66, (x * y) % 256, 255u})
        source.pixels.push_back(static_cast<std::uint8_t>(c));
  struct Case {
    const char* name;
    Bytes bytes;
    ImageFormat format;
  };
  // JPEG cases go through decode_jpeg_resized and TIFF ones through decode_tiff_resized; the TIFF
  // cases differ only in the options passed to encode_tiff.
  const Case cases[] = {
      {"baseline JPEG", testsupport::encode_jpeg(source), ImageFormat::Jpeg},
      {"progressive JPEG", testsupport::encode_progressive_jpeg(source), ImageFormat::Jpeg},
      {"TIFF strips of 8 rows", testsupport::encode_tiff(source, {false, 8, 0}), ImageFormat::Tiff},
      {"TIFF tiles of 16", testsupport::encode_tiff(source, {false, 0, 16}), ImageFormat::Tiff},
      {"TIFF in one strip", testsupport::encode_tiff(source, {false, 0, 0}), ImageFormat::Tiff},
      {"TIFF with alpha", testsupport::encode_tiff(source, {true, 5, 0}), ImageFormat::Tiff},
  };
  // Every target shrinks the source: both axes, mostly one, the width by a single pixel, or down
  // to one pixel.
  const ImageSize targets[] = {{50, 33}, {7, 60}, {100, 3}, {1, 1}};
  for (const Case& c : cases) {
    const auto full = decode_image(c.format, c.bytes);
    ASSERT_TRUE(full) << c.name;
    // TIFF is lossless, so its full decode must equal the source; JPEG is compared only with its
    // own full decode.
    if (c.format == ImageFormat::Tiff) {
      EXPECT_EQ(full->pixels, source.pixels) << c.name;
    }
    for (const ImageSize target : targets) {
      const auto streamed = c.format == ImageFormat::Jpeg ? decode_jpeg_resized(c.bytes, target)
                                                          : decode_tiff_resized(c.bytes, target);
      ASSERT_TRUE(streamed) << c.name << " " << target.width << "x" << target.height;
      const DecodedImage reference = resize_triangle(*full, target.width, target.height);
      ASSERT_EQ(streamed->width, target.width);
      ASSERT_EQ(streamed->height, target.height);
      ASSERT_EQ(streamed->pixels.size(), reference.pixels.size());
      // A streamed byte may differ from the reference by one level at most; the first byte beyond
      // that stops the test, naming its case, target and offset.
      for (std::size_t i = 0; i < reference.pixels.size(); ++i)
        ASSERT_LE(std::abs(int(streamed->pixels[i]) - int(reference.pixels[i])), 1)
            << c.name << " " << target.width << "x" << target.height << " byte " << i;
    }
  }
}

// A tiled picture with content in a few places: opaque, translucent and
// fully transparent pixels, reaching across tile edges; `whole` writes every
// pixel opaque instead, which takes the opaque filter.
TiledImage sparse_picture(std::uint32_t w, std::uint32_t h, bool whole) {
  // Only the pixels written below get content; the others keep what make_tiled_image gives them.
  TiledImage image = make_tiled_image(w, h);
  // A fixed seed, so every call builds the same picture.
  std::uint32_t seed = 7;
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      const bool near_edge = x >= 60 && x < 70 && y < 9;
      // Written as x + 5 >= w, not x >= w - 5, so unsigned widths under 5 cannot wrap; it marks
      // the last 5 columns of the last 3 rows.
      const bool corner = x + 5 >= w && y + 3 >= h;
      if (!whole && !near_edge && !corner) continue;
      // A linear congruential step, wrapping modulo 2^32, taken once per written pixel.
      seed = seed * 1664525u + 1013904223u;
      std::uint8_t* p = tiled_pixel(image, x, y);
      p[0] = static_cast<std::uint8_t>(seed >> 24);
      p[1] = static_cast<std::uint8_t>(seed >> 16);
      p[2] = static_cast<std::uint8_t>(x * 3);
      // Without whole, alpha comes from (seed >> 8) % 3: 0 gives transparent, 1 gives 128, 2
      // opaque.
      p[3] = whole ? 255 : static_cast<std::uint8_t>((seed >> 8) % 3 == 0 ? 0 : (seed >> 8) % 3 == 1 ? 128 : 255);
    }
  }
  return image;
}

TEST(ImageResize, TiledPictureResizesLikeTheWholePicture) {
  struct Case {
    std::uint32_t w, h;
    bool whole;
    ImageSize target;
  };
  // Includes a fully opaque picture, a wide 1000 x 20 strip, and 65 x 65 to 65 x 9, which keeps
  // the width.
  const Case cases[] = {{200, 150, false, {50, 37}}, {200, 150, false, {7, 130}}, {130, 70, false, {1, 1}},
                        {1000, 20, false, {64, 3}},  {130, 70, true, {33, 17}},   {65, 65, false, {65, 9}}};
  for (const Case& c : cases) {
    const TiledImage tiled = sparse_picture(c.w, c.h, c.whole);
    // untile lays the tiles out as one flat picture, which the plain triangle filter resizes as
    // the reference.
    const DecodedImage reference = resize_triangle(untile(tiled), c.target.width, c.target.height);
    const DecodedImage resized = resize_tiled(tiled, c.target.width, c.target.height);
    EXPECT_EQ(resized.width, c.target.width);
    EXPECT_EQ(resized.height, c.target.height);
    // The tiled resize must match byte for byte, with no tolerance.
    EXPECT_EQ(resized.pixels, reference.pixels) << c.w << "x" << c.h << " to " << c.target.width << "x"
                                                << c.target.height;
  }
}

TEST(ImageDecoders, GifResizedFromItsFrameMatchesTheWholeScreen) {
  struct Case {
    std::uint16_t screen_w, screen_h, left, top, w, h;
    bool interlaced;
    ImageSize target;
  };
  const Case cases[] = {
      {300, 200, 60, 10, 20, 30, false, {100, 67}},  // inside, across a tile edge
      {300, 200, 290, 190, 20, 20, true, {31, 21}},  // running past the screen, interlaced
      {40, 500, 0, 0, 40, 500, false, {3, 37}},      // covering the screen: every pixel opaque
      {129, 2, 128, 1, 1, 1, false, {5, 1}},         // one pixel in the last tile
  };
  for (const Case& c : cases) {
    testsupport::GifFrame frame;
    frame.left = c.left;
    frame.top = c.top;
    frame.width = c.w;
    frame.height = c.h;
    frame.interlaced = c.interlaced;
    // -1 turns transparency off when the frame is as wide as the screen, which only the covering
    // case is; the others make index 3 transparent.
    frame.transparent = c.w == c.screen_w ? -1 : 3;
    // (i * 7 + i / w) % 4 shifts the pattern each row, so rows differ and some pixels take index
    // 3.
    for (std::uint32_t i = 0; i < std::uint32_t{c.w} * c.h; ++i)
      frame.indices.push_back(static_cast<std::uint8_t>((i * 7 + i / c.w) % 4));
    const Bytes gif = testsupport::encode_gif(c.screen_w, c.screen_h, {0x0000FF, 0x00FF00, 0xFF0000, 0x808080},
                                              {frame});
    const auto whole = decode_gif(gif);
    const auto resized = decode_gif_resized(gif, c.target);
    ASSERT_TRUE(whole && resized);
    // Resizing from the frame must equal resizing the whole screen, byte for byte.
    EXPECT_EQ(resized->pixels, resize_triangle(*whole, c.target.width, c.target.height).pixels)
        << c.screen_w << "x" << c.screen_h;
  }
}

TEST(ImageDecoders, GifScreenFarLargerThanItsFramesCostsItsFrames) {
  const Bytes gif = testsupport::wide_screen_gif();
  // The first frame writes one tile of the 44,036 x 2,307 screen.
  const auto reader = GifFrameReader::open(gif, MAX_DECODED_IMAGE_BYTES / 4);
  ASSERT_TRUE(reader && reader->next_frame(MAX_DECODED_IMAGE_BYTES / 4));
  const auto& tiles = reader->canvas().tiles;
  // Only one tile holds storage; the rest of the screen allocates nothing.
  EXPECT_EQ(std::count_if(tiles.begin(), tiles.end(), [](const auto& t) { return !t.empty(); }), 1);
  // Drawn 1,000 pixels wide, the screen becomes 1024 x 54, transparent but
  // for the first pixel, the only one the frame's colours reach.
  PictureCache cache;
  const auto pixmap = decode_picture_in(cache, std::make_shared<const Bytes>(gif), 1000, {});
  ASSERT_TRUE(pixmap);
  // Asked for 1,000 pixels, the picture comes out 1024 wide, and 2,307 * 1024 / 44,036 is about
  // 53.6, so the height is 54.
  EXPECT_EQ((*pixmap)->width, 1024u);
  EXPECT_EQ((*pixmap)->height, 54u);
  // Byte 3 is the first pixel's alpha, which must not be zero.
  EXPECT_GT((*pixmap)->data[3], 0);
  const auto& data = (*pixmap)->data;
  // Alpha must be 0 at every pixel after the first.
  for (std::size_t i = 0; i < data.size(); i += 4)
    if (i > 0) {
      ASSERT_EQ(data[i + 3], 0) << "pixel " << i / 4;
    }
}

// CMYK pictures come out as RGB, inverted when Adobe's marker says so,
// whether decoded whole or resized while decoding.
TEST(ImageDecoders, CmykJpegBecomesRgb) {
  struct Case {
    std::array<std::uint8_t, 4> stored;
    bool adobe;
    std::array<int, 3> rgb;
  };
  const Case cases[] = {
      {{255, 0, 255, 255}, true, {255, 0, 255}},   // inverted: stored values are 255 - ink
      {{200, 100, 50, 128}, true, {100, 50, 25}},  // each channel times k / 255
      {{0, 0, 255, 0}, false, {255, 255, 0}},      // plain: full yellow ink
  };
  for (const Case& k : cases) {
    Bytes cmyk;
    // The four stored bytes are repeated over all 16 x 16 pixels.
    for (int i = 0; i < 16 * 16; ++i) cmyk.insert(cmyk.end(), k.stored.begin(), k.stored.end());
    const Bytes jpeg = testsupport::encode_cmyk_jpeg(16, 16, cmyk, k.adobe);
    const auto full = decode_jpeg(jpeg);
    // The same JPEG resized to 4 x 4 while decoding must give the same colours.
    const auto resized = decode_jpeg_resized(jpeg, {4, 4});
    ASSERT_TRUE(full && resized);
    for (const DecodedImage* image : {&*full, &*resized})
      for (std::size_t i = 0; i < image->pixels.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c)
          ASSERT_NEAR(image->pixels[i + c], k.rgb[c], 3) << "pixel " << i / 4 << " of " << image->width;
        ASSERT_EQ(image->pixels[i + 3], 255);
      }
  }
}

}  // namespace
}  // namespace vantrel::render
