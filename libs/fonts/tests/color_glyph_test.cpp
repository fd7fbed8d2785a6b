/*
 * Tests COLR colour glyph painting (version 0 layer lists, version 1 paint graphs and their
 * variation deltas) and CPAL palettes. Each sink callback is recorded as an Event, and the event
 * list and the ColorGlyphResult are compared with what the fixture faces hold. The four fixture
 * faces are loaded once into a shared static database. Damaged faces are built directly from a
 * fixture's bytes after one table has been patched in place. nesting() checks that pushes and pops
 * stay paired however a walk ends, including walks cut off by limits or damaged tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "font_test_support.hpp"
#include "vantrel/fonts/fonts.hpp"

namespace vantrel::fonts {
namespace {

using testing::db_with;
using testing::file_bytes;
using testing::find_face;
using testing::fixture;

// Glyph ids of the fixture faces' shapes: square 1, left 2, mid 3, right 4,
// small 5, low 6, high 7; the colour glyphs are reached by their characters.

// One painter operation as the sink heard it.
struct Event {
  // The glyph, mode, transform, box and brush fields below are set only for the ops that carry
  // them and keep their defaults otherwise.
  std::string op;  // "transform", "pop_transform", "clip_glyph", "clip_box", "layer", "pop", "fill", "fill_glyph"
  std::uint32_t glyph = 0;
  std::uint8_t mode = 0;
  ColorTransform transform;
  std::array<float, 4> box{};
  std::optional<ColorBrush> brush;
};

struct Recording {
  std::vector<Event> events;
  ColorGlyphResult result;

  // Glyph ops are shown with their glyph id and layers with their mode, for example "fill_glyph 2"
  // or "layer 3", so one vector comparison checks both order and arguments.
  std::vector<std::string> ops() const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      out.push_back(e.op == "fill_glyph" || e.op == "clip_glyph" ? e.op + " " + std::to_string(e.glyph)
                    : e.op == "layer"                          ? e.op + " " + std::to_string(e.mode)
                                                               : e.op);
    }
    return out;
  }
  // Counts exact op names, so "fill" does not also count "fill_glyph".
  std::size_t count(std::string_view op) const {
    return std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.op == op; });
  }
  // Deepest nesting of clip and layer pushes, and whether every push was closed
  // (transforms and layers alike), never closing more than was open.
  std::pair<int, bool> nesting() const {
    // Clip and layer pushes share one counter, because "pop" closes either of them; transforms
    // have their own counter. Sound turns false at the first pop that takes a counter below zero
    // and stays false, and at the end both counters must be zero. For example, clip_box,
    // fill_glyph, pop gives {1, true}.
    int layers = 0, transforms = 0, deepest = 0;
    bool sound = true;
    for (const auto& e : events) {
      if (e.op == "clip_glyph" || e.op == "clip_box" || e.op == "layer") deepest = std::max(deepest, ++layers);
      if (e.op == "pop") sound = sound && --layers >= 0;
      if (e.op == "transform") ++transforms;
      if (e.op == "pop_transform") sound = sound && --transforms >= 0;
    }
    return {deepest, sound && layers == 0 && transforms == 0};
  }
};

// Each sink member appends an Event to the returned recording; the sink exists only for this one
// paint_color_glyph call.
Recording record(const FontFace& face, std::uint32_t glyph) {
  Recording rec;
  auto& ev = rec.events;
  ColorPaintSink sink;
  sink.push_transform = [&](const ColorTransform& t) { ev.push_back({.op = "transform", .transform = t}); };
  sink.pop_transform = [&] { ev.push_back({.op = "pop_transform"}); };
  sink.push_clip_glyph = [&](std::uint32_t g) { ev.push_back({.op = "clip_glyph", .glyph = g}); };
  sink.push_clip_box = [&](float a, float b, float c, float d) { ev.push_back({.op = "clip_box", .box = {a, b, c, d}}); };
  sink.push_layer = [&](std::uint8_t mode) { ev.push_back({.op = "layer", .mode = mode}); };
  sink.pop_layer = [&] { ev.push_back({.op = "pop"}); };
  sink.fill_brush = [&](const ColorBrush& b) { ev.push_back({.op = "fill", .brush = b}); };
  sink.fill_glyph = [&](std::uint32_t g, const std::optional<ColorTransform>& t, const ColorBrush& b) {
    // These fixtures never give a filled glyph its own transform, so any transform passed here
    // fails the test.
    EXPECT_FALSE(t.has_value());
    ev.push_back({.op = "fill_glyph", .glyph = g, .brush = b});
  };
  rec.result = paint_color_glyph(face, glyph, sink);
  return rec;
}

// Maps a character to its glyph id through the face's character map.
std::uint32_t glyph_of(const FontFace& face, char c) { return glyph_id_for_char(face, static_cast<char32_t>(c)); }

// Char overload. The damage test passes a std::uint32_t and so reaches the glyph-id overload.
Recording record(const FontFace& face, char c) { return record(face, glyph_of(face, c)); }

// std::get and optional::value throw when the event has no brush or a non-solid one, so a wrong
// brush kind ends the test with an exception.
PaletteRef solid_color(const Event& e) { return std::get<SolidBrush>(e.brush.value()).color; }

struct ColorFaces {
  std::unique_ptr<FontDb> db = db_with({"color/colr0.ttf", "color/colr0_nocpal.ttf", "color/colr1.ttf",
                                        "color/colr1_var.ttf"});
  FaceHandle colr0 = find_face(*db, "Fixture Colr0", "Regular");
  FaceHandle nocpal = find_face(*db, "Fixture Colr0 NoCpal", "Regular");
  FaceHandle colr1 = find_face(*db, "Fixture Colr1", "Regular");
  FaceHandle var = find_face(*db, "Fixture Colr1 Var", "Regular");
};

// A function-local static, built on first use and shared by every test in this file.
const ColorFaces& faces() {
  static const ColorFaces f;
  return f;
}

// The face of a fixture file with its table `tag` changed by `patch` (offset and length in the file).
FaceHandle patched_face(const std::string& file, const char* tag,
                        const std::function<void(std::vector<std::uint8_t>&, std::size_t, std::size_t)>& patch) {
  // Reads the sfnt table directory: numTables is the big-endian 16-bit value at byte 4, and
  // 16-byte records start at byte 12, each with the tag at +0, the offset at +8 and the length at
  // +12. Record i = 2, for example, starts at byte 44. The patch edits the whole byte buffer,
  // which is then moved into the face without any variation coordinates.
  auto bytes = file_bytes(fixture(file));
  auto be32 = [&](std::size_t at) {
    return std::uint32_t{bytes.at(at)} << 24 | std::uint32_t{bytes.at(at + 1)} << 16 |
           std::uint32_t{bytes.at(at + 2)} << 8 | bytes.at(at + 3);
  };
  // at() throws std::out_of_range if the directory runs past the file instead of reading beyond
  // it.
  std::size_t tables = std::size_t{bytes.at(4)} << 8 | bytes.at(5);
  for (std::size_t i = 0; i < tables; ++i) {
    std::size_t entry = 12 + 16 * i;
    if (std::memcmp(&bytes.at(entry), tag, 4) == 0) patch(bytes, be32(entry + 8), be32(entry + 12));
  }
  return build_font_face(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), 0, "Patched",
                         "Regular", {});
}

// Writes v big-endian, the byte order of OpenType tables.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b.at(at) = static_cast<std::uint8_t>(v >> 8);
  b.at(at + 1) = static_cast<std::uint8_t>(v);
}

// Colours come back as red, green, blue, alpha, and palette 0 has 7 entries; a face without a
// palette table gives an empty palette.
TEST(ColorPalette, PaletteZeroInRedGreenBlueAlphaOrder) {
  ASSERT_TRUE(faces().colr0 && faces().nocpal && faces().colr1 && faces().var);
  auto palette = color_palette(*faces().colr0);
  ASSERT_EQ(palette.size(), 7u);
  EXPECT_EQ(palette[0], (PaletteColor{0x30, 0x20, 0x10, 0xFF}));
  EXPECT_EQ(palette[4], (PaletteColor{0xFF, 0xFF, 0x00, 0xFF}));
  EXPECT_EQ(palette[6], (PaletteColor{0x80, 0x80, 0x80, 0x80}));
  EXPECT_TRUE(color_palette(*faces().nocpal).empty());
}

// Each case overwrites one CPAL header field in a fresh copy of the file. The face still builds,
// but its palette must come back empty.
TEST(ColorPalette, MalformedTableGivesNoPalette) {
  // Header fields: numPaletteEntries @2, numPalettes @4, numColorRecords @6, records offset @8.
  struct Case {
    const char* what;
    std::size_t field;
    std::uint16_t value;
  };
  // Setting numPalettes to 0 leaves no palette, and 6 colour records are one too few for 7
  // entries. Offset 0xFFFF points the records past the table, and 8 entries ask for one more
  // colour than palette 0's 7.
  for (const Case& c : {Case{"no palette", 4, 0}, Case{"too few records for palette 0", 6, 6},
                        Case{"records past the table", 8, 0xFFFF}, Case{"entries past the records", 2, 8}}) {
    FaceHandle face = patched_face("color/colr0.ttf", "CPAL", [&](auto& b, std::size_t at, std::size_t) {
      put16(b, at + c.field, c.value);
    });
    ASSERT_TRUE(face) << c.what;
    EXPECT_TRUE(color_palette(*face).empty()) << c.what;
  }
}

// With or without CPAL, layers arrive in record order as unresolved palette indices: the
// foreground index becomes FOREGROUND_PALETTE_INDEX, and an index past the palette, such as 9,
// passes through unchanged.
TEST(ColorGlyphVersion0, LayersInRecordOrderWithTheirPaletteIndices) {
  for (const FaceHandle& face : {faces().colr0, faces().nocpal}) {
    Recording rec = record(*face, 'A');
    EXPECT_EQ(rec.ops(), (std::vector<std::string>{"fill_glyph 2", "fill_glyph 3", "fill_glyph 4"}));
    ASSERT_EQ(rec.events.size(), 3u);
    EXPECT_EQ(solid_color(rec.events[0]), (PaletteRef{0, 1.0F}));
    EXPECT_EQ(solid_color(rec.events[1]), (PaletteRef{FOREGROUND_PALETTE_INDEX, 1.0F}));
    EXPECT_EQ(solid_color(rec.events[2]), (PaletteRef{9, 1.0F}));  // past the palette's 7 entries
    EXPECT_TRUE(rec.result.has_color_definition);
    EXPECT_TRUE(rec.result.completed);
    EXPECT_EQ(rec.result.records_visited, 3u);
  }
}

// Layers before the bad range are painted and counted (two), then the walk reports that it did not
// complete.
TEST(ColorGlyphVersion0, LayerRangePastTheRecordsFailsAfterWhatWasPainted) {
  Recording rec = record(*faces().colr0, 'B');
  EXPECT_EQ(rec.ops(), (std::vector<std::string>{"fill_glyph 6", "fill_glyph 7"}));
  EXPECT_TRUE(rec.result.has_color_definition);
  EXPECT_FALSE(rec.result.completed);
  EXPECT_EQ(rec.result.records_visited, 2u);
}

// A glyph without a record is neither defined nor completed and paints nothing, while a record
// with zero layers is defined, completed and visits 0 records.
TEST(ColorGlyphVersion0, PlainGlyphHasNoDefinitionAndEmptyRecordPaintsNothing) {
  const FontFace& face = *faces().colr0;
  Recording plain = record(face, 'C');
  EXPECT_TRUE(plain.events.empty());
  EXPECT_FALSE(plain.result.has_color_definition);
  EXPECT_FALSE(plain.result.completed);
  EXPECT_FALSE(has_color_definition(face, glyph_of(face, 'C')));
  EXPECT_TRUE(has_color_definition(face, glyph_of(face, 'A')));

  Recording empty = record(face, 'D');
  EXPECT_TRUE(empty.events.empty());
  EXPECT_TRUE(empty.result.has_color_definition);
  EXPECT_TRUE(empty.result.completed);
  EXPECT_EQ(empty.result.records_visited, 0u);

  // A face without COLR, and glyph ids past the table's.
  auto db = db_with({"faces/styles.ttf"});
  // A default sink is enough here, because each call below must return without a definition.
  EXPECT_FALSE(paint_color_glyph(*find_face(*db, "Fixture Styles", "Bold Italic"), 1, {}).has_color_definition);
  EXPECT_FALSE(paint_color_glyph(face, 0x10000, {}).has_color_definition);
  EXPECT_FALSE(paint_color_glyph(*faces().colr1, 0xFFFF, {}).has_color_definition);
}

// Glyphs 'a' to 'l' come in groups of four: linear, then radial, then sweep. Within a group the
// extend byte is i % 4, so values 0 to 3 must come back unchanged; 'g' (i = 6), for example, is
// radial with extend 2.
TEST(ColorGlyphVersion1, GradientsKeepTheirExtendBytesAndGeometry) {
  const FontFace& face = *faces().colr1;
  const char* chars = "abcdefghijkl";
  for (int i = 0; i < 12; ++i) {
    std::uint8_t extend = static_cast<std::uint8_t>(i % 4);
    Recording rec = record(face, chars[i]);
    ASSERT_EQ(rec.ops(), (std::vector<std::string>{"fill_glyph 1"})) << i;
    EXPECT_TRUE(rec.result.completed);
    EXPECT_EQ(rec.result.records_visited, 4u);  // the glyph paint, the gradient and its two stops
    const ColorBrush& brush = *rec.events[0].brush;
    const std::vector<ColorStop> stops{{0, {3, 1}}, {1, {2, 1}}};
    if (i < 4) {
      EXPECT_EQ(brush, ColorBrush(LinearGradientBrush{{extend, stops}, 400, 500, 600, 500})) << i;
    } else if (i < 8) {
      EXPECT_EQ(brush, ColorBrush(RadialGradientBrush{{extend, stops}, 500, 500, 0, 500, 500, 100})) << i;
    } else {
      EXPECT_EQ(brush, ColorBrush(SweepGradientBrush{{extend, stops}, 500, 500, 0, 90})) << i;
    }
  }
}

// Stops are not clamped: the offset -0.2 lies below 0 and the alpha 1.5 lies above 1. -0.2 is
// compared with a tolerance because the table's fixed-point format cannot hold it exactly, while
// 0.5 is exact.
TEST(ColorGlyphVersion1, StopsAreReportedAsStored) {
  Recording rec = record(*faces().colr1, 'm');
  ASSERT_EQ(rec.events.size(), 1u);
  const auto& line = std::get<LinearGradientBrush>(*rec.events[0].brush).line;
  ASSERT_EQ(line.stops.size(), 3u);
  EXPECT_NEAR(line.stops[0].offset, -0.2, 1e-4);
  EXPECT_EQ(line.stops[0].color, (PaletteRef{3, 1.0F}));
  EXPECT_EQ(line.stops[1].offset, 0.5F);
  EXPECT_EQ(line.stops[1].color, (PaletteRef{1, 1.5F}));
}

// The backdrop glyph is painted inside the first layer and the source inside a second layer
// carrying the composite mode; both layers are closed at the end.
TEST(ColorGlyphVersion1, CompositeOpensABackdropLayerAndAModeLayer) {
  Recording rec = record(*faces().colr1, 'n');
  EXPECT_EQ(rec.ops(),
            (std::vector<std::string>{"layer 3", "fill_glyph 6", "layer 23", "fill_glyph 2", "pop", "pop"}));
  EXPECT_EQ(solid_color(rec.events[1]), (PaletteRef{4, 1.0F}));
  EXPECT_EQ(solid_color(rec.events[3]), (PaletteRef{5, 1.0F}));
  EXPECT_TRUE(rec.result.completed);
  EXPECT_EQ(rec.result.records_visited, 5u);
}

// The clip box is pushed before any paint, also when 'U' reaches the same paint through a glyph
// reference, which costs one more visited record.
TEST(ColorGlyphVersion1, ClipBoxComesFirstAlsoForAReferencedGlyph) {
  for (char c : {'o', 'U'}) {
    Recording rec = record(*faces().colr1, c);
    EXPECT_EQ(rec.ops(), (std::vector<std::string>{"clip_box", "fill_glyph 1", "pop"})) << c;
    EXPECT_EQ(rec.events[0].box, (std::array<float, 4>{250, 250, 750, 750}));
    EXPECT_TRUE(rec.result.completed);
    EXPECT_EQ(rec.result.records_visited, c == 'o' ? 2u : 3u);
  }
}

// Expected matrices are listed as xx, yx, xy, yy, dx, dy. Scaling about a centre gives d = c −
// s·c: for 's', dx = 500 − 1.5·500 = −250 and dy = 500 − 0.5·500 = 250. For 'w', rotating 90°
// about (500, 500) gives dx = 500 − (0·500 − 1·500) = 1000.
TEST(ColorGlyphVersion1, EveryTransformPaint) {
  struct Case {
    char c;
    ColorTransform t;
  };
  const Case cases[] = {
      {'p', {1, 0, 0, 1, 100, 200}},       // transform
      {'q', {1, 0, 0, 1, 100, 200}},       // translate
      {'r', {1.5, 0, 0, 0.5, 0, 0}},       // scale
      {'s', {1.5, 0, 0, 0.5, -250, 250}},  // scale about (500, 500)
      {'t', {1.5, 0, 0, 1.5, 0, 0}},       // uniform scale
      {'u', {1.5, 0, 0, 1.5, -250, -250}},
      {'v', {0, 1, -1, 0, 0, 0}},  // rotate 90 degrees counter-clockwise
      {'w', {0, 1, -1, 0, 1000, 0}},
      {'x', {1, 0, -1, 1, 0, 0}},  // x skew 45 degrees
      {'y', {1, 1, 0, 1, 0, -500}},  // y skew 45 degrees about (500, 500)
  };
  for (const Case& c : cases) {
    Recording rec = record(*faces().colr1, c.c);
    ASSERT_EQ(rec.ops(), (std::vector<std::string>{"transform", "fill_glyph 5", "pop_transform"})) << c.c;
    const ColorTransform& t = rec.events[0].transform;
    const float got[] = {t.xx, t.yx, t.xy, t.yy, t.dx, t.dy};
    const float want[] = {c.t.xx, c.t.yx, c.t.xy, c.t.yy, c.t.dx, c.t.dy};
    // A tolerance is used because rotation and skew go through trigonometry and fixed-point
    // angles.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << c.c << " field " << i;
    EXPECT_EQ(solid_color(rec.events[1]), (PaletteRef{3, 1.0F}));
    EXPECT_EQ(rec.result.records_visited, 3u);
  }
}

// Each limit ends the walk early, yet everything opened before the stop must still be closed,
// which nesting().second checks for every case.
TEST(ColorGlyphVersion1, LimitsEndTheWalkWithPushesBalanced) {
  struct Case {
    char c;
    bool completed;
    std::uint32_t visited;
  };
  const Case cases[] = {
      {'z', false, 4},                       // a paint reaches itself through PaintColrGlyph
      {'Q', false, 66},                      // 70 levels: the walk stops at level 65
      {'R', true, 64},                       // exactly 64 levels
      {'S', false, MAX_COLR_PAINT_RECORDS},  // more records than one walk may visit
      {'T', true, 66},                       // 65 nested pushes within the depth limit
      {'V', false, 12'007},                  // colour stops count: the third line of 6,000 passes the limit
  };
  for (const Case& c : cases) {
    Recording rec = record(*faces().colr1, c.c);
    EXPECT_TRUE(rec.result.has_color_definition) << c.c;
    EXPECT_EQ(rec.result.completed, c.completed) << c.c;
    EXPECT_EQ(rec.result.records_visited, c.visited) << c.c;
    EXPECT_TRUE(rec.nesting().second) << c.c;
  }
  Recording cycle = record(*faces().colr1, 'z');
  EXPECT_EQ(cycle.ops(), (std::vector<std::string>{"fill_glyph 2"}));  // what came before the cycle
  Recording deep = record(*faces().colr1, 'Q');
  EXPECT_EQ(deep.ops().front(), "fill_glyph 2");
  EXPECT_EQ(deep.count("transform"), 62u);
  EXPECT_EQ(deep.count("fill"), 0u);
  Recording many = record(*faces().colr1, 'S');
  // 16,383 records: the glyph's layer list, its 32 nested lists and 8,175 glyphs with their fills.
  EXPECT_EQ(many.count("fill_glyph"), 8'175u);
  EXPECT_EQ(record(*faces().colr1, 'T').nesting().first, 65);
  // Two gradient glyphs are painted before the third line of 6,000 stops takes the count past the
  // limit.
  EXPECT_EQ(record(*faces().colr1, 'V').ops(), (std::vector<std::string>{"fill_glyph 1", "fill_glyph 1"}));
}

// The shared database builds this face without axis values, so every field keeps its default and
// no delta is applied.
TEST(ColorGlyphVariations, DefaultValuesAtZeroCoordinates) {
  const FontFace& face = *faces().var;
  Recording solid = record(face, 'a');
  EXPECT_EQ(solid.ops(), (std::vector<std::string>{"clip_box", "fill_glyph 1", "pop"}));
  EXPECT_EQ(solid.events[0].box, (std::array<float, 4>{0, 0, 1000, 1000}));
  EXPECT_EQ(solid_color(solid.events[1]), (PaletteRef{3, 1.0F}));
  EXPECT_EQ(std::get<RadialGradientBrush>(*record(face, 'b').events[0].brush).r0, 100);
  EXPECT_EQ(record(face, 'c').events[0].transform.dx, 0);
}

// The variable faces at wght 900 (normalised 1) and 650 (normalised 0.5).
TEST(ColorGlyphVariations, DeltasAtTheFaceCoordinates) {
  struct Case {
    std::string file;
    float weight;
    float scale;  // the share of the full deltas expected
  };
  const Case cases[] = {
      {"color/colr1_var.ttf", 900, 1},        {"color/colr1_var.ttf", 650, 0.5},
      {"color/colr1_var_1024.ttf", 900, 1},   {"color/colr1_var_1024.ttf", 400, 0},
      {"color/colr1_var_1025.ttf", 900, 0},  // too many regions: default values
  };
  for (const Case& c : cases) {
    FaceHandle face = build_font_face(std::make_shared<const std::vector<std::uint8_t>>(file_bytes(fixture(c.file))),
                                      0, "Var", "Regular", {{{'w', 'g', 'h', 't'}, c.weight}});
    ASSERT_TRUE(face) << c.file;
    std::string where = c.file + " at " + std::to_string(c.weight);
    Recording solid = record(*face, 'a');
    ASSERT_EQ(solid.events.size(), 3u) << where;
    EXPECT_FLOAT_EQ(solid.events[0].box[2], 1000 - 500 * c.scale) << where;
    EXPECT_FLOAT_EQ(solid_color(solid.events[1]).alpha, 1 - 0.5F * c.scale) << where;
    Recording radial = record(*face, 'b');
    ASSERT_EQ(radial.events.size(), 1u) << where;
    EXPECT_FLOAT_EQ(std::get<RadialGradientBrush>(*radial.events[0].brush).r0, 100 - 300 * c.scale) << where;
    Recording moved = record(*face, 'c');
    ASSERT_EQ(moved.events.size(), 3u) << where;
    EXPECT_FLOAT_EQ(moved.events[0].transform.dx, 100 * c.scale) << where;
    EXPECT_TRUE(moved.result.completed);
  }
}

// Cut short or overwritten tables: every glyph of every colour face still
// plays with its pushes balanced (the checked reads are what is tested).
TEST(ColorGlyphRobustness, DamagedTablesKeepPushesBalanced) {
  for (const char* file : {"color/colr0.ttf", "color/colr1.ttf", "color/colr1_var.ttf"}) {
    for (int damage = 0; damage < 24; ++damage) {
      FaceHandle face = patched_face(file, "COLR", [&](auto& b, std::size_t at, std::size_t len) {
        std::size_t cut = len * static_cast<std::size_t>(damage) / 24;
        if (damage % 2 == 0) {
          std::fill(b.begin() + static_cast<std::ptrdiff_t>(at + cut), b.begin() + static_cast<std::ptrdiff_t>(at + len),
                    std::uint8_t{0xFF});
        } else {
          b.at(at + cut) ^= 0x5A;
        }
      });
      ASSERT_TRUE(face);
      for (std::uint32_t glyph = 0; glyph < 48; ++glyph) {
        Recording rec = record(*face, glyph);
        EXPECT_TRUE(rec.nesting().second) << file << " damage " << damage << " glyph " << glyph;
        EXPECT_LE(rec.result.records_visited, 65'535u);
      }
    }
  }
}

}  // namespace
}  // namespace vantrel::fonts
