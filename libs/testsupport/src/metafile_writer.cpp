/*
 * Encodes plain EMF records and whole EMF files as byte vectors for tests. EmfRecord starts each
 * record with its type and a size placeholder, appends little-endian fields, and bytes() pads the
 * record to four bytes and patches the size. The emr_* builders fill record layouts, and several
 * compute offsets to trailing text, advance or DIB data from the length of their fixed part.
 * emf_file adds a header and an EOF record around given records and then patches the file size and
 * record count. DibParts, made by dib_32bpp, supplies the bitmap header and bits for the blit and
 * brush records.
 */
#include "vantrel/testsupport/metafile_writer.hpp"

#include <bit>

namespace vantrel::testsupport {
namespace {

constexpr std::uint32_t EMR_EXTCREATEFONTINDIRECTW = 82;
constexpr std::uint32_t EMR_EXTCREATEPEN = 95;
constexpr std::uint32_t EMR_CREATEPEN = 38;
constexpr std::uint32_t EMR_CREATEBRUSHINDIRECT = 39;
constexpr std::uint32_t EMR_ROUNDRECT = 44;
constexpr std::uint32_t EMR_EXTSELECTCLIPRGN = 75;
constexpr std::uint32_t EMR_COMMENT = 70;
constexpr std::uint32_t EMR_BITBLT = 76;
constexpr std::uint32_t EMR_STRETCHBLT = 77;
constexpr std::uint32_t EMR_SETDIBITSTODEVICE = 80;
constexpr std::uint32_t EMR_STRETCHDIBITS = 81;
constexpr std::uint32_t EMR_EXTTEXTOUTA = 83;
constexpr std::uint32_t EMR_EXTTEXTOUTW = 84;
constexpr std::uint32_t EMR_SMALLTEXTOUT = 108;
constexpr std::uint32_t EMR_ALPHABLEND = 114;
constexpr std::uint32_t ETO_NO_RECT = 0x100;
constexpr std::uint32_t ETO_SMALL_CHARS = 0x200;
constexpr std::uint32_t ETO_PDY = 0x2000;
constexpr std::uint32_t EMF_SIGNATURE = 0x464D4520;
constexpr std::uint32_t RDH_RECTANGLES = 1;
constexpr std::size_t LOGFONT_FACE_UNITS = 32;

void put32_at(MetafileBytes& b, std::size_t at, std::uint32_t v) {
  // Writes low byte first at a fixed offset of an already sized buffer; it does not grow the
  // buffer.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void put_point(EmfRecord& rec, const std::array<std::int32_t, 2>& p, bool wide) {
  if (wide) {
    rec.i32(p[0]).i32(p[1]);
  } else {
    // Narrow points are truncated to int16 without clamping.
    rec.i16(static_cast<std::int16_t>(p[0])).i16(static_cast<std::int16_t>(p[1]));
  }
}

// EMR_EXTTEXTOUTA/W: the text block from offset 36, the text bytes, then the advances.
MetafileBytes ext_text_out(std::uint32_t type, const EmfText& text, std::span<const std::uint8_t> chars,
                           std::size_t count) {
  const bool rect = (text.options & ETO_NO_RECT) == 0;
  // Through the options word the fixed part is 56 bytes. The optional 16-byte rectangle and the
  // advance-offset word bring it to 76, or to 60 without the rectangle, and the text starts right
  // after it.
  const std::uint32_t fixed = rect ? 76 : 60;
  const std::uint32_t stride = (text.options & ETO_PDY) ? 8 : 4;
  const std::uint32_t text_offset = fixed;
  // Text is padded to a multiple of four bytes: 5 bytes take 8 and 6 UTF-16 bytes stay 6 → 8.
  const std::uint32_t text_bytes = static_cast<std::uint32_t>((chars.size() + 3) / 4 * 4);
  // An empty advances list writes offset 0 and no advance data.
  const std::uint32_t advance_offset = text.advances.empty() ? 0 : text_offset + text_bytes;
  EmfRecord rec(type);
  rec.i32(0).i32(0).i32(0).i32(0).u32(2).f32(1).f32(1);  // bounds, graphics mode, scales
  // A non-zero count_override replaces the real character count in the header only.
  rec.i32(text.x).i32(text.y).u32(text.count_override != 0 ? text.count_override : static_cast<std::uint32_t>(count));
  rec.u32(text_offset).u32(text.options);
  if (rect) rec.i32(text.rect[0]).i32(text.rect[1]).i32(text.rect[2]).i32(text.rect[3]);
  rec.u32(advance_offset);
  rec.raw(chars);
  for (std::size_t i = chars.size(); i < text_bytes; ++i) rec.u8(0);
  for (const std::int32_t a : text.advances) {
    rec.i32(a);
    // With ETO_PDY each advance gets a zero vertical value after it, giving 8 bytes per entry.
    if (stride == 8) rec.i32(0);
  }
  return rec.bytes();
}

MetafileBytes utf16_bytes(std::u16string_view text) {
  MetafileBytes out;
  for (const char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    // Each UTF-16 unit is written low byte first, with no terminator.
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return out;
}

// The bitmap-info and bits fields (offset, size) of a DIB appended at `start`.
void put_dib_fields(EmfRecord& rec, std::uint32_t start, const DibParts& dib) {
  const auto header_size = static_cast<std::uint32_t>(dib.header.size());
  const auto bits_size = static_cast<std::uint32_t>(dib.bits.size());
  // An empty header or bits part writes offset 0 with size 0. Otherwise the bits start right after
  // the header.
  rec.u32(header_size ? start : 0).u32(header_size).u32(bits_size ? start + header_size : 0).u32(bits_size);
}

}  // namespace

// The zero is the size placeholder, which bytes() replaces.
EmfRecord::EmfRecord(std::uint32_t type) { u32(type).u32(0); }

EmfRecord& EmfRecord::u8(std::uint8_t v) {
  data_.push_back(v);
  return *this;
}
EmfRecord& EmfRecord::u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
EmfRecord& EmfRecord::i16(std::int16_t v) { return u16(static_cast<std::uint16_t>(v)); }
EmfRecord& EmfRecord::u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
EmfRecord& EmfRecord::i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
EmfRecord& EmfRecord::f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }
EmfRecord& EmfRecord::raw(std::span<const std::uint8_t> bytes) {
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  return *this;
}
EmfRecord& EmfRecord::utf16(std::u16string_view text, std::size_t pad_units) {
  for (char16_t c : text) u16(static_cast<std::uint16_t>(c));
  for (std::size_t i = 0; i < pad_units; ++i) u16(0);
  return *this;
}

// One u8 on a fresh record gives 9 bytes, padded to 12, with 12 written at offset 4. The builder's
// own data is left unpadded.
MetafileBytes EmfRecord::bytes() const {
  MetafileBytes out = data_;
  while (out.size() % 4 != 0) out.push_back(0);
  put32_at(out, 4, static_cast<std::uint32_t>(out.size()));
  return out;
}

MetafileBytes emr_empty(std::uint32_t type) { return EmfRecord(type).bytes(); }

MetafileBytes emr_u32(std::uint32_t type, std::uint32_t value) { return EmfRecord(type).u32(value).bytes(); }

MetafileBytes emr_point(std::uint32_t type, std::int32_t x, std::int32_t y) {
  return EmfRecord(type).i32(x).i32(y).bytes();
}

MetafileBytes emr_rect(std::uint32_t type, std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom) {
  return EmfRecord(type).i32(left).i32(top).i32(right).i32(bottom).bytes();
}

MetafileBytes emr_round_rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                             std::int32_t corner_width, std::int32_t corner_height) {
  return EmfRecord(EMR_ROUNDRECT)
      .i32(left).i32(top).i32(right).i32(bottom)
      .i32(corner_width).i32(corner_height)
      .bytes();
}

MetafileBytes emr_arc(std::uint32_t type, std::array<std::int32_t, 4> box, std::int32_t start_x,
                      std::int32_t start_y, std::int32_t end_x, std::int32_t end_y) {
  EmfRecord rec(type);
  for (std::int32_t v : box) rec.i32(v);
  return rec.i32(start_x).i32(start_y).i32(end_x).i32(end_y).bytes();
}

MetafileBytes emr_xform(std::uint32_t type, std::array<float, 6> xform, std::uint32_t mode) {
  EmfRecord rec(type);
  for (float v : xform) rec.f32(v);
  // The mode word is appended only when it is non-zero.
  if (mode != 0) rec.u32(mode);
  return rec.bytes();
}

MetafileBytes emr_create_pen(std::uint32_t index, std::uint32_t style, std::int32_t width, std::uint32_t colorref) {
  return EmfRecord(EMR_CREATEPEN).u32(index).u32(style).i32(width).i32(0).u32(colorref).bytes();
}

MetafileBytes emr_ext_create_pen(std::uint32_t index, std::uint32_t pen_style, std::uint32_t width,
                                 std::uint32_t brush_style, std::uint32_t colorref) {
  // index, then the (empty) bitmap offsets and sizes, then the EXTLOGPEN up to its hatch.
  return EmfRecord(EMR_EXTCREATEPEN)
      .u32(index).u32(0).u32(0).u32(0).u32(0)
      .u32(pen_style).u32(width).u32(brush_style).u32(colorref).u32(0).u32(0)
      .bytes();
}

MetafileBytes emr_create_brush_indirect(std::uint32_t index, std::uint32_t style, std::uint32_t colorref,
                                        std::uint32_t hatch) {
  return EmfRecord(EMR_CREATEBRUSHINDIRECT).u32(index).u32(style).u32(colorref).u32(hatch).bytes();
}

MetafileBytes emr_ext_create_font(std::uint32_t index, const EmfFont& font) {
  EmfRecord rec(EMR_EXTCREATEFONTINDIRECTW);
  rec.u32(index).i32(font.height).i32(font.width).i32(font.escapement).i32(0).i32(font.weight);
  rec.u8(font.italic).u8(font.underline).u8(font.strike_out).u8(font.charset).u32(0);
  // The face is cut to 32 UTF-16 units and then zero-padded back to 32, so "Arial" gets 27 padding
  // units.
  const std::u16string_view face = std::u16string_view(font.face).substr(0, LOGFONT_FACE_UNITS);
  rec.utf16(face, LOGFONT_FACE_UNITS - face.size());
  return rec.bytes();
}

DibParts dib_32bpp(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba) {
  DibParts dib;
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) dib.header.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put(40, 4);  // header size
  put(width, 4);
  // Rows are written from the last to the first, so for height 2 the row at rgba bytes width*4
  // onward comes first.
  put(height, 4);  // positive: bottom-up
  put(1, 2);       // planes
  put(32, 2);      // bits per pixel
  for (int i = 0; i < 6; ++i) put(0, 4);  // BI_RGB, image size, resolution, colour counts
  for (std::uint32_t row = height; row-- > 0;) {
    for (std::uint32_t col = 0; col < width; ++col) {
      const std::size_t i = (std::size_t{row} * width + col) * 4;
      // Pixels beyond the end of rgba become all-zero, so a short buffer still gives
      // width*height*4 bytes of bits.
      const bool inside = i + 4 <= rgba.size();
      // RGBA input is written as B, G, R, A.
      dib.bits.push_back(inside ? rgba[i + 2] : 0);
      dib.bits.push_back(inside ? rgba[i + 1] : 0);
      dib.bits.push_back(inside ? rgba[i] : 0);
      dib.bits.push_back(inside ? rgba[i + 3] : 0);
    }
  }
  return dib;
}

MetafileBytes emr_pattern_brush(std::uint32_t type, std::uint32_t index, std::uint32_t usage, const DibParts& dib) {
  const auto header_size = static_cast<std::uint32_t>(dib.header.size());
  const auto bits_size = static_cast<std::uint32_t>(dib.bits.size());
  return EmfRecord(type)
      .u32(index).u32(usage).u32(32).u32(header_size).u32(32 + header_size).u32(bits_size)
      .raw(dib.header).raw(dib.bits)
      .bytes();
}

MetafileBytes emr_ext_select_clip_rgn(std::uint32_t mode, std::span<const std::array<std::int32_t, 4>> rects) {
  const auto count = static_cast<std::uint32_t>(rects.size());
  EmfRecord rec(EMR_EXTSELECTCLIPRGN);
  // The region data is a 32-byte header plus 16 bytes per rect: two rects give 64, written first
  // as the data size.
  rec.u32(32 + 16 * count).u32(mode);
  rec.u32(32).u32(RDH_RECTANGLES).u32(count).u32(16 * count).i32(0).i32(0).i32(0).i32(0);
  // The bounds in the region header stay zero; only the rectangles themselves are written.
  for (const auto& r : rects) rec.i32(r[0]).i32(r[1]).i32(r[2]).i32(r[3]);
  return rec.bytes();
}

MetafileBytes emr_poly(std::uint32_t type, std::span<const std::array<std::int32_t, 2>> points, bool wide) {
  EmfRecord rec(type);
  rec.i32(0).i32(0).i32(0).i32(0).u32(static_cast<std::uint32_t>(points.size()));
  for (const auto& p : points) put_point(rec, p, wide);
  return rec.bytes();
}

MetafileBytes emr_polypoly(std::uint32_t type, std::span<const std::uint32_t> counts,
                           std::span<const std::array<std::int32_t, 2>> points, bool wide) {
  EmfRecord rec(type);
  // Both the polygon count and the total point count are written before the per-polygon counts;
  // they are not checked against each other.
  rec.i32(0).i32(0).i32(0).i32(0).u32(static_cast<std::uint32_t>(counts.size()));
  rec.u32(static_cast<std::uint32_t>(points.size()));
  for (const std::uint32_t c : counts) rec.u32(c);
  for (const auto& p : points) put_point(rec, p, wide);
  return rec.bytes();
}

MetafileBytes emr_ext_text_out_w(const EmfText& text, std::u16string_view chars) {
  return ext_text_out(EMR_EXTTEXTOUTW, text, utf16_bytes(chars), chars.size());
}

MetafileBytes emr_ext_text_out_a(const EmfText& text, std::span<const std::uint8_t> chars) {
  return ext_text_out(EMR_EXTTEXTOUTA, text, chars, chars.size());
}

MetafileBytes emr_small_text_out(const EmfText& text, std::u16string_view chars) {
  EmfRecord rec(EMR_SMALLTEXTOUT);
  rec.i32(text.x).i32(text.y).u32(text.count_override != 0 ? text.count_override : static_cast<std::uint32_t>(chars.size()));
  rec.u32(text.options).u32(2).f32(1).f32(1);
  if ((text.options & ETO_NO_RECT) == 0) rec.i32(text.rect[0]).i32(text.rect[1]).i32(text.rect[2]).i32(text.rect[3]);
  // With ETO_SMALL_CHARS only the low byte of each unit is kept, so characters above 0xFF lose
  // their high byte.
  if (text.options & ETO_SMALL_CHARS) {
    for (const char16_t c : chars) rec.u8(static_cast<std::uint8_t>(c));
  } else {
    rec.utf16(chars);
  }
  // Odd-length small-char text is zero-padded to four bytes by bytes().
  return rec.bytes();
}

MetafileBytes emr_bit_blt(std::array<std::int32_t, 4> destination, std::uint32_t rop, std::int32_t source_x,
                          std::int32_t source_y, const DibParts& dib) {
  EmfRecord rec(EMR_BITBLT);
  rec.i32(0).i32(0).i32(0).i32(0);
  for (const std::int32_t v : destination) rec.i32(v);
  rec.u32(rop).i32(source_x).i32(source_y);
  rec.f32(1).f32(0).f32(0).f32(1).f32(0).f32(0).u32(0xFFFFFFFF).u32(0);  // source transform, colour, usage
  // The fixed part of this record ends at byte 100, so the DIB header follows it directly.
  put_dib_fields(rec, 100, dib);
  return rec.raw(dib.header).raw(dib.bits).bytes();
}

MetafileBytes emr_stretch_blt(std::array<std::int32_t, 4> destination, std::uint32_t rop,
                              std::array<std::int32_t, 4> source, const DibParts& dib) {
  EmfRecord rec(EMR_STRETCHBLT);
  rec.i32(0).i32(0).i32(0).i32(0);
  for (const std::int32_t v : destination) rec.i32(v);
  rec.u32(rop).i32(source[0]).i32(source[1]);
  rec.f32(1).f32(0).f32(0).f32(1).f32(0).f32(0).u32(0xFFFFFFFF).u32(0);
  // The source width and height come after the DIB fields, so the fixed part ends at 108 and not
  // 100.
  put_dib_fields(rec, 108, dib);
  rec.i32(source[2]).i32(source[3]);
  return rec.raw(dib.header).raw(dib.bits).bytes();
}

MetafileBytes emr_alpha_blend(std::array<std::int32_t, 4> destination, std::uint8_t constant_alpha,
                              bool per_pixel_alpha, std::array<std::int32_t, 4> source, const DibParts& dib) {
  EmfRecord rec(EMR_ALPHABLEND);
  rec.i32(0).i32(0).i32(0).i32(0);
  for (const std::int32_t v : destination) rec.i32(v);
  rec.u8(0).u8(0).u8(constant_alpha).u8(per_pixel_alpha ? 1 : 0);  // AC_SRC_OVER, flags, alpha, format
  rec.i32(source[0]).i32(source[1]);
  rec.f32(1).f32(0).f32(0).f32(1).f32(0).f32(0).u32(0xFFFFFFFF).u32(0);
  // The layout matches the StretchBlt record, with the four blend bytes in place of the raster
  // operation.
  put_dib_fields(rec, 108, dib);
  rec.i32(source[2]).i32(source[3]);
  return rec.raw(dib.header).raw(dib.bits).bytes();
}

MetafileBytes emr_stretch_dibits(std::array<std::int32_t, 4> destination, std::array<std::int32_t, 4> source,
                                 std::uint32_t rop, const DibParts& dib) {
  EmfRecord rec(EMR_STRETCHDIBITS);
  rec.i32(0).i32(0).i32(0).i32(0);
  rec.i32(destination[0]).i32(destination[1]);
  for (const std::int32_t v : source) rec.i32(v);
  put_dib_fields(rec, 80, dib);
  // Destination width and height are written last, after usage and raster operation, so the DIB
  // starts at 80.
  rec.u32(0).u32(rop).i32(destination[2]).i32(destination[3]);
  return rec.raw(dib.header).raw(dib.bits).bytes();
}

MetafileBytes emr_set_dibits_to_device(std::int32_t x, std::int32_t y, std::array<std::int32_t, 4> source,
                                       std::uint32_t start_scan, const DibParts& dib) {
  EmfRecord rec(EMR_SETDIBITSTODEVICE);
  rec.i32(0).i32(0).i32(0).i32(0);
  rec.i32(x).i32(y);
  for (const std::int32_t v : source) rec.i32(v);
  put_dib_fields(rec, 76, dib);
  // The scan count is taken from source[3], the source height.
  rec.u32(0).u32(start_scan).u32(static_cast<std::uint32_t>(source[3]));
  return rec.raw(dib.header).raw(dib.bits).bytes();
}

MetafileBytes emr_comment(std::span<const std::uint8_t> data) {
  // The data length is written before the data; bytes() pads the record to four bytes.
  return EmfRecord(EMR_COMMENT).u32(static_cast<std::uint32_t>(data.size())).raw(data).bytes();
}

MetafileBytes emf_file(const EmfHeaderFields& header, const std::vector<MetafileBytes>& records) {
  EmfRecord head(EMR_HEADER);
  for (std::int32_t v : header.bounds) head.i32(v);
  for (std::int32_t v : header.frame) head.i32(v);
  // The file-size and record-count words sit at offsets 48 and 52 and stay zero until they are
  // patched below.
  head.u32(EMF_SIGNATURE).u32(0x10000).u32(0).u32(0).u16(0).u16(0).u32(0).u32(0).u32(0);
  head.i32(header.device_pixels[0]).i32(header.device_pixels[1]);
  head.i32(header.device_millimetres[0]).i32(header.device_millimetres[1]);
  MetafileBytes out = head.bytes();
  for (const MetafileBytes& r : records) out.insert(out.end(), r.begin(), r.end());
  const MetafileBytes eof = EmfRecord(EMR_EOF).u32(0).u32(16).u32(20).bytes();
  out.insert(out.end(), eof.begin(), eof.end());
  // The size covers the header, every record and EOF. The count adds 2 for the header and EOF, so
  // three records give 5.
  put32_at(out, 48, static_cast<std::uint32_t>(out.size()));
  put32_at(out, 52, static_cast<std::uint32_t>(records.size() + 2));
  return out;
}

}  // namespace vantrel::testsupport
