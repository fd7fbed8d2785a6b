// WMF pictures drawn by the metafile renderer: a placeable WMF built by the
// record writer shows its pixels through render_metafile and on a slide, and
// a whole-slide golden of a standard WMF with shapes, a hatch, a bitmap, a
// clip rectangle and text.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "golden_support.hpp"
#include "shape_draw_test_support.hpp"
#include "vantrel/render/metafile.hpp"
#include "vantrel/testsupport/wmf_writer.hpp"

namespace vantrel::render {
namespace {

using namespace testsupport;

constexpr std::uint16_t META_SETBKMODE = 0x0102;
constexpr std::uint16_t META_SETMAPMODE = 0x0103;
constexpr std::uint16_t META_SELECTOBJECT = 0x012D;
constexpr std::uint16_t META_SETTEXTCOLOR = 0x0209;
constexpr std::uint16_t META_SETWINDOWEXT = 0x020C;
constexpr std::uint16_t META_POLYLINE = 0x0325;
constexpr std::uint16_t META_INTERSECTCLIPRECT = 0x0416;
constexpr std::uint16_t META_ELLIPSE = 0x0418;
constexpr std::uint16_t META_RECTANGLE = 0x041B;
constexpr std::uint16_t META_PIE = 0x081A;
constexpr std::uint16_t BS_SOLID = 0, BS_HATCHED = 2, HS_DIAGCROSS = 5, PS_NULL = 5;
constexpr std::uint32_t SRCCOPY = 0x00CC0020;

// 1440 x 720 units at 1440 per inch: 72 x 36 points. The left half is a blue
// rectangle, the right half a red one with a green one inside, no outlines.
std::vector<std::uint8_t> placeable_wmf() {
  return wmf_file({wmf_create_pen(PS_NULL, 0, 0), wmf_u16(META_SELECTOBJECT, 0),
                   wmf_create_brush(BS_SOLID, 0xFF0000), wmf_u16(META_SELECTOBJECT, 1),
                   wmf_rect(META_RECTANGLE, 0, 0, 720, 720),
                   wmf_create_brush(BS_SOLID, 0x0000FF), wmf_u16(META_SELECTOBJECT, 2),
                   wmf_rect(META_RECTANGLE, 720, 0, 1440, 720),
                   wmf_create_brush(BS_SOLID, 0x00FF00), wmf_u16(META_SELECTOBJECT, 3),
                   wmf_rect(META_RECTANGLE, 960, 240, 1200, 480)},
                  WmfPlaceable{0, 0, 1440, 720, 1440});
}

std::array<int, 4> image_pixel(const DecodedImage& image, std::uint32_t x, std::uint32_t y) {
  const std::size_t i = (std::size_t{y} * image.width + x) * 4;
  return {image.pixels.at(i), image.pixels.at(i + 1), image.pixels.at(i + 2), image.pixels.at(i + 3)};
}

TEST(WmfRender, PlaceableWmfShowsItsPixels) {
  const auto image = render_metafile(placeable_wmf(), 200);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 200u);
  EXPECT_EQ(image->height, 100u);
  EXPECT_EQ(image_pixel(*image, 50, 50), (std::array{0, 0, 255, 255}));
  EXPECT_EQ(image_pixel(*image, 110, 10), (std::array{255, 0, 0, 255}));
  EXPECT_EQ(image_pixel(*image, 150, 50), (std::array{0, 255, 0, 255}));
  EXPECT_EQ(image_pixel(*image, 180, 90), (std::array{255, 0, 0, 255}));
}

// A slide of 100 x 100 points showing the WMF as a picture over (10, 10)-(90, 50).
TEST(WmfRender, PlaceableWmfShowsOnASlide) {
  testsupport::SlideSetup setup;
  model::Shape shape = shape_test::box_shape(2, 10, 10, 80, 40, std::nullopt);
  model::BlipFill blip;
  blip.image = 7;
  blip.mode = model::StretchMode{};
  shape.kind = model::shape_kind::Picture{blip};
  setup.slide_shapes.push_back(std::move(shape));
  model::Presentation presentation = shape_test::deck(std::move(setup));
  presentation.media.push_back(model::MediaItem{
      7, "image1.wmf", "image/x-wmf", std::make_shared<const std::vector<std::uint8_t>>(placeable_wmf()), {}});
  RenderOptions options;
  options.scale = 2;
  const SlidePixels pixels = shape_test::render(presentation, options);
  // Slide point (30, 30) is in the blue half, (70, 30) in the green square, (85, 15) in the red half.
  EXPECT_EQ(shape_test::pixel(pixels, 60, 60), (std::array{0, 0, 255, 255}));
  EXPECT_EQ(shape_test::pixel(pixels, 140, 60), (std::array{0, 255, 0, 255}));
  EXPECT_EQ(shape_test::pixel(pixels, 170, 30), (std::array{255, 0, 0, 255}));
  EXPECT_EQ(shape_test::pixel(pixels, 100, 110), (std::array{255, 255, 255, 255}));  // below the picture
}

// A standard WMF of 400 x 200 units whose picture size comes from its window.
std::vector<std::uint8_t> sample_wmf() {
  std::vector<std::uint8_t> rgba;
  for (std::uint32_t y = 0; y < 4; ++y)
    for (std::uint32_t x = 0; x < 4; ++x) {
      const bool dark = (x + y) % 2 == 0;
      rgba.insert(rgba.end(), {std::uint8_t(dark ? 40 : 250), std::uint8_t(dark ? 90 : 200), std::uint8_t(dark ? 160 : 60), 255});
    }
  WmfFont font;
  font.height = -36;
  font.weight = 700;
  const std::uint8_t text[] = {'W', 'M', 'F', ' ', 't', 'e', 'x', 't'};
  const std::array<std::int16_t, 2> zigzag[] = {{220, 180}, {260, 120}, {300, 180}, {340, 120}, {380, 180}};
  return wmf_file({
      wmf_u16(META_SETMAPMODE, 8),
      wmf_point(META_SETWINDOWEXT, 400, 200),
      wmf_create_brush(BS_SOLID, 0x3366CC),
      wmf_u16(META_SELECTOBJECT, 0),
      wmf_create_pen(0, 6, 0x202020),
      wmf_u16(META_SELECTOBJECT, 1),
      wmf_rect(META_RECTANGLE, 10, 10, 190, 90),
      wmf_create_brush(BS_HATCHED, 0x0080C0, HS_DIAGCROSS),
      wmf_u16(META_SELECTOBJECT, 2),
      wmf_rect(META_ELLIPSE, 210, 10, 390, 110),
      wmf_stretch_dib(SRCCOPY, 0, {0, 0, 4, 4}, {300, 120, 80, 60}, dib_32bpp(4, 4, rgba)),
      wmf_u16(META_SELECTOBJECT, 0),
      wmf_rect(META_INTERSECTCLIPRECT, 0, 100, 400, 200),
      wmf_arc(META_PIE, {110, 60, 210, 160}, 210, 110, 160, 60),
      wmf_poly(META_POLYLINE, zigzag),
      wmf_create_font(font),
      wmf_u16(META_SELECTOBJECT, 3),
      wmf_u32(META_SETTEXTCOLOR, 0x0000C0),
      wmf_u16(META_SETBKMODE, 1),
      wmf_text_out(24, 140, text),
  });
}

TEST(WmfRender, WmfPictureOnASlideGolden) {
  golden::expect_matches_golden("wmf_picture", shape_test::picture_slide_png(sample_wmf(), "image1.wmf", "image/x-wmf"));
}

}  // namespace
}  // namespace vantrel::render
