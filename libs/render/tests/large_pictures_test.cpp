// Photographs of many megapixels, progressive JPEG, TIFF and WebP among
// them, are drawn on their slides, not replaced by the missing-picture box.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>

#include "deck_render.hpp"
#include "fixtures/picture_deck.hpp"
#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/render/slide_job.hpp"

namespace vantrel::render {
namespace {

using testsupport::PictureFile;

// Colours as 32-bit values whose low byte is the first channel, the order near_color reads them
// in.
constexpr std::uint32_t COLORS[] = {0xFF2080E0, 0xFF30C060};

// Compares the first three channels of pixel (x, y) with the low three bytes of rgba, within 3
// levels each; alpha is not compared.
bool near_color(const RenderedSlide& slide, std::uint32_t x, std::uint32_t y, std::uint32_t rgba) {
  const std::uint8_t* p = slide.pixels.data() + (std::size_t{y} * slide.width + x) * 4;
  for (int c = 0; c < 3; ++c)
    if (std::abs(int(p[c]) - int((rgba >> (8 * c)) & 0xFF)) > 3) return false;
  return true;
}

TEST(LargePictures, PhotographsOfManyMegapixelsAreDrawn) {
  const auto progressive = [](std::uint32_t w, std::uint32_t h, std::uint32_t color) {
    return PictureFile{testsupport::encode_progressive_jpeg(testsupport::solid_image(w, h, color)), "jpeg"};
  };
  struct Case {
    const char* name;
    std::vector<PictureFile> pictures;
  };
  const Case cases[] = {
      {"5000 x 3500 progressive JPEG", {progressive(5000, 3500, COLORS[0])}},
      {"two 3000 x 3000 progressive JPEGs", {progressive(3000, 3000, COLORS[0]), progressive(3000, 3000, COLORS[1])}},
      {"4600 x 3700 TIFF",
       {{testsupport::encode_tiff(testsupport::solid_image(4600, 3700, COLORS[0]), {false, 64, 0}), "tiff"}}},
      {"6000 x 4000 WebP",
       {{testsupport::encode_webp_lossless(testsupport::solid_image(6000, 4000, COLORS[0])), "webp"}}},
  };
  for (const Case& c : cases) {
    // The deck lays out the case's pictures on its first slide, which renders 1920 pixels wide.
    const RenderedSlide slide = deck_render::render_first_slide(testsupport::picture_deck({c.pictures}), 2);
    ASSERT_EQ(slide.width, 1920u) << c.name;
    const auto columns = static_cast<std::uint32_t>(c.pictures.size());
    for (std::uint32_t i = 0; i < columns; ++i) {
      // Centre of column i: with two pictures 1920 * 1 / 4 = 480 and 1920 * 3 / 4 = 1440, with one
      // 960.
      const std::uint32_t x = slide.width * (2 * i + 1) / (2 * columns);
      EXPECT_TRUE(near_color(slide, x, slide.height / 2, COLORS[i])) << c.name << ", picture " << i;
    }
  }
}

}  // namespace
}  // namespace vantrel::render
