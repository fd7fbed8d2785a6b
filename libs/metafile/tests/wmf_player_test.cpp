// The WMF player: the placeable and standard headers with their failures, the
// set-up under a placeable header, the record loop (its end, the viewport
// extent taken over from the first window extent), the header geometry, and
// text, blits and patterns of whole files played into pictures.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "vantrel/core/byte_reader.hpp"
#include "vantrel/metafile/player.hpp"
#include "wmf/wmf_player.hpp"
#include "wmf_record_cases.hpp"

namespace vantrel::metafile {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes v little-endian at byte offset at. The caller must keep at+1 inside the buffer.
void put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

Bytes rectangle(std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b) {
  return ts::wmf_rect(META_RECTANGLE, l, t, r, b);
}

// A placeable header whose box runs from (0,0) to (right,bottom), with the given units per inch.
ts::WmfPlaceable placeable(std::int16_t right, std::int16_t bottom, std::uint16_t units) {
  return {0, 0, right, bottom, units};
}

TEST(WmfPlayer, HeaderFailures) {
  // The four bytes of the placeable key alone, used at the end of the test.
  const Bytes key = {0xD7, 0xCD, 0xC6, 0x9A};
  Bytes placeable_only = ts::wmf_file({rectangle(0, 0, 10, 10)}, placeable(100, 100, 1440));
  Bytes small_header = ts::wmf_file({rectangle(0, 0, 10, 10)});
  // The 16-bit word at byte offset 2 holds the standard header size in words. Setting it to 8
  // gives the failing case named below.
  put16(small_header, 2, 8);
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // The lengths 13, 22 and 25 cut the file just short of the 14 bytes needed to read the placeable
  // box, right after the placeable header, and 3 bytes into the standard header. Dropping the last
  // 12 bytes leaves the rectangle record incomplete.
  const Case cases[] = {
      {"three bytes", {1, 0, 9}},
      {"placeable key, 13 bytes", Bytes(placeable_only.begin(), placeable_only.begin() + 13)},
      {"placeable header, no standard header", Bytes(placeable_only.begin(), placeable_only.begin() + 22)},
      {"placeable header, 3 bytes of standard header", Bytes(placeable_only.begin(), placeable_only.begin() + 25)},
      {"header of 8 words", small_header},
      {"first record META_EOF", ts::wmf_file({})},
      {"first record cut short", Bytes(placeable_only.begin(), placeable_only.end() - 12)},
  };
  for (const Case& c : cases) {
    // Each case must fail in the WMF player and also in the format-detecting entry point.
    EXPECT_FALSE(play_wmf(c.bytes)) << c.name;
    EXPECT_FALSE(play_metafile(c.bytes)) << c.name;
  }
  // 14 bytes of placeable header read the box; the units default to 1440.
  EXPECT_FALSE(play_wmf(key));
}

TEST(WmfPlayer, PlaceableHeaderSetsUpPoints) {
  struct Case {
    const char* name;
    ts::WmfPlaceable header;
    double width, height;
  };
  const Case cases[] = {
      {"1440 per inch", placeable(1440, 720, 1440), 72, 36},
      {"0 per inch reads 1440", placeable(1440, 720, 0), 72, 36},
      {"720 per inch", placeable(1440, 720, 720), 144, 72},
      {"offset box", {-100, 50, 620, 410, 720}, 72, 36},
  };
  for (const Case& c : cases) {
    // A single harmless record is enough to make a file that plays.
    const auto wmf = play_wmf(ts::wmf_file({ts::wmf_u16(META_SETBKMODE, 1)}, c.header));
    ASSERT_TRUE(wmf) << c.name;
    EXPECT_EQ(wmf->kind, WmfGeometryKind::Placeable) << c.name;
    // Points are the box extent × 72 / units. At 1440 per inch, 1440×72/1440 = 72 and 720 gives
    // 36. At 720 per inch the result is 144×72. The offset box is 720×360 at 720 per inch, which
    // gives 72×36. A units value of 0 is read as 1440.
    EXPECT_EQ(wmf->points.x, c.width) << c.name;
    EXPECT_EQ(wmf->points.y, c.height) << c.name;
    const MappingState& m = wmf->dc.mapping;
    EXPECT_EQ(m.map_mode, MM_ANISOTROPIC) << c.name;
    // The window takes the box: its origin is the box's top-left corner and its extent is the box
    // size. The viewport extent and device bounds take the size in points.
    EXPECT_EQ(m.window_origin.x, c.header.left) << c.name;
    EXPECT_EQ(m.window_origin.y, c.header.top) << c.name;
    EXPECT_EQ(m.window_extent.x, c.header.right - c.header.left) << c.name;
    EXPECT_EQ(m.viewport_extent.x, c.width) << c.name;
    EXPECT_EQ(m.viewport_extent.y, c.height) << c.name;
    ASSERT_TRUE(wmf->dc.device_bounds) << c.name;
    EXPECT_EQ(*wmf->dc.device_bounds, (DeviceRect{0, 0, c.width, c.height})) << c.name;
    // Under a valid placeable header the pattern scale is 0.75. Without one it stays 1.0, as the
    // next test checks.
    EXPECT_EQ(wmf->dc.pattern_scale, 0.75) << c.name;
    // Extents set from the header do not count as set by records, so a later window extent record
    // is not taken over into the viewport.
    EXPECT_FALSE(wmf->dc.window_extent_set || wmf->dc.viewport_extent_set) << c.name;
  }

  // The picture is in points: the box's right half is 36 points wide.
  const auto picture = play_metafile(ts::wmf_file({rectangle(720, 0, 1440, 720)}, placeable(1440, 720, 1440)));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 72);
  EXPECT_EQ(picture->height, 36);
  const auto& commands = std::get<PathItem>(picture->items.at(0)).commands;
  // The rectangle spans 720..1440 of a 1440-unit box, which maps to 36..72 points. Commands 0 and
  // 2 hold opposite corners.
  EXPECT_EQ(commands.at(0).points[0], (PicturePoint{36, 0}));
  EXPECT_EQ(commands.at(2).points[0], (PicturePoint{72, 36}));
}

TEST(WmfPlayer, EmptyPlaceableBoxIsIgnoredAndRecordsStillPlay) {
  // A box of zero width or negative height is ignored. The mapping stays MM_TEXT and the pattern
  // scale stays 1.0.
  for (const ts::WmfPlaceable header : {placeable(0, 720, 1440), placeable(1440, -5, 1440)}) {
    const Bytes file = ts::wmf_file({rectangle(10, 10, 30, 20)}, header);
    const auto wmf = play_wmf(file);
    ASSERT_TRUE(wmf);
    EXPECT_EQ(wmf->kind, WmfGeometryKind::None);
    EXPECT_EQ(wmf->dc.mapping.map_mode, MM_TEXT);
    EXPECT_EQ(wmf->dc.pattern_scale, 1.0);
    const auto picture = play_metafile(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->items.size(), 1u);
    // With no header size, the picture size comes from the drawing: 30−10 = 20 wide and 20−10 = 10
    // tall.
    EXPECT_EQ(picture->width, 20);  // measured from the drawing
    EXPECT_EQ(picture->height, 10);
  }
}

TEST(WmfPlayer, RecordLoopEnds) {
  // Only unknown functions: a picture without drawings.
  const Bytes unknown = ts::WmfRecord(0x0231).u16(1).u16(2).bytes();  // META_SETMAPPERFLAGS
  const auto only_unknown = play_metafile(ts::wmf_file({unknown, ts::wmf_empty(0x0F00)}));
  ASSERT_TRUE(only_unknown);
  EXPECT_TRUE(only_unknown->items.empty());

  // A malformed record header ends the loop and keeps what came before.
  for (const std::uint32_t words : {0u, 2u, 4096u}) {
    Bytes broken = rectangle(20, 20, 30, 30);
    broken[0] = static_cast<std::uint8_t>(words);
    broken[1] = static_cast<std::uint8_t>(words >> 8);
    const auto picture =
        play_metafile(ts::wmf_file({rectangle(0, 0, 10, 10), broken, rectangle(40, 40, 50, 50)}));
    ASSERT_TRUE(picture) << words;
    EXPECT_EQ(picture->items.size(), 1u) << words;
  }
  // META_EOF in the middle ends the loop.
  const auto eof = play_metafile(ts::wmf_file({rectangle(0, 0, 10, 10), ts::wmf_empty(0), rectangle(5, 5, 9, 9)}));
  ASSERT_TRUE(eof);
  EXPECT_EQ(eof->items.size(), 1u);
  // A function that needs 3 words, cut to 2, is a malformed record: nothing plays.
  Bytes save = ts::wmf_empty(META_SAVEDC);
  save[0] = 2;
  save.resize(4);
  // Unlike the broken second record above, this cut record comes first, and the whole play fails.
  EXPECT_FALSE(play_wmf(ts::wmf_file({save, rectangle(0, 0, 10, 10)})));
}

TEST(WmfPlayer, DrawingLimitEndsTheLoop) {
  // Two more rectangles than the limit. Exactly MAX_DRAW_RECORDS items remain, so the extra
  // records are not played.
  std::vector<Bytes> records(MAX_DRAW_RECORDS + 2, rectangle(0, 0, 10, 10));
  const auto picture = play_metafile(ts::wmf_file(records));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->items.size(), MAX_DRAW_RECORDS);
}

TEST(WmfPlayer, ViewportExtentTakenOverFromTheFirstWindowExtent) {
  const Bytes window = ts::wmf_point(META_SETWINDOWEXT, 200, -100);
  struct Case {
    const char* name;
    std::vector<Bytes> records;
    core::Point window, viewport;
  };
  // The first window extent is copied to the viewport as an absolute value, so -100 becomes 100.
  // This happens only when no viewport extent was set before it. A second window extent changes
  // only the window, and a viewport extent set afterwards replaces the copied one.
  const Case cases[] = {
      {"taken over, absolute", {window}, {200, -100}, {200, 100}},
      {"viewport set first", {ts::wmf_point(META_SETVIEWPORTEXT, 50, 60), window}, {200, -100}, {50, 60}},
      {"second window extent", {window, ts::wmf_point(META_SETWINDOWEXT, 400, 300)}, {400, 300}, {200, 100}},
      {"viewport set after", {window, ts::wmf_point(META_SETVIEWPORTEXT, 50, 60)}, {200, -100}, {50, 60}},
  };
  for (const Case& c : cases) {
    const auto wmf = play_wmf(ts::wmf_file(c.records));
    ASSERT_TRUE(wmf) << c.name;
    EXPECT_EQ(wmf->dc.mapping.window_extent.x, c.window.x) << c.name;
    EXPECT_EQ(wmf->dc.mapping.window_extent.y, c.window.y) << c.name;
    EXPECT_EQ(wmf->dc.mapping.viewport_extent.x, c.viewport.x) << c.name;
    EXPECT_EQ(wmf->dc.mapping.viewport_extent.y, c.viewport.y) << c.name;
  }
  // Under a valid placeable header the viewport keeps the size in points.
  const auto wmf = play_wmf(ts::wmf_file({window}, placeable(1440, 720, 1440)));
  ASSERT_TRUE(wmf);
  // The header's 72×36 points stay in place even though a window extent record follows.
  EXPECT_EQ(wmf->dc.mapping.viewport_extent.x, 72);
  EXPECT_EQ(wmf->dc.mapping.viewport_extent.y, 36);
}

TEST(WmfPlayer, HeaderGeometry) {
  const Bytes anisotropic = ts::wmf_u16(META_SETMAPMODE, MM_ANISOTROPIC);
  const Bytes isotropic = ts::wmf_u16(META_SETMAPMODE, MM_ISOTROPIC);
  const Bytes box = rectangle(0, 0, 10, 10);
  struct Case {
    const char* name;
    std::optional<ts::WmfPlaceable> header;
    std::vector<Bytes> records;
    WmfGeometryKind kind;
    core::Point origin, size, points;
  };
  // Under a placeable header the device size is the size in points unless viewport records give
  // 144×72 at (10, 20); the points stay 72×36 either way. In text mode the size is the box extent,
  // 1540−100 = 1440 by 770−50 = 720. A viewport of zero width turns the kind to None.
  const Case cases[] = {
      {"placeable, no viewport record", placeable(1440, 720, 1440), {box}, WmfGeometryKind::Placeable,
       {0, 0}, {72, 36}, {72, 36}},
      {"placeable, isotropic", placeable(1440, 720, 1440), {isotropic}, WmfGeometryKind::Placeable,
       {0, 0}, {72, 36}, {72, 36}},
      {"placeable, viewport record",
       placeable(1440, 720, 1440),
       {ts::wmf_point(META_SETVIEWPORTORG, 10, 20), ts::wmf_point(META_SETVIEWPORTEXT, 144, 72)},
       WmfGeometryKind::Placeable, {10, 20}, {144, 72}, {72, 36}},
      {"placeable, text mode", {{100, 50, 1540, 770, 1440}}, {ts::wmf_u16(META_SETMAPMODE, MM_TEXT)},
       WmfGeometryKind::Placeable, {0, 0}, {1440, 720}, {72, 36}},
      {"placeable, viewport of zero width", placeable(1440, 720, 1440), {ts::wmf_point(META_SETVIEWPORTEXT, 0, 72)},
       WmfGeometryKind::None, {0, 0}, {0, 72}, {72, 36}},
      {"window taken over", std::nullopt, {anisotropic, ts::wmf_point(META_SETWINDOWEXT, 200, -100)},
       WmfGeometryKind::Window, {0, 0}, {200, 100}, {200, 100}},
      {"window mapped",
       std::nullopt,
       {anisotropic, ts::wmf_point(META_SETWINDOWORG, 10, 10), ts::wmf_point(META_SETWINDOWEXT, 200, 100),
        ts::wmf_point(META_SETVIEWPORTEXT, 400, -200)},
       WmfGeometryKind::Window, {0, -200}, {400, 200}, {400, 200}},
      {"window in text mode", std::nullopt, {ts::wmf_point(META_SETWINDOWORG, 5, 5), ts::wmf_point(META_SETWINDOWEXT, 200, 100)},
       WmfGeometryKind::Window, {0, 0}, {200, 100}, {200, 100}},
      {"no window extent", std::nullopt, {anisotropic, box}, WmfGeometryKind::None, {0, 0}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    const auto wmf = play_wmf(ts::wmf_file(c.records, c.header));
    ASSERT_TRUE(wmf) << c.name;
    EXPECT_EQ(wmf->kind, c.kind) << c.name;
    EXPECT_EQ(wmf->device_origin.x, c.origin.x) << c.name;
    EXPECT_EQ(wmf->device_origin.y, c.origin.y) << c.name;
    EXPECT_EQ(wmf->device_size.x, c.size.x) << c.name;
    EXPECT_EQ(wmf->device_size.y, c.size.y) << c.name;
    EXPECT_EQ(wmf->points.x, c.points.x) << c.name;
    EXPECT_EQ(wmf->points.y, c.points.y) << c.name;
  }

  // A window picture is as big as its device size; the drawing maps into it.
  const auto picture = play_metafile(ts::wmf_file(
      {anisotropic, ts::wmf_point(META_SETWINDOWEXT, 200, 100), ts::wmf_point(META_SETVIEWPORTEXT, 100, 50),
       rectangle(0, 0, 100, 100)}));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 100);
  EXPECT_EQ(picture->height, 50);
  // The window 200×100 maps onto the viewport 100×50, halving each axis. The corner (100,100)
  // lands at (50,50), and the picture takes the 100×50 device size.
  EXPECT_EQ(std::get<PathItem>(picture->items.at(0)).commands.at(2).points[0], (PicturePoint{50, 50}));
}

// The text of the only text drawing of a file that selects a font of the charset.
std::string text_under_charset(std::uint8_t charset, const Bytes& chars) {
  ts::WmfFont font;
  font.charset = charset;
  const auto wmf = play_wmf(ts::wmf_file(
      {ts::wmf_create_font(font), ts::wmf_u16(META_SELECTOBJECT, 0), ts::wmf_text_out(5, 6, chars)}));
  if (!wmf || wmf->dc.drawings.size() != 1) return "?";
  const auto* text = std::get_if<TextDraw>(&wmf->dc.drawings[0]);
  return text && text->run ? text->run->text : "?";
}

TEST(WmfPlayer, TextUnderTheFontCharset) {
  struct Case {
    std::uint8_t charset;
    Bytes chars;
    const char* text;
  };
  const Case cases[] = {
      {204, {0xC0}, "\u0410"},
      {2, {0xC0}, "\uF0C0"},
      {128, {0x82, 0xA0}, " "},
      {0, {'a', 0xE9}, "a\u00E9"},
  };
  // The 8-bit decoding by charset holds when the font is selected through WMF records. Under
  // charset 0, 0xE9 becomes U+00E9.
  for (const Case& c : cases) EXPECT_EQ(text_under_charset(c.charset, c.chars), c.text) << int{c.charset};

  // Without a selected font the charset is 0; the run sits at (x, y) in device units.
  const std::uint8_t abc[] = {'a', 'b', 'c'};
  const auto wmf = play_wmf(ts::wmf_file({ts::wmf_text_out(5, 6, abc)}));
  ASSERT_TRUE(wmf);
  const MetafileTextRun& run = *std::get<TextDraw>(wmf->dc.drawings.at(0)).run;
  EXPECT_EQ(run.text, "abc");
  EXPECT_EQ(run.origin_x, 5);
  EXPECT_EQ(run.origin_y, 6);
  // The text-out record gives no advances, so the run has none.
  EXPECT_TRUE(run.advances.empty());
}

TEST(WmfPlayer, DibBlits) {
  // Rows top first: ten red rows above ten blue ones, stored bottom-up.
  std::vector<std::uint8_t> rgba;
  // Each row is one RGBA pixel: the first ten rows are red and the last ten blue.
  for (int row = 0; row < 20; ++row) rgba.insert(rgba.end(), {row < 10 ? std::uint8_t{255} : std::uint8_t{0}, 0,
                                                              row < 10 ? std::uint8_t{0} : std::uint8_t{255}, 255});
  const ts::DibParts tall = ts::dib_32bpp(1, 20, rgba);
  DeviceContext dc;
  // The source rectangle 1×10 starting at y=0 picks the ten rows stored first. In a bottom-up DIB
  // those are the blue rows.
  const Bytes stretch = ts::wmf_stretch_dib(0xCC0020, 0, {0, 0, 1, 10}, {0, 0, 10, 10}, tall);
  play_wmf_record(dc, META_STRETCHDIB, stretch);
  ASSERT_EQ(dc.drawings.size(), 1u);
  const auto& bottom = std::get<BitmapDraw>(dc.drawings[0]).bitmap;
  ASSERT_EQ(bottom.height, 10u);
  // Byte 4×row+2 is the blue channel of the single pixel in each row.
  for (std::size_t row = 0; row < 10; ++row) EXPECT_EQ(bottom.pixels[4 * row + 2], 255) << row;  // blue

  // WHITENESS fills without decoding: the DIB here is garbage.
  ts::DibParts garbage{Bytes(12, 0xEE), Bytes(4, 0)};
  struct Case {
    const char* name;
    Bytes record;
    std::optional<model::PackedColor> fill;
    bool bitmap;
  };
  // WHITENESS and BLACKNESS make a fill whatever the DIB holds. SRCCOPY of the 12 bytes of garbage
  // draws nothing, while SRCCOPY of a valid DIB draws a bitmap.
  const Case cases[] = {
      {"DIBBITBLT WHITENESS", ts::wmf_dib_bit_blt(0xFF0062, 0, 0, {0, 0, 4, 4}, garbage), model::OPAQUE_WHITE, false},
      {"DIBBITBLT BLACKNESS", ts::wmf_dib_bit_blt(0x42, 0, 0, {0, 0, 4, 4}, garbage), model::OPAQUE_BLACK, false},
      {"DIBBITBLT SRCCOPY, bad DIB", ts::wmf_dib_bit_blt(0xCC0020, 0, 0, {0, 0, 4, 4}, garbage), std::nullopt, false},
      {"DIBBITBLT SRCCOPY", ts::wmf_dib_bit_blt(0xCC0020, 0, 0, {0, 0, 2, 1}, small_dib()), std::nullopt, true},
      {"DIBSTRETCHBLT WHITENESS", ts::wmf_dib_stretch_blt(0xFF0062, {0, 0, 1, 1}, {0, 0, 4, 4}, garbage),
       model::OPAQUE_WHITE, false},
      {"DIBSTRETCHBLT SRCCOPY", ts::wmf_dib_stretch_blt(0xCC0020, {0, 0, 2, 1}, {0, 0, 4, 2}, small_dib()),
       std::nullopt, true},
      {"PATBLT WHITENESS", ts::wmf_pat_blt(0xFF0062, {0, 0, 4, 4}), model::OPAQUE_WHITE, false},
  };
  for (const Case& c : cases) {
    DeviceContext d;
    // The function number is the 16-bit value at byte offset 4, right after the 32-bit record
    // size.
    play_wmf_record(d, core::ByteReader(c.record).u16le_at(4).value_or(0), c.record);
    // A case that expects neither a fill nor a bitmap expects an empty context.
    if (!c.fill && !c.bitmap) {
      EXPECT_TRUE(d.drawings.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(d.drawings.size(), 1u) << c.name;
    if (c.bitmap) {
      EXPECT_TRUE(std::holds_alternative<BitmapDraw>(d.drawings[0])) << c.name;
    } else {
      EXPECT_EQ(std::get<PathDraw>(d.drawings[0]).fill, c.fill) << c.name;
    }
  }

  // SRCPAINT makes black transparent; the destination is (x, y, w, h).
  DeviceContext paint;
  play_wmf_record(paint, META_DIBBITBLT, ts::wmf_dib_bit_blt(0xEE0086, 0, 0, {3, 4, 2, 1}, small_dib()));
  const auto& blit = std::get<BitmapDraw>(paint.drawings.at(0));
  // Byte 3 is the first pixel's alpha, 0 here, and byte 7 the second pixel's alpha, 255, following
  // the SRCPAINT rule above.
  EXPECT_EQ(blit.bitmap.pixels[3], 0);
  EXPECT_EQ(blit.bitmap.pixels[7], 255);
  // The destination takes the four values in the order x, y, width, height: 3, 4, 2, 1.
  EXPECT_EQ(blit.destination.x, 3);
  EXPECT_EQ(blit.destination.y, 4);
  EXPECT_EQ(blit.destination.width, 2);
  EXPECT_EQ(blit.destination.height, 1);
}

TEST(WmfPlayer, PatternCellUnderAPlaceableHeaderIsThreeQuartersOfAPoint) {
  const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255, 255, 255, 255, 255};
  // A 2×2 pattern brush is created and selected, and then a rectangle covering the whole 1440×720
  // box becomes the one pattern item.
  const Bytes file = ts::wmf_file({ts::wmf_dib_pattern_brush(0, ts::dib_32bpp(2, 2, rgba)),
                                   ts::wmf_u16(META_SELECTOBJECT, 0), ts::wmf_u16(META_SELECTOBJECT, 0x8008),
                                   rectangle(0, 0, 1440, 720)},
                                  placeable(1440, 720, 1440));
  const auto picture = play_metafile(file);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->items.size(), 1u);
  const auto& item = std::get<PatternPathItem>(picture->items[0]);
  // The cell size equals the 0.75 pattern scale set under the placeable header, while the pattern
  // keeps its 2-pixel width.
  EXPECT_FLOAT_EQ(item.pattern->cell_width, 0.75f);
  EXPECT_FLOAT_EQ(item.pattern->cell_height, 0.75f);
  EXPECT_EQ(item.pattern->width, 2u);
}

}  // namespace
}  // namespace vantrel::metafile
