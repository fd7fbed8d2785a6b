// Metafile records built in code for tests and fuzz seeds: an EMF record
// builder with little-endian fields, helpers for the common EMF records, a
// 32-bit DIB for pattern and bitmap records, and whole EMF files (header,
// records, EOF).
//
//   EmfRecord rec(EMR_CREATEPEN);
//   rec.u32(1).u32(0).i32(3).i32(0).u32(0x0000FF);  // index, style, width, colour
//   std::vector<std::uint8_t> bytes = rec.bytes();  // size field filled in
//   std::vector<std::uint8_t> file = emf_file({}, {bytes, emr_rect(EMR_RECTANGLE, 0, 0, 10, 10)});
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::testsupport {

using MetafileBytes = std::vector<std::uint8_t>;

// One EMF record: the type, a size field written by bytes(), then the fields appended in order.
class EmfRecord {
 public:
  explicit EmfRecord(std::uint32_t type);
  EmfRecord& u8(std::uint8_t v);
  EmfRecord& u16(std::uint16_t v);
  EmfRecord& i16(std::int16_t v);
  EmfRecord& u32(std::uint32_t v);
  EmfRecord& i32(std::int32_t v);
  EmfRecord& f32(float v);
  EmfRecord& raw(std::span<const std::uint8_t> bytes);
  // UTF-16LE code units, then `pad_units` zero units.
  EmfRecord& utf16(std::u16string_view text, std::size_t pad_units = 0);
  std::size_t size() const { return data_.size(); }
  // The record with its size field set to its length (padded to a multiple of 4 first).
  MetafileBytes bytes() const;

 private:
  MetafileBytes data_;
};

// Record type numbers used by the helpers.
inline constexpr std::uint32_t EMR_HEADER = 1;
inline constexpr std::uint32_t EMR_EOF = 14;

// A record of the type and the 8-byte header only (EMR_SAVEDC, EMR_BEGINPATH ...).
MetafileBytes emr_empty(std::uint32_t type);
// A record with one u32 at offset 8 (modes, colours, object indices, EMR_RESTOREDC's level).
MetafileBytes emr_u32(std::uint32_t type, std::uint32_t value);
// A record with two i32 at offsets 8 and 12 (origins, extents, EMR_MOVETOEX, EMR_LINETO).
MetafileBytes emr_point(std::uint32_t type, std::int32_t x, std::int32_t y);
// A record with a box (left, top, right, bottom) at offset 8 (EMR_RECTANGLE, clip rectangles ...).
MetafileBytes emr_rect(std::uint32_t type, std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom);
MetafileBytes emr_round_rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                             std::int32_t corner_width, std::int32_t corner_height);
// EMR_ARC, EMR_CHORD or EMR_PIE: the box, then the radial start and end points.
MetafileBytes emr_arc(std::uint32_t type, std::array<std::int32_t, 4> box, std::int32_t start_x,
                      std::int32_t start_y, std::int32_t end_x, std::int32_t end_y);
// EMR_SETWORLDTRANSFORM (no mode) or EMR_MODIFYWORLDTRANSFORM (with mode): m11, m12, m21, m22, dx, dy.
MetafileBytes emr_xform(std::uint32_t type, std::array<float, 6> xform, std::uint32_t mode = 0);
MetafileBytes emr_create_pen(std::uint32_t index, std::uint32_t style, std::int32_t width, std::uint32_t colorref);
MetafileBytes emr_ext_create_pen(std::uint32_t index, std::uint32_t pen_style, std::uint32_t width,
                                 std::uint32_t brush_style, std::uint32_t colorref);
MetafileBytes emr_create_brush_indirect(std::uint32_t index, std::uint32_t style, std::uint32_t colorref,
                                        std::uint32_t hatch = 0);

// The fields of EMR_EXTCREATEFONTINDIRECTW that readers use.
struct EmfFont {
  std::int32_t height = -12;
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t weight = 400;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strike_out = 0;
  std::uint8_t charset = 0;
  std::u16string face = u"Arial";
};
// The full LOGFONTW form (104 bytes); cut it to test shorter records.
MetafileBytes emr_ext_create_font(std::uint32_t index, const EmfFont& font);

// A BITMAPINFOHEADER (32 bits per pixel, bottom-up) and its bits for RGBA pixels given top row first.
struct DibParts {
  MetafileBytes header;
  MetafileBytes bits;
};
DibParts dib_32bpp(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba);
// EMR_CREATEMONOBRUSH or EMR_CREATEDIBPATTERNBRUSHPT with the header and bits after the fixed fields.
MetafileBytes emr_pattern_brush(std::uint32_t type, std::uint32_t index, std::uint32_t usage, const DibParts& dib);

// EMR_EXTSELECTCLIPRGN with RDH_RECTANGLES data of the rectangles (left, top, right, bottom).
MetafileBytes emr_ext_select_clip_rgn(std::uint32_t mode, std::span<const std::array<std::int32_t, 4>> rects);

// A single poly record (EMR_POLYLINE, EMR_POLYGON16 ...): bounds, count, then
// the points as two i32 each, or two i16 when `wide` is false.
MetafileBytes emr_poly(std::uint32_t type, std::span<const std::array<std::int32_t, 2>> points, bool wide = true);
// A poly-poly record: bounds, polygon count, total, the counts, then the points.
MetafileBytes emr_polypoly(std::uint32_t type, std::span<const std::uint32_t> counts,
                           std::span<const std::array<std::int32_t, 2>> points, bool wide = true);

// The text block of EMR_EXTTEXTOUTW / EMR_EXTTEXTOUTA.
struct EmfText {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t options = 0;
  std::array<std::int32_t, 4> rect{0, 0, 0, 0};  // written unless options hold ETO_NO_RECT (0x100)
  std::vector<std::int32_t> advances;            // none when empty
  std::uint32_t count_override = 0;              // written as the count when not 0
};
MetafileBytes emr_ext_text_out_w(const EmfText& text, std::u16string_view chars);
MetafileBytes emr_ext_text_out_a(const EmfText& text, std::span<const std::uint8_t> chars);
// EMR_SMALLTEXTOUT: UTF-16 text, or 8-bit text under ETO_SMALL_CHARS (0x200).
MetafileBytes emr_small_text_out(const EmfText& text, std::u16string_view chars);

// EMR_BITBLT (or EMR_STRETCHBLT with a source size): destination box (x, y,
// w, h), raster operation, source origin and the DIB; an empty DIB writes zero
// offsets and sizes.
MetafileBytes emr_bit_blt(std::array<std::int32_t, 4> destination, std::uint32_t rop, std::int32_t source_x,
                          std::int32_t source_y, const DibParts& dib);
MetafileBytes emr_stretch_blt(std::array<std::int32_t, 4> destination, std::uint32_t rop,
                              std::array<std::int32_t, 4> source, const DibParts& dib);
MetafileBytes emr_alpha_blend(std::array<std::int32_t, 4> destination, std::uint8_t constant_alpha,
                              bool per_pixel_alpha, std::array<std::int32_t, 4> source, const DibParts& dib);
// EMR_STRETCHDIBITS: destination (x, y, w, h), source (x, y, w, h), raster operation.
MetafileBytes emr_stretch_dibits(std::array<std::int32_t, 4> destination, std::array<std::int32_t, 4> source,
                                 std::uint32_t rop, const DibParts& dib);
// EMR_SETDIBITSTODEVICE: destination origin, source (x, y, w, h), start scan.
MetafileBytes emr_set_dibits_to_device(std::int32_t x, std::int32_t y, std::array<std::int32_t, 4> source,
                                       std::uint32_t start_scan, const DibParts& dib);
// EMR_COMMENT carrying the data after its u32 data size.
MetafileBytes emr_comment(std::span<const std::uint8_t> data);

// The EMF header fields.
struct EmfHeaderFields {
  std::array<std::int32_t, 4> bounds{0, 0, 100, 100};    // device units
  std::array<std::int32_t, 4> frame{0, 0, 2646, 2646};   // 0.01 mm
  std::array<std::int32_t, 2> device_pixels{1920, 1080};
  std::array<std::int32_t, 2> device_millimetres{508, 286};
};
// An 88-byte header (nSize 88), the records in order and EMR_EOF; the header's
// byte and record counts are filled in.
MetafileBytes emf_file(const EmfHeaderFields& header, const std::vector<MetafileBytes>& records);

}  // namespace vantrel::testsupport
