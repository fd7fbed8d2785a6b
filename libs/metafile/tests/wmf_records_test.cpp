// The WMF record handlers: each handled function against records cut short
// (below its needed size nothing changes, and at no length does a handler
// read past the record), the object table in first-free-slot order, the
// limits on points and text, and the parameter order of the shape records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vantrel/core/byte_reader.hpp"
#include "vantrel/metafile/limits.hpp"
#include "wmf/wmf_player.hpp"
#include "wmf_record_cases.hpp"

namespace vantrel::metafile {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the little-endian function word at byte offset 4. A record shorter than 6 bytes yields 0.
// Every table record is complete, so callers here always get the real function.
std::uint16_t function_of(const Bytes& record) { return core::ByteReader(record).u16le_at(4).value_or(0); }

// The first `words` words of the record in a block of exactly that size, its size field kept.
Bytes cut(const Bytes& record, std::size_t words) {
  // Nothing checks the bounds, so callers must keep 2 * words within record.size(). For example,
  // cut(r, 3) keeps the 6 header bytes.
  return Bytes(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(2 * words));
}

// The counter is 32-bit so that the comparison f <= 0xFFFF can become false and end the loop; a
// 16-bit counter would wrap to 0 and loop forever.
TEST(WmfRecords, EveryHandledFunctionIsInTheTable) {
  std::size_t handled = 0;
  for (std::uint32_t f = 0; f <= 0xFFFF; ++f)
    if (wmf_record_needs(static_cast<std::uint16_t>(f)) != 0) ++handled;
  // The table's 41 distinct functions each have a nonzero need, and the loop below checks that
  // each one matches. Together with this count, that means every function with a nonzero need has
  // a case.
  EXPECT_EQ(handled, 41u);
  for (const WmfCase& c : wmf_cases())
    EXPECT_EQ(wmf_record_needs(function_of(c.record)), c.needs) << c.name;
}

// The reference description is computed once. Each player call then gets a fresh prepared()
// context, so one case cannot leak state into the next.
TEST(WmfRecords, OneWordBelowTheNeededSizeNothingChanges) {
  const std::string untouched = describe(prepared());
  for (const WmfCase& c : wmf_cases()) {
    // Guards the cut below, which does no bounds check of its own.
    ASSERT_GE(c.record.size(), 2 * std::size_t{c.needs}) << c.name;
    DeviceContext full = prepared();
    play_wmf_record(full, function_of(c.record), c.record);
    // Without this check, a record that never had any effect would pass the cut check vacuously.
    EXPECT_NE(describe(full), untouched) << c.name << " has no effect in the prepared context";
    DeviceContext dc = prepared();
    // For example, SETBKMODE (needs 4) is cut to 3 words, which is 6 bytes: the header only, with
    // no mode word.
    play_wmf_record(dc, function_of(c.record), cut(c.record, c.needs - 1));
    EXPECT_EQ(describe(dc), untouched) << c.name;
  }
}

// There is no expectation here. Each prefix is copied into its own vector of exactly that length,
// so a read past it goes beyond the allocation. The test fails only if the call faults or a memory
// checker flags the read. Lengths run from 0, which is below the header, up to the full record.
TEST(WmfRecords, NoLengthReadsPastTheRecord) {
  for (const WmfCase& c : wmf_cases()) {
    for (std::size_t length = 0; length <= c.record.size(); ++length) {
      DeviceContext dc = prepared();
      const Bytes bytes(c.record.begin(), c.record.begin() + static_cast<std::ptrdiff_t>(length));
      // The function comes from the full record, because prefixes shorter than 6 bytes hold no
      // function word and function_of would give 0.
      play_wmf_record(dc, function_of(c.record), bytes);
    }
  }
}

// The two header-only palettes still occupy slots 0 and 1, so the pen goes to slot 2. An empty
// create record reserves a slot all the same.
TEST(WmfRecords, ObjectsTakeTheFirstFreeSlot) {
  DeviceContext dc;
  play_wmf_record(dc, META_CREATEPALETTE, ts::wmf_empty(META_CREATEPALETTE));
  play_wmf_record(dc, META_CREATEPALETTE, ts::wmf_empty(META_CREATEPALETTE));
  const Bytes pen = ts::wmf_create_pen(0, 4, 0x0000FF);
  play_wmf_record(dc, META_CREATEPENINDIRECT, pen);
  ASSERT_EQ(dc.objects.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<PenObject>(dc.objects[2]));

  // Region and pattern-bitmap placeholders fill slots too; a deleted slot is reused first.
  play_wmf_record(dc, META_CREATEREGION, ts::wmf_empty(META_CREATEREGION));
  play_wmf_record(dc, META_CREATEPATTERNBRUSH, ts::wmf_empty(META_CREATEPATTERNBRUSH));
  // Deleting slot 1 frees it. The brush then takes slot 1 instead of growing the table to 6
  // entries.
  play_wmf_record(dc, META_DELETEOBJECT, ts::wmf_u16(META_DELETEOBJECT, 1));
  play_wmf_record(dc, META_CREATEBRUSHINDIRECT, ts::wmf_create_brush(0, 0x00FF00));
  ASSERT_EQ(dc.objects.size(), 5u);
  EXPECT_TRUE(std::holds_alternative<BrushObject>(dc.objects[1]));
  EXPECT_TRUE(std::holds_alternative<PlaceholderObject>(dc.objects[3]));
  EXPECT_TRUE(std::holds_alternative<PlaceholderObject>(dc.objects[4]));

  // Selecting a placeholder changes nothing; selecting the pen takes its width and colour.
  play_wmf_record(dc, META_SELECTOBJECT, ts::wmf_u16(META_SELECTOBJECT, 0));
  EXPECT_EQ(dc.pen.width, 0);
  play_wmf_record(dc, META_SELECTOBJECT, ts::wmf_u16(META_SELECTOBJECT, 2));
  EXPECT_EQ(dc.pen.width, 4);
  // The pen colour 0x0000FF becomes red: the low byte of the colour value is red, and alpha is set
  // to 255.
  EXPECT_EQ(dc.pen.color, model::pack_rgba(255, 0, 0, 255));

  // Bit 15 selects a stock object: 0x8006 the white pen, 0x8007 the black one.
  play_wmf_record(dc, META_SELECTOBJECT, ts::wmf_u16(META_SELECTOBJECT, 0x8006));
  EXPECT_EQ(dc.pen.color, model::OPAQUE_WHITE);
  play_wmf_record(dc, META_SELECTOBJECT, ts::wmf_u16(META_SELECTOBJECT, 0x8007));
  EXPECT_EQ(dc.pen.color, model::OPAQUE_BLACK);
  // A stock pen resets the width to 0 even though the previously selected pen had width 4.
  EXPECT_EQ(dc.pen.width, 0);
}

// With style 2 the hatch field is read (3). With style 0 the same field is ignored and reads as 0.
// A 12-byte record (6 header bytes, a style word and a 4-byte colour) has no hatch field at all,
// so its hatch reads 0 while the style stays 2.
TEST(WmfRecords, BrushHatchIsReadOnlyForHatchedBrushes) {
  struct Case {
    const char* name;
    Bytes record;
    std::uint32_t style, hatch;
  };
  const Case cases[] = {
      {"hatched", ts::wmf_create_brush(2, 0xFF, 3), 2, 3},
      {"solid with a hatch field", ts::wmf_create_brush(0, 0xFF, 3), 0, 0},
      {"hatched, 12 bytes", ts::WmfRecord(META_CREATEBRUSHINDIRECT).u16(2).u32(0xFF).bytes(), 2, 0},
  };
  for (const Case& c : cases) {
    DeviceContext dc;
    play_wmf_record(dc, META_CREATEBRUSHINDIRECT, c.record);
    ASSERT_EQ(dc.objects.size(), 1u) << c.name;
    const auto& brush = std::get<BrushObject>(dc.objects[0]);
    EXPECT_EQ(brush.style, c.style) << c.name;
    EXPECT_EQ(brush.hatch, c.hatch) << c.name;
    EXPECT_EQ(brush.color, model::pack_rgba(255, 0, 0, 255)) << c.name;
  }
}

// The first parameter picks the colour usage: 0 gives a full-colour pattern and 1 a monochrome
// one. Every failing case still fills exactly one slot with a placeholder, which keeps the indexes
// of later objects aligned with the metafile's own.
TEST(WmfRecords, PatternBrushes) {
  const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255, 255, 255, 255, 255};
  ts::DibParts broken = ts::dib_32bpp(2, 2, rgba);
  // 4 bytes hold one 32-bit pixel of the four, so the DIB is refused as short.
  broken.bits.resize(4);  // the bits of one pixel out of four
  const ts::DibParts too_wide = ts::dib_32bpp(257, 1, {});
  struct Case {
    const char* name;
    Bytes record;
    bool brush;
    bool monochrome;
  };
  const Case cases[] = {
      {"2 x 2, RGB colours", ts::wmf_dib_pattern_brush(0, ts::dib_32bpp(2, 2, rgba)), true, false},
      {"2 x 2, palette colours", ts::wmf_dib_pattern_brush(1, ts::dib_32bpp(2, 2, rgba)), true, true},
      {"bits cut short", ts::wmf_dib_pattern_brush(0, broken), false, false},
      {"257 pixels wide", ts::wmf_dib_pattern_brush(0, too_wide), false, false},
      {"no DIB", ts::WmfRecord(META_DIBCREATEPATTERNBRUSH).u16(5).u16(0).bytes(), false, false},
  };
  for (const Case& c : cases) {
    DeviceContext dc;
    play_wmf_record(dc, META_DIBCREATEPATTERNBRUSH, c.record);
    ASSERT_EQ(dc.objects.size(), 1u) << c.name;
    if (!c.brush) {
      EXPECT_TRUE(std::holds_alternative<PlaceholderObject>(dc.objects[0])) << c.name;
      continue;
    }
    const auto& brush = std::get<BrushObject>(dc.objects[0]);
    ASSERT_TRUE(brush.pattern) << c.name;
    EXPECT_EQ(brush.pattern->monochrome, c.monochrome) << c.name;
    EXPECT_EQ(brush.pattern->bitmap.pixels[0], 255) << c.name;  // top-left red
  }
}

// Weight is clamped to 0..1000: 1200 reads as 1000 below, and -5 as 0. Italic and strike-out are
// true for any nonzero byte, so 3 counts. The face name is trimmed of its surrounding spaces, and
// byte 0xC9 becomes U+00C9 even though the charset is 204.
TEST(WmfRecords, FontFields) {
  ts::WmfFont f;
  f.height = -16;
  f.width = 7;
  f.escapement = 900;
  f.weight = 1200;
  f.italic = 1;
  f.strike_out = 3;
  f.charset = 204;
  f.face = " Times\xC9 ";
  const Bytes full = ts::wmf_create_font(f);
  const auto font = read_wmf_font(full);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->height, -16);
  EXPECT_EQ(font->width, 7);
  EXPECT_EQ(font->escapement, 900);
  EXPECT_EQ(font->weight, 1000);
  EXPECT_TRUE(font->italic);
  EXPECT_FALSE(font->underline);
  EXPECT_TRUE(font->strike_out);
  EXPECT_EQ(font->charset, 204);
  EXPECT_EQ(font->family, "Times\u00C9");  // the face name is read under charset 0

  f.weight = -5;
  EXPECT_EQ(read_wmf_font(ts::wmf_create_font(f))->weight, 0);
  // Fields past the record read as absent; below 8 bytes there is no font and
  // the player stores a default one.
  const auto cut_font = read_wmf_font(cut(full, 4));
  ASSERT_TRUE(cut_font);
  EXPECT_EQ(cut_font->height, -16);
  EXPECT_EQ(cut_font->width, 0);
  EXPECT_EQ(cut_font->weight, 0);
  EXPECT_EQ(cut_font->family, "");
  EXPECT_FALSE(read_wmf_font(cut(full, 3)));
  DeviceContext dc;
  // Even with no readable font, the record fills a slot, here with a default font of height 0 and
  // an empty family.
  play_wmf_record(dc, META_CREATEFONTINDIRECT, cut(full, 3));
  ASSERT_EQ(dc.objects.size(), 1u);
  const auto& stored = std::get<FontObject>(dc.objects[0]);
  ASSERT_TRUE(stored.font);
  EXPECT_EQ(stored.font->family, "");
  EXPECT_EQ(stored.font->height, 0);

  // The face name field starts at byte 24. Overwriting its 32 bytes leaves no terminator inside
  // the field, and the appended 'y' bytes lie beyond it. The result stops at 32 characters, so the
  // name never runs past its field.
  Bytes long_name = full;
  for (std::size_t i = 24; i < 24 + 32; ++i) long_name[i] = 'x';
  long_name.insert(long_name.end(), {'y', 'y'});
  EXPECT_EQ(read_wmf_font(long_name)->family, std::string(32, 'x'));
}

TEST(WmfRecords, TextAdvancesSkipValuesOutsideTheRecord) {
  const Bytes record = {0, 0, 0, 0, 0, 0, 5, 0, 0xFE, 0xFF, 9};
  // From offset 6 the record holds two whole little-endian words, 5 and 0xFFFE, which is -2 as a
  // signed value. The lone byte 9 after them is dropped. An offset of 20 lies past the 11-byte
  // record and gives nothing.
  EXPECT_EQ(read_wmf_text_advances(record, 6, 4), (std::vector<float>{5, -2}));
  EXPECT_TRUE(read_wmf_text_advances(record, 20, 2).empty());
}

// The size check uses EXPECT, so execution continues. If there is no drawing, or it is not text,
// at() or std::get throws instead of reading out of range.
const MetafileTextRun& only_text(const DeviceContext& dc) {
  EXPECT_EQ(dc.drawings.size(), 1u);
  return *std::get<TextDraw>(dc.drawings.at(0)).run;
}

// Both text records cap a 20,000-byte string at MAX_TEXT_CHARS. Advances are all or nothing: three
// characters with only two advances keep none. With option 4 the record carries a rectangle, and
// the advances are read from after it.
TEST(WmfRecords, TextLengthsAndAdvances) {
  const Bytes long_text(20'000, 'a');
  DeviceContext dc;
  play_wmf_record(dc, META_TEXTOUT, ts::wmf_text_out(0, 0, long_text));
  EXPECT_EQ(only_text(dc).text.size(), MAX_TEXT_CHARS);
  dc = {};
  play_wmf_record(dc, META_EXTTEXTOUT, ts::wmf_ext_text_out({}, long_text));
  EXPECT_EQ(only_text(dc).text.size(), MAX_TEXT_CHARS);

  const std::uint8_t abc[] = {'a', 'b', 'c'};
  struct Case {
    const char* name;
    Bytes record;
    std::vector<float> advances;
  };
  const Case cases[] = {
      {"all advances", ts::wmf_ext_text_out({0, 0, 0, {}, {4, 5, 6}}, abc), {4, 5, 6}},
      {"one advance missing", ts::wmf_ext_text_out({0, 0, 0, {}, {4, 5}}, abc), {}},
      {"after a rectangle", ts::wmf_ext_text_out({0, 0, 4, {0, 0, 9, 9}, {7, 8, 9}}, abc), {7, 8, 9}},
  };
  for (const Case& c : cases) {
    dc = {};
    play_wmf_record(dc, META_EXTTEXTOUT, c.record);
    EXPECT_EQ(only_text(dc).text, "abc") << c.name;
    EXPECT_EQ(only_text(dc).advances, c.advances) << c.name;
  }

  // A length beyond the record keeps the bytes the record holds.
  dc = {};
  play_wmf_record(dc, META_EXTTEXTOUT, ts::wmf_ext_text_out({0, 0, 0, {}, {}, 9}, abc));
  EXPECT_EQ(only_text(dc).text.substr(0, 3), "abc");
  // The limit allows one byte after "abc", which the record may hold after the string, but never
  // more than the record contains.
  EXPECT_LE(only_text(dc).text.size(), 4u);
  // META_TEXTOUT needs the whole string and both coordinates.
  dc = {};
  // Cutting to 7 words drops the end of the record, where the coordinates follow the string, so
  // nothing is drawn.
  play_wmf_record(dc, META_TEXTOUT, cut(ts::wmf_text_out(0, 0, abc), 7));
  EXPECT_TRUE(dc.drawings.empty());
}

// Options 2 | 4 produce two drawings in order. First comes a path filling the rectangle with the
// background colour, drawn before the text so the text stays on top. Then the text run, clipped to
// the same rectangle.
TEST(WmfRecords, ExtTextOutRectangleOptions) {
  const std::uint8_t ab[] = {'a', 'b'};
  DeviceContext dc;
  dc.background_color = model::pack_rgba(0, 0, 255, 255);
  play_wmf_record(dc, META_EXTTEXTOUT, ts::wmf_ext_text_out({5, 6, 2 | 4, {1, 2, 30, 40}}, ab));
  ASSERT_EQ(dc.drawings.size(), 2u);
  EXPECT_EQ(std::get<PathDraw>(dc.drawings[0]).fill, dc.background_color);  // ETO_OPAQUE
  const MetafileTextRun& run = *std::get<TextDraw>(dc.drawings[1]).run;
  EXPECT_EQ(run.text, "ab");
  EXPECT_EQ(run.origin_x, 5);
  EXPECT_EQ(run.origin_y, 6);
  ASSERT_TRUE(run.clip_box);
  EXPECT_EQ(*run.clip_box, (TextRunRect{1, 2, 30, 40}));
}

// 30 × 65,535 = 1,966,050, plus 33,951, gives 2,000,001 points. Every point is present (4 bytes
// each, 8,000,004 bytes), so the refusal comes from the total count and not from missing data.
TEST(WmfRecords, PolyPolygonCountLimit) {
  // 30 polygons of 65,535 points and one of 33,951: 2,000,001 points, all present.
  std::vector<std::uint16_t> counts(30, 65'535);
  counts.push_back(33'951);
  ts::WmfRecord rec(META_POLYPOLYGON);
  rec.u16(static_cast<std::uint16_t>(counts.size()));
  for (const std::uint16_t c : counts) rec.u16(c);
  rec.raw(Bytes(4 * std::size_t{2'000'001}, 0));
  DeviceContext dc;
  play_wmf_record(dc, META_POLYPOLYGON, rec.bytes());
  EXPECT_TRUE(dc.drawings.empty());

  // Counts or points outside the record skip it; two triangles draw one path.
  const std::array<std::int16_t, 2> points[] = {{0, 0}, {10, 0}, {10, 10}, {20, 0}, {30, 0}, {30, 10}};
  const std::uint16_t two[] = {3, 3};
  const Bytes good = ts::wmf_polypolygon(two, points);
  struct Case {
    const char* name;
    Bytes record;
    std::size_t drawings;
  };
  const Case cases[] = {
      {"two triangles", good, 1},
      {"last point cut", cut(good, good.size() / 2 - 1), 0},
      {"counts cut", cut(ts::WmfRecord(META_POLYPOLYGON).u16(3).u16(1).u16(1).bytes(), 5), 0},
  };
  for (const Case& c : cases) {
    dc = {};
    play_wmf_record(dc, META_POLYPOLYGON, c.record);
    EXPECT_EQ(dc.drawings.size(), c.drawings) << c.name;
  }
  dc = {};
  play_wmf_record(dc, META_POLYPOLYGON, good);
  const auto& segments = std::get<PathDraw>(dc.drawings.at(0)).segments;
  // Each triangle is a move, two lines and a close: 4 segments each, 8 in all. The second
  // polygon's move is therefore index 4 and its close index 7.
  ASSERT_EQ(segments.size(), 8u);
  EXPECT_EQ(segments[4].points[0].x, 20);  // the second polygon's move
  EXPECT_EQ(segments[7].kind, SegmentKind::Close);
}

// The first point of the only drawing's path.
core::Point first_point(const DeviceContext& dc) {
  // Both at() calls and std::get throw, instead of reading out of range, when there is no drawing,
  // the path is empty or the drawing is not a path.
  return std::get<PathDraw>(dc.drawings.at(0)).segments.at(0).points[0];
}

// The box is (10, 20) to (30, 40), with centre (20, 30). ELLIPSE starts at the right edge at
// centre height: (30, 30). ROUNDRECT starts half the corner width, 4 / 2, in from the left: (12,
// 20). The radial start (40, 30) lies due right of the centre, so ARC and CHORD start at (30, 30)
// while PIE starts at the centre. Only ARC is left unfilled. EXPECT_NEAR is used because curve
// points come from trigonometry.
TEST(WmfRecords, ShapeParametersAreReadInReverseOrder) {
  struct Case {
    const char* name;
    Bytes record;
    core::Point first;
    bool filled;
  };
  const Case cases[] = {
      {"RECTANGLE", ts::wmf_rect(META_RECTANGLE, 10, 20, 30, 40), {10, 20}, true},
      {"ELLIPSE", ts::wmf_rect(META_ELLIPSE, 10, 20, 30, 40), {30, 30}, true},
      {"ROUNDRECT", ts::wmf_round_rect(10, 20, 30, 40, 4, 8), {12, 20}, true},
      {"ARC", ts::wmf_arc(META_ARC, {10, 20, 30, 40}, 40, 30, 20, 0), {30, 30}, false},
      {"PIE", ts::wmf_arc(META_PIE, {10, 20, 30, 40}, 40, 30, 20, 0), {20, 30}, true},
      {"CHORD", ts::wmf_arc(META_CHORD, {10, 20, 30, 40}, 40, 30, 20, 0), {30, 30}, true},
  };
  for (const Case& c : cases) {
    DeviceContext dc;
    play_wmf_record(dc, function_of(c.record), c.record);
    ASSERT_EQ(dc.drawings.size(), 1u) << c.name;
    EXPECT_NEAR(first_point(dc).x, c.first.x, 1e-9) << c.name;
    EXPECT_NEAR(first_point(dc).y, c.first.y, 1e-9) << c.name;
    EXPECT_EQ(std::get<PathDraw>(dc.drawings[0]).fill.has_value(), c.filled) << c.name;
  }

  // MOVETO only sets the position. LINETO then draws an unfilled path from (3, 4) and leaves the
  // current position at its end point, (7, 9).
  DeviceContext dc;
  play_wmf_record(dc, META_MOVETO, ts::wmf_point(META_MOVETO, 3, 4));
  play_wmf_record(dc, META_LINETO, ts::wmf_point(META_LINETO, 7, 9));
  EXPECT_EQ(first_point(dc).x, 3);
  EXPECT_EQ(first_point(dc).y, 4);
  EXPECT_FALSE(std::get<PathDraw>(dc.drawings[0]).fill);
  EXPECT_EQ(dc.current_position.x, 7);
  EXPECT_EQ(dc.current_position.y, 9);

  // Starting from no clip, an intersection stores the rectangle itself as the first clip
  // rectangle.
  play_wmf_record(dc, META_INTERSECTCLIPRECT, ts::wmf_rect(META_INTERSECTCLIPRECT, 1, 2, 50, 60));
  ASSERT_TRUE(dc.clip_rects);
  EXPECT_EQ(dc.clip_rects->at(0), (DeviceRect{1, 2, 50, 60}));
}

}  // namespace
}  // namespace vantrel::metafile
