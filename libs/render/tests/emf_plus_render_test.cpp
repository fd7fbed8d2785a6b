// EMF+ pictures rendered: a plus-only picture built by the record writer
// (shapes, a gradient fill, a clipped bitmap, a string) is drawn from its
// EMF+ records, the same records in a dual picture leave the drawing to the
// EMF records, and a whole-slide golden checked by eye before it was stored.
#include <gtest/gtest.h>

#include <array>

#include "fixtures/image_encoders.hpp"
#include "golden_support.hpp"
#include "shape_draw_test_support.hpp"
#include "vantrel/render/metafile.hpp"
#include "vantrel/testsupport/emf_plus_text_writer.hpp"
#include "vantrel/testsupport/emf_plus_writer.hpp"

namespace vantrel::render {
namespace {

using namespace testsupport;
using Bytes = std::vector<std::uint8_t>;
using Rgba = std::array<int, 4>;

constexpr std::uint32_t EMR_SELECTOBJECT = 37;
constexpr std::uint32_t EMR_RECTANGLE = 43;
constexpr std::uint32_t BS_SOLID = 0;
constexpr std::uint32_t FORMAT_32BPP_ARGB = 0x26200A;
constexpr std::uint16_t UNIT_PIXEL = 2;

// 200 x 100 device pixels.
EmfHeaderFields header() {
  EmfHeaderFields h;
  h.bounds = {0, 0, 200, 100};
  h.frame = {0, 0, 5292, 2646};
  return h;
}

// A 4 x 4 bitmap: green on the left half, yellow on the right.
Bytes bitmap_payload() {
  Bytes bgra;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      if (x < 2) {
        bgra.insert(bgra.end(), {0, 160, 0, 255});
      } else {
        bgra.insert(bgra.end(), {0, 220, 240, 255});
      }
    }
  return emf_plus_bitmap(4, 4, 16, FORMAT_32BPP_ARGB, bgra);
}

// The EMF+ records of the picture: a red rectangle, a gradient ellipse, a
// blue polyline, a bitmap clipped to its right part and a label.
std::vector<Bytes> plus_drawing() {
  EmfPlusLinearGradient gradient;
  gradient.rect = {60, 0, 80, 1};
  gradient.start_argb = 0xFF102060;
  gradient.end_argb = 0xFFF0F0FF;
  return {
      emf_plus_object(1, EMF_PLUS_BRUSH_OBJECT, emf_plus_linear_gradient_brush(gradient)),
      emf_plus_object(2, EMF_PLUS_PEN_OBJECT, emf_plus_pen(3, emf_plus_solid_brush(0xFF1040E0))),
      emf_plus_object(3, EMF_PLUS_IMAGE_OBJECT, bitmap_payload()),
      emf_plus_object(4, EMF_PLUS_FONT_OBJECT, emf_plus_font(14, u"Liberation Sans")),
      emf_plus_fill_rects({0xFFE02020, true}, {{10, 10, 30, 20}}),
      emf_plus_fill_ellipse({1, false}, {60, 5, 80, 40}),
      emf_plus_draw_lines(2, {{10, 60}, {50, 50}, {90, 60}}),
      emf_plus_floats(EMF_PLUS_SET_CLIP_RECT, 0, {160, 50, 40, 50}),
      emf_plus_draw_image(3, UNIT_PIXEL, {0, 0, 4, 4}, {150, 50, 40, 40}),
      emf_plus_record(EMF_PLUS_RESET_CLIP, 0, {}),
      emf_plus_draw_string({.font_id = 4, .brush = 0xFF202020, .rect = {10, 70, 120, 25}, .text = u"EMF+ text"}),
  };
}

Bytes plus_only_emf() {
  std::vector<Bytes> records = plus_drawing();
  records.insert(records.begin(), emf_plus_header(false));
  return emf_file(header(), {emf_plus_comment(records)});
}

// The same EMF+ records behind a dual header, and an EMF rectangle in green.
Bytes dual_emf() {
  std::vector<Bytes> records = plus_drawing();
  records.insert(records.begin(), emf_plus_header(true));
  return emf_file(header(), {emf_plus_comment(records), emr_create_brush_indirect(1, BS_SOLID, 0x00A000),
                             emr_u32(EMR_SELECTOBJECT, 1), emr_rect(EMR_RECTANGLE, 100, 10, 190, 40)});
}

// The pixel at device point (x, y) of a picture rendered at four pixels per device unit.
Rgba at(const DecodedImage& image, std::uint32_t x, std::uint32_t y) {
  const std::size_t i = (static_cast<std::size_t>(4 * y + 2) * image.width + 4 * x + 2) * 4;
  return {image.pixels.at(i), image.pixels.at(i + 1), image.pixels.at(i + 2), image.pixels.at(i + 3)};
}

bool near(const Rgba& a, const Rgba& b, int tolerance = 12) {
  for (std::size_t i = 0; i < 4; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

TEST(EmfPlusRender, PlusOnlyPictureDrawsItsEmfPlusRecords) {
  // Large enough that the gradient's tile cells cover more than a pixel.
  const auto image = render_metafile(plus_only_emf(), 800);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 800u);
  ASSERT_EQ(image->height, 400u);
  EXPECT_TRUE(near(at(*image, 25, 20), {224, 32, 32, 255})) << "rectangle";
  EXPECT_EQ(at(*image, 5, 5)[3], 0) << "outside every drawing";
  // The gradient runs from dark blue on the left to nearly white on the right.
  const Rgba left = at(*image, 64, 22), right = at(*image, 136, 22);
  EXPECT_EQ(left[3], 255);
  EXPECT_LT(left[0], 60);
  EXPECT_GT(right[0], 180);
  EXPECT_TRUE(near(at(*image, 30, 55), {16, 64, 224, 255})) << "polyline";
  // The bitmap left of the clip's edge (x = 160) is cut away.
  EXPECT_EQ(at(*image, 155, 70)[3], 0);
  const Rgba green = at(*image, 165, 70);  // smoothed towards the yellow column beside it
  EXPECT_LT(green[0], 60) << "bitmap, green half";
  EXPECT_GT(green[1], 140);
  EXPECT_TRUE(near(at(*image, 185, 70), {240, 220, 0, 255})) << "bitmap, yellow half";
  int inked = 0;
  for (std::uint32_t y = 70; y < 95; ++y)
    for (std::uint32_t x = 10; x < 130; ++x) inked += at(*image, x, y)[3] > 128;
  EXPECT_GT(inked, 40) << "label";
}

TEST(EmfPlusRender, CompressedImagesAreDecodedByThePictureDecoders) {
  // A plus-only picture whose only drawing is a PNG or JPEG image object
  // stretched over the whole picture.
  const auto picture_of = [](const Bytes& compressed, float source_height = 8) {
    return emf_file(header(), {emf_plus_comment({emf_plus_header(false),
                                                 emf_plus_object(1, EMF_PLUS_IMAGE_OBJECT,
                                                                 emf_plus_compressed_image(compressed)),
                                                 emf_plus_draw_image(1, UNIT_PIXEL, {0, 0, 16, source_height},
                                                                     {0, 0, 200, 100})})});
  };
  const auto flat = solid_image(16, 8, 0xFFC06030);
  for (const Bytes& compressed : {encode_png(flat), encode_jpeg(flat, 100)}) {
    const auto image = render_metafile(picture_of(compressed), 800);
    ASSERT_TRUE(image);
    EXPECT_TRUE(near(at(*image, 100, 50), {0x30, 0x60, 0xC0, 255}, 6));
  }
  // One row wider than the embedded-image side limit gives no image object,
  // so nothing is drawn; one row at the limit draws.
  const auto drawn = render_metafile(picture_of(encode_png(solid_image(32'768, 1, 0xFFC06030)), 1), 800);
  ASSERT_TRUE(drawn);
  EXPECT_TRUE(near(at(*drawn, 100, 50), {0x30, 0x60, 0xC0, 255}, 6));
  const auto refused = render_metafile(picture_of(encode_png(solid_image(32'769, 1, 0xFFC06030)), 1), 800);
  EXPECT_TRUE(!refused || at(*refused, 100, 50)[3] == 0);
}

TEST(EmfPlusRender, DualPictureDrawsItsEmfRecords) {
  const auto image = render_metafile(dual_emf(), 800);
  ASSERT_TRUE(image);
  EXPECT_TRUE(near(at(*image, 150, 25), {0, 160, 0, 255})) << "EMF rectangle";
  EXPECT_EQ(at(*image, 25, 20)[3], 0) << "EMF+ rectangle not drawn";
  EXPECT_EQ(at(*image, 30, 55)[3], 0) << "EMF+ polyline not drawn";
}

TEST(EmfPlusRender, PlusOnlyPictureOnASlide) {
  golden::expect_matches_golden("emf_plus_picture",
                                shape_test::picture_slide_png(plus_only_emf(), "image1.emf", "image/x-emf"));
}

}  // namespace
}  // namespace vantrel::render
