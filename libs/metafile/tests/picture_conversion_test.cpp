// Converting recorded drawings into picture items: units, the dropping of
// drawings that are not finite, strokes, clips and shared patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "picture/picture_conversion.hpp"

namespace vantrel::metafile {
namespace {

// Every segment carries exactly one point, even a Close. NonFiniteSegmentFailsTheWholePath relies
// on a Close with NaN coordinates still converting.
PathSegment seg(SegmentKind kind, double x = 0, double y = 0) { return {kind, {core::Point{x, y}}}; }

// Device origin (10, 20), scale 2 x 3.
PictureConversion conversion() {
  // With these values a device point (x, y) lands at ((x - 10) * 2, (y - 20) * 3) in picture
  // units, as the expectations below show: (11, 21) becomes (2, 3) and (13, 21) becomes (6, 3).
  PictureConversion c;
  c.origin_x = 10;
  c.origin_y = 20;
  c.width = 50;
  c.height = 50;
  c.scale_x = 2;
  c.scale_y = 3;
  // Stroke widths follow mean_scale rather than either axis, so a pen of 4 becomes 4 * 2.5 = 10.
  // Widths past diagonal are cut to it, so 1000 becomes 100.
  c.mean_scale = 2.5;
  c.diagonal = 100;
  return c;
}

PathDraw path(std::vector<PathSegment> segments) {
  PathDraw d;
  d.segments = std::move(segments);
  d.fill = 0xFF112233;
  return d;
}

// A Move alone gives no item, and so does a Move followed only by a Close; two drawing commands
// are the least a path needs. A converted path defaults to even-odd filling and has no clip.
TEST(PictureConversion, PathsNeedTwoCommands) {
  PictureConversion c = conversion();
  EXPECT_FALSE(convert_draw_record(path({seg(SegmentKind::Move)}), c));
  EXPECT_FALSE(convert_draw_record(path({seg(SegmentKind::Move), seg(SegmentKind::Close)}), c));
  const auto item = convert_draw_record(path({seg(SegmentKind::Move, 10, 20), seg(SegmentKind::Line, 11, 21)}), c);
  ASSERT_TRUE(item);
  const PathItem& p = std::get<PathItem>(*item);
  ASSERT_EQ(p.commands.size(), 2u);
  EXPECT_EQ(p.commands[0].points[0], (PicturePoint{0, 0}));
  EXPECT_EQ(p.commands[1].points[0], (PicturePoint{2, 3}));
  EXPECT_EQ(p.fill, 0xFF112233u);
  EXPECT_TRUE(p.even_odd);
  EXPECT_FALSE(p.clip);
}

// The five segments give five commands in the same order, so the Close stays between the subpaths.
// The Cubic's last control point (13, 21) maps to (6, 3).
TEST(PictureConversion, CloseInTheMiddleStaysInPlace) {
  PictureConversion c = conversion();
  PathSegment cubic{SegmentKind::Cubic, {core::Point{11, 20}, core::Point{12, 20}, core::Point{13, 21}}};
  const auto item = convert_draw_record(
      path({seg(SegmentKind::Move, 10, 20), seg(SegmentKind::Line, 12, 20), seg(SegmentKind::Close),
            seg(SegmentKind::Move, 15, 25), cubic}),
      c);
  ASSERT_TRUE(item);
  const auto& commands = std::get<PathItem>(*item).commands;
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands[2].kind, PathCommandKind::Close);
  EXPECT_EQ(commands[4].kind, PathCommandKind::Cubic);
  EXPECT_EQ(commands[4].points[2], (PicturePoint{6, 3}));
}

TEST(PictureConversion, StrokesAreScaledAndCutToTheDiagonal) {
  PictureConversion c = conversion();
  PathDraw thin = path({seg(SegmentKind::Move, 10, 20), seg(SegmentKind::Line, 11, 21)});
  thin.stroke = PenStroke{0xFF0000FF, 4};
  // wide and endless are copies of thin, so the stroke width is the only thing that differs
  // between the three draws.
  PathDraw wide = thin;
  wide.stroke->width = 1000;
  PathDraw endless = thin;
  endless.stroke->width = 1e300;
  // A NaN diagonal with a width of 1e300 makes a stroke width that cannot be a finite
  // single-precision value. The diagonal is restored before the other two conversions.
  c.diagonal = NAN;
  const auto nan_diagonal = convert_draw_record(endless, c);
  c.diagonal = 100;
  const auto a = convert_draw_record(thin, c), b = convert_draw_record(wide, c);
  ASSERT_TRUE(a && b && nan_diagonal);
  EXPECT_EQ(std::get<PathItem>(*a).stroke, (PictureStroke{0xFF0000FF, 10}));
  EXPECT_EQ(std::get<PathItem>(*b).stroke->width, 100);
  EXPECT_FALSE(std::get<PathItem>(*nan_diagonal).stroke);  // not finite as f32: dropped, the path stays
}

// A present but empty clip list must stay present, because placement treats an empty list and no
// list differently.
TEST(PictureConversion, ClipListsKeepPresenceAndAreOrdered) {
  PictureConversion c = conversion();
  PathDraw empty_clip = path({seg(SegmentKind::Move, 10, 20), seg(SegmentKind::Line, 11, 21)});
  empty_clip.clip = std::vector<DeviceRect>{};
  const auto item = convert_draw_record(empty_clip, c);
  ASSERT_TRUE(item);
  ASSERT_TRUE(std::get<PathItem>(*item).clip);
  EXPECT_TRUE(std::get<PathItem>(*item).clip->empty());

  // Rectangles given with left > right and top > bottom come out ordered: x 20..10 and y 30..20
  // become 0..20 and 0..30 after the mapping.
  const auto reversed = convert_clip_rects(std::vector<DeviceRect>{{20, 30, 10, 20}}, c);
  ASSERT_TRUE(reversed && *reversed);
  EXPECT_EQ((**reversed)[0], (PictureClipRect{0, 0, 20, 30}));
  // The result nests two optionals. The outer one is empty when a coordinate such as 1e39 exceeds
  // single-precision range; the inner one is empty when no clip list was given.
  EXPECT_FALSE(convert_clip_rects(std::vector<DeviceRect>{{0, 0, 1e39, 1}}, c));
  EXPECT_FALSE(*convert_clip_rects(std::nullopt, c));
}

// Patterns are cached in the conversion by tile pointer. The same shared tile converts to the same
// PicturePattern, while twin, an equal copy, gets its own, which leaves two entries in c.patterns.
TEST(PictureConversion, PatternsAreSharedByTileIdentity) {
  PictureConversion c = conversion();
  auto tile = std::make_shared<PatternTile>(PatternTile{std::vector<std::uint8_t>(4 * 4, 7), 2, 2, 3});
  auto twin = std::make_shared<PatternTile>(*tile);
  auto draw = [&](std::shared_ptr<const PatternTile> t) {
    return PatternPathDraw{{seg(SegmentKind::Move, 10, 20), seg(SegmentKind::Line, 11, 21)}, std::nullopt, t, false};
  };
  const auto first = convert_draw_record(draw(tile), c);
  const auto second = convert_draw_record(draw(tile), c);
  const auto third = convert_draw_record(draw(twin), c);
  ASSERT_TRUE(first && second && third);
  const auto& pattern = std::get<PatternPathItem>(*first).pattern;
  EXPECT_EQ(pattern, std::get<PatternPathItem>(*second).pattern);
  EXPECT_NE(pattern, std::get<PatternPathItem>(*third).pattern);
  EXPECT_EQ(pattern->pixels, tile->pixels);
  // The cell sizes are 3 scaled by each axis: 3 * 2 = 6 and 3 * 3 = 9. The origin is device (0, 0)
  // through the mapping: (0 - 10) * 2 = -20 and (0 - 20) * 3 = -60.
  EXPECT_EQ(pattern->cell_width, 6);
  EXPECT_EQ(pattern->cell_height, 9);
  EXPECT_EQ(pattern->origin_x, -20);
  EXPECT_EQ(pattern->origin_y, -60);
  EXPECT_EQ(c.patterns.size(), 2u);
}

// A bitmap whose destination x of 1e39 does not fit a float is dropped without stopping the
// collection, and the remaining items keep their record order.
TEST(PictureConversion, BitmapBeyondSinglePrecisionIsDroppedAndOrderKept) {
  PictureConversion c = conversion();
  std::vector<DrawRecord> records;
  records.push_back(path({seg(SegmentKind::Move, 10, 20), seg(SegmentKind::Line, 11, 21)}));
  BitmapDraw far{DibBitmap{std::vector<std::uint8_t>(4, 1), 1, 1, false}, std::nullopt, DibDestRect{1e39, 0, 1, 1}};
  records.push_back(far);
  BitmapDraw near = far;
  near.destination = {11, 21, 2, 2};
  const std::uint8_t* pixels = near.bitmap.pixels.data();
  records.push_back(std::move(near));
  const std::vector<PictureItem> items = collect_picture_items(std::move(records), c);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<PathItem>(items[0]));
  const BitmapItem& b = std::get<BitmapItem>(items[1]);
  EXPECT_EQ(b.pixels.data(), pixels);  // moved, not copied
  // Destination (11, 21, 2, 2) maps to x = (11 - 10) * 2 = 2, y = (21 - 20) * 3 = 3, width 2 * 2 =
  // 4 and height 2 * 3 = 6. pixel_width stays the source's 1.
  EXPECT_EQ(b.x, 2);
  EXPECT_EQ(b.y, 3);
  EXPECT_EQ(b.width, 4);
  EXPECT_EQ(b.height, 6);
  EXPECT_EQ(b.pixel_width, 1u);
}

// Only frame, origin, clip_box and clip are rewritten through the mapping; text, font, advances
// and colour pass through. The text is longer than a short-string buffer, so the data pointer
// check can tell a move from a copy.
TEST(PictureConversion, TextChangesOnlyItsGeometry) {
  PictureConversion c = conversion();
  auto run = std::make_shared<MetafileTextRun>();
  run->text = "A label longer than the short-string buffer";
  run->family = "DejaVu Sans";
  run->height = -12;
  run->advances = {1, 2};
  run->frame = {1, 0, 0, 1};
  run->origin_x = 12;
  run->origin_y = 22;
  run->clip_box = TextRunRect{20, 30, 10, 20};
  run->text_color = 0xFF445566;
  const char* text_storage = run->text.data();
  TextDraw draw{std::vector<DeviceRect>{{10, 20, 15, 25}}, std::move(run)};
  const auto item = convert_draw_record(std::move(draw), c);
  ASSERT_TRUE(item);
  const MetafileTextRun& out = std::get<TextItem>(*item).run;
  EXPECT_EQ(out.text, "A label longer than the short-string buffer");
  EXPECT_EQ(out.text.data(), text_storage);  // moved, not copied
  EXPECT_EQ(out.family, "DejaVu Sans");
  EXPECT_EQ(out.height, -12);
  EXPECT_EQ(out.advances, (std::vector<float>{1, 2}));
  EXPECT_EQ(out.text_color, 0xFF445566u);
  // Frame (1, 0, 0, 1) scales to a = 2 and d = 3, and origin (12, 22) becomes (4, 6). Both the
  // reversed clip_box and the device clip rect (10, 20, 15, 25) come out ordered and mapped.
  EXPECT_EQ(out.frame.a, 2);
  EXPECT_EQ(out.frame.d, 3);
  EXPECT_EQ(out.origin_x, 4);
  EXPECT_EQ(out.origin_y, 6);
  EXPECT_EQ(*out.clip_box, (TextRunRect{0, 0, 20, 30}));
  ASSERT_TRUE(out.clip);
  EXPECT_EQ((*out.clip)[0], (TextRunRect{0, 0, 10, 15}));
}

TEST(PictureConversion, NonFiniteSegmentFailsTheWholePath) {
  PictureConversion c = conversion();
  // A single segment beyond float range fails the entire segment list rather than dropping just
  // that point, and a lone Line with NaN fails too.
  EXPECT_FALSE(convert_segments_to_commands({seg(SegmentKind::Move, 10, 20), seg(SegmentKind::Line, 1e40, 0)}, c));
  EXPECT_FALSE(convert_segment(seg(SegmentKind::Line, NAN, 0), c));
  EXPECT_TRUE(convert_segment(seg(SegmentKind::Close, NAN, NAN), c));
}

}  // namespace
}  // namespace vantrel::metafile
