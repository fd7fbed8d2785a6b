// Tests of picture fills: where stretched and tiled pictures land (crops,
// insets, alignment, mirroring), their opacity, the animated frame shown at
// a time, and the missing-picture box.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "fill/picture_fill_step.hpp"
#include "fixtures/image_encoders.hpp"
#include "picture_fill/picture_placement.hpp"
#include "stroke_test_canvas.hpp"

namespace vantrel::render {
namespace {

using stroke_test::Canvas;
using testsupport::Bytes;

// Used to check that non-finite crops, offsets and scales are treated as 0 or rejected.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Packed with red in the lowest byte, which is how quadrants() writes pixel bytes and how opaque()
// unpacks them.
constexpr std::uint32_t RED = 0xFF0000FF;
constexpr std::uint32_t GREEN = 0xFF00FF00;
constexpr std::uint32_t BLUE = 0xFFFF0000;
constexpr std::uint32_t WHITE = 0xFFFFFFFF;

// An 8 x 8 picture in four 4 x 4 quadrants: red, green / blue, white.
testsupport::Rgba quadrants() {
  // Every pixel is overwritten below, so the solid red only fixes the image size.
  testsupport::Rgba image = testsupport::solid_image(8, 8, RED);
  for (std::uint32_t y = 0; y < 8; ++y) {
    for (std::uint32_t x = 0; x < 8; ++x) {
      const std::uint32_t c = y < 4 ? (x < 4 ? RED : GREEN) : (x < 4 ? BLUE : WHITE);
      // Byte k of the pixel takes bits 8k..8k+7 of the colour, so byte 0 is red and byte 3 is
      // alpha.
      for (int k = 0; k < 4; ++k) image.pixels[(y * 8 + x) * 4 + k] = static_cast<std::uint8_t>(c >> (8 * k));
    }
  }
  return image;
}

// The default id 7 matches the image id set by stretched() and tiled(). Passing any other id
// leaves the fill pointing at media that is not in the list.
model::Presentation deck_with(Bytes bytes, std::uint32_t id = 7) {
  model::Presentation presentation;
  presentation.media.push_back(
      model::MediaItem{id, "image1.png", "image/png", std::make_shared<const Bytes>(std::move(bytes)), {}});
  return presentation;
}

model::BlipFill stretched(model::RelativeRect source = {}, model::RelativeRect fill_rect = {}) {
  model::BlipFill fill;
  fill.image = 7;
  fill.source_rect = source;
  fill.mode = model::StretchMode{fill_rect};
  return fill;
}

model::BlipFill tiled(model::TileMode tile) {
  model::BlipFill fill;
  fill.image = 7;
  fill.mode = std::move(tile);
  return fill;
}

// Draws the fill over (0, 0)-(w, h) of a w x h canvas under `transform`.
Canvas draw(const model::Presentation& presentation, const model::BlipFill& fill, std::uint16_t w, std::uint16_t h,
            core::Affine transform = {}, std::optional<double> time = std::nullopt, core::Rect rect = {}) {
  Canvas canvas(w, h);
  // An empty Rect means the fill covers the whole canvas.
  if (rect == core::Rect{}) rect = {0, 0, double(w), double(h)};
  draw_picture_fill(canvas.context, presentation, fill, rect, transform, time);
  // A depth of zero shows that draw_picture_fill pops every layer it pushes.
  EXPECT_EQ(canvas.context.layer_depth(), 0u);
  canvas.finish();
  return canvas;
}

std::array<int, 4> rgba(const Canvas& c, int x, int y) { return {c.at(x, y, 0), c.at(x, y, 1), c.at(x, y, 2), c.at(x, y, 3)}; }

// The alpha byte is ignored and 255 is forced, because the probes expect fully covered pixels.
std::array<int, 4> opaque(std::uint32_t c) {
  return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF), 255};
}

TEST(PictureFillPlacement, StretchedFrameFollowsCropsAndInsets) {
  const core::Rect rect{0, 0, 300, 100};
  struct Case {
    const char* name;
    model::RelativeRect source;
    model::RelativeRect fill_rect;
    PictureFrame frame;
  };
  // Worked rows: cropping the left quarter leaves 0.75 of the picture over 300, so the full
  // picture is 400 wide and starts at -100. Crops of -0.5 on both sides span 2 picture widths, so
  // the picture is 150 wide at 75. A crop of 5 is clamped to 0.99, which leaves 0.01 visible, so
  // the width is 30000 and x is -29700. A crop of -20 is clamped to -10, which spans 11 widths, so
  // the width is 300/11 and x is 3000/11.
  const Case cases[] = {
      {"no crop", {}, {}, {0, 0, 300, 100}},
      {"left quarter cropped", {0.25, 0, 0, 0}, {}, {-100, 0, 400, 100}},
      {"negative crop centres a half-wide picture", {-0.5, 0, -0.5, 0}, {}, {75, 0, 150, 100}},
      {"crop clamped to 0.99 and a non-finite crop taken as 0", {5, NaN, 0, 0}, {}, {-29700, 0, 30000, 100}},
      {"crop below -10 clamped", {-20, 0, 0, 0}, {}, {3000.0 / 11, 0, 300.0 / 11, 100}},
      {"fill insets shrink the box", {}, {0.1, 0.2, 0.1, 0.2}, {30, 20, 240, 60}},
  };
  for (const Case& c : cases) {
    const PictureFrame f = stretched_picture_frame(rect, c.source, c.fill_rect);
    EXPECT_NEAR(f.x, c.frame.x, 1e-9) << c.name;
    EXPECT_NEAR(f.y, c.frame.y, 1e-9) << c.name;
    EXPECT_NEAR(f.width, c.frame.width, 1e-9) << c.name;
    EXPECT_NEAR(f.height, c.frame.height, 1e-9) << c.name;
  }
  // Crops that leave nothing visible keep a millionth of the picture.
  const PictureFrame deep = stretched_picture_frame(rect, {0.7, 0, 0.7, 0}, {});
  EXPECT_NEAR(deep.width, 300e6, 1);
  EXPECT_NEAR(deep.x, -0.7 * 300e6, 1);
}

TEST(PictureFillPlacement, TileSizeOriginAndMirroring) {
  const core::Rect rect{10, 20, 210, 120};
  model::TileMode tile;
  // 96 x 48 pixels at 96 dpi are 72 x 36 points; at scale 2, 144 x 72 pixels.
  std::optional<TileLayout> layout = tile_layout(tile, rect, {72, 36}, 2);
  ASSERT_TRUE(layout);
  EXPECT_DOUBLE_EQ(layout->tile_width, 72);
  EXPECT_DOUBLE_EQ(layout->tile_height, 36);
  EXPECT_EQ(layout->origin, (core::Point{10, 20}));
  EXPECT_EQ(layout->extend_x, Extend::Repeat);
  EXPECT_EQ(layout->extend_y, Extend::Repeat);

  // Tiles are a whole number of device pixels, at least one.
  tile.scale_x = 0.5;
  tile.scale_y = 0.001;
  layout = tile_layout(tile, rect, {3, 3}, 1);
  ASSERT_TRUE(layout);
  EXPECT_DOUBLE_EQ(layout->tile_width, 2);
  EXPECT_DOUBLE_EQ(layout->tile_height, 1);

  // The rectangle is 200 x 100 at (10, 20) and the tile is 72 x 36. "t" centres x at 10 + (200 -
  // 72) / 2 = 74, "tr" gives 10 + 200 - 72 = 138, "l" gives y = 20 + (100 - 36) / 2 = 52 and "b"
  // gives 20 + 100 - 36 = 84. An unknown value such as "middle" falls back to the top-left.
  const std::pair<const char*, core::Point> alignments[] = {
      {"tl", {10, 20}},  {"t", {74, 20}},   {"tr", {138, 20}}, {"l", {10, 52}},  {"ctr", {74, 52}},
      {"r", {138, 52}},  {"bl", {10, 84}},  {"b", {74, 84}},   {"br", {138, 84}}, {"middle", {10, 20}},
  };
  for (const auto& [align, origin] : alignments) {
    model::TileMode t;
    t.align = align;
    t.offset_x = 5;
    t.offset_y = NaN;  // counts as 0
    const std::optional<TileLayout> l = tile_layout(t, rect, {72, 36}, 1);
    ASSERT_TRUE(l) << align;
    EXPECT_EQ(l->origin, (core::Point{origin.x + 5, origin.y})) << align;
  }

  // Only the lower-case values are recognised: "XY" repeats on both axes, as "none" does.
  const std::tuple<const char*, Extend, Extend> flips[] = {
      {"none", Extend::Repeat, Extend::Repeat},   {"x", Extend::Reflect, Extend::Repeat},
      {"y", Extend::Repeat, Extend::Reflect},     {"xy", Extend::Reflect, Extend::Reflect},
      {"XY", Extend::Repeat, Extend::Repeat},
  };
  for (const auto& [flip, x, y] : flips) {
    model::TileMode t;
    t.flip = flip;
    const std::optional<TileLayout> l = tile_layout(t, rect, {72, 36}, 1);
    ASSERT_TRUE(l) << flip;
    EXPECT_EQ(l->extend_x, x) << flip;
    EXPECT_EQ(l->extend_y, y) << flip;
  }
}

TEST(PictureFillPlacement, InvalidTilesDrawNothing) {
  const core::Rect rect{0, 0, 100, 100};
  // A zero, negative, NaN or infinite scale on either axis gives no layout.
  const std::pair<double, double> scales[] = {{0, 1}, {1, -1}, {NaN, 1}, {1, std::numeric_limits<double>::infinity()}};
  for (const auto& [sx, sy] : scales) {
    model::TileMode t;
    t.scale_x = sx;
    t.scale_y = sy;
    EXPECT_FALSE(tile_layout(t, rect, {72, 36}, 1)) << sx << " " << sy;
  }
  // The product overflows to infinity, so an infinite device scale is rejected too.
  EXPECT_FALSE(tile_layout({}, rect, {72, 36}, 1e300 * 1e10));
}

TEST(PictureFill, StretchedPictureIsCroppedBySourceRect) {
  const model::Presentation presentation = deck_with(testsupport::encode_png(quadrants()));
  // Whole picture over 40 x 40: red top-left, white bottom-right.
  Canvas whole = draw(presentation, stretched(), 40, 40);
  EXPECT_EQ(rgba(whole, 5, 5), opaque(RED));
  EXPECT_EQ(rgba(whole, 35, 35), opaque(WHITE));
  // The left half cropped: the right half (green over white) fills the box.
  Canvas cropped = draw(presentation, stretched({0.5, 0, 0, 0}), 40, 40);
  EXPECT_EQ(rgba(cropped, 5, 5), opaque(GREEN));
  EXPECT_EQ(rgba(cropped, 5, 35), opaque(WHITE));
  // A negative crop leaves margins: the picture is half as wide, centred.
  Canvas margins = draw(presentation, stretched({-0.5, 0, -0.5, 0}), 40, 40);
  EXPECT_EQ(rgba(margins, 5, 5)[3], 0);
  EXPECT_EQ(rgba(margins, 12, 5), opaque(RED));
  EXPECT_EQ(rgba(margins, 27, 5), opaque(GREEN));
  EXPECT_EQ(rgba(margins, 35, 5)[3], 0);
}

TEST(PictureFill, DeeplyCroppedPictureStillShowsItsMiddle) {
  const model::Presentation presentation = deck_with(testsupport::encode_png(testsupport::solid_image(8, 8, BLUE)));
  // The full picture spans 100 million user units, far beyond what the
  // rasterizer takes; the part over the canvas is still drawn.
  Canvas canvas = draw(presentation, stretched({0.7, 0.7, 0.7, 0.7}), 50, 50, core::Affine::scale(2, 2),
                       std::nullopt, {0, 0, 25, 25});
  EXPECT_EQ(rgba(canvas, 25, 25), opaque(BLUE));
}

TEST(PictureFill, OpacityOfAlphaModFix) {
  const model::Presentation presentation = deck_with(testsupport::encode_png(testsupport::solid_image(4, 4, WHITE)));
  // No value means opaque. 0.5 gives 127.5, so 128 within the tolerance of 1. 0.9995 rounds to
  // 255. Out-of-range values clamp: -1 gives 0 and 3 gives 255.
  const std::pair<std::optional<double>, int> cases[] = {
      {std::nullopt, 255}, {0.5, 128}, {0.9995, 255}, {-1.0, 0}, {3.0, 255}};
  for (const auto& [amount, alpha] : cases) {
    model::BlipFill fill = stretched();
    fill.alpha_mod_fix = amount;
    EXPECT_NEAR(rgba(draw(presentation, fill, 10, 10), 5, 5)[3], alpha, 1) << amount.value_or(1);
  }
}

TEST(PictureFill, TilesMirrorAlternateTilesByFlip) {
  const model::Presentation presentation = deck_with(testsupport::encode_png(quadrants()));
  // 8 x 8 pixels are 6 x 6 points; at 4/3 each tile is 8 x 8 user units.
  // Probes: the top-left quadrant of the tiles (0, 0), (1, 0), (0, 1), (1, 1),
  // then the bottom-right quadrant of tile (3, 3).
  struct Case {
    const char* flip;
    std::array<std::uint32_t, 5> colors;
  };
  const Case cases[] = {
      {"none", {RED, RED, RED, RED, WHITE}},
      {"x", {RED, GREEN, RED, GREEN, BLUE}},
      {"y", {RED, RED, BLUE, BLUE, GREEN}},
      {"xy", {RED, GREEN, BLUE, WHITE, RED}},
  };
  // Tiles are 8 x 8 and quadrants 4 x 4. Under "x" odd tile columns are mirrored, so tile (1, 0)
  // shows green at its top-left and tile (3, 3) shows blue at its bottom-right. Under "y" odd rows
  // are mirrored, so tile (3, 3) shows green there. Under "xy" both mirrors apply, so that corner
  // shows red.
  const std::array<std::pair<int, int>, 5> probes{{{1, 1}, {9, 1}, {1, 9}, {9, 9}, {30, 30}}};
  for (const Case& c : cases) {
    model::TileMode tile;
    tile.scale_x = tile.scale_y = 4.0 / 3.0;
    tile.flip = c.flip;
    const Canvas canvas = draw(presentation, tiled(tile), 32, 32);
    for (std::size_t i = 0; i < probes.size(); ++i)
      EXPECT_EQ(rgba(canvas, probes[i].first, probes[i].second), opaque(c.colors[i])) << c.flip << " probe " << i;
  }
}

TEST(PictureFill, TilesStartAtTheAlignedOrigin) {
  const model::Presentation presentation = deck_with(testsupport::encode_png(quadrants()));
  model::TileMode tile;
  tile.scale_x = tile.scale_y = 4.0 / 3.0;
  // The tile is 8 wide and "br" puts the first tile at 30 - 8 = 22, so tiles start at -2, 6, 14
  // and 22. (21, 21) is offset 7 into the tile at 14, the white quadrant, and (23, 23) is offset 1
  // into the tile at 22, red.
  tile.align = "br";
  // A 30 x 30 rectangle: the first tile's top-left corner is at (22, 22).
  const Canvas canvas = draw(presentation, tiled(tile), 30, 30);
  EXPECT_EQ(rgba(canvas, 23, 23), opaque(RED));
  EXPECT_EQ(rgba(canvas, 21, 21), opaque(WHITE));
  EXPECT_EQ(rgba(canvas, 3, 3), opaque(WHITE));  // in the tile from (-2, -2)
}

TEST(PictureFill, TileWithZeroScaleDrawsNothing) {
  const model::Presentation presentation = deck_with(testsupport::encode_png(quadrants()));
  model::TileMode tile;
  tile.scale_x = 0;
  const Canvas canvas = draw(presentation, tiled(tile), 10, 10);
  // An alpha sum of zero on every row means nothing was painted.
  for (int y = 0; y < 10; ++y) EXPECT_EQ(canvas.row_alpha_sum(y), 0);
}

TEST(PictureFill, MissingOrUndecodablePictureIsACrossedGreyBox) {
  struct Case {
    const char* name;
    model::Presentation presentation;
    std::optional<std::uint32_t> image;
  };
  // Four ways to miss a picture: an id that does not match the media item, no image id, bytes that
  // do not decode, and an empty byte buffer.
  Case cases[] = {
      {"id not in the media list", deck_with(testsupport::encode_png(quadrants()), 8), 7},
      {"no picture", deck_with(testsupport::encode_png(quadrants())), std::nullopt},
      {"undecodable bytes", deck_with(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}), 7},
      {"linked picture without bytes", deck_with(Bytes{}), 7},
  };
  for (Case& c : cases) {
    model::BlipFill fill = stretched();
    fill.image = c.image;
    // The box follows the given transform, whatever the context held before.
    Canvas canvas(40, 40);
    // The translation would push the box off the 40 x 40 canvas if draw_picture_fill composed its
    // transform with the one already set. The 10 x 10 box at scale 2 covers pixels 0..20: (10, 2)
    // is grey box fill, (10, 10) is its centre where the diagonals cross, and (25, 25) lies
    // outside.
    canvas.context.set_transform(core::Affine::translate(100, 100));
    draw_picture_fill(canvas.context, c.presentation, fill, {0, 0, 10, 10}, core::Affine::scale(2, 2), std::nullopt);
    canvas.finish();
    EXPECT_EQ(rgba(canvas, 10, 2), (std::array{230, 230, 230, 255})) << c.name;
    EXPECT_EQ(rgba(canvas, 10, 10), (std::array{160, 160, 160, 255})) << c.name;  // where the diagonals cross
    EXPECT_EQ(rgba(canvas, 25, 25)[3], 0) << c.name;
  }
}

TEST(PictureFill, AnimatedGifShowsTheFrameAtTheGivenTime) {
  // Two frames of 0.1 s each: red, then green.
  const std::vector<std::uint32_t> palette = {0xFFFFFF, 0x0000FF, 0x00FF00};
  const model::Presentation presentation = deck_with(testsupport::encode_gif(
      4, 4, palette, {testsupport::full_gif_frame(4, 4, 1, 10), testsupport::full_gif_frame(4, 4, 2, 10)}));
  const std::pair<std::optional<double>, std::uint32_t> cases[] = {
      {std::nullopt, RED}, {0.05, RED}, {0.15, GREEN}, {0.25, RED}};
  for (const auto& [time, color] : cases)
    EXPECT_EQ(rgba(draw(presentation, stretched(), 8, 8, {}, time), 4, 4), opaque(color)) << time.value_or(-1);
}

}  // namespace
}  // namespace vantrel::render
