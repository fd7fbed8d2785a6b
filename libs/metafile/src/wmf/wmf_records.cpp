// Dispatch of the WMF records: modes and mapping, objects, shapes and clip
// rectangles, each played through the device context's operations. Every
// parameter is 16 bits; points and rectangles are stored in reverse order.
#include <array>
#include <utility>

#include "clip/clip_rects.hpp"
#include "objects/gdi_objects.hpp"
#include "shapes/shapes.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/metafile/limits.hpp"
#include "wmf/wmf_functions.hpp"
#include "wmf/wmf_player.hpp"
#include "wmf/wmf_records.hpp"

namespace vantrel::metafile {
namespace {

// A 16-bit object index with the top bit set becomes a 32-bit stock id, so 0x8004 becomes
// 0x80000004; any other index is passed on unchanged.
constexpr std::uint16_t STOCK_FLAG = 0x8000;
constexpr std::uint32_t STOCK_OBJECT = 0x80000000u;
// Any META_SETBKMODE value other than 2 clears background_opaque.
constexpr std::uint16_t OPAQUE_MODE = 2;
// Any META_SETPOLYFILLMODE value other than 2, including 0, sets even_odd.
constexpr std::uint16_t WINDING_MODE = 2;
// The pen record's COLORREF ends at byte 16, which matches its needs of 8 words.
constexpr std::size_t PEN_RECORD_BYTES = 16;
constexpr std::size_t BRUSH_RECORD_BYTES = 12;
// The hatch index at 12 is read only for hatched brushes in records of 14 bytes or more; otherwise
// it is 0.
constexpr std::size_t HATCHED_BRUSH_RECORD_BYTES = 14;
// Room for the 6-byte header and the polygon count at 6.
constexpr std::size_t POLYPOLYGON_MIN_BYTES = 8;

// words is the minimum record size in 16-bit words, header included.
struct Needs {
  std::uint16_t function;
  std::uint8_t words;
};

// Example: META_RECTANGLE needs 7 words, 14 bytes: the 6-byte header plus four 16-bit values at 6
// to 12. A record below its entry does nothing. Variable-length parts such as point lists are
// checked by their own players.
constexpr std::array<Needs, 41> NEEDS = {{
    {META_SAVEDC, 3}, {META_CREATEPALETTE, 3}, {META_SETBKMODE, 4}, {META_SETMAPMODE, 4}, {META_SETROP2, 4},
    {META_SETPOLYFILLMODE, 4}, {META_RESTOREDC, 4}, {META_SELECTOBJECT, 4}, {META_SETTEXTALIGN, 4},
    {META_DIBCREATEPATTERNBRUSH, 5}, {META_DELETEOBJECT, 4}, {META_CREATEPATTERNBRUSH, 3}, {META_SETBKCOLOR, 5},
    {META_SETTEXTCOLOR, 5}, {META_SETWINDOWORG, 5}, {META_SETWINDOWEXT, 5}, {META_SETVIEWPORTORG, 5},
    {META_SETVIEWPORTEXT, 5}, {META_LINETO, 5}, {META_MOVETO, 5}, {META_CREATEPENINDIRECT, 8},
    {META_CREATEFONTINDIRECT, 3}, {META_CREATEBRUSHINDIRECT, 6}, {META_POLYGON, 4}, {META_POLYLINE, 4},
    {META_EXCLUDECLIPRECT, 7}, {META_INTERSECTCLIPRECT, 7}, {META_ELLIPSE, 7}, {META_RECTANGLE, 7},
    {META_TEXTOUT, 4}, {META_POLYPOLYGON, 4}, {META_ROUNDRECT, 9}, {META_PATBLT, 5}, {META_CREATEREGION, 3},
    {META_ARC, 11}, {META_PIE, 11}, {META_CHORD, 11}, {META_DIBBITBLT, 5}, {META_EXTTEXTOUT, 7},
    {META_DIBSTRETCHBLT, 5}, {META_STRETCHDIB, 14},
}};

// The signed 16-bit value at `at`, 0 outside the record.
double value(const core::ByteReader& r, std::size_t at) { return r.i16le_at(at).value_or(0); }

// A point stored as y at `at`, x at `at` + 2.
core::Point point_at(const core::ByteReader& r, std::size_t at) { return {value(r, at + 2), value(r, at)}; }

// A rectangle stored as bottom, right, top, left from `at`.
LogicalRect rect_at(const core::ByteReader& r, std::size_t at) {
  return {value(r, at + 6), value(r, at + 4), value(r, at + 2), value(r, at)};
}

// The first PenObject field comes from the signed value at 8, the second from the style word at 6,
// and the colour from the COLORREF at 12.
void create_pen(DeviceContext& dc, std::span<const std::uint8_t> record) {
  if (record.size() < PEN_RECORD_BYTES) return;
  const core::ByteReader r(record);
  put_gdi_object(dc, false, 0,
                 PenObject{value(r, 8), r.u16le_at(6).value_or(0), colorref_color(r.u32le_at(12).value_or(0))});
}

void create_brush(DeviceContext& dc, std::span<const std::uint8_t> record) {
  if (record.size() < BRUSH_RECORD_BYTES) return;
  const core::ByteReader r(record);
  // The style at 6 is widened to 32 bits; the colour is the COLORREF at 8.
  const std::uint32_t style = r.u16le_at(6).value_or(0);
  const std::uint32_t hatch =
      style == BS_HATCHED && record.size() >= HATCHED_BRUSH_RECORD_BYTES ? r.u16le_at(12).value_or(0) : 0;
  put_gdi_object(dc, false, 0, BrushObject{nullptr, style, colorref_color(r.u32le_at(8).value_or(0)), hatch});
}

// A font object is always stored. Records of 6 or 7 bytes pass the needs check but fail
// read_wmf_font's 8-byte minimum, so they get a default LogFont.
void create_font(DeviceContext& dc, std::span<const std::uint8_t> record) {
  std::optional<LogFont> font = read_wmf_font(record);
  put_gdi_object(dc, false, 0, FontObject{std::make_shared<const LogFont>(font ? std::move(*font) : LogFont{})});
}

void select_object(DeviceContext& dc, std::uint16_t index) {
  select_gdi_object(dc, (index & STOCK_FLAG) ? STOCK_OBJECT | (index & ~STOCK_FLAG) : std::uint32_t{index});
}

void play_points(DeviceContext& dc, std::span<const std::uint8_t> record, bool closed) {
  const core::ByteReader r(record);
  // The point count at 6 and the points from 8 go to read_record_points; when it returns none,
  // nothing is drawn. closed is passed as both the second and third flags.
  const auto points = read_record_points(record, 8, r.u16le_at(6).value_or(0), false);
  if (!points) return;
  draw_polyline(dc, *points, closed, closed, true);
}

// Layout: the polygon count at 6, one 16-bit vertex count per polygon from 8, then all the points.
// Example: 2 polygons with counts 3 and 4 have their counts at 8 and 10 and 7 points from 12.
void play_polypolygon(DeviceContext& dc, std::span<const std::uint8_t> record) {
  if (record.size() < POLYPOLYGON_MIN_BYTES) return;
  const core::ByteReader r(record);
  const std::uint16_t polygons = r.u16le_at(6).value_or(0);
  std::vector<std::uint32_t> counts;
  counts.reserve(polygons);
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < polygons; ++i) {
    const auto count = r.u16le_at(8 + 2 * i);
    // A vertex count past the record end stops the record with nothing drawn.
    if (!count) return;
    total += *count;
    counts.push_back(*count);
  }
  // The total is summed in 64 bits, so even 65535 counts of 65535 cannot overflow before this
  // check.
  if (total > MAX_POLY_POINTS) return;
  const auto points = read_record_points(record, 8 + 2 * std::uint64_t{polygons}, total, false);
  if (!points) return;
  draw_shape(dc, polypoly_path(*points, counts, true), true, true);
}

void play_arc(DeviceContext& dc, const core::ByteReader& r, ArcKind kind) {
  // The end point is at 6, the start point at 10 and the bounding rectangle at 14: the reverse of
  // their logical order.
  const core::Point end = point_at(r, 6), start = point_at(r, 10);
  // The second flag is false only for an arc.
  draw_shape(dc, arc_chord_pie_path(rect_at(r, 14), start, end, kind), kind != ArcKind::Arc, true);
}

void play_box(DeviceContext& dc, std::uint16_t function, const core::ByteReader& r) {
  switch (function) {
    case META_EXCLUDECLIPRECT: exclude_clip_rect(dc, rect_at(r, 6)); break;
    case META_INTERSECTCLIPRECT: intersect_clip_rect(dc, rect_at(r, 6)); break;
    case META_ELLIPSE: draw_shape(dc, ellipse_path(rect_at(r, 6)), true, true); break;
    case META_RECTANGLE: {
      const LogicalRect b = rect_at(r, 6);
      draw_shape(dc, rect_path(b.left, b.top, b.right, b.bottom), true, true);
      break;
    }
    // The two corner values at 8 and 6 are passed in that order, after the rectangle at 10.
    case META_ROUNDRECT: draw_shape(dc, round_rect_path(rect_at(r, 10), value(r, 8), value(r, 6)), true, true); break;
    case META_ARC: play_arc(dc, r, ArcKind::Arc); break;
    case META_PIE: play_arc(dc, r, ArcKind::Pie); break;
    case META_CHORD: play_arc(dc, r, ArcKind::Chord); break;
    default: break;
  }
}

void play_state_record(DeviceContext& dc, std::uint16_t function, const core::ByteReader& r) {
  // Read once for the simple setters. Outside the record it is 0, which only a 3-word META_SAVEDC
  // can reach, and that record does not use it.
  const std::uint16_t word = r.u16le_at(6).value_or(0);
  switch (function) {
    case META_SAVEDC: save_dc(dc); break;
    case META_SETBKMODE: dc.background_opaque = word == OPAQUE_MODE; break;
    // The mode is stored as given, without a range check.
    case META_SETMAPMODE: dc.mapping.map_mode = word; break;
    case META_SETROP2: dc.rop2 = word; break;
    case META_SETPOLYFILLMODE: dc.even_odd = word != WINDING_MODE; break;
    // The restore count is signed, so the same word is read again as i16.
    case META_RESTOREDC: restore_dc(dc, r.i16le_at(6).value_or(0)); break;
    case META_SETTEXTALIGN: dc.text_align = word; break;
    case META_SETBKCOLOR: dc.background_color = colorref_color(r.u32le_at(6).value_or(0)); break;
    case META_SETTEXTCOLOR: dc.text_color = colorref_color(r.u32le_at(6).value_or(0)); break;
    case META_SETWINDOWORG: dc.mapping.window_origin = point_at(r, 6); break;
    case META_SETWINDOWEXT:
      dc.mapping.window_extent = point_at(r, 6);
      // window_extent_set and viewport_extent_set are read later by play_records and set_geometry.
      dc.window_extent_set = true;
      break;
    case META_SETVIEWPORTORG: dc.mapping.viewport_origin = point_at(r, 6); break;
    case META_SETVIEWPORTEXT:
      dc.mapping.viewport_extent = point_at(r, 6);
      dc.viewport_extent_set = true;
      break;
    case META_MOVETO: {
      const core::Point p = point_at(r, 6);
      move_to(dc, p.x, p.y);
      break;
    }
    case META_LINETO: {
      const core::Point p = point_at(r, 6);
      // A one-point span, so LINETO goes through the same line_to_points call as a polyline.
      line_to_points(dc, std::span<const core::Point>(&p, 1), false, true);
      break;
    }
    default: break;
  }
}

}  // namespace

// A linear search over 41 entries; META_EOF and unlisted functions give 0.
std::uint32_t wmf_record_needs(std::uint16_t function) {
  for (const Needs& n : NEEDS)
    if (n.function == function) return n.words;
  return 0;
}

void play_wmf_record(DeviceContext& dc, std::uint16_t function, std::span<const std::uint8_t> record) {
  const std::uint32_t needs = wmf_record_needs(function);
  // needs is in words and the record size is in bytes, so 7 words need 14 bytes.
  if (needs == 0 || record.size() < 2 * std::size_t{needs}) return;
  const core::ByteReader r(record);
  switch (function) {
    case META_CREATEPALETTE:
    case META_CREATEPATTERNBRUSH:
    // These objects are not built, but a placeholder is still stored for each one.
    case META_CREATEREGION: put_gdi_object(dc, false, 0, PlaceholderObject{}); break;
    case META_SELECTOBJECT: select_object(dc, r.u16le_at(6).value_or(0)); break;
    case META_DELETEOBJECT: delete_gdi_object(dc, r.u16le_at(6).value_or(0)); break;
    case META_CREATEPENINDIRECT: create_pen(dc, record); break;
    case META_CREATEBRUSHINDIRECT: create_brush(dc, record); break;
    case META_CREATEFONTINDIRECT: create_font(dc, record); break;
    case META_DIBCREATEPATTERNBRUSH: play_wmf_pattern_brush(dc, record); break;
    case META_POLYGON: play_points(dc, record, true); break;
    case META_POLYLINE: play_points(dc, record, false); break;
    case META_POLYPOLYGON: play_polypolygon(dc, record); break;
    case META_EXCLUDECLIPRECT:
    case META_INTERSECTCLIPRECT:
    case META_ELLIPSE:
    case META_RECTANGLE:
    case META_ROUNDRECT:
    case META_ARC:
    case META_PIE:
    case META_CHORD: play_box(dc, function, r); break;
    case META_TEXTOUT: play_wmf_text_out(dc, record); break;
    case META_EXTTEXTOUT: play_wmf_ext_text_out(dc, record); break;
    case META_PATBLT:
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
    case META_STRETCHDIB: play_wmf_blit(dc, function, record); break;
    // The remaining listed functions are the mode, mapping, save/restore and pen-position records.
    default: play_state_record(dc, function, r); break;
  }
}

}  // namespace vantrel::metafile
