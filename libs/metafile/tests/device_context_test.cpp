/*
 * Tests how a DeviceContext maps logical points to device points and keeps its state as records
 * are played. The map mode, window and viewport extents and origins, and the world transform
 * combine in logical_to_device and device_mapping_matrix. Mode and colour records set fields that
 * later drawing reads. Records go through play_record, and the tests assert its true result first.
 * save_dc and restore_dc are also called directly, to check which fields a saved state covers and
 * the cap on saved states.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "device_context/device_context.hpp"
#include "record_player.hpp"
#include "records/emf_types.hpp"
#include "vantrel/metafile/limits.hpp"
#include "vantrel/testsupport/metafile_writer.hpp"

namespace vantrel::metafile {
namespace {

using testsupport::emr_point;
using testsupport::emr_u32;
using testsupport::emr_xform;

// Maps one logical point through the context's current mapping.
core::Point map(const DeviceContext& dc, double x, double y) { return logical_to_device(dc.mapping, x, y); }

// Plays the map mode, then the window extent, then the viewport extent. A failed ASSERT_TRUE here
// returns from this helper only, not from the calling test.
void set_extents(DeviceContext& dc, std::uint32_t mode, std::int32_t wx, std::int32_t wy, std::int32_t vx,
                 std::int32_t vy) {
  ASSERT_TRUE(play_record(dc, emr_u32(EMR_SETMAPMODE, mode)));
  ASSERT_TRUE(play_record(dc, emr_point(EMR_SETWINDOWEXTEX, wx, wy)));
  ASSERT_TRUE(play_record(dc, emr_point(EMR_SETVIEWPORTEXTEX, vx, vy)));
}

TEST(DeviceContextMapping, IsotropicKeepsTheSmallerScaleWithEachSign) {
  DeviceContext dc;
  // Window 100 by 100 onto viewport 200 by -50 gives scales 2 and -0.5. Isotropic mode uses the
  // smaller size, 0.5, for both axes and keeps each axis's sign, so (1, 1) maps to (0.5, -0.5).
  set_extents(dc, MM_ISOTROPIC, 100, 100, 200, -50);
  const core::Point p = map(dc, 1, 1);
  EXPECT_DOUBLE_EQ(p.x, 0.5);
  EXPECT_DOUBLE_EQ(p.y, -0.5);
  EXPECT_TRUE(dc.window_extent_set);
  EXPECT_TRUE(dc.viewport_extent_set);
}

TEST(DeviceContextMapping, AnisotropicAndUnknownModesScalePerAxis) {
  for (std::uint32_t mode : {MM_ANISOTROPIC, 0u, 9u}) {
    DeviceContext dc;
    // A zero window extent leaves x at scale 1, and y scales by 20 / 10 = 2, so (3, 4) maps to (3,
    // 8); modes 0 and 9 behave like anisotropic mode here.
    set_extents(dc, mode, 0, 10, 300, 20);
    const core::Point p = map(dc, 3, 4);
    EXPECT_DOUBLE_EQ(p.x, 3) << mode;  // window extent 0: scale 1
    EXPECT_DOUBLE_EQ(p.y, 8) << mode;
  }
}

TEST(DeviceContextMapping, MetricModesUseThePixelsPerMillimetreAndFlipY) {
  DeviceContext dc;
  ASSERT_TRUE(play_record(dc, emr_u32(EMR_SETMAPMODE, 3)));
  // With default settings, 2540 logical units become 96 device units, and y is negated so that it
  // points upward.
  const core::Point p = map(dc, 2540, 2540);
  EXPECT_NEAR(p.x, 96, 1e-9);
  EXPECT_NEAR(p.y, -96, 1e-9);
}

TEST(DeviceContextMapping, OriginsWorldTransformAndTheAffineMatrix) {
  DeviceContext dc;
  set_extents(dc, MM_ANISOTROPIC, 10, 10, 20, 40);
  ASSERT_TRUE(play_record(dc, emr_point(EMR_SETWINDOWORGEX, 5, 5)));
  ASSERT_TRUE(play_record(dc, emr_point(EMR_SETVIEWPORTORGEX, 100, 200)));
  ASSERT_TRUE(play_record(dc, emr_xform(EMR_SETWORLDTRANSFORM, {2, 0, 0, 1, 1, 0})));
  const core::Point p = map(dc, 3, 7);  // world (7, 7), minus window origin (2, 2), scaled (2, 4)
  EXPECT_DOUBLE_EQ(p.x, 104);
  EXPECT_DOUBLE_EQ(p.y, 208);
  // The matrix folds world, window and viewport into one affine map: x scales by 2 times 2 = 4, y
  // by 1 times 4 = 4, the x offset is (1 - 5) times 2 + 100 = 92, and the y offset is (0 - 5)
  // times 4 + 200 = 180.
  const XForm m = device_mapping_matrix(dc);
  EXPECT_EQ(m, (XForm{4, 0, 0, 4, 92, 180}));
}

TEST(DeviceContextMapping, ModifyWorldTransformByMode) {
  // X scales x by 2 and y by 3, then moves by (10, 20).
  const std::array<float, 6> scale_then_move{2, 0, 0, 3, 10, 20};
  struct Case {
    std::uint32_t mode;
    XForm expected;
  };
  // W starts as a translation by (1, 1).
  const Case cases[] = {
      {1, XForm{}},
      {2, XForm{2, 0, 0, 3, 11, 21}},  // X applied first, then W
      {3, XForm{2, 0, 0, 3, 12, 23}},  // W applied first, then X
      {4, XForm{2, 0, 0, 3, 10, 20}},
      {5, XForm{1, 0, 0, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    DeviceContext dc;
    dc.mapping.world = XForm{1, 0, 0, 1, 1, 1};
    ASSERT_TRUE(play_record(dc, emr_xform(EMR_MODIFYWORLDTRANSFORM, scale_then_move, c.mode)));
    EXPECT_EQ(dc.mapping.world, c.expected) << c.mode;
  }
}

TEST(DeviceContextModes, ModeAndColourRecords) {
  DeviceContext dc;
  // A new context starts with an opaque background. Background mode 1 clears the flag and 2 sets
  // it, and 3 also reads as not opaque.
  EXPECT_TRUE(dc.background_opaque);
  ASSERT_TRUE(play_record(dc, emr_u32(EMR_SETBKMODE, 1)));
  EXPECT_FALSE(dc.background_opaque);
  ASSERT_TRUE(play_record(dc, emr_u32(EMR_SETBKMODE, 2)));
  EXPECT_TRUE(dc.background_opaque);
  ASSERT_TRUE(play_record(dc, emr_u32(EMR_SETBKMODE, 3)));
  EXPECT_FALSE(dc.background_opaque);
  // Fill mode 1 selects even-odd, and 2 does not.
  ASSERT_TRUE(play_record(dc, emr_u32(EMR_SETPOLYFILLMODE, 2)));
  EXPECT_FALSE(dc.even_odd);
  ASSERT_TRUE(play_record(dc, emr_u32(EMR_SETPOLYFILLMODE, 1)));
  EXPECT_TRUE(dc.even_odd);
  ASSERT_TRUE(play_record(dc, emr_u32(EMR_SETROP2, 7)));
  EXPECT_EQ(dc.rop2, 7u);
  ASSERT_TRUE(play_record(dc, emr_u32(EMR_SETTEXTALIGN, 0x18)));
  EXPECT_EQ(dc.text_align, 0x18u);
  ASSERT_TRUE(play_record(dc, emr_u32(EMR_SETTEXTCOLOR, 0x7F336699)));  // the top byte is ignored
  // Colours are stored with red in the low byte, then green, then blue, and pack_rgba adds full
  // alpha.
  EXPECT_EQ(dc.text_color, model::pack_rgba(0x99, 0x66, 0x33, 255));
  ASSERT_TRUE(play_record(dc, emr_u32(EMR_SETBKCOLOR, 0x0000FF)));
  EXPECT_EQ(dc.background_color, model::pack_rgba(255, 0, 0, 255));
}

TEST(DeviceContextSaves, RestoreByRelativeAndAbsoluteLevel) {
  struct Case {
    std::int32_t level;
    std::size_t left;
    std::uint32_t text_align;  // what the restored state held; 99 = unchanged
  };
  // After three saves holding text_align 1, 2 and 3, a negative level counts back from the newest
  // save and a positive level names an absolute save. Levels out of range, and level 0, change
  // nothing.
  const Case cases[] = {{-1, 2, 3}, {1, 0, 1}, {-3, 0, 1}, {3, 2, 3}, {-4, 3, 99}, {4, 3, 99}, {0, 3, 99}};
  for (const Case& c : cases) {
    DeviceContext dc;
    for (std::uint32_t i = 1; i <= 3; ++i) {
      dc.text_align = i;
      ASSERT_TRUE(play_record(dc, testsupport::emr_empty(EMR_SAVEDC)));
    }
    dc.text_align = 99;
    dc.current_position = {7, 8};
    ASSERT_TRUE(play_record(dc, emr_u32(EMR_RESTOREDC, static_cast<std::uint32_t>(c.level))));
    EXPECT_EQ(dc.saved_states.size(), c.left) << c.level;
    EXPECT_EQ(dc.text_align, c.text_align) << c.level;
    // The current position is not part of a saved state, so every restore keeps it.
    EXPECT_EQ(dc.current_position, (core::Point{7, 8})) << c.level;
  }
}

TEST(DeviceContextSaves, RestoreBringsBackTheSavedFieldsOnly) {
  DeviceContext dc;
  dc.clip_rects = std::vector<DeviceRect>{{0, 0, 10, 10}};
  dc.pen.width = 3;
  dc.mapping.map_mode = 3;
  // The clip, pen and mapping are saved; pattern_scale and the open-path flag are changed only
  // after the save.
  save_dc(dc);
  dc.clip_rects.reset();
  dc.pen.width = 5;
  dc.mapping.map_mode = 1;
  dc.pattern_scale = 2;
  dc.path_open = true;
  restore_dc(dc, -1);
  ASSERT_TRUE(dc.clip_rects);
  EXPECT_EQ(dc.clip_rects->size(), 1u);
  EXPECT_EQ(dc.pen.width, 3);
  EXPECT_EQ(dc.mapping.map_mode, 3u);
  EXPECT_EQ(dc.pattern_scale, 2);  // not part of a saved state
  EXPECT_TRUE(dc.path_open);
}

TEST(DeviceContextSaves, TooManySavesAbortAndKeepWhatCameBefore) {
  DeviceContext dc;
  for (std::size_t i = 0; i < MAX_SAVED_DC_STATES; ++i) save_dc(dc);
  EXPECT_FALSE(dc.abort);
  // Saves up to MAX_SAVED_DC_STATES succeed. The next save sets abort and is not pushed.
  save_dc(dc);
  EXPECT_TRUE(dc.abort);
  EXPECT_EQ(dc.saved_states.size(), MAX_SAVED_DC_STATES);
}

TEST(DeviceContextPath, MoveToAppendsOnlyInsideAnOpenPath) {
  DeviceContext dc;
  dc.mapping.world = XForm{2, 0, 0, 2, 0, 0};
  // Outside a path, MoveTo only moves the current position, which is kept in logical units.
  ASSERT_TRUE(play_record(dc, emr_point(EMR_MOVETOEX, 3, 4)));
  EXPECT_TRUE(dc.path.empty());
  EXPECT_EQ(dc.current_position, (core::Point{3, 4}));
  dc.path_open = true;
  // Inside an open path, the point is also appended after mapping through the world transform, so
  // (5, 6) becomes (10, 12).
  ASSERT_TRUE(play_record(dc, emr_point(EMR_MOVETOEX, 5, 6)));
  ASSERT_EQ(dc.path.size(), 1u);
  EXPECT_EQ(dc.path[0].points[0], (core::Point{10, 12}));
  EXPECT_EQ(dc.current_position, (core::Point{5, 6}));
}

}  // namespace
}  // namespace vantrel::metafile
