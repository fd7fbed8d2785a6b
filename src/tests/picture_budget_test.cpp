// The conversion's budget of picture pixels, decided from the package.
#include "picture_budget.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "fixtures/image_encoders.hpp"
#include "limits.hpp"

namespace ordune::testing {
namespace {

using vantrel::model::MediaItem;

vantrel::model::SharedBytes png_declaring(std::uint32_t width, std::uint32_t height) {
  return std::make_shared<const std::vector<std::uint8_t>>(vantrel::testsupport::png_header_only(width, height));
}

TEST(PictureBudget, GrowsWithThePackage) {
  EXPECT_EQ(picture_pixel_budget(0), CONVERSION_PICTURE_PIXEL_BASE);
  EXPECT_EQ(picture_pixel_budget(1000), CONVERSION_PICTURE_PIXEL_BASE + 1000 * PICTURE_PIXELS_PER_PACKAGE_BYTE);
}

// Each distinct picture is charged its declared pixels once, in the order of
// the media list; a picture the budget cannot pay loses its bytes, and later
// ones that fit are still charged.
TEST(PictureBudget, ChargesEachPictureOnceAndRefusesWhatItCannotPay) {
  vantrel::model::Presentation presentation;
  const auto shared = png_declaring(1000, 1000);
  const auto metafile = std::make_shared<const std::vector<std::uint8_t>>(vantrel::testsupport::emf_header());
  presentation.media = {
      MediaItem{1, "a.png", "image/png", shared, {}},
      MediaItem{2, "b.png", "image/png", shared, {}},
      MediaItem{3, "c.png", "image/png", png_declaring(2000, 1000), {}},
      MediaItem{4, "d.emf", "image/x-emf", metafile, {}},
      MediaItem{5, "e.png", "image/png", png_declaring(500, 500), {}},
      MediaItem{6, "f.png", "image/png", png_declaring(100, 100), {}},
  };
  EXPECT_EQ(refuse_pictures_over_budget(presentation, 3'200'000), 3'010'000u);
  for (const std::size_t kept : {0, 1, 2, 3, 5}) EXPECT_FALSE(presentation.media[kept].data->empty()) << kept;
  EXPECT_TRUE(presentation.media[4].data->empty());
}

}  // namespace
}  // namespace ordune::testing
