/*
 * Checks the placement step, which fits a converted picture into a device rectangle and turns its
 * items into placed paths, images, patterns and text. The helpers build minimal filled paths and
 * one-pixel bitmaps inside a 100 by 100 picture, so against TARGET one picture unit is one device
 * pixel unless a crop enlarges it. Crop fractions scale and shift the whole picture. Items whose
 * device geometry is too small, too far or not finite are dropped one by one, while a running
 * element count stops placement altogether. Clip lists become device clip paths through a cache
 * keyed by the list object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vantrel/metafile/limits.hpp"
#include "vantrel/metafile/placement.hpp"

namespace vantrel::metafile {
namespace {

// Each helper fills only the points its kind uses; close carries none.
PathCommand move(float x, float y) { return {PathCommandKind::Move, {{{x, y}}}}; }
PathCommand line(float x, float y) { return {PathCommandKind::Line, {{{x, y}}}}; }
PathCommand close() { return {PathCommandKind::Close, {}}; }

PathItem filled_path(std::vector<PathCommand> commands, PictureClip clip = std::nullopt) {
  PathItem item;
  item.fill = model::OPAQUE_BLACK;
  item.commands = std::move(commands);
  item.clip = std::move(clip);
  return item;
}

// The bitmap is one source pixel stretched over (x, y, w, h) in picture units. Its pixels are left
// empty, and the tests still expect such bitmaps to be placed.
BitmapItem bitmap(float x, float y, float w, float h) {
  BitmapItem item;
  item.pixel_width = 1;
  item.pixel_height = 1;
  item.x = x;
  item.y = y;
  item.width = w;
  item.height = h;
  return item;
}

// The default size of 100 by 100 equals TARGET, so picture and device units coincide.
MetafilePicture picture_of(std::vector<PictureItem> items, float w = 100, float h = 100) {
  return {std::move(items), w, h};
}

const core::Rect TARGET{0, 0, 100, 100};

TEST(Placement, CropFractionsScaleAndShiftThePicture) {
  // The bitmap covers the whole picture; the crop decides how it lands.
  const auto image_rect = [](std::array<float, 4> crop) {
    // Crop is given as left, top, right and bottom fractions, as the cases below show: cutting
    // left and right moves x, and cutting top and bottom moves y.
    const auto placed = place_picture_items(picture_of({bitmap(0, 0, 100, 100)}), TARGET, crop);
    EXPECT_EQ(placed.size(), 1u);
    return placed.empty() ? core::Rect{} : std::get<PlacedImage>(placed[0]).rect;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Half cut from each side leaves 0.05 visible: twentyfold, shifted by half.
  EXPECT_EQ(image_rect({0.5f, 0, 0.5f, 0}), (core::Rect{-1000, 0, 1000, 100}));
  // A crop of 1.0 counts as 0.95; NaN as 0.
  const core::Rect full_crop = image_rect({1.0f, 0, 0, 0});
  // Left 1.0 is taken as 0.95, leaving 0.05 visible, so the width is 100 / 0.05 = 2000 and x0 =
  // -0.95 * 2000 = -1900.
  EXPECT_NEAR(full_crop.x0, -0.95f * 2000.0, 1e-3);
  EXPECT_NEAR(full_crop.width(), 2000.0, 1e-3);
  EXPECT_EQ(image_rect({nan, nan, nan, nan}), TARGET);
  // Top and bottom cuts of 0.25 leave half visible, giving height 200, y0 = -0.25 * 200 = -50 and
  // y1 = 150.
  EXPECT_EQ(image_rect({0, 0.25f, 0, 0.25f}), (core::Rect{0, -50, 100, 150}));
}

// A target of zero width, a picture of zero width or an infinite picture width leaves no usable
// scale, and the result is an empty list rather than an error.
TEST(Placement, NoScaleGivesNoItems) {
  EXPECT_TRUE(place_picture_items(picture_of({bitmap(0, 0, 10, 10)}), {5, 0, 5, 100}).empty());
  EXPECT_TRUE(place_picture_items(picture_of({bitmap(0, 0, 10, 10)}, 0, 100), TARGET).empty());
  EXPECT_TRUE(
      place_picture_items(picture_of({bitmap(0, 0, 10, 10)}, std::numeric_limits<float>::infinity()), TARGET).empty());
}

TEST(Placement, BitmapBounds) {
  // Picture units map one to one onto device pixels.
  struct Case {
    float x, w;
    bool placed;
  } cases[] = {
      {10, 1e-7f, false},           // narrower than 1e-6 pixels
      {999'998, 1, true},           // 999,998 to 999,999
      {999'999, 1, false},          // reaches 1,000,000
      {-999'999, 2, true},
  };
  // Every bitmap is 10 pixels tall at y 0 and only x and width vary, so each verdict rests on the
  // horizontal extent. 999,998 + 1 stays below 1,000,000, 999,999 + 1 reaches it, and -999,999 + 2
  // ends at -999,997.
  for (const Case& c : cases) {
    const auto placed = place_picture_items(picture_of({bitmap(c.x, 0, c.w, 10)}), TARGET);
    EXPECT_EQ(placed.size(), c.placed ? 1u : 0u) << c.x;
  }
}

// Four paths with the same commands differ only in their clip. A present empty list drops its
// item, and so does a list of degenerate rectangles; no list places the path unclipped; a list
// with one far rectangle keeps the other two.
TEST(Placement, ClipLists) {
  const auto rect = [](float l, float t, float r, float b) { return PictureClipRect{l, t, r, b}; };
  const auto path = std::vector<PathCommand>{move(0, 0), line(10, 10)};
  const PictureClip empty = std::vector<PictureClipRect>{};
  // The first rectangle is 1e-10 wide and the second has zero width, so neither encloses any area.
  const PictureClip slivers = std::vector<PictureClipRect>{rect(0, 0, 1e-10f, 10), rect(5, 5, 5, 10)};
  const PictureClip far = std::vector<PictureClipRect>{rect(0, 0, 10, 10), rect(1e7f, 0, 1e7f + 5, 10),
                                                        rect(20, 20, 30, 30)};
  const auto placed = place_picture_items(
      picture_of({filled_path(path, empty), filled_path(path, slivers), filled_path(path), filled_path(path, far)}),
      TARGET);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(std::get<PlacedPath>(placed[0]).clip, nullptr);
  const DeviceClip& clip = std::get<PlacedPath>(placed[1]).clip;
  ASSERT_NE(clip, nullptr);
  // Two closed rectangles: move, three lines and a close each.
  EXPECT_EQ(clip->size(), 10u);
  // The rectangle at x 1e7 is left out, so the bounding box spans only (0, 0) to (30, 30).
  EXPECT_EQ(clip->bounding_box(), (core::Rect{0, 0, 30, 30}));
}

// Cache hits depend on the address of the list, not its contents. A second lookup of a shares the
// first clip object, while the equal copy same_content builds a new but equal one.
TEST(Placement, ClipCacheKeysByListIdentity) {
  const PictureClip a = std::vector<PictureClipRect>{{0, 0, 10, 10}};
  const PictureClip same_content = a;
  const core::Affine scale{2, 0, 0, 2, 0, 0};
  ClipCache cache;
  const DeviceClipResult first = device_clip_cached(cache, scale, a);
  const DeviceClipResult again = device_clip_cached(cache, scale, a);
  const DeviceClipResult apart = device_clip_cached(cache, scale, same_content);
  ASSERT_TRUE(first.usable && again.usable && apart.usable);
  EXPECT_EQ(first.clip, again.clip);
  EXPECT_NE(first.clip, apart.clip);
  EXPECT_EQ(*first.clip, *apart.clip);
  // The scale of 2 doubles the 10 by 10 rectangle to 0..20.
  EXPECT_EQ(first.clip->bounding_box(), (core::Rect{0, 0, 20, 20}));
  // An absent list and a present empty one never share a result.
  const PictureClip empty = std::vector<PictureClipRect>{};
  // An absent clip is usable and means no clipping, while a present empty list is not usable.
  // Querying the empty list between two absent lookups shows that the cache never hands one result
  // to the other.
  EXPECT_TRUE(device_clip_cached(cache, scale, std::nullopt).usable);
  EXPECT_FALSE(device_clip_cached(cache, scale, empty).usable);
  EXPECT_TRUE(device_clip_cached(cache, scale, std::nullopt).usable);
}

// Two pattern items share the square path, and the one whose cell is 1e-7 is dropped. The
// survivor's item_index is 1, its position in the picture's item list rather than in the output.
TEST(Placement, PatternCellsBelowTheDeterminantAreDropped) {
  const auto pattern_item = [](float cell) {
    auto pattern = std::make_shared<PicturePattern>();
    pattern->width = pattern->height = 8;
    pattern->pixels.assign(8 * 8 * 4, 255);
    pattern->cell_width = pattern->cell_height = cell;
    PatternPathItem item;
    item.pattern = pattern;
    item.commands = {move(0, 0), line(10, 0), line(10, 10), close()};
    return item;
  };
  const auto placed = place_picture_items(picture_of({pattern_item(1e-7f), pattern_item(0.5f)}), {0, 0, 200, 200});
  ASSERT_EQ(placed.size(), 1u);
  const PlacedPattern& p = std::get<PlacedPattern>(placed[0]);
  EXPECT_EQ(p.item_index, 1u);
  EXPECT_EQ(p.transform, (core::Affine{1, 0, 0, 1, 0, 0}));
}

// Commands become a core::Path with three adjustments. A path not starting with a Move gets one at
// (0, 0); a drawing command after a Close reopens at the last Move point; repeated Closes collapse
// into one.
TEST(Placement, CommandsToPath) {
  using V = core::PathVerb;
  const auto verbs = [](const core::Path& p) {
    std::vector<V> v;
    for (const auto& e : p.elements()) v.push_back(e.verb);
    return v;
  };
  const core::Path lines = commands_to_bez_path(std::vector<PathCommand>{line(1, 2), line(3, 4)});
  EXPECT_EQ(verbs(lines), (std::vector<V>{V::Move, V::Line, V::Line}));
  EXPECT_EQ(lines.elements()[0].pts[0], (core::Point{0, 0}));

  const core::Path restarted =
      commands_to_bez_path(std::vector<PathCommand>{move(5, 6), line(7, 8), close(), line(9, 9), close(), close()});
  EXPECT_EQ(verbs(restarted), (std::vector<V>{V::Move, V::Line, V::Close, V::Move, V::Line, V::Close}));
  EXPECT_EQ(restarted.elements()[3].pts[0], (core::Point{5, 6}));

  // Placed, the move at (0, 0) is mapped to the device.
  const auto placed = place_picture_items(picture_of({filled_path({line(10, 10)})}), {50, 50, 250, 250});
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(std::get<PlacedPath>(placed[0]).path.elements()[0].pts[0], (core::Point{50, 50}));
}

// With two commands per path, 250,000 items make 500,000 elements. The item that reaches the limit
// is still placed, and nothing after it is.
TEST(Placement, StopsAfterTheItemThatReachesTheElementLimit) {
  std::vector<PictureItem> items;
  for (int i = 0; i < 600'000; ++i) items.emplace_back(filled_path({move(0, 0), line(1, 1)}));
  const auto placed = place_picture_items(picture_of(std::move(items)), TARGET);
  EXPECT_EQ(placed.size(), 250'000u);
}

TEST(Placement, TextCharactersCountTowardsTheLimit) {
  // 32 runs of 16,384 characters: the 31st brings the count past 500,000
  // (507,904) and is placed; the 32nd is not.
  std::vector<PictureItem> items;
  for (int i = 0; i < 32; ++i) {
    TextItem text;
    text.run.text = std::string(16'384, 'x');
    items.emplace_back(std::move(text));
  }
  const auto placed = place_picture_items(picture_of(std::move(items)), TARGET);
  // Thirty runs make 491,520 characters, still below the limit, so placement continues into the
  // 31st run.
  EXPECT_EQ(placed.size(), 31u);
  // Empty runs count one each.
  std::vector<PictureItem> empties(MAX_PLACED_ELEMENTS + 10, TextItem{});
  EXPECT_EQ(place_picture_items(picture_of(std::move(empties)), TARGET).size(), MAX_PLACED_ELEMENTS);
}

// The 200 by 300 target scales the 100 by 100 picture by 2 in x and 3 in y, with an all-zero crop.
TEST(Placement, TextTransformAndClipBox) {
  TextItem text;
  text.run.frame = {0, 1, -1, 0};  // rotated a quarter turn
  text.run.origin_x = 10;
  text.run.origin_y = 20;
  text.run.clip_box = TextRunRect{0, 0, 10, 5};
  const auto placed = place_picture_items(picture_of({text}), {0, 0, 200, 300}, {0, 0, 0, 0});
  ASSERT_EQ(placed.size(), 1u);
  const PlacedText& p = std::get<PlacedText>(placed[0]);
  // Frame (0, 1, -1, 0) with origin (10, 20) gives b = 1 * 3, c = -1 * 2, e = 10 * 2 and f = 20 *
  // 3. The clip box (0, 0, 10, 5) becomes (0, 0, 20, 15).
  EXPECT_EQ(p.transform, (core::Affine{0, 3, -2, 0, 20, 60}));
  EXPECT_EQ(p.clip_box, (core::Rect{0, 0, 20, 15}));
  // A frame beyond 1e6 device pixels per unit is dropped.
  text.run.frame = {1e6, 0, 0, 1};
  // Frame a = 1e6 times the x scale of 2 gives 2e6 device pixels per unit.
  EXPECT_TRUE(place_picture_items(picture_of({text}), {0, 0, 200, 300}).empty());
}

}  // namespace
}  // namespace vantrel::metafile
