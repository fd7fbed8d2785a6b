/*
 * Tests that turn GIF bytes into animations held in a PictureCache. A one-frame file gives no
 * animation, and only that miss is recorded; bytes that are not a GIF are not recorded at all.
 * Frame delays become cumulative end times, and disposal modes decide what each composited frame
 * shows. Each stored frame must equal the whole canvas at that moment, resized. Other tests cover
 * frame choice by playback time and the limits on frame size, frame count, decoding budget and the
 * number of cache entries. Each fixture GIF is built from GifFrame descriptions over a four-colour
 * palette.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fixtures/image_encoders.hpp"
#include "images/gif_frames.hpp"
#include "images/image_decoders.hpp"
#include "images/limits.hpp"
#include "images/picture_cache.hpp"
#include "images/resize.hpp"
#include "vantrel/render/gif_animation.hpp"

namespace vantrel::render {
namespace {

using testsupport::Bytes;
using testsupport::GifFrame;
using testsupport::full_gif_frame;

// Decoding takes media as a shared const buffer, so each fixture's bytes are moved into one.
model::SharedBytes share(Bytes bytes) { return std::make_shared<const Bytes>(std::move(bytes)); }

// Palette: 0 white, 1 red, 2 green, 3 blue.
const std::vector<std::uint32_t> PALETTE = {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000};

// `count` frames of a w x h screen, each a single pixel at the origin.
Bytes gif_of_dots(std::uint16_t w, std::uint16_t h, std::size_t count, std::uint16_t delay = 10) {
  std::vector<GifFrame> frames;
  for (std::size_t i = 0; i < count; ++i) {
    // The colour index cycles with i % 4, so consecutive frames differ. Each frame covers only the
    // origin pixel, and the rest of the screen comes from the canvas as earlier frames left it.
    GifFrame f = full_gif_frame(1, 1, static_cast<std::uint8_t>(i % 4), delay);
    frames.push_back(f);
  }
  return testsupport::encode_gif(w, h, PALETTE, frames);
}

std::array<int, 4> pixel_of(const Pixmap& p, std::uint32_t x, std::uint32_t y) {
  // Pixels are RGBA, four bytes each, in rows of exactly width pixels; in a 2-wide pixmap, (1, 0)
  // starts at byte 4.
  const auto* d = p.data.data() + (std::size_t{y} * p.width + x) * 4;
  return {d[0], d[1], d[2], d[3]};
}

TEST(GifAnimation, OneFrameIsAStillPicture) {
  PictureCache cache;
  const auto media = share(gif_of_dots(2, 2, 1));
  EXPECT_FALSE(decode_animated_gif_in(cache, media, {}));
  // The one-frame file leaves an entry whose animation is empty.
  ASSERT_EQ(cache.animations.size(), 1u) << "the miss is recorded";
  EXPECT_FALSE(cache.animations.begin()->second.animation);
  // A truncated header and a non-GIF signature both fail before anything is recorded.
  EXPECT_FALSE(decode_animated_gif_in(cache, share(Bytes{'G', 'I', 'F'}), {}));
  EXPECT_FALSE(decode_animated_gif_in(cache, share(Bytes{'P', 'N', 'G', '8', 0}), {}));
  EXPECT_EQ(cache.animations.size(), 1u) << "bytes that are no GIF are not recorded";
}

TEST(GifAnimation, DelaysAndDisposal) {
  // Frame 0: white screen. Frame 1: red dot at (1, 0), restored to background.
  // Frame 2: green dot at (0, 1), restored to previous. Frame 3: blue dot at (1, 1).
  GifFrame white = full_gif_frame(2, 2, 0, 0);
  // Delays count in units of 10 ms: red's delay of 1 is 10 ms, and green's 2 is 20 ms.
  GifFrame red = full_gif_frame(1, 1, 1, 1);
  red.left = 1;
  // Disposal 2 restores the frame's area to the background, and disposal 3 restores the previous
  // picture.
  red.disposal = 2;
  GifFrame green = full_gif_frame(1, 1, 2, 2);
  green.top = 1;
  green.disposal = 3;
  GifFrame blue = full_gif_frame(1, 1, 3, 3);
  blue.left = 1;
  blue.top = 1;
  PictureCache cache;
  const auto animation =
      decode_animated_gif_in(cache, share(testsupport::encode_gif(2, 2, PALETTE, {white, red, green, blue})), {});
  ASSERT_TRUE(animation);
  const auto& a = **animation;
  ASSERT_EQ(a.frames.size(), 4u);
  // 0 and 10 ms show as 100 ms; 20 ms and 30 ms stay.
  const std::vector<double> ends = {0.1, 0.2, 0.22, 0.25};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(a.end_times[i], ends[i], 1e-12) << i;

  const std::array<int, 4> W = {255, 255, 255, 255}, R = {255, 0, 0, 255}, G = {0, 255, 0, 255},
                           B = {0, 0, 255, 255}, T = {0, 0, 0, 0};
  EXPECT_EQ(pixel_of(*a.frames[1], 1, 0), R);
  // The background here is transparent black, not palette white.
  EXPECT_EQ(pixel_of(*a.frames[2], 1, 0), T) << "red was disposed to the background";
  EXPECT_EQ(pixel_of(*a.frames[2], 0, 1), G);
  // Frame 0 had made (0, 1) white, and green's disposal brings that back.
  EXPECT_EQ(pixel_of(*a.frames[3], 0, 1), W) << "green was restored to the previous picture";
  EXPECT_EQ(pixel_of(*a.frames[3], 1, 1), B);
  // Red's area stays cleared through later frames, since nothing paints it again.
  EXPECT_EQ(pixel_of(*a.frames[3], 1, 0), T);
}

TEST(GifAnimation, FramesMatchTheWholeScreenResized) {
  // Frames scattered over a 2100 x 300 screen with every disposal; each
  // stored frame (1024 x 146) is the whole screen resized as it stood.
  std::vector<GifFrame> frames;
  // The frame at (2090, 290) runs past both the right and bottom edges of the 2100 x 300 screen,
  // since 2090 + 40 > 2100 and 290 + 12 > 300.
  const std::uint16_t places[][2] = {{0, 0}, {70, 60}, {2090, 290}, {1000, 100}, {63, 63}};
  for (std::size_t i = 0; i < 5; ++i) {
    GifFrame f = full_gif_frame(40, 12, static_cast<std::uint8_t>(i % 4));
    f.left = places[i][0];
    f.top = places[i][1];
    f.disposal = static_cast<int>(i % 4);
    // Index 0 is transparent, and every third index is rewritten, so some pixels show the canvas
    // beneath.
    f.transparent = 0;
    for (std::size_t k = 0; k < f.indices.size(); k += 3) f.indices[k] = static_cast<std::uint8_t>((i + k) % 4);
    frames.push_back(f);
  }
  const Bytes bytes = testsupport::encode_gif(2100, 300, PALETTE, frames);
  PictureCache cache;
  const auto animation = decode_animated_gif_in(cache, share(bytes), {});
  ASSERT_TRUE(animation);
  ASSERT_EQ((*animation)->frames.size(), 5u);
  // The reference reader composites the same bytes frame by frame. Its canvas, resized to 1024 x
  // 146 (300 scaled by 1024 / 2100 is about 146.3), must match each stored frame byte for byte.
  const auto reader = GifFrameReader::open(bytes, MAX_GIF_CANVAS_PIXELS);
  ASSERT_TRUE(reader);
  for (const auto& frame : (*animation)->frames) {
    ASSERT_TRUE(reader->next_frame(MAX_GIF_DECODED_PIXELS));
    const auto expected = image_to_pixmap(resize_triangle(untile(reader->canvas()), 1024, 146));
    ASSERT_TRUE(expected);
    EXPECT_EQ(frame->data, (*expected)->data);
  }
}

TEST(GifAnimation, FrameChoiceByTime) {
  const auto media = share(testsupport::encode_gif(
      1, 1, PALETTE, {full_gif_frame(1, 1, 1, 10), full_gif_frame(1, 1, 2, 20), full_gif_frame(1, 1, 3, 30)}));
  const auto animation = decode_animated_gif(media, {});
  ASSERT_TRUE(animation);
  // Delays 10, 20 and 30 end at 0.1, 0.3 and 0.6 s. A time equal to an end picks the next frame,
  // 0.65 wraps to 0.05 and so frame 0, and -3, infinity and NaN all give frame 0.
  const std::pair<double, std::size_t> cases[] = {
      {0, 0},   {0.05, 0}, {0.1, 1},  {0.35, 2}, {0.599, 2},
      {0.65, 0}, {-3, 0},   {std::numeric_limits<double>::infinity(), 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& [time, index] : cases) {
    const auto frame = gif_frame_at_time(media, {}, time);
    ASSERT_TRUE(frame) << time;
    // The pointer comparison checks that the returned frame is the same stored object as the
    // animation's frame, not a second decode.
    EXPECT_EQ(frame->get(), (*animation)->frames[index].get()) << time;
  }
  // A still GIF has no frame at any time.
  EXPECT_FALSE(gif_frame_at_time(share(gif_of_dots(1, 1, 1)), {}, 0.5));
}

TEST(GifAnimation, FrameSizeAndCountLimits) {
  PictureCache cache;
  // 2048 x 1024 frames are stored at 1024 x 512 (2 MiB each): 32 fit in 64 MiB.
  const auto wide = decode_animated_gif_in(cache, share(gif_of_dots(2048, 1024, 40)), {});
  ASSERT_TRUE(wide);
  EXPECT_EQ((*wide)->frames.size(), 32u);
  EXPECT_EQ((*wide)->frames[0]->width, 1024u);
  EXPECT_EQ((*wide)->frames[0]->height, 512u);

  const auto square = decode_animated_gif_in(cache, share(gif_of_dots(4096, 4096, 2)), {});
  ASSERT_TRUE(square);
  EXPECT_EQ((*square)->frames[0]->width, 1024u);
  // One column more than 4096 x 4096 is refused outright rather than scaled down.
  EXPECT_FALSE(decode_animated_gif_in(cache, share(gif_of_dots(4097, 4096, 2)), {}));
}

TEST(GifAnimation, TenThousandFrames) {
  const Bytes bytes = gif_of_dots(2, 2, 10'000);
  // As a still picture: the first frame only.
  const auto still = decode_gif(bytes);
  ASSERT_TRUE(still);
  EXPECT_EQ((std::array<int, 4>{still->pixels[0], still->pixels[1], still->pixels[2], still->pixels[3]}),
            (std::array<int, 4>{255, 255, 255, 255}));
  EXPECT_EQ(still->pixels[7], 0);
  // As an animation: at most the frame limit.
  PictureCache cache;
  const auto animation = decode_animated_gif_in(cache, share(bytes), {});
  ASSERT_TRUE(animation);
  EXPECT_EQ((*animation)->frames.size(), MAX_GIF_FRAMES);
}

TEST(GifAnimation, FramesBeyondTheScreenSpendTheDecodingBudget) {
  // A 1 x 1 screen whose frames are 4096 x 4096: each costs its own area,
  // so the 268,435,456-pixel budget holds exactly 16 frames.
  std::vector<GifFrame> frames(20, full_gif_frame(4096, 4096, 1));
  PictureCache cache;
  const auto animation = decode_animated_gif_in(cache, share(testsupport::encode_gif(1, 1, PALETTE, frames)), {});
  ASSERT_TRUE(animation);
  EXPECT_EQ((*animation)->frames.size(), 16u);
}

TEST(GifAnimation, MapKeysAndItsBudget) {
  PictureCache cache;
  const auto media = share(gif_of_dots(2, 2, 3));
  ImageEffects grey;
  grey.grayscale = true;
  const auto plain = decode_animated_gif_in(cache, media, {});
  // The same media with different effects gets its own entry, while repeating the plain request
  // returns the cached animation.
  const auto greyed = decode_animated_gif_in(cache, media, grey);
  ASSERT_TRUE(plain && greyed);
  EXPECT_NE(plain->get(), greyed->get());
  EXPECT_EQ(decode_animated_gif_in(cache, media, {})->get(), plain->get());
  EXPECT_EQ(cache.animations.size(), 2u);

  // Every buffer is kept alive, so each call hands over distinct live media.
  std::vector<model::SharedBytes> more;
  for (int i = 0; i < 62; ++i) {
    more.push_back(share(gif_of_dots(2, 2, 2)));
    decode_animated_gif_in(cache, more.back(), {});
  }
  // The 2 entries so far plus 62 more reach 64, which is still within the limit.
  EXPECT_EQ(cache.animations.size(), 64u);
  more.push_back(share(gif_of_dots(2, 2, 2)));
  decode_animated_gif_in(cache, more.back(), {});
  EXPECT_EQ(cache.animations.size(), 1u) << "the 65th animation empties the map first";
}

}  // namespace
}  // namespace vantrel::render
