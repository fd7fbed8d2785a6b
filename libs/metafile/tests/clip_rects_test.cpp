/*
 * Tests the clip held as a list of device rectangles: subtraction into bands, the MAX_CLIP_RECTS
 * cap, the intersect, exclude and select-region records, the combine modes, and the mapping of
 * logical rectangles to device space. An absent clip (nullopt) means drawing is not clipped, and
 * an empty list means everything is clipped out; several cases depend on that difference. Records
 * are played through play_record on a fresh DeviceContext. Excluding needs either an existing clip
 * or device bounds set with set_device_bounds.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "clip/clip_rects.hpp"
#include "record_player.hpp"
#include "records/emf_types.hpp"
#include "vantrel/metafile/limits.hpp"
#include "vantrel/testsupport/metafile_writer.hpp"

namespace vantrel::metafile {
namespace {

using Rects = std::vector<DeviceRect>;
using testsupport::emr_rect;

TEST(ClipRects, SubtractingAHoleLeavesFourBandsInOrder) {
  // Subtracting a hole gives the band above, the band below, then the left and right pieces of the
  // middle band, in that order.
  EXPECT_EQ(subtract_clip_rects({{0, 0, 100, 100}}, {{40, 40, 60, 60}}),
            (Rects{{0, 0, 100, 40}, {0, 60, 100, 100}, {0, 40, 40, 60}, {60, 40, 100, 60}}));
  // A cover larger than the rectangle removes all of it, while a rectangle that only shares an
  // edge removes nothing.
  EXPECT_EQ(subtract_clip_rects({{0, 0, 100, 100}}, {{-10, -10, 110, 110}}), Rects{});
  EXPECT_EQ(subtract_clip_rects({{0, 0, 100, 100}}, {{100, 0, 200, 100}}), (Rects{{0, 0, 100, 100}}));
}

TEST(ClipRects, SubtractionStopsAtTheCap) {
  Rects many;
  // Forty columns, each 8 wide, which the horizontal strip would cut into 80 pieces.
  for (int i = 0; i < 40; ++i) many.push_back({i * 10.0, 0, i * 10.0 + 8, 100});
  const Rects out = subtract_clip_rects(many, {{-1, 40, 1000, 60}});  // each splits in two
  // The output stops at MAX_CLIP_RECTS. Each column gives its top piece, then its bottom piece, so
  // index 63 is the lower half of column 31 at x 310.
  ASSERT_EQ(out.size(), MAX_CLIP_RECTS);
  EXPECT_EQ(out[0], (DeviceRect{0, 0, 8, 40}));
  EXPECT_EQ(out[63], (DeviceRect{310, 60, 318, 100}));
}

TEST(ClipRects, IntersectRecord) {
  DeviceContext dc;
  // With no clip, intersecting takes the rectangle itself; each later record narrows the list.
  ASSERT_TRUE(play_record(dc, emr_rect(EMR_INTERSECTCLIPRECT, 0, 0, 100, 100)));
  EXPECT_EQ(dc.clip_rects, (Rects{{0, 0, 100, 100}}));
  ASSERT_TRUE(play_record(dc, emr_rect(EMR_INTERSECTCLIPRECT, 50, 20, 150, 80)));
  EXPECT_EQ(dc.clip_rects, (Rects{{50, 20, 100, 80}}));
  ASSERT_TRUE(play_record(dc, emr_rect(EMR_INTERSECTCLIPRECT, 100, 0, 200, 100)));  // touching edge
  // Sharing only an edge leaves an empty list, which clips everything; the clip is not reset to
  // absent.
  EXPECT_EQ(dc.clip_rects, Rects{});

  DeviceContext empty;
  ASSERT_TRUE(play_record(empty, emr_rect(EMR_INTERSECTCLIPRECT, 10, 0, 10, 100)));  // left = right
  // A rectangle with left equal to right has no area, so it also clips everything.
  EXPECT_EQ(empty.clip_rects, Rects{});
}

TEST(ClipRects, ExcludeRecordNeedsAClipOrTheDeviceBounds) {
  DeviceContext no_bounds;
  // With no clip and no device bounds there is nothing to subtract from, so the clip stays absent.
  ASSERT_TRUE(play_record(no_bounds, emr_rect(EMR_EXCLUDECLIPRECT, 40, 40, 60, 60)));
  EXPECT_FALSE(no_bounds.clip_rects);

  DeviceContext dc;
  set_device_bounds(dc, 100, 100, 0, 0);  // corners are ordered
  ASSERT_TRUE(dc.device_bounds);
  ASSERT_TRUE(play_record(dc, emr_rect(EMR_EXCLUDECLIPRECT, 40, 40, 60, 60)));
  EXPECT_EQ(dc.clip_rects, (Rects{{0, 0, 100, 40}, {0, 60, 100, 100}, {0, 40, 40, 60}, {60, 40, 100, 60}}));
  ASSERT_TRUE(play_record(dc, emr_rect(EMR_EXCLUDECLIPRECT, 0, 0, 0, 50)));  // does not map: unchanged
  EXPECT_EQ(dc.clip_rects->size(), 4u);

  DeviceContext flat;
  // A zero-height box is rejected and device_bounds stays unset, while the reversed corners above
  // are accepted and put in order.
  set_device_bounds(flat, 0, 0, 100, 0);
  EXPECT_FALSE(flat.device_bounds);
}

// Combines the new rectangle n with the current clip. With no clip, AND gives n, DIFF cuts n out
// of the device bounds, OR and XOR stay unclipped, and COPY always gives n. The unknown mode 6
// leaves the clip as it was.
TEST(ClipRects, CombineModesTable) {
  const DeviceRect bounds{0, 0, 100, 100};
  const Rects c{{0, 0, 50, 50}};
  const Rects n{{60, 40, 25, 80}};  // corners unordered: (25, 40, 60, 80)
  struct Case {
    std::uint32_t mode;
    ClipRects clip;
    ClipRects expected;
  };
  const Case cases[] = {
      {RGN_AND, std::nullopt, Rects{{25, 40, 60, 80}}},
      {RGN_AND, c, Rects{{25, 40, 50, 50}}},
      {RGN_OR, std::nullopt, std::nullopt},
      {RGN_OR, c, Rects{{0, 0, 50, 50}, {25, 40, 60, 80}}},
      {RGN_XOR, std::nullopt, std::nullopt},
      {RGN_XOR, c, Rects{{0, 0, 50, 40}, {0, 40, 25, 50}, {25, 50, 60, 80}, {50, 40, 60, 50}}},
      {RGN_DIFF, std::nullopt, Rects{{0, 0, 100, 40}, {0, 80, 100, 100}, {0, 40, 25, 80}, {60, 40, 100, 80}}},
      {RGN_DIFF, c, Rects{{0, 0, 50, 40}, {0, 40, 25, 50}}},
      {RGN_COPY, std::nullopt, Rects{{25, 40, 60, 80}}},
      {RGN_COPY, c, Rects{{25, 40, 60, 80}}},
      {6, std::nullopt, std::nullopt},
      {6, c, c},
  };
  for (const Case& k : cases)
    EXPECT_EQ(combine_clip_rects(k.clip, n, k.mode, bounds), k.expected) << k.mode << " " << k.clip.has_value();
  // Without device bounds, DIFF against no clip has nothing to subtract from and stays absent.
  EXPECT_EQ(combine_clip_rects(std::nullopt, n, RGN_DIFF, std::nullopt), std::nullopt);
  // An empty new list gives an empty clip for COPY, and also for AND when there is no clip.
  EXPECT_EQ(combine_clip_rects(c, {}, RGN_COPY, bounds), Rects{});
  EXPECT_EQ(combine_clip_rects(std::nullopt, {}, RGN_AND, bounds), Rects{});
}

TEST(ClipRects, SelectClipRegionRecord) {
  DeviceContext dc;
  const std::array<std::int32_t, 4> one[] = {{10, 10, 20, 20}};
  // COPY sets the clip to exactly the region's rectangles.
  ASSERT_TRUE(play_record(dc, testsupport::emr_ext_select_clip_rgn(RGN_COPY, one)));
  EXPECT_EQ(dc.clip_rects, (Rects{{10, 10, 20, 20}}));
  // Data size 0 removes the clip whatever the mode.
  ASSERT_TRUE(play_record(dc, testsupport::EmfRecord(EMR_EXTSELECTCLIPRGN).u32(0).u32(RGN_AND).bytes()));
  EXPECT_FALSE(dc.clip_rects);
  // OR onto an absent clip keeps it absent.
  ASSERT_TRUE(play_record(dc, testsupport::emr_ext_select_clip_rgn(RGN_OR, one)));
  EXPECT_FALSE(dc.clip_rects);

  std::vector<std::array<std::int32_t, 4>> hundred;
  for (int i = 0; i < 100; ++i) hundred.push_back({i * 10, 0, i * 10 + 5, 5});
  // A hundred rectangles are cut to the first MAX_CLIP_RECTS in order, so the last one kept is
  // number 63, at x 630.
  ASSERT_TRUE(play_record(dc, testsupport::emr_ext_select_clip_rgn(RGN_COPY, hundred)));
  ASSERT_TRUE(dc.clip_rects);
  EXPECT_EQ(dc.clip_rects->size(), MAX_CLIP_RECTS);
  EXPECT_EQ(dc.clip_rects->back(), (DeviceRect{630, 0, 635, 5}));

  // A region whose rectangles run past the record does nothing.
  auto cut = testsupport::emr_ext_select_clip_rgn(RGN_COPY, one);
  DeviceContext short_dc;
  // The third argument plays the record as four bytes shorter, so the last rectangle runs past its
  // end and the clip stays absent.
  ASSERT_TRUE(play_record(short_dc, cut, cut.size() - 4));
  EXPECT_FALSE(short_dc.clip_rects);
}

TEST(ClipRects, LogicalRectanglesMapThroughTheContext) {
  DeviceContext dc;
  dc.mapping.world = XForm{-2, 0, 0, 1, 0, 0};
  // The world matrix scales x by -2, so x 1 and x 5 map to -2 and -10, and the rectangle is
  // reordered to (-10, 1, -2, 3).
  EXPECT_EQ(logical_rect_to_device(dc, {1, 1, 5, 3}), (DeviceRect{-10, 1, -2, 3}));
  dc.mapping.world.m11 = std::numeric_limits<double>::infinity();
  // An infinite scale makes the mapping fail, and no rectangle is returned.
  EXPECT_FALSE(logical_rect_to_device(dc, {1, 1, 5, 3}));
}

}  // namespace
}  // namespace vantrel::metafile
