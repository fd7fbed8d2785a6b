// The EMF+ record stream: the header and the plus-only rule, the stop
// conditions, object records and continuation, the object budget, the
// transform, save and container records, the clip records, and the drawing
// frame that installs the clip in the device context.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "emfplus/emf_plus_state.hpp"
#include "records/emf_types.hpp"
#include "shapes/shapes.hpp"
#include "vantrel/metafile/limits.hpp"
#include "vantrel/testsupport/emf_plus_writer.hpp"

namespace vantrel::metafile {
namespace {

namespace ts = testsupport;
using Bytes = std::vector<std::uint8_t>;
using Points = std::vector<core::Point>;

// Joins the records into one buffer so they play as a single comment.
Bytes join(const std::vector<Bytes>& records) {
  Bytes out;
  for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
  return out;
}

// A state and device context after the records, played as one comment.
struct Playback {
  EmfPlusState state = new_emf_plus_state(false, {0, 0}, {0, 0});
  DeviceContext dc;
  // Each call goes on with the same state and device context, so a test can play a stream in
  // steps.
  void play(const std::vector<Bytes>& records) { play_emf_plus_records(state, dc, join(records)); }
};

Bytes plus_header() { return ts::emf_plus_header(false); }
// A solid brush object record for slot id. The default color is opaque black.
Bytes solid(std::uint8_t id, std::uint32_t argb = 0xFF000000) {
  return ts::emf_plus_object(id, ts::EMF_PLUS_BRUSH_OBJECT, ts::emf_plus_solid_brush(argb));
}
Bytes set_world(std::initializer_list<float> m) { return ts::emf_plus_floats(ts::EMF_PLUS_SET_WORLD_TRANSFORM, 0, m); }

// A slot counts as filled when it holds anything but EmfPlusNoObject.
bool holds_object(const EmfPlusState& s, std::size_t id) {
  return !std::holds_alternative<EmfPlusNoObject>(s.objects[id]);
}

TEST(EmfPlusRecords, PlusOnlyRule) {
  Playback before;
  // With no header leading the stream, none of the records take effect, not even the later
  // header(true). The world and slots stay untouched.
  before.play({solid(1), set_world({2, 0, 0, 2, 0, 0}), ts::emf_plus_header(true), solid(2)});
  EXPECT_FALSE(holds_object(before.state, 1));
  EXPECT_FALSE(holds_object(before.state, 2));
  EXPECT_EQ(before.state.world, XForm{});
  EXPECT_FALSE(before.state.plus_only);

  Playback switched;
  // After header(true) the next object is not stored. The header(false) that follows lets slot 3
  // be filled again.
  switched.play({plus_header(), solid(1), ts::emf_plus_header(true), solid(2), plus_header(), solid(3)});
  EXPECT_TRUE(holds_object(switched.state, 1));
  EXPECT_FALSE(holds_object(switched.state, 2));
  EXPECT_TRUE(holds_object(switched.state, 3));

  // A dual file is drawn by its EMF records.
  const auto picture = play_metafile(ts::emf_file(
      {}, {ts::emf_plus_comment({ts::emf_plus_header(true), solid(0)}), ts::emr_rect(EMR_RECTANGLE, 0, 0, 10, 10)}));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->items.size(), 1u);
}

TEST(EmfPlusRecords, HeaderDpi) {
  // A DPI of 0 or 100,000 falls back to 96. A DPI of 99,999 or 1 is kept.
  const std::pair<std::uint32_t, double> cases[] = {{0, 96}, {100'000, 96}, {99'999, 99'999}, {1, 1}};
  for (const auto& [dpi, kept] : cases) {
    Playback p;
    p.play({ts::emf_plus_header(false, dpi)});
    EXPECT_EQ(p.state.dpi, kept) << dpi;
  }
  Playback short_header;
  // A header with 8 bytes of data still turns plus_only on, and leaves the DPI at 96.
  short_header.play({ts::emf_plus_record(ts::EMF_PLUS_HEADER, 0, Bytes(8, 0))});
  EXPECT_TRUE(short_header.state.plus_only);
  EXPECT_EQ(short_header.state.dpi, 96);
}

TEST(EmfPlusRecords, StopConditions) {
  // Plays a bad record before a scale-3 world. An m11 of 1 shows playback stopped at the bad
  // record.
  auto world_after = [](Bytes bad) {
    Playback p;
    p.play({plus_header(), bad, set_world({3, 0, 0, 3, 0, 0})});
    return p.state.world.m11;
  };
  Bytes size_11 = solid(1);
  // Byte 4 is the size field. 11 is smaller than the 12-byte record header.
  size_11[4] = 11;
  Bytes data_too_large = solid(1);  // size 24: data size 13 > 24 - 12
  data_too_large[8] = 13;
  Bytes past_end = ts::emf_plus_record(0x4000, 0, Bytes(4, 0));
  // The record claims a size of 112 and 100 bytes of data, but the stream ends after its 16 bytes.
  past_end[8] = 100;
  past_end[4] = 112;
  Bytes odd_size = ts::emf_plus_record(0x4000, 0, Bytes(2, 0));  // size 14: not a multiple of 4, still read
  EXPECT_EQ(world_after(size_11), 1);
  EXPECT_EQ(world_after(data_too_large), 1);
  EXPECT_EQ(world_after(past_end), 1);
  // A size of 14 is not a multiple of 4, yet playback goes on past it.
  EXPECT_EQ(world_after(odd_size), 3);

  Playback aborted;
  // With abort set on the device context, even the header is skipped.
  aborted.dc.abort = true;
  aborted.play({plus_header()});
  EXPECT_FALSE(aborted.state.plus_only);
}

// A path object of 9 points and 7 spare bytes: exactly 100 bytes.
Bytes path_payload_100() {
  const std::array<float, 2> points[9] = {};
  // 9 float points and 9 type bytes come to 93 bytes. Padding adds 7 to make 100.
  Bytes b = ts::emf_plus_path(points, std::vector<std::uint8_t>(9, 1));
  b.resize(100, 0);
  return b;
}

// Gives 0 when the slot does not hold a path.
std::size_t path_length(const EmfPlusState& s, std::size_t id) {
  const auto* path = std::get_if<EmfPlusPath>(&s.objects[id]);
  return path ? path->segments.size() : 0;
}

TEST(EmfPlusRecords, ObjectContinuation) {
  const Bytes payload = path_payload_100();
  const std::size_t sizes[] = {40, 40, 20};
  const auto pieces = ts::emf_plus_object_pieces(5, ts::EMF_PLUS_PATH_OBJECT, payload, sizes);

  Playback p;
  // Slot 5 first holds an empty path. This shows the old object survives while pieces are pending.
  p.play({plus_header(), ts::emf_plus_object(5, ts::EMF_PLUS_PATH_OBJECT, ts::emf_plus_path({}, {}))});
  EXPECT_TRUE(holds_object(p.state, 5));
  p.play({pieces[0], pieces[1]});
  ASSERT_TRUE(p.state.pending);
  EXPECT_EQ(p.state.pending->data.size(), 80u);
  EXPECT_EQ(path_length(p.state, 5), 0u);  // the old object stays until the data is complete
  p.play({pieces[2]});
  EXPECT_FALSE(p.state.pending);
  EXPECT_EQ(path_length(p.state, 5), 9u);
  // Nine segments at 56 bytes each are charged 504 bytes.
  EXPECT_EQ(p.state.object_bytes, 9 * 56u);

  // Without the continued bit, the next record is parsed on its own (10 bytes: too short).
  p.play({ts::emf_plus_object(5, ts::EMF_PLUS_PATH_OBJECT, Bytes(10, 0))});
  EXPECT_FALSE(holds_object(p.state, 5));
  EXPECT_EQ(p.state.object_bytes, 0u);

  // A different total restarts the buffer: only the second piece's bytes are kept.
  Playback restart;
  // The first piece announces a total of 60. The next piece announces 100, so the 40 bytes of 0xEE
  // are dropped and the single 100-byte piece completes on its own.
  const auto first =
      ts::emf_plus_object_pieces(5, ts::EMF_PLUS_PATH_OBJECT, Bytes(60, 0xEE), std::vector<std::size_t>{40});
  const std::size_t all[] = {100};
  restart.play({plus_header(), first[0], ts::emf_plus_object_pieces(5, ts::EMF_PLUS_PATH_OBJECT, payload, all)[0]});
  EXPECT_EQ(path_length(restart.state, 5), 9u);

  // A record without the continued bit completes a pending object of its id and type.
  Playback completed;
  const std::size_t head[] = {60};
  // The first 60 bytes are pending. A plain record with the last 40 bytes finishes the object.
  completed.play({plus_header(), ts::emf_plus_object_pieces(5, ts::EMF_PLUS_PATH_OBJECT, payload, head)[0],
                  ts::emf_plus_object(5, ts::EMF_PLUS_PATH_OBJECT, std::span(payload).subspan(60))});
  EXPECT_EQ(path_length(completed.state, 5), 9u);
  // ... but not one of another id, which is parsed alone and drops the pending data.
  Playback other;
  other.play({plus_header(), ts::emf_plus_object_pieces(5, ts::EMF_PLUS_PATH_OBJECT, payload, head)[0], solid(6)});
  EXPECT_FALSE(other.state.pending);
  EXPECT_TRUE(holds_object(other.state, 6));

  // The announced total is clamped to 64 MiB.
  Playback clamped;
  clamped.play(
      {plus_header(), ts::emf_plus_object_pieces(1, 1, Bytes(8, 0), std::vector<std::size_t>{8}, 0xFFFFFFFF)[0]});
  ASSERT_TRUE(clamped.state.pending);
  EXPECT_EQ(clamped.state.pending->total, MAX_EMF_PLUS_OBJECT_DATA);
}

TEST(EmfPlusRecords, ObjectIds) {
  Playback p;
  // Slots 0 and 63 are filled. Id 200 lands in none of slots 1 to 62.
  p.play({plus_header(), solid(0), solid(63), solid(200)});
  EXPECT_TRUE(holds_object(p.state, 0));
  EXPECT_TRUE(holds_object(p.state, 63));
  for (std::size_t id = 1; id < 63; ++id) EXPECT_FALSE(holds_object(p.state, id));
  // A failed parse empties the slot it names.
  p.play({ts::emf_plus_object(0, ts::EMF_PLUS_BRUSH_OBJECT, Bytes(4, 0))});
  EXPECT_FALSE(holds_object(p.state, 0));
}

Bytes save(std::uint32_t id) { return ts::emf_plus_u32(ts::EMF_PLUS_SAVE, 0, id); }
Bytes restore(std::uint32_t id) { return ts::emf_plus_u32(ts::EMF_PLUS_RESTORE, 0, id); }

TEST(EmfPlusRecords, SaveAndRestore) {
  Playback p;
  // Restore with the unknown id 5 changes nothing: the world stays at 4 and both saves stay on the
  // stack.
  p.play({plus_header(), set_world({2, 0, 0, 2, 0, 0}), save(7), set_world({3, 0, 0, 3, 0, 0}), save(9),
          set_world({4, 0, 0, 4, 0, 0}), restore(5)});
  EXPECT_EQ(p.state.world.m11, 4);
  EXPECT_EQ(p.state.save_stack.size(), 2u);
  // Restoring id 7 brings back the world saved there (2), and drops save 9 above it as well.
  p.play({restore(7)});
  EXPECT_EQ(p.state.world.m11, 2);
  EXPECT_TRUE(p.state.save_stack.empty());

  Playback full;
  full.play({plus_header()});
  // Before each save the world's m11 is set to that save's id, so each restore can be checked by
  // m11.
  for (std::uint32_t id = 1; id <= 65; ++id) full.play({set_world({static_cast<float>(id), 0, 0, 1, 0, 0}), save(id)});
  EXPECT_EQ(full.state.save_stack.size(), MAX_EMF_PLUS_SAVE_ENTRIES);
  // The 65th save was not stored, so restoring 65 finds nothing. Restoring 64 brings back m11 64
  // and leaves 63 entries.
  full.play({restore(65)});
  EXPECT_EQ(full.state.save_stack.size(), MAX_EMF_PLUS_SAVE_ENTRIES);
  full.play({restore(64)});
  EXPECT_EQ(full.state.world.m11, 64);
  EXPECT_EQ(full.state.save_stack.size(), 63u);

  // BeginContainer (rectangles, then the id) and EndContainer.
  Playback container;
  // Two rectangles of four floats each, then the container id 42.
  const Bytes begin = ts::EmfPlusData().f32(0).f32(0).f32(1).f32(1).f32(0).f32(0).f32(1).f32(1).u32(42).bytes();
  container.play({plus_header(), ts::emf_plus_record(ts::EMF_PLUS_BEGIN_CONTAINER, 0, begin),
                  set_world({5, 0, 0, 5, 1, 1}), ts::emf_plus_u32(ts::EMF_PLUS_END_CONTAINER, 0, 42)});
  EXPECT_EQ(container.state.world, XForm{});
  // A container begin without its id is ignored. The no-params begin still pushes one entry.
  container.play({ts::emf_plus_record(ts::EMF_PLUS_BEGIN_CONTAINER, 0, std::span(begin).first(32)),
                  ts::emf_plus_u32(ts::EMF_PLUS_BEGIN_CONTAINER_NO_PARAMS, 0, 1)});
  EXPECT_EQ(container.state.save_stack.size(), 1u);
}

TEST(EmfPlusRecords, WorldAndPageTransforms) {
  Playback p;
  // Rotating by 90 degrees gives m12 = 1 and m21 = -1.
  p.play({plus_header(), ts::emf_plus_floats(ts::EMF_PLUS_ROTATE_WORLD_TRANSFORM, 0, {90})});
  const XForm r = p.state.world;
  EXPECT_NEAR(r.m11, 0, 1e-12);
  EXPECT_NEAR(r.m12, 1, 1e-12);
  EXPECT_NEAR(r.m21, -1, 1e-12);
  EXPECT_NEAR(r.m22, 0, 1e-12);

  // Prepend (flags 0): the translation first; append (0x2000): the scale after it.
  Playback order;
  // Prepending puts the translation first: (10, 20) scaled by (2, 3) gives (20, 60).
  order.play({plus_header(), ts::emf_plus_floats(ts::EMF_PLUS_SCALE_WORLD_TRANSFORM, 0, {2, 3}),
              ts::emf_plus_floats(ts::EMF_PLUS_TRANSLATE_WORLD_TRANSFORM, 0, {10, 20})});
  EXPECT_EQ(order.state.world, (XForm{2, 0, 0, 3, 20, 60}));
  order.play({ts::emf_plus_floats(ts::EMF_PLUS_RESET_WORLD_TRANSFORM, 0, {}),
              ts::emf_plus_floats(ts::EMF_PLUS_TRANSLATE_WORLD_TRANSFORM, 0, {10, 20}),
              ts::emf_plus_floats(ts::EMF_PLUS_MULTIPLY_WORLD_TRANSFORM, 0x2000, {2, 0, 0, 3, 0, 0})});
  EXPECT_EQ(order.state.world, (XForm{2, 0, 0, 3, 20, 60}));
  // A NaN world matrix is refused, and so is a scale with one float. The world stays as it was.
  order.play({set_world({1, 0, 0, 1, NAN, 0}), ts::emf_plus_floats(ts::EMF_PLUS_SCALE_WORLD_TRANSFORM, 0, {2})});
  EXPECT_EQ(order.state.world, (XForm{2, 0, 0, 3, 20, 60}));

  struct Case {
    std::uint16_t unit;
    float scale;
    double factor;
  };
  // The factor is a per-unit value times the scale. For example, unit 5 with scale 3 gives 96 /
  // 300 * 3 = 0.96, while a scale of 0 or -1 gives 1. A factor of 1,000,000 or more also gives 1:
  // 10,417 * 96 is 1,000,032, but 10,416 * 96 is 999,936 and is kept.
  const Case cases[] = {
      {6, 1, 96 / 25.4}, {3, 2, 96.0 / 72 * 2},  {4, 1, 96},          {5, 3, 96.0 / 100}, {2, 5, 5}, {6, 0, 1},
      {6, -1, 1},        {4, 10'417, 1'000'032}, {4, 10'416, 999'936}};
  for (const Case& c : cases) {
    Playback page;
    page.play({plus_header(), ts::emf_plus_floats(ts::EMF_PLUS_SET_PAGE_TRANSFORM, c.unit, {c.scale})});
    const double expected = c.factor >= 1'000'000 ? 1 : c.factor;
    EXPECT_NEAR(page.state.page_factor, expected, 1e-9) << c.unit << ' ' << c.scale;
  }
}

Bytes clip_rect(std::uint16_t mode, float x, float y, float w, float h) {
  // The combine mode goes in the high byte of the flags.
  return ts::emf_plus_floats(ts::EMF_PLUS_SET_CLIP_RECT, static_cast<std::uint16_t>(mode << 8), {x, y, w, h});
}

TEST(EmfPlusRecords, ClipRecords) {
  Playback p;
  // Starting unclipped, modes 3 and 2 and an offset leave the clip unclipped.
  p.play({plus_header(), clip_rect(3, 0, 0, 10, 10), clip_rect(2, 0, 0, 10, 10),
          ts::emf_plus_floats(ts::EMF_PLUS_OFFSET_CLIP, 0, {5, 5})});
  EXPECT_TRUE(p.state.clip.unclipped());

  // World transform, page factor and the device mapping all reach the device-space clip.
  p.dc.mapping.viewport_origin = {100, 0};
  // 10 by 10 times the world's 2 and the page factor's 1.5 gives 30 by 30. The viewport origin
  // then adds 100 to x.
  p.play({set_world({2, 0, 0, 2, 0, 0}), ts::emf_plus_floats(ts::EMF_PLUS_SET_PAGE_TRANSFORM, 2, {1.5f}),
          clip_rect(0, 0, 0, 10, 10)});
  EXPECT_EQ(p.state.clip.polygon, (Points{{100, 0}, {130, 0}, {130, 30}, {100, 30}}));
  p.play({clip_rect(3, 0, 0, 1, 1), clip_rect(4, 0, 0, 1, 1), clip_rect(5, 0, 0, 1, 1)});
  EXPECT_EQ(p.state.clip.polygon->size(), 4u);
  // Mode 1 with (5, 5) to (15, 15) maps to (115, 15) to (145, 45). Cut by the clip, it ends at
  // (130, 30).
  p.play({clip_rect(1, 5, 5, 10, 10)});
  EXPECT_EQ(p.state.clip.polygon, (Points{{115, 15}, {130, 15}, {130, 30}, {115, 30}}));
  // The offset (1, -1) is scaled by 3 to (3, -3), which moves (115, 15) to (118, 12).
  p.play({ts::emf_plus_floats(ts::EMF_PLUS_OFFSET_CLIP, 0, {1, -1})});
  EXPECT_EQ(p.state.clip.polygon->front(), (core::Point{118, 12}));
  // The union with the device box (100, 0) to (103, 3) gives the box around both: (100, 0) to
  // (133, 27).
  p.play({clip_rect(2, 0, 0, 1, 1)});
  EXPECT_EQ(p.state.clip.polygon, (Points{{100, 0}, {133, 0}, {133, 27}, {100, 27}}));
  // A NaN rectangle leaves the clip unchanged.
  p.play({clip_rect(0, 0, NAN, 1, 1)});
  EXPECT_EQ(p.state.clip.polygon->size(), 4u);
  p.play({ts::emf_plus_floats(ts::EMF_PLUS_RESET_CLIP, 0, {})});
  EXPECT_TRUE(p.state.clip.unclipped());

  // Path and region objects; another kind of object, or an empty slot, changes nothing.
  Playback objects;
  const std::array<float, 2> triangle[] = {{0, 0}, {4, 0}, {0, 4}};
  const Bytes region = ts::emf_plus_region(ts::emf_plus_region_rect(1, 1, 2, 2));
  // Slot 1 holds a triangle path, slot 2 a square region, and slot 3 a brush. The low byte of the
  // clip record's flags names the slot.
  objects.play({plus_header(),
                ts::emf_plus_object(1, ts::EMF_PLUS_PATH_OBJECT,
                                    ts::emf_plus_path(triangle, std::vector<std::uint8_t>{0, 1, 0x81})),
                ts::emf_plus_object(2, ts::EMF_PLUS_REGION_OBJECT, region), solid(3),
                ts::emf_plus_record(ts::EMF_PLUS_SET_CLIP_PATH, 1, {})});
  EXPECT_EQ(objects.state.clip.polygon, (Points{{0, 0}, {4, 0}, {0, 4}}));
  // A brush slot, an empty slot and a region named as a path each leave the triangle in place.
  objects.play({ts::emf_plus_record(ts::EMF_PLUS_SET_CLIP_REGION, 3, {}),
                ts::emf_plus_record(ts::EMF_PLUS_SET_CLIP_REGION, 9, {}),
                ts::emf_plus_record(ts::EMF_PLUS_SET_CLIP_PATH, 2, {})});
  EXPECT_EQ(objects.state.clip.polygon->size(), 3u);
  // Flags 0x100 | 2 combine region 2 by mode 1. The corner (3, 3) lies outside the triangle, so
  // only three points remain.
  objects.play({ts::emf_plus_record(ts::EMF_PLUS_SET_CLIP_REGION, 0x100 | 2, {})});
  EXPECT_EQ(objects.state.clip.polygon, (Points{{1, 3}, {1, 1}, {3, 1}}));  // the triangle within the square
}

TEST(EmfPlusRecords, LargeClipPathBecomesItsBox) {
  // 33,333 cubics round a circle (100,000 points) flatten to some 533,000
  // convex points; the clip keeps their bounding rectangle instead.
  constexpr int cubics = 33'333;
  // Points on a circle of radius 100. The last type closes the figure.
  std::vector<std::array<float, 2>> points{{100, 0}};
  std::vector<std::uint8_t> types{0};
  for (int i = 1; i <= 3 * cubics; ++i) {
    const double a = 2 * std::numbers::pi * i / (3 * cubics);
    points.push_back({static_cast<float>(100 * std::cos(a)), static_cast<float>(100 * std::sin(a))});
    types.push_back(i == 3 * cubics ? 0x83 : 3);
  }
  Playback p;
  p.play({plus_header(), ts::emf_plus_object(0, ts::EMF_PLUS_PATH_OBJECT, ts::emf_plus_path(points, types)),
          ts::emf_plus_record(ts::EMF_PLUS_SET_CLIP_PATH, 0, {})});
  ASSERT_TRUE(p.state.clip.polygon);
  EXPECT_EQ(p.state.clip.polygon->size(), 4u);
  // The box's first point sits at x = -100, the circle's left edge.
  EXPECT_NEAR(p.state.clip.polygon->front().x, -100, 1e-3);
}

TEST(EmfPlusRecords, DrawingFrameCutsDrawings) {
  Playback p;
  p.dc.mapping.world = XForm{1, 0, 0, 1, 0, 100};
  p.play({plus_header(), set_world({2, 0, 0, 2, 0, 0}), clip_rect(0, 0, 0, 5, 5)});
  const EmfPlusDrawFrame frame = current_draw_frame(p.state);
  // The frame's matrix is the EMF+ world, without the device context's own world.
  EXPECT_EQ(frame.matrix, (XForm{2, 0, 0, 2, 0, 0}));
  begin_emf_plus_drawing(frame, p.dc, XForm{1, 0, 0, 1, 1, 0});
  // The extra translation (1, 0) goes first, then the scale of 2, then the DC's (0, 100): the
  // result is (2, 0, 0, 2, 2, 100).
  EXPECT_EQ(p.dc.mapping.world, (XForm{2, 0, 0, 2, 2, 100}));
  ASSERT_TRUE(p.dc.clip_polygon);
  // The 5 by 5 clip is scaled to 10 by 10 and shifted 100 down. It does not move with the extra
  // translation.
  EXPECT_EQ(*p.dc.clip_polygon, (Points{{0, 100}, {10, 100}, {10, 110}, {0, 110}}));

  // A rectangle from (0, 0) to (10, 10) in world units reaches the device as
  // (2, 100) to (22, 120) and is cut to the clip.
  draw_shape(p.dc, rect_path(0, 0, 10, 10), true, false);
  ASSERT_EQ(p.dc.drawings.size(), 1u);
  const auto box = path_segment_bounds(std::get<PathDraw>(p.dc.drawings[0]).segments);
  EXPECT_EQ(box->min_x, 2);
  EXPECT_EQ(box->max_x, 10);
  EXPECT_EQ(box->max_y, 110);
  // Restoring the latest DC save brings back the world mapping, so begin_emf_plus_drawing saved
  // the DC before it changed it.
  restore_dc(p.dc, -1);
  set_clip_polygon(p.dc, std::nullopt);
  EXPECT_EQ(p.dc.mapping.world, (XForm{1, 0, 0, 1, 0, 100}));
}

// An EMF holding one STRETCHDIBITS of a side x side bitmap.
Bytes emf_with_bitmap(std::uint32_t side) {
  // side * side pixels of 4 bytes each, all set to 0x80.
  const std::vector<std::uint8_t> rgba(4 * side * side, 0x80);
  return ts::emf_file({}, {ts::emr_stretch_dibits(
                              {0, 0, 10, 10}, {0, 0, static_cast<std::int32_t>(side), static_cast<std::int32_t>(side)},
                              0x00CC0020, ts::dib_32bpp(side, side, rgba))});
}

// An EMF holding one polyline of `points` points.
Bytes emf_with_polyline(std::size_t points) {
  std::vector<std::array<std::int32_t, 2>> p;
  // The coordinates cycle through 50 x values and 7 y values.
  for (std::size_t i = 0; i < points; ++i)
    p.push_back({static_cast<std::int32_t>(i % 50), static_cast<std::int32_t>(i % 7)});
  return ts::emf_file({}, {ts::emr_poly(EMR_POLYLINE, p)});
}

TEST(EmfPlusRecords, NestedPicturesAreChargedWhatTheyHold) {
  const Bytes big_bitmap = ts::emf_plus_metafile_image(emf_with_bitmap(100));    // 40,000 pixel bytes
  const Bytes long_path = ts::emf_plus_metafile_image(emf_with_polyline(1000));  // 1,000 commands
  Playback p;
  p.state.object_budget = 100'000;
  p.play({plus_header(), ts::emf_plus_object(0, ts::EMF_PLUS_IMAGE_OBJECT, big_bitmap)});
  ASSERT_TRUE(holds_object(p.state, 0));
  // The charge is the 40,000 pixel bytes plus 128 for the one picture item.
  EXPECT_EQ(p.state.object_sizes[0], 40'000u + 128);
  p.play({ts::emf_plus_object(1, ts::EMF_PLUS_IMAGE_OBJECT, long_path)});
  ASSERT_TRUE(holds_object(p.state, 1));
  // 1,000 commands of 28 bytes each, plus 128, come to 28,128.
  EXPECT_EQ(p.state.object_sizes[1], 1'000u * sizeof(PathCommand) + 128);
  p.play({ts::emf_plus_object(2, ts::EMF_PLUS_IMAGE_OBJECT, big_bitmap),
          ts::emf_plus_object(3, ts::EMF_PLUS_IMAGE_OBJECT, long_path),
          ts::emf_plus_object(4, ts::EMF_PLUS_IMAGE_OBJECT, long_path)});
  // 68,256 are already charged. Another 40,128 would reach 108,384, which is past the budget of
  // 100,000. Slot 3 fits at 96,384, and slot 4 would reach 124,512.
  EXPECT_FALSE(holds_object(p.state, 2));  // 40,128 more would pass 100,000
  EXPECT_TRUE(holds_object(p.state, 3));
  EXPECT_FALSE(holds_object(p.state, 4));
  EXPECT_EQ(p.state.object_bytes, 40'128u + 2 * 28'128u);
  // Replacing an object gives its bytes back first.
  p.play({ts::emf_plus_object(0, ts::EMF_PLUS_IMAGE_OBJECT, long_path)});
  EXPECT_TRUE(holds_object(p.state, 0));
  EXPECT_EQ(p.state.object_bytes, 3 * 28'128u);
}

TEST(EmfPlusRecords, PictureCharge) {
  auto pattern = std::make_shared<PicturePattern>();
  pattern->pixels.resize(64);
  MetafilePicture picture;
  PathItem path;
  path.commands.resize(10);
  path.clip = std::vector<PictureClipRect>(2);
  picture.items.push_back(path);
  picture.items.push_back(PatternPathItem{false, pattern, std::nullopt, std::vector<PathCommand>(3)});
  picture.items.push_back(PatternPathItem{false, pattern, std::nullopt, std::vector<PathCommand>(1)});
  BitmapItem bitmap;
  bitmap.pixels.resize(400);
  picture.items.push_back(bitmap);
  TextItem text;
  text.run.text = "abc";
  text.run.family = "Arial";
  text.run.advances = {1, 2, 3};
  picture.items.push_back(text);
  const EmfPlusObject image = std::make_shared<const EmfPlusImage>(picture);
  // Five items at 128 each. There are 14 commands at 28 each and 2 clip rectangles at 16 each. The
  // shared pattern's 64 pixels are charged once. Then come 400 bitmap bytes, and for the text 3
  // bytes of text, 5 of family name and 12 for three advances.
  EXPECT_EQ(emf_plus_object_bytes(image), 5 * 128 + 14 * 28 + 2 * 16 + 64 + 400 + 3 + 5 + 12);
  // Each path segment is charged 56 bytes, and a pen is charged nothing.
  EXPECT_EQ(emf_plus_object_bytes(EmfPlusPath{std::vector<PathSegment>(3)}), 3 * 56u);
  EXPECT_EQ(emf_plus_object_bytes(EmfPlusPen{}), 0u);
}

}  // namespace
}  // namespace vantrel::metafile
