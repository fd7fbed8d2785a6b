#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fixtures/image_encoders.hpp"
#include "images/picture_cache.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::render {
namespace {

using testsupport::Bytes;

model::SharedBytes share(Bytes bytes) { return std::make_shared<const Bytes>(std::move(bytes)); }

model::SharedBytes png_of(std::uint32_t w, std::uint32_t h, std::uint32_t rgba = 0xFF336699) {
  return share(testsupport::encode_png(testsupport::solid_image(w, h, rgba)));
}

TEST(PictureCache, SizeClasses) {
  const std::pair<double, std::uint32_t> cases[] = {
      {0, 4},       {16, 4},       {17, 5},     {32, 5},     {1000, 10},
      {1024, 10},   {1025, 11},    {16384, 14}, {16385, 15}, {1e9, 15},
      {-5, 4},      {std::numeric_limits<double>::quiet_NaN(), 4},
      {std::numeric_limits<double>::infinity(), 15},
  };
  for (const auto& [wanted, size_class] : cases) EXPECT_EQ(size_class_of(wanted), size_class) << wanted;
}

TEST(PictureCache, DownscalesToTheClassOnlyBeyondTwiceItsSide) {
  PictureCache cache;
  const auto media = png_of(3000, 2000);
  const auto small = decode_picture_in(cache, media, 1000, {});
  ASSERT_TRUE(small);
  EXPECT_EQ((*small)->width, 1024u);
  EXPECT_EQ((*small)->height, 683u);
  const auto large = decode_picture_in(cache, media, 1600, {});
  ASSERT_TRUE(large);
  EXPECT_EQ((*large)->width, 3000u);
  EXPECT_EQ((*large)->height, 2000u);
  EXPECT_EQ(cache.pictures.size(), 2u);
  EXPECT_EQ(cache.total_bytes, (1024u * 683 + 3000u * 2000) * 4);
  // The colour survives the filter.
  EXPECT_EQ((*small)->data[0], 0x99);
  EXPECT_EQ((*small)->data[1], 0x66);

  // Beyond 4,096 pixels the class side itself is the threshold.
  const auto big = png_of(5000, 100);
  const auto at_class_12 = decode_picture_in(cache, big, 3000, {});
  ASSERT_TRUE(at_class_12);
  EXPECT_EQ((*at_class_12)->width, 4096u);
  EXPECT_EQ((*at_class_12)->height, 82u);
}

TEST(PictureCache, SameRequestSharesOnePixmapAndEffectsMakeEntries) {
  PictureCache cache;
  const auto media = png_of(40, 20);
  const auto a = decode_picture_in(cache, media, 30, {});
  const auto b = decode_picture_in(cache, media, 20, {});  // same class 5
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->get(), b->get());
  ImageEffects brighter;
  brighter.brightness = 0.5;
  const auto c = decode_picture_in(cache, media, 30, brighter);
  ASSERT_TRUE(c);
  EXPECT_NE(a->get(), c->get());
  EXPECT_EQ(cache.pictures.size(), 2u);
  // Equal bytes in another buffer are another picture.
  const auto copy = share(*media);
  const auto d = decode_picture_in(cache, copy, 30, {});
  ASSERT_TRUE(d);
  EXPECT_NE(a->get(), d->get());
}

TEST(PictureCache, EffectKeysHoldEverySettingThatChangesPixels) {
  std::vector<ImageEffects> settings(9);
  settings[1].brightness = 0.25;
  settings[2].contrast = -0.5;
  settings[3].grayscale = true;
  settings[4].bi_level = 0.5;
  settings[5].alpha_inverse = true;
  settings[6].color_key = 0xFFFFFFFF;
  settings[7].duotone = std::array<std::optional<model::PackedColor>, 2>{0xFF000000, std::nullopt};
  settings[8].duotone = std::array<std::optional<model::PackedColor>, 2>{0xFF000000, 0xFFFFFFFF};
  for (std::size_t i = 0; i < settings.size(); ++i) {
    for (std::size_t j = 0; j < settings.size(); ++j) {
      EXPECT_EQ(effects_key(settings[i]) == effects_key(settings[j]), i == j) << i << " " << j;
      if (i == j) {
        EXPECT_EQ(picture_effects_hash(settings[i]), picture_effects_hash(settings[j]));
      }
    }
  }
  ImageEffects nan;
  nan.brightness = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(effects_key(nan), effects_key(nan));
  // The colour key's alpha does not change pixels.
  ImageEffects key_a, key_b;
  key_a.color_key = 0x00FFFFFF;
  key_b.color_key = 0xFFFFFFFF;
  EXPECT_EQ(effects_key(key_a), effects_key(key_b));
}

TEST(PictureCache, FailuresAreRememberedForEveryClassAndEffect) {
  PictureCache cache;
  const auto broken = share(Bytes{0x89, 'P', 'N', 'G', 1, 2, 3});
  EXPECT_FALSE(decode_picture_in(cache, broken, 100, {}));
  ASSERT_TRUE(cache.failed.contains(broken.get()));
  EXPECT_EQ(cache.failed_bytes, 7u);
  const auto counter = cache.use_counter;
  ImageEffects grey;
  grey.grayscale = true;
  EXPECT_FALSE(decode_picture_in(cache, broken, 5000, grey));
  EXPECT_EQ(cache.use_counter, counter) << "refused before the lookup";

  // Metafiles are recognised and, not being decoded here, remembered the same way.
  const auto metafile = share(testsupport::emf_header());
  EXPECT_FALSE(decode_picture_in(cache, metafile, 100, {}));
  EXPECT_TRUE(cache.failed.contains(metafile.get()));

  // 256 newer failures push the first out.
  std::vector<model::SharedBytes> keep;
  for (int i = 0; i < 255; ++i) {
    keep.push_back(share(Bytes{1, 2, 3}));
    decode_picture_in(cache, keep.back(), 100, {});
  }
  EXPECT_FALSE(cache.failed.contains(broken.get()));
  EXPECT_TRUE(cache.failed.contains(metafile.get()));
  EXPECT_EQ(cache.failed.size(), 256u);
  EXPECT_EQ(cache.failed_bytes, 44u + 255 * 3);
}

TEST(PictureCache, FailedMediaBytesAreBounded) {
  PictureCache cache;
  const auto big = share(Bytes(MAX_FAILED_PICTURE_BYTES + 1, 0));
  EXPECT_FALSE(decode_picture_in(cache, big, 100, {}));
  EXPECT_TRUE(cache.failed.empty()) << "larger media are never recorded";

  const auto half = share(Bytes(MAX_FAILED_PICTURE_BYTES / 2, 0));
  const auto other_half = share(Bytes(MAX_FAILED_PICTURE_BYTES / 2, 0));
  const auto one_more = share(Bytes(1, 0));
  decode_picture_in(cache, half, 100, {});
  decode_picture_in(cache, other_half, 100, {});
  EXPECT_EQ(cache.failed_bytes, MAX_FAILED_PICTURE_BYTES);
  decode_picture_in(cache, one_more, 100, {});
  EXPECT_FALSE(cache.failed.contains(half.get()));
  EXPECT_TRUE(cache.failed.contains(other_half.get()));
  EXPECT_EQ(cache.failed_bytes, MAX_FAILED_PICTURE_BYTES / 2 + 1);
}

TEST(PictureCache, EvictsLeastRecentlyUsedFirstUnderItsBudget) {
  PictureCache cache;
  cache.budget_bytes = 2 * 16 * 16 * 4;  // two 16 x 16 pictures
  const auto a = png_of(16, 16), b = png_of(16, 16), c = png_of(16, 16);
  const auto pa = decode_picture_in(cache, a, 16, {});
  decode_picture_in(cache, b, 16, {});
  decode_picture_in(cache, a, 16, {});  // a is now more recent than b
  decode_picture_in(cache, c, 16, {});
  EXPECT_EQ(cache.pictures.size(), 2u);
  EXPECT_TRUE(cache.pictures.contains(PictureKey{a.get(), 4, {}}));
  EXPECT_FALSE(cache.pictures.contains(PictureKey{b.get(), 4, {}}));
  EXPECT_TRUE(cache.pictures.contains(PictureKey{c.get(), 4, {}}));
  EXPECT_EQ(cache.total_bytes, cache.budget_bytes);
  EXPECT_EQ(decode_picture_in(cache, a, 16, {})->get(), pa->get());

  // A single entry larger than the budget stays; the next insertion evicts it.
  const auto large = png_of(40, 40);
  decode_picture_in(cache, large, 64, {});
  EXPECT_EQ(cache.pictures.size(), 1u);
  decode_picture_in(cache, b, 16, {});
  EXPECT_EQ(cache.pictures.size(), 1u);
  EXPECT_TRUE(cache.pictures.contains(PictureKey{b.get(), 4, {}}));
  EXPECT_EQ(cache.total_bytes, 16u * 16 * 4);
}

TEST(PictureCache, PixmapsArePremultipliedWithinTheirSideLimit) {
  DecodedImage image{{200, 100, 50, 128, 10, 20, 30, 255, 90, 90, 90, 0}, 3, 1};
  const auto pixmap = image_to_pixmap(image);
  ASSERT_TRUE(pixmap);
  EXPECT_EQ((*pixmap)->data, (Bytes{100, 50, 25, 128, 10, 20, 30, 255, 0, 0, 0, 0}));
  DecodedImage too_wide{Bytes(65'536 * 4, 255), 65'536, 1};
  EXPECT_FALSE(image_to_pixmap(too_wide));
  DecodedImage widest{Bytes(65'535 * 4, 255), 65'535, 1};
  EXPECT_TRUE(image_to_pixmap(widest));
}

// The start of a new slide for the calling thread's picture budget.
SlideRenderState& next_slide(std::uint64_t budget = SLIDE_PICTURE_PIXEL_BUDGET) {
  SlideRenderState& state = init_slide_render_state();
  state.picture_pixel_budget = core::WorkBudget{budget};
  state.picture_budget_warned = false;
  state.pictures_paid.clear();
  return state;
}

std::uint64_t spent(const SlideRenderState& state) {
  return SLIDE_PICTURE_PIXEL_BUDGET - state.picture_pixel_budget.remaining;
}

// Every format pays its pixels (a GIF the size it is brought to) once per
// slide, and each later slide pays the same when the cache holds it.
TEST(PictureCache, EveryPicturePaysItsPixelsOncePerSlideWhetherCachedOrNot) {
  reset_slide_render_state();
  const testsupport::Rgba image = testsupport::solid_image(40, 30, 0xFF336699);
  const testsupport::Indexed indexed{40, 30, std::vector<std::uint8_t>(40 * 30, 1), {0, 0x336699}};
  // Each picture, and what it costs at the smallest class: its pixels, a
  // GIF the 16 x 12 it is brought to.
  const std::pair<Bytes, std::uint64_t> pictures[] = {
      {testsupport::encode_png(image), 1200},
      {testsupport::encode_png(image, std::nullopt, true), 1200},
      {testsupport::encode_bmp(image), 1200},
      {testsupport::encode_jpeg(image), 1200},
      {testsupport::encode_progressive_jpeg(image), 1200},
      {testsupport::encode_tiff(image), 1200},
      {testsupport::encode_tiff(image, {false, 7, 0}), 1200},
      {testsupport::encode_webp_lossless(image), 1200},
      {testsupport::encode_gif(40, 30, {0x336699}, {testsupport::full_gif_frame(40, 30, 0)}), 192},
      {testsupport::encode_bmp_core(indexed), 1200},
      {testsupport::encode_bmp_rle(indexed, false), 1200},
      {testsupport::encode_bmp_rle(indexed, true), 1200},
  };
  for (const auto& [bytes, smallest_class_cost] : pictures) {
    PictureCache cache;
    const auto media = share(bytes);
    SlideRenderState& state = next_slide();
    ASSERT_TRUE(decode_picture_in(cache, media, 100, {}));
    EXPECT_EQ(spent(state), 40u * 30);
    ASSERT_TRUE(decode_picture_in(cache, media, 100, {}));
    EXPECT_EQ(spent(state), 40u * 30);
    // Another size class (here one it is resized to as it decodes) or other
    // effects are another picture, of the same cost.
    ImageEffects grey;
    grey.grayscale = true;
    ASSERT_TRUE(decode_picture_in(cache, media, 16, {}));
    ASSERT_TRUE(decode_picture_in(cache, media, 100, grey));
    EXPECT_EQ(spent(state), 2u * 40 * 30 + smallest_class_cost);
    next_slide();
    ASSERT_TRUE(decode_picture_in(cache, media, 100, {}));
    EXPECT_EQ(spent(state), 40u * 30);
  }
  reset_slide_render_state();
}

// A picture the slide cannot pay for is missing with one warning, spends
// what is left (so later pictures fare the same whether it was decoded or
// found in the cache), and is not remembered as failed.
TEST(PictureCache, APictureTheSlideCannotPayIsMissingAndSpendsTheBudget) {
  reset_slide_render_state();
  testsupport::LogCapture log;
  for (const bool cached : {false, true}) {
    PictureCache cache;
    const auto large = png_of(40, 30);
    const auto small = png_of(10, 10);
    if (cached) {
      next_slide();
      ASSERT_TRUE(decode_picture_in(cache, large, 100, {}));
    }
    SlideRenderState& state = next_slide(1000);
    EXPECT_FALSE(decode_picture_in(cache, large, 100, {})) << cached;
    EXPECT_EQ(state.picture_pixel_budget.remaining, 0u);
    EXPECT_FALSE(decode_picture_in(cache, small, 100, {})) << cached;
    EXPECT_TRUE(cache.failed.empty());
    next_slide();
    EXPECT_TRUE(decode_picture_in(cache, large, 100, {})) << cached;
  }
  EXPECT_EQ(log.messages().size(), 2u);
  EXPECT_TRUE(log.contains("Pictures skipped: the slide's picture pixel budget is spent"));
  reset_slide_render_state();
}

// Pictures whose data is far too small for their declared size pay that
// size before anything is decoded: a 30-byte lossless WebP of 14,341 x
// 6,600 pixels, a baseline JPEG declaring 20,000 x 6,000 around scans of
// 40 x 30, and a TIFF of 11,000 x 12,000 whose strips after the first are
// missing (which would otherwise fail as undecodable once reached). Short of
// that size each is refused, not remembered as failed.
TEST(PictureCache, HugeDeclaredPicturesInFewBytesPayTheirSizeUpFront) {
  reset_slide_render_state();
  const auto tile = testsupport::solid_image(40, 30, 0xFF336699);
  const std::pair<Bytes, std::uint64_t> cases[] = {
      {testsupport::webp_lossless_declared(14'341, 6'600), 14'341ull * 6'600},
      {testsupport::jpeg_declaring(testsupport::encode_jpeg(tile), 20'000, 6'000), 20'000ull * 6'000},
      {testsupport::tiff_declared(11'000, 12'000), 11'000ull * 12'000},
  };
  for (const auto& [bytes, declared] : cases) {
    PictureCache cache;
    SlideRenderState& state = next_slide(declared - 1);
    EXPECT_FALSE(decode_picture_in(cache, share(bytes), 1000, {})) << declared;
    EXPECT_EQ(state.picture_pixel_budget.remaining, 0u);
    EXPECT_TRUE(cache.failed.empty()) << declared;
  }
  reset_slide_render_state();
}

}  // namespace
}  // namespace vantrel::render
