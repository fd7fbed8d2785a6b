// The EMF player: recognising the data, the header geometry, the record loop
// and its dispatch table, the poly records, and whole files played into pictures.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "player/emf_records.hpp"
#include "player/poly_records.hpp"
#include "record_cases.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/metafile/player.hpp"

namespace vantrel::metafile {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes v little-endian over four existing bytes at offset at, so the vector must already hold at
// + 4 bytes.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Joins byte blocks in order; the tests use it to splice extra bytes into a built file.
Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A header whose frame is unusable (no reference millimetres), so the bounds give the geometry.
ts::EmfHeaderFields bounds_header(std::int32_t right, std::int32_t bottom) {
  ts::EmfHeaderFields h;
  h.bounds = {0, 0, right, bottom};
  h.device_millimetres = {0, 0};
  return h;
}

// Builds an EMR_RECTANGLE record with the box given as left, top, right, bottom. Played, it gives
// one PathItem made of a Move, three Lines and a Close.
Bytes rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
  return ts::emr_rect(EMR_RECTANGLE, l, t, r, b);
}

// A failed playback counts as zero items, so tests can compare counts without first checking for a
// picture.
std::size_t items_of(const std::optional<MetafilePicture>& picture) {
  return picture ? picture->items.size() : 0;
}

TEST(EmfPlayer, Recognition) {
  struct Case {
    const char* name;
    Bytes bytes;
    MetafileFormat format;
  };
  Bytes emf = ts::emf_file({}, {});
  // Both buffers start with record type 1 but carry no signature. At 44 bytes the wrong signature
  // rejects one, at 43 bytes the length alone rejects the other, and neither is taken for WMF.
  Bytes bad_signature(44, 0);
  put32(bad_signature, 0, 1);
  Bytes short_emf(43, 0);
  put32(short_emf, 0, 1);
  // Standard WMF data is judged from six bytes. Type 1 or 2 with a header size of 9 words and a
  // version byte of 1 or 3 passes; type 3, 8 words, version 2 or a five-byte cut fails.
  const Case cases[] = {
      {"EMF", emf, MetafileFormat::Emf},
      {"EMF, wrong signature", bad_signature, MetafileFormat::None},
      {"type 1 below 44 bytes, not WMF", short_emf, MetafileFormat::None},
      {"placeable WMF", {0xD7, 0xCD, 0xC6, 0x9A}, MetafileFormat::Wmf},
      {"standard WMF, memory", {1, 0, 9, 0, 0, 3}, MetafileFormat::Wmf},
      {"standard WMF, disk, version 1", {2, 0, 9, 0, 0, 1}, MetafileFormat::Wmf},
      {"WMF with 8 header words", {1, 0, 8, 0, 0, 3}, MetafileFormat::None},
      {"WMF of type 3", {3, 0, 9, 0, 0, 3}, MetafileFormat::None},
      {"WMF, version 2", {1, 0, 9, 0, 0, 2}, MetafileFormat::None},
      {"WMF header cut to 5 bytes", {1, 0, 9, 0, 0}, MetafileFormat::None},
      {"three bytes", {1, 0, 0}, MetafileFormat::None},
      {"PNG", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, MetafileFormat::None},
  };
  for (const Case& c : cases) EXPECT_EQ(metafile_format(c.bytes), c.format) << c.name;
  // Data that is not recognised gives no picture at all.
  EXPECT_FALSE(play_metafile(bad_signature));
  EXPECT_FALSE(play_metafile(Bytes{1, 0, 9, 0, 0, 3}));  // a WMF header without records
}

TEST(EmfPlayer, RecordsStartAtTheLargerOfHeaderSizeAnd88) {
  Bytes nsize80 = ts::emf_file(bounds_header(100, 100), {rect(0, 0, 10, 10)});
  // The header size field at offset 4 is lowered to 80. Records are still read from 88, so the
  // rectangle plays.
  put32(nsize80, 4, 80);
  EXPECT_EQ(items_of(play_metafile(nsize80)), 1u);

  // At 108 a header of 108 bytes; at 88 a malformed record header that would end playback.
  Bytes base = ts::emf_file(bounds_header(100, 100), {rect(0, 0, 10, 10)});
  // Twenty bytes forming a rectangle record header with size 6 are inserted at 88, and the header
  // size is raised to 108 = 88 + 20. Starting at 108 skips them and reaches the real rectangle.
  Bytes padding(20, 0);
  put32(padding, 0, EMR_RECTANGLE);
  put32(padding, 4, 6);
  Bytes nsize108 = concat({Bytes(base.begin(), base.begin() + 88), padding, Bytes(base.begin() + 88, base.end())});
  put32(nsize108, 4, 108);
  EXPECT_EQ(items_of(play_metafile(nsize108)), 1u);
}

TEST(EmfPlayer, MalformedRecordHeaderEndsPlaybackAndKeepsWhatCameBefore) {
  // A size of 6 is shorter than the 8-byte record header, and 4096 runs past the data; 10 is
  // rejected as well. Each stops playback at the middle record, keeping the first rectangle and
  // never reaching the third.
  for (const std::uint32_t bad_size : {6u, 10u, 4096u}) {
    Bytes broken = rect(20, 20, 30, 30);
    put32(broken, 4, bad_size);
    const Bytes file = ts::emf_file(bounds_header(100, 100), {rect(0, 0, 10, 10), broken, rect(40, 40, 50, 50)});
    const auto picture = play_metafile(file);
    ASSERT_TRUE(picture) << bad_size;
    EXPECT_EQ(picture->items.size(), 1u) << bad_size;
  }
}

TEST(EmfPlayer, EofFirstGivesNoPictureAndUnknownRecordsAreSkipped) {
  // A file whose first record ends playback yields no picture. A file of only non-drawing records
  // instead gives an empty picture.
  EXPECT_FALSE(play_metafile(ts::emf_file(bounds_header(100, 100), {})));
  const Bytes unknown = ts::EmfRecord(200).u32(1).u32(2).bytes();
  // Type 200 and a second EMR_HEADER inside the record stream are both skipped, so the rectangles
  // on either side give two items.
  const Bytes skipped = ts::EmfRecord(EMR_HEADER).u32(1).bytes();
  EXPECT_EQ(items_of(play_metafile(
                ts::emf_file(bounds_header(100, 100), {rect(0, 0, 10, 10), unknown, skipped, rect(5, 5, 9, 9)}))),
            2u);
}

TEST(EmfPlayer, HeaderGeometry) {
  ts::EmfHeaderFields frame;
  // Frame 2540 is in hundredths of a millimetre, which is 25.4 mm or one inch, and one inch is 72
  // points.
  frame.frame = {0, 0, 2540, 2540};
  frame.bounds = {0, 0, 0, 0};
  auto picture = play_metafile(ts::emf_file(frame, {rect(0, 0, 10, 10)}));
  ASSERT_TRUE(picture);
  EXPECT_FLOAT_EQ(picture->width, 72);
  EXPECT_FLOAT_EQ(picture->height, 72);

  ts::EmfHeaderFields no_mm = bounds_header(100, 50);
  // The same frame without device millimetres cannot be used, so the bounds of 100 by 50 give the
  // size.
  no_mm.frame = {0, 0, 2540, 2540};
  picture = play_metafile(ts::emf_file(no_mm, {rect(0, 0, 10, 10)}));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 100);
  EXPECT_EQ(picture->height, 50);

  ts::EmfHeaderFields none = bounds_header(0, 0);
  // With neither frame nor bounds, the extent of what is drawn sets the size: rect (10, 10, 30,
  // 20) gives 20 by 10, and its corner becomes the picture origin.
  none.frame = {0, 0, 0, 0};
  picture = play_metafile(ts::emf_file(none, {rect(10, 10, 30, 20)}));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 20);
  EXPECT_EQ(picture->height, 10);
  const auto& first = std::get<PathItem>(picture->items.at(0)).commands.at(0);
  EXPECT_EQ(first.points[0], (PicturePoint{0, 0}));  // measured from the drawn corner

  // Non-drawing records alone give a picture with no items and zero size, rather than no picture.
  picture = play_metafile(ts::emf_file(none, {ts::emr_u32(EMR_SETMAPMODE, 1), ts::emr_empty(EMR_SAVEDC)}));
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->items.empty());
  EXPECT_EQ(picture->width, 0);
  EXPECT_EQ(picture->height, 0);
}

TEST(EmfPlayer, FrameScalesDeviceUnitsToPoints) {
  // 1920 px over 508 mm: 0.0378 px per 0.01 mm; a frame of 2540 is 96 px and 72 pt.
  ts::EmfHeaderFields h;
  h.frame = {0, 0, 2540, 2540};
  h.device_pixels = {1920, 1920};
  h.device_millimetres = {508, 508};
  const auto picture = play_metafile(ts::emf_file(h, {rect(0, 0, 48, 48)}));
  ASSERT_TRUE(picture);
  const auto& commands = std::get<PathItem>(picture->items.at(0)).commands;
  // The rectangle's far corner (48, 48) is the third command, after Move and Line. At 0.75 pt per
  // px, 48 px is 36 pt.
  EXPECT_NEAR(commands.at(2).points[0].x, 36, 1e-4);
  EXPECT_NEAR(commands.at(2).points[0].y, 36, 1e-4);
}

TEST(EmfPlayer, ShortCommentCarryingEmfPlusIsIgnored) {
  // A 12-byte comment holding only its first data word is ignored, and playback continues to the
  // rectangle. A longer comment starting with the EMF+ bytes below is also passed over.
  const Bytes comment = ts::EmfRecord(EMR_COMMENT).u32(0x2B464D45).bytes();
  ASSERT_EQ(comment.size(), 12u);
  const auto picture = play_metafile(ts::emf_file(bounds_header(100, 100), {comment, rect(0, 0, 10, 10)}));
  EXPECT_EQ(items_of(picture), 1u);
  const std::uint8_t plus[] = {'E', 'M', 'F', '+', 1, 0x40, 0, 0};
  EXPECT_EQ(items_of(play_metafile(
                ts::emf_file(bounds_header(100, 100), {ts::emr_comment(plus), rect(0, 0, 10, 10)}))),
            1u);
}

TEST(EmfPlayer, DrawingLimitKeepsEverythingBeforeIt) {
  // Two more rectangles than MAX_DRAW_RECORDS are given, and the picture still comes back holding
  // exactly the limit of items.
  std::vector<Bytes> records(MAX_DRAW_RECORDS + 2, rect(0, 0, 10, 10));
  const auto picture = play_metafile(ts::emf_file(bounds_header(100, 100), records));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->items.size(), MAX_DRAW_RECORDS);
}

TEST(EmfPlayer, PolyPointLimits) {
  // Builds a 16-bit polyline record: 28 bytes of fixed fields with the point count at offset 24,
  // then 4 bytes per point.
  auto poly16 = [](std::uint32_t count) {
    Bytes r(28 + 4 * std::size_t{count}, 0);
    put32(r, 0, EMR_POLYLINE16);
    put32(r, 4, static_cast<std::uint32_t>(r.size()));
    put32(r, 24, count);
    return r;
  };
  // Two million points are the most accepted; one more fails the whole record.
  const auto at_limit = read_poly_record(poly16(2'000'000), false);
  ASSERT_TRUE(at_limit);
  EXPECT_EQ(at_limit->size(), 2'000'000u);
  EXPECT_FALSE(read_poly_record(poly16(2'000'001), false));

  // The polypoly limit applies to the total. 1,000,000 + 1,000,001 is one over two million, and
  // 0xFFFFFFFF + 2 would wrap to 1 in 32-bit arithmetic; both are rejected.
  const std::uint32_t too_many[] = {1'000'000, 1'000'001};
  EXPECT_FALSE(read_polypoly_record(ts::emr_polypoly(EMR_POLYPOLYLINE16, too_many, {}, false), false));
  const std::uint32_t overflow[] = {0xFFFFFFFF, 2};
  EXPECT_FALSE(read_polypoly_record(ts::emr_polypoly(EMR_POLYPOLYGON, overflow, {}), true));
  // Three points are split as 2 and 1, and the 16-bit form keeps the sign of -5.
  const std::array<std::int32_t, 2> points[] = {{0, 0}, {5, -5}, {1, 0}};
  const std::uint32_t counts[] = {2, 1};
  const auto poly = read_polypoly_record(ts::emr_polypoly(EMR_POLYPOLYGON16, counts, points, false), false);
  ASSERT_TRUE(poly);
  EXPECT_EQ(poly->points.at(1).y, -5);
  EXPECT_EQ(poly->counts, (std::vector<std::uint32_t>{2, 1}));
}

// One record alone as EMF data after a dummy header: the loop sees only it.
std::uint64_t play_alone(DeviceContext& dc, const Bytes& record) {
  EmfPlusState plus = new_emf_plus_state(false, {0, 0}, {0, 0});
  // Returns how many records the loop counted as played.
  return play_emf_records(dc, plus, record, 0);
}

// Truncates a record to length bytes and rewrites its size field to match. Below 8 bytes there is
// no complete header to rewrite.
Bytes cut_record(const Bytes& record, std::size_t length) {
  Bytes out(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length));
  if (length >= 8) put32(out, 4, static_cast<std::uint32_t>(length));
  return out;
}

// Each case from record_cases is played twice. Played whole, it must change the described device
// context; cut four bytes short of what it needs, it must still count as played but leave the
// context exactly as prepared.
TEST(EmfPlayer, DispatchTable) {
  const std::string untouched = describe(prepared());
  std::set<std::uint32_t> types;
  for (const Case& c : cases()) {
    const std::uint32_t type = core::ByteReader(c.record).u32le_at(0).value_or(0);
    types.insert(type);
    EXPECT_LE(emf_record_needs(type), c.needs) << c.name;  // a record may need data past the fixed fields
    DeviceContext full = prepared();
    EXPECT_EQ(play_alone(full, c.record), 1u) << c.name;
    EXPECT_NE(describe(full), untouched) << c.name;
    DeviceContext cut = prepared();
    const std::uint64_t played = play_alone(cut, cut_record(c.record, c.needs - 4));
    EXPECT_EQ(played, c.needs > 8 ? 1u : 0u) << c.name;  // an 8-byte record cut to 4 is a malformed header
    EXPECT_EQ(describe(cut), untouched) << c.name;
  }
  // EMR_EOF ends the loop uncounted; EMR_COMMENT is counted.
  const Bytes after_eof = concat({ts::emr_empty(EMR_EOF), rect(0, 0, 10, 10)});
  DeviceContext eof = prepared();
  EXPECT_EQ(play_alone(eof, after_eof), 0u);
  EXPECT_EQ(describe(eof), untouched);
  EXPECT_EQ(emf_record_needs(EMR_EOF), 8u);
  types.insert(EMR_EOF);
  const std::uint8_t data[] = {1, 2, 3, 4};
  DeviceContext comment = prepared();
  EXPECT_EQ(play_alone(comment, ts::emr_comment(data)), 1u);
  EXPECT_EQ(emf_record_needs(EMR_COMMENT), 16u);
  types.insert(EMR_COMMENT);
  // The cases plus EMR_EOF and EMR_COMMENT cover 64 distinct types, and scanning types 0 to 299
  // finds 64 with a nonzero need. A new dispatched type below 300 without a case breaks that
  // match.
  EXPECT_EQ(types.size(), 64u);
  std::uint32_t dispatched = 0;
  for (std::uint32_t t = 0; t < 300; ++t) dispatched += emf_record_needs(t) != 0 ? 1 : 0;
  EXPECT_EQ(dispatched, 64u);
}

TEST(EmfPlayer, WholeFilePlaysToItsItems) {
  const std::uint8_t checker[] = {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255};
  const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 255};
  const std::array<std::int32_t, 4> region[] = {{0, 0, 60, 100}};
  ts::EmfFont font;
  font.face = u"DejaVu Sans";
  font.height = -16;
  // One file exercises state carried between records: the selected brush and pen, a saved and
  // restored clip, a path bracket, a pattern brush with the null pen, a stretched bitmap, a font
  // with a text colour, and a region clip. Together they yield seven items in record order.
  const std::vector<Bytes> records = {
      ts::emr_create_brush_indirect(1, 0, 0x0000FF),  // red
      ts::emr_u32(EMR_SELECTOBJECT, 1),
      ts::emr_create_pen(2, 0, 2, 0xFF0000),  // blue, 2 units
      ts::emr_u32(EMR_SELECTOBJECT, 2),
      rect(10, 10, 50, 30),
      ts::emr_empty(EMR_SAVEDC),
      ts::emr_rect(EMR_INTERSECTCLIPRECT, 0, 0, 100, 50),
      ts::emr_rect(EMR_ELLIPSE, 60, 10, 80, 30),
      ts::emr_u32(EMR_RESTOREDC, static_cast<std::uint32_t>(-1)),
      ts::emr_empty(EMR_BEGINPATH),
      ts::emr_point(EMR_MOVETOEX, 0, 60),
      ts::emr_point(EMR_LINETO, 40, 60),
      ts::emr_point(EMR_LINETO, 40, 90),
      ts::emr_empty(EMR_CLOSEFIGURE),
      ts::emr_empty(EMR_ENDPATH),
      ts::emr_empty(EMR_FILLPATH),
      ts::emr_pattern_brush(EMR_CREATEDIBPATTERNBRUSHPT, 3, 0, ts::dib_32bpp(2, 2, checker)),
      ts::emr_u32(EMR_SELECTOBJECT, 3),
      ts::emr_u32(EMR_SELECTOBJECT, 0x80000008),  // NULL_PEN
      rect(100, 0, 120, 20),
      ts::emr_stretch_dibits({130, 0, 4, 2}, {0, 0, 2, 1}, 0xCC0020, ts::dib_32bpp(2, 1, pixels)),
      ts::emr_ext_create_font(4, font),
      ts::emr_u32(EMR_SELECTOBJECT, 4),
      ts::emr_u32(EMR_SETTEXTCOLOR, 0x00FF00),
      ts::emr_ext_text_out_w({10, 70, 0x100}, u"Hi"),
      ts::emr_ext_select_clip_rgn(5, region),
      ts::emr_u32(EMR_SELECTOBJECT, 1),
      rect(0, 0, 10, 10),
  };
  // Bounds of 200 by 100 with an unusable frame keep device coordinates unchanged, so the commands
  // below repeat the record coordinates exactly.
  const auto picture = play_metafile(ts::emf_file(bounds_header(200, 100), records));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 200);
  EXPECT_EQ(picture->height, 100);
  ASSERT_EQ(picture->items.size(), 7u);
  auto line = [](float x, float y) { return PathCommand{PathCommandKind::Line, {PicturePoint{x, y}}}; };
  auto move = [](float x, float y) { return PathCommand{PathCommandKind::Move, {PicturePoint{x, y}}}; };
  const PathCommand close{PathCommandKind::Close, {}};

  const auto& box = std::get<PathItem>(picture->items[0]);
  EXPECT_EQ(box.fill, model::pack_rgba(255, 0, 0, 255));
  EXPECT_EQ(box.stroke, (PictureStroke{model::pack_rgba(0, 0, 255, 255), 2}));
  EXPECT_FALSE(box.clip);
  EXPECT_EQ(box.commands, (std::vector<PathCommand>{move(10, 10), line(50, 10), line(50, 30), line(10, 30), close}));

  // The ellipse in (60, 10, 80, 30) starts at its right middle, (80, 20), and is built from
  // Cubics. It alone keeps the intersected clip, because RESTOREDC with -1 returns to the state
  // saved before that clip.
  const auto& ellipse = std::get<PathItem>(picture->items[1]);
  ASSERT_TRUE(ellipse.clip);
  EXPECT_EQ(*ellipse.clip, (std::vector<PictureClipRect>{{0, 0, 100, 50}}));
  EXPECT_EQ(ellipse.commands.front(), move(80, 20));
  EXPECT_EQ(ellipse.commands.back(), close);
  EXPECT_EQ(ellipse.commands.at(1).kind, PathCommandKind::Cubic);

  // FILLPATH fills the closed figure with the red brush and draws no outline, even though the blue
  // pen is still selected.
  const auto& path = std::get<PathItem>(picture->items[2]);
  EXPECT_EQ(path.fill, model::pack_rgba(255, 0, 0, 255));
  EXPECT_FALSE(path.stroke);
  EXPECT_FALSE(path.clip);
  EXPECT_EQ(path.commands, (std::vector<PathCommand>{move(0, 60), line(40, 60), line(40, 90), close}));

  // With the pattern brush and NULL_PEN selected, the rectangle becomes a PatternPathItem whose 2
  // by 2 tile keeps the DIB's pixels as given.
  const auto& pattern = std::get<PatternPathItem>(picture->items[3]);
  ASSERT_NE(pattern.pattern, nullptr);
  EXPECT_EQ(pattern.pattern->width, 2u);
  EXPECT_EQ(pattern.pattern->pixels, Bytes(std::begin(checker), std::end(checker)));
  EXPECT_EQ(pattern.commands.front(), move(100, 0));

  // Destination (130, 0, 4, 2) keeps its device size of 4 by 2, while pixel_width records the
  // 2-pixel-wide source.
  const auto& bitmap = std::get<BitmapItem>(picture->items[4]);
  EXPECT_EQ(bitmap.x, 130);
  EXPECT_EQ(bitmap.width, 4);
  EXPECT_EQ(bitmap.height, 2);
  EXPECT_EQ(bitmap.pixel_width, 2u);
  EXPECT_EQ(bitmap.pixels, Bytes(std::begin(pixels), std::end(pixels)));

  // The run takes its family and height from the selected font, its colour from EMR_SETTEXTCOLOR
  // and its origin from the record's reference point. The region clip is selected only after it,
  // so the run has no clip.
  const MetafileTextRun& text = std::get<TextItem>(picture->items[5]).run;
  EXPECT_EQ(text.text, "Hi");
  EXPECT_EQ(text.family, "DejaVu Sans");
  EXPECT_EQ(text.height, -16);
  EXPECT_EQ(text.text_color, model::pack_rgba(0, 255, 0, 255));
  EXPECT_EQ(text.origin_x, 10);
  EXPECT_EQ(text.origin_y, 70);
  EXPECT_FALSE(text.clip);

  // The region clip applies to this last rectangle as a single rect, and reselecting object 1
  // brings back the red brush.
  const auto& clipped = std::get<PathItem>(picture->items[6]);
  EXPECT_EQ(clipped.clip, (PictureClip{std::vector<PictureClipRect>{{0, 0, 60, 100}}}));
  EXPECT_EQ(clipped.fill, model::pack_rgba(255, 0, 0, 255));
}

}  // namespace
}  // namespace vantrel::metafile
