// The WMF record table shared by the WMF tests: one record of each function
// the player handles, with the size in words below which it has no effect.
// Each of them changes something in the context of `prepared()` (see
// record_cases.hpp).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "record_cases.hpp"
#include "vantrel/testsupport/wmf_writer.hpp"
#include "wmf/wmf_functions.hpp"

namespace vantrel::metafile {

// One row of the table: a display name for failure messages, a complete record as the player
// receives it, and the size the handler needs before it changes anything.
struct WmfCase {
  const char* name;
  std::vector<std::uint8_t> record;
  // The unit is 16-bit words, so the tests compare it with 2 * needs bytes. The function sits at
  // bytes 4 and 5, so 3 words cover only the size and function fields: SAVEDC needs 3, while
  // SETBKMODE needs 4 for its one parameter word.
  std::uint32_t needs;  // words
};

// Builds a new vector on each call, so a test that mutates a record cannot affect other tests. The
// local arrays only feed the record builders and are not kept.
inline std::vector<WmfCase> wmf_cases() {
  // One set of points serves POLYGON, POLYLINE and POLYPOLYGON. For POLYPOLYGON, counts says there
  // is one polygon holding all three points, so the count matches the point data.
  const std::array<std::int16_t, 2> triangle[] = {{0, 0}, {10, 0}, {10, 10}};
  const std::uint16_t counts[] = {3};
  const std::uint8_t text[] = {'a', 'b', 'c'};
  const ts::DibParts dib = small_dib();
  // There are 43 entries but only 41 distinct functions, because DIBBITBLT and DIBSTRETCHBLT each
  // appear twice. The "without DIB" entries end after their fixed parameter words, so they check
  // that the handler still changes the context with no bitmap present. Their needed size is the
  // same 5 words as the entries that carry a DIB. Entries built with wmf_empty hold the header
  // alone, so cutting them by one word leaves a record shorter than its own header.
  return {
      {"SAVEDC", ts::wmf_empty(META_SAVEDC), 3},
      {"CREATEPALETTE", ts::WmfRecord(META_CREATEPALETTE).u16(0x300).u16(0).bytes(), 3},
      {"SETBKMODE", ts::wmf_u16(META_SETBKMODE, 1), 4},
      {"SETMAPMODE", ts::wmf_u16(META_SETMAPMODE, 8), 4},
      {"SETROP2", ts::wmf_u16(META_SETROP2, 7), 4},
      {"SETPOLYFILLMODE", ts::wmf_u16(META_SETPOLYFILLMODE, 2), 4},
      {"RESTOREDC", ts::wmf_u16(META_RESTOREDC, 0xFFFF), 4},
      {"SELECTOBJECT", ts::wmf_u16(META_SELECTOBJECT, 0), 4},
      {"SETTEXTALIGN", ts::wmf_u16(META_SETTEXTALIGN, 24), 4},
      {"DIBCREATEPATTERNBRUSH", ts::wmf_dib_pattern_brush(0, dib), 5},
      {"DELETEOBJECT", ts::wmf_u16(META_DELETEOBJECT, 0), 4},
      {"CREATEPATTERNBRUSH", ts::wmf_empty(META_CREATEPATTERNBRUSH), 3},
      {"SETBKCOLOR", ts::wmf_u32(META_SETBKCOLOR, 0xFF), 5},
      {"SETTEXTCOLOR", ts::wmf_u32(META_SETTEXTCOLOR, 0xFF), 5},
      {"SETWINDOWORG", ts::wmf_point(META_SETWINDOWORG, 7, 9), 5},
      {"SETWINDOWEXT", ts::wmf_point(META_SETWINDOWEXT, 7, 9), 5},
      {"SETVIEWPORTORG", ts::wmf_point(META_SETVIEWPORTORG, 7, 9), 5},
      {"SETVIEWPORTEXT", ts::wmf_point(META_SETVIEWPORTEXT, 7, 9), 5},
      {"LINETO", ts::wmf_point(META_LINETO, 3, 4), 5},
      {"MOVETO", ts::wmf_point(META_MOVETO, 3, 4), 5},
      {"CREATEPENINDIRECT", ts::wmf_create_pen(0, 3, 0xFF), 8},
      {"CREATEFONTINDIRECT", ts::wmf_create_font({}), 3},
      {"CREATEBRUSHINDIRECT", ts::wmf_create_brush(2, 0xFF, 3), 6},
      {"POLYGON", ts::wmf_poly(META_POLYGON, triangle), 4},
      {"POLYLINE", ts::wmf_poly(META_POLYLINE, triangle), 4},
      {"EXCLUDECLIPRECT", ts::wmf_rect(META_EXCLUDECLIPRECT, 10, 10, 20, 20), 7},
      {"INTERSECTCLIPRECT", ts::wmf_rect(META_INTERSECTCLIPRECT, 10, 10, 20, 20), 7},
      {"ELLIPSE", ts::wmf_rect(META_ELLIPSE, 0, 0, 10, 10), 7},
      {"RECTANGLE", ts::wmf_rect(META_RECTANGLE, 0, 0, 10, 10), 7},
      {"TEXTOUT", ts::wmf_text_out(1, 2, text), 4},
      {"POLYPOLYGON", ts::wmf_polypolygon(counts, triangle), 4},
      {"ROUNDRECT", ts::wmf_round_rect(0, 0, 10, 10, 2, 2), 9},
      {"PATBLT", ts::wmf_pat_blt(0xFF0062, {0, 0, 5, 5}), 5},
      {"CREATEREGION", ts::WmfRecord(META_CREATEREGION).u16(0).u16(0).bytes(), 3},
      {"ARC", ts::wmf_arc(META_ARC, {0, 0, 10, 10}, 10, 5, 5, 0), 11},
      {"PIE", ts::wmf_arc(META_PIE, {0, 0, 10, 10}, 10, 5, 5, 0), 11},
      {"CHORD", ts::wmf_arc(META_CHORD, {0, 0, 10, 10}, 10, 5, 5, 0), 11},
      {"DIBBITBLT", ts::wmf_dib_bit_blt(0xCC0020, 0, 0, {0, 0, 2, 1}, dib), 5},
      {"DIBBITBLT without DIB", ts::WmfRecord(META_DIBBITBLT).u32(0xFF0062).u16(0).u16(0).u16(0).u16(1).u16(2)
                                    .u16(0).u16(0).bytes(), 5},
      {"EXTTEXTOUT", ts::wmf_ext_text_out({1, 2, 0, {}, {4, 4, 4}}, text), 7},
      {"DIBSTRETCHBLT", ts::wmf_dib_stretch_blt(0xCC0020, {0, 0, 2, 1}, {0, 0, 4, 2}, dib), 5},
      {"DIBSTRETCHBLT without DIB", ts::WmfRecord(META_DIBSTRETCHBLT).u32(0x42).u16(0).u16(0).u16(0).u16(0)
                                        .u16(0).u16(1).u16(2).u16(0).u16(0).bytes(), 5},
      {"STRETCHDIB", ts::wmf_stretch_dib(0xCC0020, 0, {0, 0, 2, 1}, {0, 0, 4, 2}, dib), 14},
  };
}

}  // namespace vantrel::metafile
