// The record table shared by the truncation and player tests: one record of
// each type the EMF player dispatches (EMR_EOF and EMR_COMMENT aside), with
// the size below which it has no effect, a context in which each of them has
// something to change, and a text description of that context.
#pragma once
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "clip/clip_rects.hpp"
#include "device_context/device_context.hpp"
#include "objects/gdi_objects.hpp"
#include "records/emf_types.hpp"
#include "vantrel/testsupport/metafile_writer.hpp"

namespace vantrel::metafile {

namespace ts = testsupport;

// Everything a record handler may change, as text.
inline std::string describe(const DeviceContext& dc) {
  // Tests detect a change by comparing two of these strings, so only the fields streamed here
  // count as state a handler may change.
  std::ostringstream o;
  const MappingState& m = dc.mapping;
  // The six flags print as 0/1 digits with no separators. The brush pattern and font print as
  // pointer values, so replacing either object shows up even when its contents are equal.
  o << "map " << m.window_origin.x << ',' << m.window_origin.y << ' ' << m.window_extent.x << ',' << m.window_extent.y
    << ' ' << m.viewport_origin.x << ',' << m.viewport_origin.y << ' ' << m.viewport_extent.x << ','
    << m.viewport_extent.y << ' ' << m.map_mode << " world " << m.world.m11 << ',' << m.world.m12 << ','
    << m.world.m21 << ',' << m.world.m22 << ',' << m.world.dx << ',' << m.world.dy << " flags "
    << dc.window_extent_set << dc.viewport_extent_set << dc.background_opaque << dc.even_odd << dc.path_open
    << dc.abort << " colours " << dc.text_color << ',' << dc.background_color << " align " << dc.text_align
    << " rop " << dc.rop2 << " pen " << dc.pen.width << ',' << dc.pen.style << ',' << dc.pen.color << " brush "
    << dc.brush.style << ',' << dc.brush.color << ',' << dc.brush.hatch << ',' << dc.brush.pattern.get() << " font "
    << dc.font.get() << " pos " << dc.current_position.x << ',' << dc.current_position.y << " path "
    << dc.path.size() << " drawings " << dc.drawings.size() << " saved " << dc.saved_states.size() << " bytes "
    << dc.estimated_bytes << " objects";
  // Each object slot prints its variant index, so creating or deleting an object changes the list
  // of kinds.
  for (const GdiObject& obj : dc.objects) o << ' ' << obj.index();
  o << " clip";
  // An absent clip prints "none" while an empty list prints nothing after "clip", so the two
  // states give different strings.
  if (dc.clip_rects)
    for (const DeviceRect& r : *dc.clip_rects) o << ' ' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom;
  else
    o << " none";
  return o.str();
}

// A context in which every record of the table has something to change.
inline DeviceContext prepared() {
  DeviceContext dc;
  // Device bounds are set before save_dc, so the saved state holds them as well.
  set_device_bounds(dc, 0, 0, 100, 100);
  // Text alignment 5 is saved and then set to 0, so RESTOREDC with -1 has a visible difference to
  // bring back; SAVEDC still changes the saved-state count.
  dc.text_align = 5;
  save_dc(dc);
  dc.text_align = 0;
  // A pen of width 9 sits in slot 0, so SELECTOBJECT 0 and DELETEOBJECT 0 both have an object to
  // act on.
  dc.objects = {PenObject{9, 0, model::OPAQUE_BLACK}};
  // An open path of three segments gives the path records (ENDPATH, CLOSEFIGURE, FILLPATH and the
  // rest) and LINETO something to add to or consume.
  dc.path_open = true;
  dc.path = {PathSegment{SegmentKind::Move, {}}, PathSegment{SegmentKind::Line, {core::Point{5, 0}}},
             PathSegment{SegmentKind::Line, {core::Point{5, 5}}}};
  // A 50 by 50 clip, so intersecting or excluding the 10..20 rectangle changes it.
  dc.clip_rects = std::vector<DeviceRect>{{0, 0, 50, 50}};
  return dc;
}

// A 2 by 1 32-bit bitmap, one black and one white pixel, both opaque; the blit cases use {0, 0, 2,
// 1} source rectangles to match it.
inline ts::DibParts small_dib() {
  const std::uint8_t rgba[] = {0, 0, 0, 255, 255, 255, 255, 255};
  return ts::dib_32bpp(2, 1, rgba);
}

struct Case {
  const char* name;
  std::vector<std::uint8_t> record;
  // needs is the 8-byte header plus the fixed fields: a point record is 8 + 8 = 16 bytes, a u32
  // record 12, a rectangle 8 + 16 = 24.
  std::size_t needs;              // the size below which the record has no effect
  // False where the fixed part ends before the data that makes the record draw, such as the points
  // of a poly record or the pixels of a bitmap.
  bool acts_at_needs = true;      // whether a record of exactly `needs` bytes already acts
};

inline std::vector<Case> cases() {
  // One rectangle of region data. bezier is a start point plus one group of three, while to_bezier
  // has only the group, because the "TO" records start from the current position.
  const std::array<std::int32_t, 4> region[] = {{10, 10, 20, 20}};
  const std::array<std::int32_t, 2> triangle[] = {{0, 0}, {10, 0}, {10, 10}};
  const std::array<std::int32_t, 2> bezier[] = {{0, 0}, {3, 0}, {6, 3}, {6, 6}};
  const std::array<std::int32_t, 2> to_bezier[] = {{3, 0}, {6, 3}, {6, 6}};
  // counts {2, 2} split these four points into two lines of two points each.
  const std::array<std::int32_t, 2> two_lines[] = {{0, 0}, {5, 5}, {1, 0}, {1, 5}};
  const std::uint32_t counts[] = {2, 2};
  // One ASCII byte and one byte above 0x7F for the ANSI text record.
  const std::uint8_t ansi[] = {'a', 0xE9};
  // MODIFYWORLDTRANSFORM needs 36 bytes: the 32 of SETWORLDTRANSFORM plus a 4-byte mode. The
  // EXTSELECTCLIPRGN rectangle form needs 8 header + 8 + 32 region header + 16 for one rectangle =
  // 64 bytes. BITBLT PATCOPY carries no bitmap, so unlike the other blits it acts at exactly 44
  // bytes.
  return {
      {"SETWINDOWEXTEX", ts::emr_point(EMR_SETWINDOWEXTEX, 7, 9), 16},
      {"SETWINDOWORGEX", ts::emr_point(EMR_SETWINDOWORGEX, 7, 9), 16},
      {"SETVIEWPORTEXTEX", ts::emr_point(EMR_SETVIEWPORTEXTEX, 7, 9), 16},
      {"SETVIEWPORTORGEX", ts::emr_point(EMR_SETVIEWPORTORGEX, 7, 9), 16},
      {"SETMAPMODE", ts::emr_u32(EMR_SETMAPMODE, 3), 12},
      {"SETBKMODE", ts::emr_u32(EMR_SETBKMODE, 1), 12},
      {"SETPOLYFILLMODE", ts::emr_u32(EMR_SETPOLYFILLMODE, 2), 12},
      {"SETROP2", ts::emr_u32(EMR_SETROP2, 7), 12},
      {"SETTEXTALIGN", ts::emr_u32(EMR_SETTEXTALIGN, 24), 12},
      {"SETTEXTCOLOR", ts::emr_u32(EMR_SETTEXTCOLOR, 0xFF), 12},
      {"SETBKCOLOR", ts::emr_u32(EMR_SETBKCOLOR, 0xFF), 12},
      {"SETWORLDTRANSFORM", ts::emr_xform(EMR_SETWORLDTRANSFORM, {2, 0, 0, 2, 0, 0}), 32},
      {"MODIFYWORLDTRANSFORM", ts::emr_xform(EMR_MODIFYWORLDTRANSFORM, {2, 0, 0, 2, 0, 0}, 4), 36},
      {"MOVETOEX", ts::emr_point(EMR_MOVETOEX, 3, 4), 16},
      {"RESTOREDC", ts::emr_u32(EMR_RESTOREDC, static_cast<std::uint32_t>(-1)), 12},
      {"SAVEDC", ts::emr_empty(EMR_SAVEDC), 8},
      {"INTERSECTCLIPRECT", ts::emr_rect(EMR_INTERSECTCLIPRECT, 10, 10, 20, 20), 24},
      {"EXCLUDECLIPRECT", ts::emr_rect(EMR_EXCLUDECLIPRECT, 10, 10, 20, 20), 24},
      {"EXTSELECTCLIPRGN empty", ts::EmfRecord(EMR_EXTSELECTCLIPRGN).u32(0).u32(5).bytes(), 16},
      {"EXTSELECTCLIPRGN rectangles", ts::emr_ext_select_clip_rgn(5, region), 64},
      {"SELECTOBJECT", ts::emr_u32(EMR_SELECTOBJECT, 0), 12},
      {"DELETEOBJECT", ts::emr_u32(EMR_DELETEOBJECT, 0), 12},
      {"CREATEPEN", ts::emr_create_pen(1, 0, 3, 0xFF), 28},
      {"EXTCREATEPEN", ts::emr_ext_create_pen(1, 0x10000, 3, 0, 0xFF), 44},
      {"CREATEBRUSHINDIRECT", ts::emr_create_brush_indirect(1, 2, 0xFF, 3), 20},
      {"CREATEMONOBRUSH", ts::emr_pattern_brush(EMR_CREATEMONOBRUSH, 1, 0, small_dib()), 32, false},
      {"CREATEDIBPATTERNBRUSHPT", ts::emr_pattern_brush(EMR_CREATEDIBPATTERNBRUSHPT, 1, 0, small_dib()), 32, false},
      {"EXTCREATEFONTINDIRECTW", ts::emr_ext_create_font(1, {}), 16},
      {"RECTANGLE", ts::emr_rect(EMR_RECTANGLE, 0, 0, 10, 10), 24},
      {"ELLIPSE", ts::emr_rect(EMR_ELLIPSE, 0, 0, 10, 10), 24},
      {"ROUNDRECT", ts::emr_round_rect(0, 0, 10, 10, 2, 2), 32},
      {"ARC", ts::emr_arc(EMR_ARC, {0, 0, 10, 10}, 10, 5, 5, 0), 40},
      {"CHORD", ts::emr_arc(EMR_CHORD, {0, 0, 10, 10}, 10, 5, 5, 0), 40},
      {"PIE", ts::emr_arc(EMR_PIE, {0, 0, 10, 10}, 10, 5, 5, 0), 40},
      {"LINETO", ts::emr_point(EMR_LINETO, 3, 4), 16},
      {"BEGINPATH", ts::emr_empty(EMR_BEGINPATH), 8},
      {"ENDPATH", ts::emr_empty(EMR_ENDPATH), 8},
      {"CLOSEFIGURE", ts::emr_empty(EMR_CLOSEFIGURE), 8},
      {"FILLPATH", ts::emr_empty(EMR_FILLPATH), 8},
      {"STROKEANDFILLPATH", ts::emr_empty(EMR_STROKEANDFILLPATH), 8},
      {"STROKEPATH", ts::emr_empty(EMR_STROKEPATH), 8},
      {"POLYBEZIER", ts::emr_poly(EMR_POLYBEZIER, bezier), 28, false},
      {"POLYBEZIER16", ts::emr_poly(EMR_POLYBEZIER16, bezier, false), 28, false},
      {"POLYGON", ts::emr_poly(EMR_POLYGON, triangle), 28, false},
      {"POLYGON16", ts::emr_poly(EMR_POLYGON16, triangle, false), 28, false},
      {"POLYLINE", ts::emr_poly(EMR_POLYLINE, triangle), 28, false},
      {"POLYLINE16", ts::emr_poly(EMR_POLYLINE16, triangle, false), 28, false},
      {"POLYBEZIERTO", ts::emr_poly(EMR_POLYBEZIERTO, to_bezier), 28, false},
      {"POLYBEZIERTO16", ts::emr_poly(EMR_POLYBEZIERTO16, to_bezier, false), 28, false},
      {"POLYLINETO", ts::emr_poly(EMR_POLYLINETO, triangle), 28, false},
      {"POLYLINETO16", ts::emr_poly(EMR_POLYLINETO16, triangle, false), 28, false},
      {"POLYPOLYLINE", ts::emr_polypoly(EMR_POLYPOLYLINE, counts, two_lines), 28, false},
      {"POLYPOLYLINE16", ts::emr_polypoly(EMR_POLYPOLYLINE16, counts, two_lines, false), 28, false},
      {"POLYPOLYGON", ts::emr_polypoly(EMR_POLYPOLYGON, counts, two_lines), 28, false},
      {"POLYPOLYGON16", ts::emr_polypoly(EMR_POLYPOLYGON16, counts, two_lines, false), 28, false},
      {"EXTTEXTOUTW", ts::emr_ext_text_out_w({1, 2, 0x100}, u"ab"), 60, false},
      {"EXTTEXTOUTW rectangle", ts::emr_ext_text_out_w({1, 2, 0x4, {0, 0, 9, 9}, {3, 4}}, u"ab"), 60, false},
      {"EXTTEXTOUTA", ts::emr_ext_text_out_a({1, 2, 0x100}, ansi), 60, false},
      {"SMALLTEXTOUT", ts::emr_small_text_out({1, 2, 0x100}, u"ab"), 24, false},
      {"BITBLT", ts::emr_bit_blt({0, 0, 2, 1}, 0xCC0020, 0, 0, small_dib()), 44, false},
      {"BITBLT PATCOPY", ts::emr_bit_blt({0, 0, 2, 1}, 0xF00021, 0, 0, {}), 44},
      {"STRETCHBLT", ts::emr_stretch_blt({0, 0, 4, 2}, 0xCC0020, {0, 0, 2, 1}, small_dib()), 44, false},
      {"SETDIBITSTODEVICE", ts::emr_set_dibits_to_device(0, 0, {0, 0, 2, 1}, 0, small_dib()), 72, false},
      {"STRETCHDIBITS", ts::emr_stretch_dibits({0, 0, 4, 2}, {0, 0, 2, 1}, 0xCC0020, small_dib()), 72, false},
      {"ALPHABLEND", ts::emr_alpha_blend({0, 0, 4, 2}, 128, false, {0, 0, 2, 1}, small_dib()), 44, false},
  };
}

}  // namespace vantrel::metafile
