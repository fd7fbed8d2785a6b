// Whole-slide golden of an EMF picture, checked by eye before it was stored:
// filled and stroked paths, a hatch pattern, a bitmap and text, drawn by the
// metafile renderer inside a picture shape.
#include <gtest/gtest.h>

#include "golden_support.hpp"
#include "shape_draw_test_support.hpp"
#include "vantrel/testsupport/metafile_writer.hpp"

namespace vantrel::render {
namespace {

using namespace testsupport;

// Record type numbers for the EMF records this test builds with the generic emr_u32, emr_rect and
// emr_poly helpers.
constexpr std::uint32_t EMR_POLYLINE = 4;
constexpr std::uint32_t EMR_SETBKMODE = 18;
constexpr std::uint32_t EMR_SETTEXTCOLOR = 24;
constexpr std::uint32_t EMR_SELECTOBJECT = 37;
constexpr std::uint32_t EMR_ELLIPSE = 42;
constexpr std::uint32_t EMR_RECTANGLE = 43;
// Brush styles and the hatch style passed to the brush records.
constexpr std::uint32_t BS_SOLID = 0, BS_HATCHED = 2, HS_DIAGCROSS = 5;
constexpr std::uint32_t SRCCOPY = 0x00CC0020;

// 200 x 100 device pixels.
std::vector<std::uint8_t> sample_emf() {
  // A 4 by 4 checkerboard of two colours, four RGBA bytes per pixel, row by row, used as the
  // stretched bitmap.
  std::vector<std::uint8_t> rgba;
  for (std::uint32_t y = 0; y < 4; ++y)
    for (std::uint32_t x = 0; x < 4; ++x) {
      const bool dark = (x + y) % 2 == 0;
      rgba.insert(rgba.end(), {std::uint8_t(dark ? 40 : 250), std::uint8_t(dark ? 90 : 200), std::uint8_t(dark ? 160 : 60), 255});
    }
  EmfFont font;
  // In GDI font terms, a negative height sets the character height rather than the cell height.
  // Weight 700 is bold.
  font.height = -18;
  font.weight = 700;
  EmfText text;
  text.x = 12;
  text.y = 70;
  text.options = 0x100;  // no rectangle
  // The polyline's five vertices, in device pixels inside the 200 by 100 bounds.
  const std::array<std::int32_t, 2> zigzag[] = {{110, 90}, {130, 60}, {150, 90}, {170, 60}, {190, 90}};
  EmfHeaderFields header;
  header.bounds = {0, 0, 200, 100};
  header.frame = {0, 0, 5292, 2646};
  // Each object is created and selected before the shapes that use it. The ellipse takes the
  // hatched brush selected just before it, while pen 2 stays selected throughout.
  return emf_file(header, {
      emr_create_brush_indirect(1, BS_SOLID, 0x3366CC),
      emr_u32(EMR_SELECTOBJECT, 1),
      emr_create_pen(2, 0, 3, 0x202020),
      emr_u32(EMR_SELECTOBJECT, 2),
      emr_rect(EMR_RECTANGLE, 5, 5, 95, 45),
      emr_create_brush_indirect(3, BS_HATCHED, 0x0080C0, HS_DIAGCROSS),
      emr_u32(EMR_SELECTOBJECT, 3),
      emr_rect(EMR_ELLIPSE, 105, 5, 195, 55),
      emr_stretch_dibits({150, 60, 40, 30}, {0, 0, 4, 4}, SRCCOPY, dib_32bpp(4, 4, rgba)),
      emr_poly(EMR_POLYLINE, zigzag),
      emr_ext_create_font(4, font),
      emr_u32(EMR_SELECTOBJECT, 4),
      emr_u32(EMR_SETTEXTCOLOR, 0x0000C0),
      emr_u32(EMR_SETBKMODE, 1),
      emr_ext_text_out_w(text, u"EMF text"),
  });
}

TEST(MetafileGolden, EmfPictureOnASlide) {
  // Puts the metafile into a picture shape on a slide, renders it to PNG, and compares the result
  // with the golden stored as metafile_picture.
  golden::expect_matches_golden("metafile_picture", shape_test::picture_slide_png(sample_emf(), "image1.emf", "image/x-emf"));
}

}  // namespace
}  // namespace vantrel::render
