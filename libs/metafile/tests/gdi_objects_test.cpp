/*
 * Tests the GDI object table and how stock and created objects are selected into a device context.
 * Records are played through play_record, or the table helpers are called directly, and the tests
 * then inspect dc.brush, dc.pen, dc.font, the drawings, the pattern tiles that brush_paint returns
 * and the byte estimate. Creation records fill table slots and selection copies a slot into the
 * context, so deleting or replacing a slot leaves the selected copy alone. Colour pattern tiles
 * are built once and shared, while monochrome tiles are rebuilt from the text and background
 * colours for each drawing.
 */
#include <gtest/gtest.h>

#include "objects/gdi_objects.hpp"
#include "record_player.hpp"
#include "records/emf_types.hpp"
#include "shapes/shapes.hpp"
#include "vantrel/metafile/limits.hpp"
#include "vantrel/testsupport/metafile_writer.hpp"

namespace vantrel::metafile {
namespace {

using testsupport::emr_create_brush_indirect;
using testsupport::emr_create_pen;
using testsupport::emr_ext_create_pen;
using testsupport::emr_u32;

// The high bit marks a stock object index and the low bits choose the stock object, as in STOCK |
// 5 and STOCK | 8 below.
constexpr std::uint32_t STOCK = 0x80000000u;

// ASSERT inside a void helper returns only from the helper, so a failed rectangle record does not
// stop the calling test.
void draw_box(DeviceContext& dc) {
  ASSERT_TRUE(play_record(dc, testsupport::emr_rect(EMR_RECTANGLE, 0, 0, 10, 10)));
}

// Needs at least one drawing whose last entry is a PathDraw, because std::get throws on any other
// alternative.
const PathDraw& last_path(const DeviceContext& dc) { return std::get<PathDraw>(dc.drawings.back()); }

TEST(GdiObjects, StockNullBrushAndNullPenLeaveShapesBare) {
  DeviceContext dc;
  ASSERT_TRUE(play_record(dc, emr_u32(EMR_SELECTOBJECT, STOCK | 5)));
  draw_box(dc);
  ASSERT_EQ(dc.drawings.size(), 1u);
  EXPECT_FALSE(last_path(dc).fill);
  EXPECT_TRUE(last_path(dc).stroke);
  ASSERT_TRUE(play_record(dc, emr_u32(EMR_SELECTOBJECT, STOCK | 8)));
  draw_box(dc);
  EXPECT_EQ(dc.drawings.size(), 1u);  // neither filled nor stroked: nothing recorded
}

// Stock brushes 0, 18, 1, 3 and 4 set solid colours and keep the pen; stock pens 6, 19 and 8 keep
// the brush; 9 and 20 change neither; none of these clears the font, and only stock 13 does.
TEST(GdiObjects, StockObjectsTable) {
  struct Case {
    std::uint32_t n;
    std::uint32_t brush_style;
    PackedColor brush;
    PackedColor pen;
    std::uint32_t pen_style;
  };
  const PackedColor red = model::pack_rgba(255, 0, 0, 255), blue = model::pack_rgba(0, 0, 255, 255);
  const Case cases[] = {
      {0, BS_SOLID, model::OPAQUE_WHITE, blue, 2},
      {18, BS_SOLID, model::OPAQUE_WHITE, blue, 2},
      {1, BS_SOLID, model::pack_rgba(192, 192, 192, 255), blue, 2},
      {3, BS_SOLID, model::pack_rgba(64, 64, 64, 255), blue, 2},
      {4, BS_SOLID, model::OPAQUE_BLACK, blue, 2},
      {6, BS_DIBPATTERNPT, red, model::OPAQUE_WHITE, 0},
      {19, BS_DIBPATTERNPT, red, model::OPAQUE_BLACK, 0},
      {8, BS_DIBPATTERNPT, red, model::OPAQUE_BLACK, PS_NULL},
      {9, BS_DIBPATTERNPT, red, blue, 2},
      {20, BS_DIBPATTERNPT, red, blue, 2},
  };
  // Each case starts from a brush, pen and font that differ from every stock value, so an
  // untouched field keeps its seeded value.
  for (const Case& c : cases) {
    DeviceContext dc;
    dc.brush = BrushObject{nullptr, BS_DIBPATTERNPT, red, 3};
    dc.pen = PenObject{4, 2, blue};
    dc.font = std::make_shared<LogFont>();
    select_gdi_object(dc, STOCK | c.n);
    EXPECT_EQ(dc.brush.style, c.brush_style) << c.n;
    EXPECT_EQ(dc.brush.color, c.brush) << c.n;
    // Solid stock brushes reset the hatch to 0, while the others keep the seeded hatch 3.
    EXPECT_EQ(dc.brush.hatch, c.brush_style == BS_SOLID ? 0u : 3u) << c.n;
    EXPECT_EQ(dc.pen.color, c.pen) << c.n;
    EXPECT_EQ(dc.pen.style, c.pen_style) << c.n;
    EXPECT_TRUE(dc.font) << c.n;
  }
  DeviceContext dc;
  dc.font = std::make_shared<LogFont>();
  select_gdi_object(dc, STOCK | 13);
  EXPECT_FALSE(dc.font);
}

// Index 1 has been deleted, and 0, 2, 4095 and 100000 never held objects, so every one of them
// leaves the default white brush and null font in place.
TEST(GdiObjects, DeletedOrMissingIndicesSelectNothing) {
  DeviceContext dc;
  ASSERT_TRUE(play_record(dc, emr_create_pen(1, 0, 7, 0x0000FF)));
  ASSERT_TRUE(play_record(dc, emr_u32(EMR_SELECTOBJECT, 1)));
  EXPECT_EQ(dc.pen.width, 7);
  ASSERT_TRUE(play_record(dc, emr_u32(EMR_DELETEOBJECT, 1)));
  EXPECT_EQ(dc.pen.width, 7);  // the context keeps its copy
  // With width 2 set, reselecting the deleted pen would show up as a return to 7.
  dc.pen.width = 2;
  for (std::uint32_t index : {1u, 0u, 2u, 4095u, 100000u}) {
    ASSERT_TRUE(play_record(dc, emr_u32(EMR_SELECTOBJECT, index)));
    EXPECT_EQ(dc.pen.width, 2) << index;
    EXPECT_EQ(dc.brush.color, model::OPAQUE_WHITE) << index;
    EXPECT_FALSE(dc.font) << index;
  }
}

// A width of -1 means pen_stroke must return nothing. A cosmetic pen strokes at 0 whatever its
// recorded 15, a world scale of 2 by 0.5 leaves 10 at 10, and a scale of 3 turns the recorded -2
// into 6.
TEST(GdiObjects, PenWidthInDeviceUnits) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> pen;
    XForm world;
    double width;
  };
  const Case cases[] = {
      {"cosmetic", emr_ext_create_pen(0, 0x00000, 15, 0, 0), {}, 0},
      {"geometric", emr_ext_create_pen(0, 0x10000, 15, 0, 0), {}, 15},
      {"null brush", emr_ext_create_pen(0, 0x10000, 15, BS_NULL, 0), {}, -1},
      {"scaled 2 and 0.5", emr_create_pen(0, 0, 10, 0), {2, 0, 0, 0.5, 0, 0}, 10},
      {"scaled 3", emr_create_pen(0, 0, -2, 0), {3, 0, 0, 3, 0, 0}, 6},
      {"null style", emr_create_pen(0, 5, 4, 0), {}, -1},
  };
  for (const Case& c : cases) {
    DeviceContext dc;
    dc.mapping.world = c.world;
    ASSERT_TRUE(play_record(dc, c.pen));
    // Every pen record here creates slot 0, so selecting 0 brings it into the context.
    select_gdi_object(dc, 0);
    const auto stroke = pen_stroke(dc);
    if (c.width < 0) {
      EXPECT_FALSE(stroke) << c.name;
      continue;
    }
    ASSERT_TRUE(stroke) << c.name;
    EXPECT_DOUBLE_EQ(stroke->width, c.width) << c.name;
  }
}

// A weight of 5000 clamps to 1000, italic 2 reads as true, and the face loses its leading spaces
// and its trailing no-break space.
TEST(GdiObjects, FontRecordFieldsAndClamps) {
  testsupport::EmfFont font;
  font.height = -16;
  font.width = 7;
  font.escapement = 900;
  font.weight = 5000;
  font.italic = 2;
  font.charset = 204;
  font.face = u"  Liberation Sans\u00A0";
  DeviceContext dc;
  ASSERT_TRUE(play_record(dc, testsupport::emr_ext_create_font(3, font)));
  select_gdi_object(dc, 3);
  ASSERT_TRUE(dc.font);
  EXPECT_EQ(dc.font->height, -16);
  EXPECT_EQ(dc.font->width, 7);
  EXPECT_EQ(dc.font->escapement, 900);
  EXPECT_EQ(dc.font->weight, 1000);
  EXPECT_TRUE(dc.font->italic);
  EXPECT_FALSE(dc.font->underline);
  EXPECT_EQ(dc.font->charset, 204);
  EXPECT_EQ(dc.font->family, "Liberation Sans");

  font.weight = -5;
  font.face = u"A\xD800" u"B";  // an unpaired surrogate
  // Recreating slot 3 replaces the earlier font, and the new weight of -5 clamps to 0.
  ASSERT_TRUE(play_record(dc, testsupport::emr_ext_create_font(3, font)));
  select_gdi_object(dc, 3);
  EXPECT_EQ(dc.font->weight, 0);
  // The unpaired surrogate does not cut the name short, since B still follows its replacement.
  EXPECT_EQ(dc.font->family, "A\xEF\xBF\xBD" "B");
}

// Hatch tiles are 8 by 8 RGBA, 256 bytes. With no background, unmarked pixels are all zero; hatch
// style 6 yields no tile, so a brush with it paints nothing.
TEST(GdiObjects, HatchBrushesAndTiles) {
  const PackedColor red = model::pack_rgba(255, 0, 0, 255);
  const auto cross = hatch_tile(4, red, std::nullopt);
  ASSERT_TRUE(cross);
  ASSERT_EQ(cross->size(), 8u * 8 * 4);
  auto pixel = [&](const std::vector<std::uint8_t>& t, int c, int r) {
    // Row-major RGBA, so column 7 of row 0 starts at byte (0 * 8 + 7) * 4 = 28.
    const std::size_t i = (static_cast<std::size_t>(r) * 8 + c) * 4;
    return model::pack_rgba(t[i], t[i + 1], t[i + 2], t[i + 3]);
  };
  EXPECT_EQ(pixel(*cross, 7, 0), red);
  EXPECT_EQ(pixel(*cross, 0, 7), red);
  EXPECT_EQ(pixel(*cross, 3, 3), 0u);
  const auto fdiag = hatch_tile(2, red, model::OPAQUE_WHITE);
  EXPECT_EQ(pixel(*fdiag, 3, 3), red);
  EXPECT_EQ(pixel(*fdiag, 3, 4), model::OPAQUE_WHITE);
  EXPECT_FALSE(hatch_tile(6, red, std::nullopt));

  DeviceContext dc;
  ASSERT_TRUE(play_record(dc, emr_create_brush_indirect(0, BS_HATCHED, 0x0000FF, 6)));
  select_gdi_object(dc, 0);
  EXPECT_TRUE(std::holds_alternative<NoPaint>(brush_paint(dc)));
  ASSERT_TRUE(play_record(dc, emr_create_brush_indirect(0, BS_HATCHED, 0x0000FF, 1)));
  select_gdi_object(dc, 0);
  // The pattern scale set before painting becomes the tile's cell_size of 2.
  dc.pattern_scale = 2;
  const BrushPaint paint = brush_paint(dc);
  ASSERT_TRUE(std::holds_alternative<PatternPaint>(paint));
  const PatternTile& tile = *std::get<PatternPaint>(paint).tile;
  EXPECT_EQ(tile.width, 8u);
  EXPECT_EQ(tile.cell_size, 2);
  EXPECT_EQ(pixel(tile.pixels, 0, 0), model::OPAQUE_WHITE);  // opaque background
  EXPECT_EQ(pixel(tile.pixels, 7, 0), red);
  // A hatch only read when the record holds it; a short record reads hatch 0.
  const auto short_hatch = emr_create_brush_indirect(1, BS_HATCHED, 0x0000FF, 4);
  ASSERT_TRUE(play_record(dc, short_hatch, 20));
  select_gdi_object(dc, 1);
  EXPECT_EQ(dc.brush.hatch, 0u);
}

// A 2 x 1 pattern: dark on the left, light on the right.
testsupport::DibParts two_pixel_dib() {
  // The bytes are RGBA: (10, 20, 30) on the left and (200, 200, 200) on the right, both opaque.
  const std::uint8_t rgba[] = {10, 20, 30, 255, 200, 200, 200, 255};
  return testsupport::dib_32bpp(2, 1, rgba);
}

TEST(GdiObjects, MonochromePatternTakesTextAndBackgroundColours) {
  DeviceContext dc;
  ASSERT_TRUE(play_record(dc, testsupport::emr_pattern_brush(EMR_CREATEMONOBRUSH, 2, 0, two_pixel_dib())));
  select_gdi_object(dc, 2);
  ASSERT_EQ(dc.brush.style, BS_DIBPATTERNPT);
  // The monochrome tile maps the dark pixel to this red text colour and the light pixel to the
  // white background.
  dc.text_color = model::pack_rgba(255, 0, 0, 255);
  dc.background_color = model::OPAQUE_WHITE;
  const BrushPaint paint = brush_paint(dc);
  const auto& tile = std::get<PatternPaint>(paint).tile;
  ASSERT_EQ(tile->pixels.size(), 8u);
  EXPECT_EQ(std::vector<std::uint8_t>(tile->pixels.begin(), tile->pixels.end()),
            (std::vector<std::uint8_t>{255, 0, 0, 255, 255, 255, 255, 255}));
  EXPECT_NE(std::get<PatternPaint>(brush_paint(dc)).tile, tile);  // built anew for each drawing
}

TEST(GdiObjects, ColourPatternTileIsBuiltOnceAndShared) {
  DeviceContext dc;
  ASSERT_TRUE(play_record(dc, testsupport::emr_pattern_brush(EMR_CREATEDIBPATTERNBRUSHPT, 2, 0, two_pixel_dib())));
  select_gdi_object(dc, 2);
  const auto first = std::get<PatternPaint>(brush_paint(dc)).tile;
  // The tile is already cached, so the new scale of 5 is ignored and the same pointer comes back.
  dc.pattern_scale = 5;
  const auto second = std::get<PatternPaint>(brush_paint(dc)).tile;
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->cell_size, 1);  // the scale of its first use
  EXPECT_EQ(second->pixels[0], 10);

  // R2_MASKPEN: white becomes transparent, black the recorded XOR colour.
  const std::uint8_t rgba[] = {0, 0, 0, 255, 255, 255, 255, 255};
  ASSERT_TRUE(play_record(dc, testsupport::emr_pattern_brush(EMR_CREATEDIBPATTERNBRUSHPT, 3, 0,
                                                             testsupport::dib_32bpp(2, 1, rgba))));
  select_gdi_object(dc, 3);
  // Under R2_MASKPEN the black pixel takes xor_color 1, 2, 3, 4, and the white pixel keeps RGB 255
  // with alpha 0.
  dc.rop2 = R2_MASKPEN;
  dc.xor_color = model::pack_rgba(1, 2, 3, 4);
  const auto masked = std::get<PatternPaint>(brush_paint(dc)).tile;
  EXPECT_EQ(masked->pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 255, 255, 255, 0}));
}

// A side of 256 is accepted and 257 refused. A refused record stores no object and adds no bytes;
// 8 bytes for a 1 by 1 bitmap and an empty 0 by 0 bitmap are refused as well.
TEST(GdiObjects, PatternBitmapsOutsideTheSideLimitAreRefused) {
  const std::vector<std::uint8_t> wide(257 * 4, 128);
  DeviceContext dc;
  ASSERT_TRUE(play_record(dc, testsupport::emr_pattern_brush(EMR_CREATEDIBPATTERNBRUSHPT, 0, 0,
                                                             testsupport::dib_32bpp(257, 1, wide))));
  EXPECT_TRUE(dc.objects.empty());
  EXPECT_EQ(dc.estimated_bytes, 0u);
  EXPECT_TRUE(pattern_brush_object(DibBitmap{std::vector<std::uint8_t>(4 * 256, 0), 256, 1, false}, false));
  EXPECT_FALSE(pattern_brush_object(DibBitmap{std::vector<std::uint8_t>(8, 0), 1, 1, false}, false));
  EXPECT_FALSE(pattern_brush_object(DibBitmap{{}, 0, 0, false}, false));
}

TEST(GdiObjects, ObjectTableModesAndLimits) {
  DeviceContext dc;
  // In indexed mode, index MAX_GDI_OBJECTS is out of range and stored nowhere, while
  // MAX_GDI_OBJECTS - 1 grows the table to its full size.
  put_gdi_object(dc, true, MAX_GDI_OBJECTS, PenObject{});
  EXPECT_TRUE(dc.objects.empty());
  put_gdi_object(dc, true, MAX_GDI_OBJECTS - 1, PenObject{3});
  EXPECT_EQ(dc.objects.size(), MAX_GDI_OBJECTS);
  delete_gdi_object(dc, 2);
  put_gdi_object(dc, false, 0, PenObject{4});  // WMF mode: the first empty slot
  EXPECT_EQ(std::get<PenObject>(dc.objects[0]).width, 4);
  // Slot MAX_GDI_OBJECTS - 1 already holds the width-3 pen, so this loop fills slots 1 through
  // MAX_GDI_OBJECTS - 2 and leaves no free slot.
  for (std::size_t i = 1; i < MAX_GDI_OBJECTS - 1; ++i) put_gdi_object(dc, false, 0, PlaceholderObject{});
  EXPECT_TRUE(std::holds_alternative<PlaceholderObject>(dc.objects[2]));
  put_gdi_object(dc, false, 0, PenObject{5});  // full table: dropped
  EXPECT_EQ(dc.objects.size(), MAX_GDI_OBJECTS);
  // The pen keeps its default width of 0 because a placeholder is not a pen.
  select_gdi_object(dc, 2);  // a placeholder selects nothing
  EXPECT_EQ(dc.pen.width, 0);
}

TEST(GdiObjects, PatternBytesPastTheBudgetAbort) {
  DeviceContext dc;
  // The 2 by 1 pattern's 8 bytes bring the estimate exactly to MAX_RECORDED_BYTES without
  // aborting; the second copy would pass it, so it sets abort, is not stored and adds nothing.
  dc.estimated_bytes = MAX_RECORDED_BYTES - 8;
  auto brush = pattern_brush_object(DibBitmap{std::vector<std::uint8_t>(8, 0), 2, 1, false}, false);
  ASSERT_TRUE(brush);
  put_gdi_object(dc, true, 0, *brush);
  EXPECT_FALSE(dc.abort);
  EXPECT_EQ(dc.estimated_bytes, MAX_RECORDED_BYTES);
  put_gdi_object(dc, true, 1, *brush);
  EXPECT_TRUE(dc.abort);
  EXPECT_EQ(dc.objects.size(), 1u);
  EXPECT_EQ(dc.estimated_bytes, MAX_RECORDED_BYTES);
}

}  // namespace
}  // namespace vantrel::metafile
