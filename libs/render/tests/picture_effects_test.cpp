/*
 * Checks the per-pixel picture effects by running apply_picture_effects over one-row images and
 * comparing each RGBA channel with a table of expected results. It also checks that
 * image_effects_of copies a blip fill's effect settings into an ImageEffects. The helper apply
 * packs the pixels into a DecodedImage that is as wide as the pixel count and one row tall, then
 * unpacks the result into the same four-int form so that whole rows compare with ==.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "vantrel/model/drawing.hpp"
#include "vantrel/render/picture_effects.hpp"

namespace vantrel::render {
namespace {

using Pixel = std::array<int, 4>;

// Channels are narrowed with static_cast to uint8, so case values must lie in 0..255. The output
// is read back four bytes at a time.
std::vector<Pixel> apply(const ImageEffects& effects, const std::vector<Pixel>& pixels) {
  DecodedImage image;
  image.width = static_cast<std::uint32_t>(pixels.size());
  image.height = 1;
  for (const auto& p : pixels)
    for (int c : p) image.pixels.push_back(static_cast<std::uint8_t>(c));
  apply_picture_effects(image, effects);
  std::vector<Pixel> out;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4)
    out.push_back({image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]});
  return out;
}

// The table passes captureless lambdas, which convert to this function pointer, so each row can
// set a few fields on a default ImageEffects inline.
ImageEffects with(void (*set)(ImageEffects&)) {
  ImageEffects e;
  set(e);
  return e;
}

TEST(PictureEffects, Table) {
  struct Case {
    const char* name;
    ImageEffects effects;
    std::vector<Pixel> in;
    std::vector<Pixel> out;
  };
  // Worked rows: brightness 0.5 lifts black to 128 and saturates 200 and 127 to 255. Contrast 1
  // pushes 129 up to 255 and 126 down to 0. Grayscale gives pure red 54 and pure green 182, which
  // are about 0.2126 x 255 and 0.7152 x 255. Alpha inversion turns 200 into 55.
  const Case cases[] = {
      {"no effects", {}, {{12, 34, 56, 78}}, {{12, 34, 56, 78}}},
      {"brightness 0.5", with([](ImageEffects& e) { e.brightness = 0.5; }),
       {{0, 0, 0, 255}, {200, 100, 127, 255}}, {{128, 128, 128, 255}, {255, 228, 255, 255}}},
      {"brightness -1", with([](ImageEffects& e) { e.brightness = -1; }),
       {{255, 128, 0, 9}}, {{0, 0, 0, 9}}},
      {"contrast -1", with([](ImageEffects& e) { e.contrast = -1; }),
       {{0, 90, 255, 255}}, {{128, 128, 128, 255}}},
      {"contrast 1", with([](ImageEffects& e) { e.contrast = 1; }),
       {{129, 126, 255, 255}, {200, 20, 0, 255}}, {{255, 0, 255, 255}, {255, 0, 0, 255}}},
      {"contrast clamped to 1", with([](ImageEffects& e) { e.contrast = 7; }),
       {{129, 126, 0, 255}}, {{255, 0, 0, 255}}},
      {"grayscale", with([](ImageEffects& e) { e.grayscale = true; }),
       {{255, 0, 0, 255}, {0, 255, 0, 100}}, {{54, 54, 54, 255}, {182, 182, 182, 100}}},
      {"bi-level at 0.5", with([](ImageEffects& e) { e.bi_level = 0.5; }),
       {{128, 128, 128, 255}, {127, 127, 127, 255}, {255, 0, 0, 255}},
       {{255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}}},
      {"duotone black and white is Rec. 709 grey",
       with([](ImageEffects& e) { e.duotone = std::array<std::optional<model::PackedColor>, 2>{0xFF000000, 0xFFFFFFFF}; }),
       {{255, 0, 0, 255}, {0, 0, 255, 255}}, {{54, 54, 54, 255}, {18, 18, 18, 255}}},
      {"duotone of unresolved colours uses black and white",
       with([](ImageEffects& e) { e.duotone = std::array<std::optional<model::PackedColor>, 2>{}; }),
       {{255, 0, 0, 255}}, {{54, 54, 54, 255}}},
      {"duotone between two colours",
       with([](ImageEffects& e) { e.duotone = std::array<std::optional<model::PackedColor>, 2>{0xFF0000FF, 0xFFFF0000}; }),
       {{0, 0, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}},
       {{255, 0, 0, 255}, {0, 0, 255, 255}, {127, 0, 128, 255}}},
      {"colour key white with alpha inversion",
       with([](ImageEffects& e) {
         // A keyed near-white pixel ends with alpha 0 rather than 255, so keying must win over
         // inversion. The pixel 247 is 8 away from 255 and is not keyed, so its alpha of 255
         // simply inverts to 0.
         e.color_key = 0xFFFFFFFF;
         e.alpha_inverse = true;
       }),
       {{250, 249, 255, 255}, {10, 20, 30, 255}, {10, 20, 30, 0}, {247, 255, 255, 255}},
       {{250, 249, 255, 0}, {10, 20, 30, 0}, {10, 20, 30, 255}, {247, 255, 255, 0}}},
      {"colour key just outside its tolerance",
       with([](ImageEffects& e) { e.color_key = 0xFF808080; }),
       {{136, 128, 128, 255}, {135, 121, 121, 200}}, {{136, 128, 128, 255}, {135, 121, 121, 0}}},
      {"alpha inversion alone", with([](ImageEffects& e) { e.alpha_inverse = true; }),
       {{1, 2, 3, 0}, {4, 5, 6, 200}}, {{1, 2, 3, 255}, {4, 5, 6, 55}}},
      {"order: luminance, then duotone, then bi-level",
       with([](ImageEffects& e) {
         // Brightness 0.5 lifts black to 128. Duotone then maps 128 to about 32 on the 0-to-64
         // ramp, which is below the bi-level cut of 0.2 x 255 = 51, so the result is black. If
         // bi-level ran before duotone, 128 would become white and then 64 grey.
         e.brightness = 0.5;
         e.duotone = std::array<std::optional<model::PackedColor>, 2>{0xFF000000, 0xFF404040};
         e.bi_level = 0.2;
       }),
       {{0, 0, 0, 255}}, {{0, 0, 0, 255}}},
  };
  // The case name is streamed into the message so that a failing row identifies itself.
  for (const auto& c : cases) EXPECT_EQ(apply(c.effects, c.in), c.out) << c.name;
}

// The second duotone entry is a scheme colour, and it is expected to come out empty, while the rgb
// colour comes through as its packed value.
TEST(PictureEffects, FromABlipFill) {
  model::BlipFill fill;
  fill.brightness = 0.1;
  fill.contrast = -0.2;
  fill.grayscale = true;
  fill.bi_level = 0.4;
  fill.alpha_inverse = true;
  fill.color_change_from = 0xFF00FF00;
  fill.duotone = std::array{model::rgb_color(0xFF112233), model::scheme_color(model::SchemeColor::accent1)};
  const ImageEffects e = image_effects_of(fill);
  EXPECT_EQ(e.brightness, 0.1);
  EXPECT_EQ(e.contrast, -0.2);
  EXPECT_TRUE(e.grayscale);
  EXPECT_EQ(e.bi_level, 0.4);
  EXPECT_TRUE(e.alpha_inverse);
  // color_change_from is expected to become the colour key of the effects.
  EXPECT_EQ(e.color_key, 0xFF00FF00u);
  ASSERT_TRUE(e.duotone);
  EXPECT_EQ((*e.duotone)[0], 0xFF112233u);
  EXPECT_FALSE((*e.duotone)[1]);
}

}  // namespace
}  // namespace vantrel::render
