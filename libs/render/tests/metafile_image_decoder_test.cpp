#include <gtest/gtest.h>

#include <cstdlib>

#include "fixtures/image_encoders.hpp"
#include "metafile/metafile_image_decoder.hpp"

namespace vantrel::render {
namespace {

using testsupport::Bytes;

// A 3 x 2 picture of distinct opaque colours (packed RGBA, red low).
testsupport::Rgba six_colours() {
  testsupport::Rgba image{3, 2, {}};
  const std::uint32_t colours[] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF, 0xFF000000, 0xFF808080};
  for (const std::uint32_t c : colours) {
    for (int k = 0; k < 4; ++k) image.pixels.push_back(static_cast<std::uint8_t>(c >> (8 * k)));
  }
  return image;
}

TEST(MetafileImageDecoder, DecodesCompressedImagesToTopDownRgba) {
  const auto image = six_colours();
  const auto decoder = metafile_image_decoder();
  const auto png = decoder(testsupport::encode_png(image));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 3u);
  EXPECT_EQ(png->height, 2u);
  EXPECT_FALSE(png->bottom_up);
  EXPECT_EQ(png->pixels, image.pixels);

  // JPEG is lossy: one flat colour comes back within a few levels.
  const auto flat = testsupport::solid_image(16, 8, 0xFFC06030);
  const auto jpeg = decoder(testsupport::encode_jpeg(flat, 100));
  ASSERT_TRUE(jpeg);
  ASSERT_EQ(jpeg->pixels.size(), flat.pixels.size());
  for (std::size_t i = 0; i < flat.pixels.size(); ++i) {
    EXPECT_LE(std::abs(int{jpeg->pixels[i]} - int{flat.pixels[i]}), 4) << "byte " << i;
  }
}

TEST(MetafileImageDecoder, RefusesDeclaredSizesBeyondTheEmbeddedLimits) {
  const auto decoder = metafile_image_decoder();
  // One row wider than the side limit: small and decodable, yet refused.
  EXPECT_FALSE(decoder(testsupport::encode_png(testsupport::solid_image(32'769, 1, 0xFF0000FF))));
  EXPECT_TRUE(decoder(testsupport::encode_png(testsupport::solid_image(32'768, 1, 0xFF0000FF))));
  // Over 40,000,000 pixels, refused from the header alone.
  EXPECT_FALSE(decoder(testsupport::png_header_only(8'000, 5'001)));
  EXPECT_FALSE(decoder(Bytes{1, 2, 3}));
}

}  // namespace
}  // namespace vantrel::render
