/*
 * Checks encode_slide_png by decoding its output with spng into RGBA8 and comparing bytes and
 * header fields. The slide's premultiplied pixels must come out straight and a short buffer must
 * be padded. The slide itself must be left as it was, and a failing encode must return an empty
 * vector and log a line. The raster writer is also round-tripped directly under each filter and
 * compression level.
 */
#include "vantrel/render/png.hpp"

#include <gtest/gtest.h>
#include <spng.h>

#include <memory>
#include <random>
#include <string>

#include "../src/raster/png_writer.hpp"
#include "vantrel/core/log.hpp"

namespace vantrel::render {
namespace {

// interlace starts at 1 so that a header that was never read cannot pass the not-interlaced check.
struct Decoded {
  std::uint32_t width = 0, height = 0;
  std::uint8_t bit_depth = 0, color_type = 0, interlace = 1;
  std::vector<std::uint8_t> rgba;
};

// EXPECT rather than ASSERT: on a decoder error the failure is recorded and the test goes on with
// whatever was filled.
Decoded decode(const std::vector<std::uint8_t>& png) {
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
  Decoded out;
  EXPECT_EQ(spng_set_png_buffer(ctx.get(), png.data(), png.size()), 0);
  spng_ihdr ihdr{};
  EXPECT_EQ(spng_get_ihdr(ctx.get(), &ihdr), 0);
  out.width = ihdr.width;
  out.height = ihdr.height;
  out.bit_depth = ihdr.bit_depth;
  out.color_type = ihdr.color_type;
  out.interlace = ihdr.interlace_method;
  std::size_t size = 0;
  EXPECT_EQ(spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size), 0);
  out.rgba.resize(size);
  EXPECT_EQ(spng_decode_image(ctx.get(), out.rgba.data(), size, SPNG_FMT_RGBA8, 0), 0);
  return out;
}

TEST(EncodeSlidePng, UnpremultipliesEveryPixel) {
  struct Case {
    std::vector<std::uint8_t> premultiplied, straight;
  };
  // Each colour is c * 255 / a, rounded. For example, 64 * 255 / 128 = 127.5 gives 128, and 1, 2,
  // 3 over alpha 3 give 85, 170, 255.
  const Case cases[] = {
      {{10, 20, 30, 255}, {10, 20, 30, 255}},   // opaque: unchanged
      {{64, 32, 0, 128}, {128, 64, 0, 128}},    // halves rounded to nearest
      {{255, 255, 255, 1}, {255, 255, 255, 1}}, // capped at 255
      {{0, 0, 0, 0}, {0, 0, 0, 0}},             // transparent: kept
      {{7, 9, 11, 0}, {7, 9, 11, 0}},           // even with stray colour bytes
      {{1, 2, 3, 3}, {85, 170, 255, 3}},
  };
  for (const Case& k : cases) {
    // One pixel in one row; the fields are the pixels, then width and height.
    const RenderedSlide slide{k.premultiplied, 1, 1};
    const Decoded d = decode(encode_slide_png(slide));
    EXPECT_EQ(d.rgba, k.straight);
  }
}

TEST(EncodeSlidePng, WritesRgba8NotInterlacedAndLeavesTheSlideAlone) {
  RenderedSlide slide{{}, 37, 5};
  // The odd width 37 and the wrapping i * 7 make every row differ.
  for (std::size_t i = 0; i < 37 * 5; ++i)
    slide.pixels.insert(slide.pixels.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7), 0, 255});
  const std::vector<std::uint8_t> before = slide.pixels;
  const Decoded d = decode(encode_slide_png(slide));
  EXPECT_EQ(d.width, 37u);
  EXPECT_EQ(d.height, 5u);
  EXPECT_EQ(d.bit_depth, 8);
  EXPECT_EQ(d.color_type, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
  EXPECT_EQ(d.interlace, 0);
  EXPECT_EQ(d.rgba, before);
  EXPECT_EQ(slide.pixels, before);
}

// The partial pixel's two bytes stay as given and the rest of the 16 bytes become zero. Its zero
// alpha keeps the colour byte, as in the unpremultiply cases.
TEST(EncodeSlidePng, PadsAShortBufferWithTransparentBlack) {
  const RenderedSlide slide{{255, 0, 0, 255, 0, 255}, 2, 2};  // one pixel and a partial one
  const Decoded d = decode(encode_slide_png(slide));
  const std::vector<std::uint8_t> want{255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(d.rgba, want);
}

// A width of 0 makes the encode fail. The sink is restored before the check because the lambda
// refers to a local that ends with the test. rfind at 0 tests that the line starts with the
// prefix.
TEST(EncodeSlidePng, AnEncoderErrorGivesNothingAndALogLine) {
  std::string logged;
  const core::LogSink previous = core::set_log_sink(
      [&](core::LogLevel, std::string_view target, std::string_view message) {
        logged = std::string(target) + " " + std::string(message);
      });
  EXPECT_TRUE(encode_slide_png(RenderedSlide{{}, 0, 3}).empty());
  core::set_log_sink(previous);
  EXPECT_EQ(logged.rfind("vantrel_render::raster PNG encode: ", 0), 0u) << logged;
}

// Every filter and level must give back the exact pixels. Random bytes
// reach every branch of the Paeth predictor and the wrap-around of the
// byte differences; widths 1 and 3 leave no room or an odd tail for the
// vectorised loops.
TEST(WritePngRgba, EveryFilterRoundTrips) {
  std::mt19937 rng(5);
  for (const std::uint32_t width : {1u, 3u, 67u}) {
    // Nine rows of random bytes for each width, with the seed fixed so that failures repeat.
    std::vector<std::uint8_t> rgba(std::size_t{width} * 9 * 4);
    for (auto& v : rgba) v = static_cast<std::uint8_t>(rng());
    for (const auto filter : {raster::PngFilter::None, raster::PngFilter::Sub, raster::PngFilter::Up,
                              raster::PngFilter::Average, raster::PngFilter::Paeth, raster::PngFilter::Adaptive})
      for (const int level : {0, 4, 12}) {
        auto png = raster::write_png_rgba(rgba, width, 9, {filter, level});
        ASSERT_TRUE(png) << png.error();
        EXPECT_EQ(decode(png.value()).rgba, rgba) << "width " << width << " filter " << static_cast<int>(filter);
      }
  }
}

}  // namespace
}  // namespace vantrel::render
