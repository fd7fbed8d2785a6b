// Tests of the PNG writer's bands: images made of bands of repeated and
// varied rows decode to exactly their pixels under every filter that writes
// such blocks, large images compressed band by band on several threads make
// the file of one thread, and compressed streams are joined bit-exactly at
// the end of their final block.
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <spng.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../src/raster/deflate_blocks.hpp"
#include "../src/raster/png_writer.hpp"
#include "../src/raster/unpremultiply.hpp"

namespace vantrel::render::raster {
namespace {

// The RGBA8 pixels of a PNG, with spng's checks (CRCs, the zlib checksum) in force.
std::vector<std::uint8_t> decoded_pixels(const std::vector<std::uint8_t>& png) {
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
  EXPECT_EQ(spng_set_png_buffer(ctx.get(), png.data(), png.size()), 0);
  std::size_t size = 0;
  EXPECT_EQ(spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size), 0);
  std::vector<std::uint8_t> out(size);
  EXPECT_EQ(spng_decode_image(ctx.get(), out.data(), size, SPNG_FMT_RGBA8, 0), 0);
  return out;
}

// An image whose rows follow `pattern`, one letter a row: 'n' a new row of
// random (premultiplied-valid) pixels, 'r' the row above repeated.
std::vector<std::uint8_t> banded_image(std::uint32_t width, const std::string& pattern, unsigned seed) {
  std::mt19937 rng(seed);
  const std::size_t row_bytes = std::size_t{width} * 4;
  std::vector<std::uint8_t> rgba;
  for (const char kind : pattern) {
    if (kind == 'r' && !rgba.empty()) {
      rgba.insert(rgba.end(), rgba.end() - static_cast<std::ptrdiff_t>(row_bytes), rgba.end());
      continue;
    }
    for (std::uint32_t x = 0; x < width; ++x) {
      const auto alpha = static_cast<std::uint8_t>(rng() % 3 == 0 ? 255 : rng());
      for (int c = 0; c < 3; ++c) rgba.push_back(static_cast<std::uint8_t>(alpha == 0 ? 0 : rng() % (alpha + 1u)));
      rgba.push_back(alpha);
    }
  }
  return rgba;
}

TEST(WritePngRgba, BandsOfRepeatedRowsDecodeToTheirPixels) {
  const std::string runs = std::string(20, 'r');
  const std::string patterns[] = {
      "n" + std::string(40, 'r'),                      // one row then the same row throughout
      "nnn" + runs + "nn" + runs + "n",                // varied, repeated, varied, repeated, varied
      "n" + runs + "nnnn" + runs,                      // ends with repeated rows
      "nrrrrrrrnrrrrrrrr" + std::string(3, 'n'),       // seven repeats stay compressed, eight do not
      "nnnnnnnnnn",                                    // nothing repeated
  };
  // Widths whose rows end in whole longest matches, a shorter match, or one
  // or two lone zero bytes.
  for (const std::uint32_t width : {1u, 2u, 65u, 130u, 517u}) {
    for (const std::string& pattern : patterns) {
      const std::vector<std::uint8_t> rgba = banded_image(width, pattern, width);
      const auto height = static_cast<std::uint32_t>(pattern.size());
      std::vector<std::uint8_t> straight(rgba.size());
      unpremultiply_rgba(rgba, straight.data());
      for (const auto filter : {PngFilter::Up, PngFilter::Paeth, PngFilter::Adaptive, PngFilter::Sub})
        for (const bool premultiplied : {false, true}) {
          auto png = write_png_rgba(rgba, width, height, {filter, 4, premultiplied});
          ASSERT_TRUE(png) << png.error();
          EXPECT_EQ(decoded_pixels(png.value()), premultiplied ? straight : rgba)
              << "width " << width << " rows " << pattern << " filter " << static_cast<int>(filter);
        }
    }
  }
}

// An image of several megabytes is compressed in bands of at most about a
// mebibyte, each on any thread: the bands join into one valid stream (spng
// checks the zlib checksum), and the file is the same on one thread or many.
TEST(WritePngRgba, ManyBandsMakeOneFileOnAnyThreadCount) {
  std::string pattern;
  for (int i = 0; i < 6; ++i) pattern += std::string(300, 'n') + std::string(i * 7, 'r');
  const std::uint32_t width = 1031;
  const std::vector<std::uint8_t> rgba = banded_image(width, pattern, 7);
  const auto height = static_cast<std::uint32_t>(pattern.size());
  std::vector<std::uint8_t> straight(rgba.size());
  unpremultiply_rgba(rgba, straight.data());
  for (const auto filter : {PngFilter::Paeth, PngFilter::Up}) {
    auto one = write_png_rgba(rgba, width, height, {filter, 4, true, 1});
    auto four = write_png_rgba(rgba, width, height, {filter, 4, true, 4});
    ASSERT_TRUE(one && four);
    EXPECT_EQ(one.value(), four.value()) << "filter " << static_cast<int>(filter);
    EXPECT_EQ(decoded_pixels(four.value()), straight) << "filter " << static_cast<int>(filter);
  }
}

// A full-HD page of one colour costs a few bits a row, whether or not the
// rows go through the compressor.
TEST(WritePngRgba, AUniformPageStaysSmall) {
  const std::vector<std::uint8_t> white(std::size_t{1920} * 1080 * 4, 0xFF);
  auto png = write_png_rgba(white, 1920, 1080, {PngFilter::Paeth, 4, true});
  ASSERT_TRUE(png) << png.error();
  EXPECT_LT(png.value().size(), std::size_t{16} << 10);
  EXPECT_EQ(decoded_pixels(png.value()), white);
}

std::vector<std::uint8_t> raw_deflate(const std::vector<std::uint8_t>& data, int level) {
  std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> c(libdeflate_alloc_compressor(level),
                                                                              libdeflate_free_compressor);
  std::vector<std::uint8_t> out(libdeflate_deflate_compress_bound(c.get(), data.size()));
  out.resize(libdeflate_deflate_compress(c.get(), data.data(), data.size(), out.data(), out.size()));
  return out;
}

// Level 0 and tiny inputs give stored blocks (aligned to their own buffer's
// bytes), the others dynamic ones, several of them for the larger inputs.
TEST(FindFinalBlock, JoinsStreamsAtTheEndOfTheirFinalBlock) {
  std::mt19937 rng(11);
  std::vector<std::vector<std::uint8_t>> inputs = {{1, 2, 3}, std::vector<std::uint8_t>(200000, 0)};
  std::vector<std::uint8_t> text;
  for (int i = 0; i < 400000; ++i) text.push_back(static_cast<std::uint8_t>(rng() % 7 == 0 ? rng() : 'a' + i % 13));
  inputs.push_back(text);
  for (const int level : {0, 1, 4, 12})
    for (const auto& first : inputs)
      for (const auto& second : inputs) {
        const std::vector<std::uint8_t> a = raw_deflate(first, level), b = raw_deflate(second, level);
        const std::optional<FinalBlock> end = find_final_block(a);
        ASSERT_TRUE(end) << "level " << level << " size " << first.size();
        EXPECT_EQ((a[end->header_bit / 8] >> (end->header_bit % 8)) & 1, 1);
        EXPECT_EQ((end->end_bit + 7) / 8, a.size());
        // Two zero rows first leave the writer off a byte boundary.
        std::vector<std::uint8_t> joined;
        BitWriter writer{joined};
        put_zero_rows_block(writer, 2, 8, 2, false);
        put_stream(writer, a, end->end_bit, end->header_bit);
        put_stream(writer, b, b.size() * 8, std::nullopt);
        writer.flush();
        std::vector<std::uint8_t> want{2, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
        want.insert(want.end(), first.begin(), first.end());
        want.insert(want.end(), second.begin(), second.end());
        std::vector<std::uint8_t> got(want.size());
        std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> d(
            libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
        ASSERT_EQ(libdeflate_deflate_decompress(d.get(), joined.data(), joined.size(), got.data(), got.size(), nullptr),
                  LIBDEFLATE_SUCCESS)
            << "level " << level << " sizes " << first.size() << " " << second.size();
        EXPECT_EQ(got, want);
      }
}

TEST(FindFinalBlock, AStreamCutShortOrBrokenHasNone) {
  const std::vector<std::uint8_t> whole = raw_deflate(std::vector<std::uint8_t>(5000, 'x'), 4);
  EXPECT_FALSE(find_final_block({}));
  EXPECT_FALSE(find_final_block(std::span(whole.data(), whole.size() / 2)));
  EXPECT_FALSE(find_final_block(std::vector<std::uint8_t>{0x07}));  // block type 3 does not exist
}

}  // namespace
}  // namespace vantrel::render::raster
