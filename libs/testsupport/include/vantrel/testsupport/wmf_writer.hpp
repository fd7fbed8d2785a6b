// WMF files built in code for tests, fuzz seeds and benchmarks: a 16-bit
// record builder, helpers for the common records that take their arguments
// in logical order and store them in the format's reversed order, and whole
// files with a standard header, optionally behind a placeable header.
//
//   std::vector<MetafileBytes> records = {
//       wmf_create_pen(0, 2, 0x0000FF), wmf_u16(0x012D, 0),   // META_SELECTOBJECT 0
//       wmf_rect(0x041B, 0, 0, 100, 50)};                     // META_RECTANGLE
//   MetafileBytes file = wmf_file(records, WmfPlaceable{0, 0, 1440, 720, 1440});
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vantrel/testsupport/metafile_writer.hpp"

namespace vantrel::testsupport {

// One WMF record: a u32 size in words written by bytes(), the function, then
// the parameters appended in the order they are stored.
class WmfRecord {
 public:
  explicit WmfRecord(std::uint16_t function);
  WmfRecord& u8(std::uint8_t v);
  WmfRecord& u16(std::uint16_t v);
  WmfRecord& i16(std::int16_t v);
  WmfRecord& u32(std::uint32_t v);
  WmfRecord& raw(std::span<const std::uint8_t> bytes);
  // The record padded to an even length, with its size field set.
  MetafileBytes bytes() const;

 private:
  MetafileBytes data_;
};

// A record of the function and no parameters (META_SAVEDC, META_CREATEPALETTE ...).
MetafileBytes wmf_empty(std::uint16_t function);
// One u16 parameter (modes, object indices, META_RESTOREDC's level).
MetafileBytes wmf_u16(std::uint16_t function, std::uint16_t value);
// One u32 parameter (META_SETTEXTCOLOR, META_SETBKCOLOR).
MetafileBytes wmf_u32(std::uint16_t function, std::uint32_t value);
// A point, stored y then x (origins, extents, META_MOVETO, META_LINETO).
MetafileBytes wmf_point(std::uint16_t function, std::int16_t x, std::int16_t y);
// A box, stored bottom, right, top, left (META_RECTANGLE, META_ELLIPSE, clip rectangles).
MetafileBytes wmf_rect(std::uint16_t function, std::int16_t left, std::int16_t top, std::int16_t right,
                       std::int16_t bottom);
MetafileBytes wmf_round_rect(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                             std::int16_t corner_width, std::int16_t corner_height);
// META_ARC, META_PIE or META_CHORD: the box, then the radial start and end points.
MetafileBytes wmf_arc(std::uint16_t function, std::array<std::int16_t, 4> box, std::int16_t start_x,
                      std::int16_t start_y, std::int16_t end_x, std::int16_t end_y);
// META_CREATEPENINDIRECT: style, width (x; y 0), COLORREF.
MetafileBytes wmf_create_pen(std::uint16_t style, std::int16_t width, std::uint32_t colorref);
// META_CREATEBRUSHINDIRECT: style, COLORREF, hatch.
MetafileBytes wmf_create_brush(std::uint16_t style, std::uint32_t colorref, std::uint16_t hatch = 0);

// The fields of META_CREATEFONTINDIRECT's LOGFONT.
struct WmfFont {
  std::int16_t height = -12;
  std::int16_t width = 0;
  std::int16_t escapement = 0;
  std::int16_t weight = 400;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strike_out = 0;
  std::uint8_t charset = 0;
  std::string face = "Arial";  // bytes, NUL-terminated and padded to 32 bytes
};
MetafileBytes wmf_create_font(const WmfFont& font);

// META_POLYGON or META_POLYLINE: the count, then the points (x, y).
MetafileBytes wmf_poly(std::uint16_t function, std::span<const std::array<std::int16_t, 2>> points);
// META_POLYPOLYGON: the polygon count, the counts, then the points.
MetafileBytes wmf_polypolygon(std::span<const std::uint16_t> counts,
                              std::span<const std::array<std::int16_t, 2>> points);
// META_TEXTOUT: the length, the bytes padded to even length, then y and x.
MetafileBytes wmf_text_out(std::int16_t x, std::int16_t y, std::span<const std::uint8_t> chars);

// META_EXTTEXTOUT: y, x, length, options, the rectangle (left, top, right,
// bottom) when options hold ETO_OPAQUE or ETO_CLIPPED, the bytes padded to
// even length, then the advances (none when empty).
struct WmfText {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint16_t options = 0;
  std::array<std::int16_t, 4> rect{0, 0, 0, 0};
  std::vector<std::int16_t> advances;
  std::uint16_t count_override = 0;  // written as the length when not 0
};
MetafileBytes wmf_ext_text_out(const WmfText& text, std::span<const std::uint8_t> chars);

// META_PATBLT: raster operation and destination (x, y, w, h).
MetafileBytes wmf_pat_blt(std::uint32_t rop, std::array<std::int16_t, 4> destination);
// META_DIBBITBLT with a DIB: raster operation, source origin, destination (x, y, w, h).
MetafileBytes wmf_dib_bit_blt(std::uint32_t rop, std::int16_t source_x, std::int16_t source_y,
                              std::array<std::int16_t, 4> destination, const DibParts& dib);
// META_DIBSTRETCHBLT with a DIB: raster operation, source and destination (x, y, w, h).
MetafileBytes wmf_dib_stretch_blt(std::uint32_t rop, std::array<std::int16_t, 4> source,
                                  std::array<std::int16_t, 4> destination, const DibParts& dib);
// META_STRETCHDIB: raster operation, colour usage, source and destination (x, y, w, h).
MetafileBytes wmf_stretch_dib(std::uint32_t rop, std::uint16_t usage, std::array<std::int16_t, 4> source,
                              std::array<std::int16_t, 4> destination, const DibParts& dib);
// META_DIBCREATEPATTERNBRUSH: style 5 (BS_DIBPATTERN), colour usage, the DIB.
MetafileBytes wmf_dib_pattern_brush(std::uint16_t usage, const DibParts& dib);

// The placeable header's bounding box and units per inch.
struct WmfPlaceable {
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::int16_t right = 0;
  std::int16_t bottom = 0;
  std::uint16_t units_per_inch = 1440;
};
// A standard header (type 1, 9 words, version 0x0300, sizes filled in), the
// records in order and META_EOF; the 22-byte placeable header first when given.
MetafileBytes wmf_file(const std::vector<MetafileBytes>& records,
                       const std::optional<WmfPlaceable>& placeable = std::nullopt);

}  // namespace vantrel::testsupport
