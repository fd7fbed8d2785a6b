/*
 * Builds Windows Metafile byte streams for tests. WmfRecord collects little-endian fields after a
 * four-byte size slot and a two-byte function code, and bytes() pads the record and patches its
 * size in 16-bit words. The free functions each build one record type and write the parameters
 * last-to-first, for example y before x and bottom before left. wmf_file joins prebuilt records
 * behind an optional placeable header and a nine-word header, and closes them with a record whose
 * function is 0.
 */
#include "vantrel/testsupport/wmf_writer.hpp"

#include <algorithm>

namespace vantrel::testsupport {
namespace {

// Function codes, written into the two bytes that follow the size slot of each record.
constexpr std::uint16_t META_CREATEPENINDIRECT = 0x02FA;
constexpr std::uint16_t META_CREATEFONTINDIRECT = 0x02FB;
constexpr std::uint16_t META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr std::uint16_t META_TEXTOUT = 0x0521;
constexpr std::uint16_t META_POLYPOLYGON = 0x0538;
constexpr std::uint16_t META_ROUNDRECT = 0x061C;
constexpr std::uint16_t META_PATBLT = 0x061D;
constexpr std::uint16_t META_DIBBITBLT = 0x0940;
constexpr std::uint16_t META_EXTTEXTOUT = 0x0A32;
constexpr std::uint16_t META_DIBSTRETCHBLT = 0x0B41;
constexpr std::uint16_t META_STRETCHDIB = 0x0F43;
constexpr std::uint16_t META_DIBCREATEPATTERNBRUSH = 0x0142;
// If either bit is set in the options, wmf_ext_text_out writes the four-value rectangle.
constexpr std::uint16_t ETO_RECT_OPTIONS = 0x2 | 0x4;
constexpr std::uint16_t BS_DIBPATTERN = 5;
constexpr std::uint32_t PLACEABLE_KEY = 0x9AC6CDD7;
// The face name fills a fixed field of this many bytes. Longer names are cut off, shorter ones are
// zero-padded, and a name of exactly 32 bytes has no zero terminator.
constexpr std::size_t FACE_BYTES = 32;

void put_dib(WmfRecord& rec, const DibParts& dib) { rec.raw(dib.header).raw(dib.bits); }

// Pads an odd-length string with a zero byte so that the fields after it start on a 16-bit
// boundary. Three characters take four bytes, while the count written by the caller stays 3.
void put_chars(WmfRecord& rec, std::span<const std::uint8_t> chars) {
  rec.raw(chars);
  if (chars.size() % 2 != 0) rec.u8(0);
}

// Writes the lowest bytes of v, least significant first, and drops any higher bits.
void put_le(MetafileBytes& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

// The four zero bytes reserve the size slot that bytes() fills in later.
WmfRecord::WmfRecord(std::uint16_t function) { u32(0).u16(function); }

WmfRecord& WmfRecord::u8(std::uint8_t v) {
  data_.push_back(v);
  return *this;
}
// Each wider value is split low half first, so u32(0x12345678) emits 78 56 34 12.
WmfRecord& WmfRecord::u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
// Reinterprets the value as two's complement, so -1 is written as FF FF.
WmfRecord& WmfRecord::i16(std::int16_t v) { return u16(static_cast<std::uint16_t>(v)); }
WmfRecord& WmfRecord::u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
WmfRecord& WmfRecord::raw(std::span<const std::uint8_t> bytes) {
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  return *this;
}

// Works on a copy, so the builder stays usable. The record is padded to an even length, and its
// length in words is written over the size slot. A record holding only a function code is 6 bytes,
// so the slot gets 3.
MetafileBytes WmfRecord::bytes() const {
  MetafileBytes out = data_;
  if (out.size() % 2 != 0) out.push_back(0);
  const auto words = static_cast<std::uint32_t>(out.size() / 2);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(words >> (8 * i));
  return out;
}

MetafileBytes wmf_empty(std::uint16_t function) { return WmfRecord(function).bytes(); }

MetafileBytes wmf_u16(std::uint16_t function, std::uint16_t value) { return WmfRecord(function).u16(value).bytes(); }

MetafileBytes wmf_u32(std::uint16_t function, std::uint32_t value) { return WmfRecord(function).u32(value).bytes(); }

MetafileBytes wmf_point(std::uint16_t function, std::int16_t x, std::int16_t y) {
  // Writes y before x.
  return WmfRecord(function).i16(y).i16(x).bytes();
}

MetafileBytes wmf_rect(std::uint16_t function, std::int16_t left, std::int16_t top, std::int16_t right,
                       std::int16_t bottom) {
  // Writes the rectangle in reverse: bottom, right, top, left.
  return WmfRecord(function).i16(bottom).i16(right).i16(top).i16(left).bytes();
}

MetafileBytes wmf_round_rect(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                             std::int16_t corner_width, std::int16_t corner_height) {
  return WmfRecord(META_ROUNDRECT)
      .i16(corner_height).i16(corner_width).i16(bottom).i16(right).i16(top).i16(left).bytes();
}

MetafileBytes wmf_arc(std::uint16_t function, std::array<std::int16_t, 4> box, std::int16_t start_x,
                      std::int16_t start_y, std::int16_t end_x, std::int16_t end_y) {
  // Writes the end point, then the start point, then the box from its last element to its first.
  return WmfRecord(function)
      .i16(end_y).i16(end_x).i16(start_y).i16(start_x).i16(box[3]).i16(box[2]).i16(box[1]).i16(box[0]).bytes();
}

MetafileBytes wmf_create_pen(std::uint16_t style, std::int16_t width, std::uint32_t colorref) {
  // A zero 16-bit field is written between the width and the color.
  return WmfRecord(META_CREATEPENINDIRECT).u16(style).i16(width).i16(0).u32(colorref).bytes();
}

MetafileBytes wmf_create_brush(std::uint16_t style, std::uint32_t colorref, std::uint16_t hatch) {
  return WmfRecord(META_CREATEBRUSHINDIRECT).u16(style).u32(colorref).u16(hatch).bytes();
}

MetafileBytes wmf_create_font(const WmfFont& font) {
  WmfRecord rec(META_CREATEFONTINDIRECT);
  // The escapement value fills two consecutive fields.
  rec.i16(font.height).i16(font.width).i16(font.escapement).i16(font.escapement).i16(font.weight);
  rec.u8(font.italic).u8(font.underline).u8(font.strike_out).u8(font.charset);
  rec.u8(0).u8(0).u8(0).u8(0);  // precision, clip precision, quality, pitch and family
  for (std::size_t i = 0; i < FACE_BYTES; ++i)
    rec.u8(i < font.face.size() ? static_cast<std::uint8_t>(font.face[i]) : 0);
  return rec.bytes();
}

// Writes the point count truncated to 16 bits, followed by x,y pairs with x first, unlike
// wmf_point.
MetafileBytes wmf_poly(std::uint16_t function, std::span<const std::array<std::int16_t, 2>> points) {
  WmfRecord rec(function);
  rec.u16(static_cast<std::uint16_t>(points.size()));
  for (const auto& p : points) rec.i16(p[0]).i16(p[1]);
  return rec.bytes();
}

// Writes the polygon count, then each count, then all points in one flat list. The counts are not
// compared with points.size(), so tests can build records whose counts and points disagree.
MetafileBytes wmf_polypolygon(std::span<const std::uint16_t> counts,
                              std::span<const std::array<std::int16_t, 2>> points) {
  WmfRecord rec(META_POLYPOLYGON);
  rec.u16(static_cast<std::uint16_t>(counts.size()));
  for (const std::uint16_t c : counts) rec.u16(c);
  for (const auto& p : points) rec.i16(p[0]).i16(p[1]);
  return rec.bytes();
}

MetafileBytes wmf_text_out(std::int16_t x, std::int16_t y, std::span<const std::uint8_t> chars) {
  WmfRecord rec(META_TEXTOUT);
  rec.u16(static_cast<std::uint16_t>(chars.size()));
  put_chars(rec, chars);
  // The position comes after the padded characters, with y first.
  return rec.i16(y).i16(x).bytes();
}

MetafileBytes wmf_ext_text_out(const WmfText& text, std::span<const std::uint8_t> chars) {
  WmfRecord rec(META_EXTTEXTOUT);
  rec.i16(text.y).i16(text.x);
  // A nonzero count_override replaces the real character count. Because zero means "use
  // chars.size()", a count of zero cannot be forced.
  rec.u16(text.count_override != 0 ? text.count_override : static_cast<std::uint16_t>(chars.size()));
  rec.u16(text.options);
  if (text.options & ETO_RECT_OPTIONS) rec.i16(text.rect[0]).i16(text.rect[1]).i16(text.rect[2]).i16(text.rect[3]);
  put_chars(rec, chars);
  // Appends every advance given, however many there are, with no check against the character
  // count.
  for (const std::int16_t a : text.advances) rec.i16(a);
  return rec.bytes();
}

MetafileBytes wmf_pat_blt(std::uint32_t rop, std::array<std::int16_t, 4> d) {
  // Writes the raster operation, then the destination rectangle in reverse.
  return WmfRecord(META_PATBLT).u32(rop).i16(d[3]).i16(d[2]).i16(d[1]).i16(d[0]).bytes();
}

MetafileBytes wmf_dib_bit_blt(std::uint32_t rop, std::int16_t source_x, std::int16_t source_y,
                              std::array<std::int16_t, 4> d, const DibParts& dib) {
  WmfRecord rec(META_DIBBITBLT);
  rec.u32(rop).i16(source_y).i16(source_x).i16(d[3]).i16(d[2]).i16(d[1]).i16(d[0]);
  put_dib(rec, dib);
  return rec.bytes();
}

MetafileBytes wmf_dib_stretch_blt(std::uint32_t rop, std::array<std::int16_t, 4> s, std::array<std::int16_t, 4> d,
                                  const DibParts& dib) {
  WmfRecord rec(META_DIBSTRETCHBLT);
  // Writes the raster operation, then the source rectangle in reverse, then the destination
  // rectangle in reverse, then the DIB.
  rec.u32(rop).i16(s[3]).i16(s[2]).i16(s[1]).i16(s[0]).i16(d[3]).i16(d[2]).i16(d[1]).i16(d[0]);
  put_dib(rec, dib);
  return rec.bytes();
}

MetafileBytes wmf_stretch_dib(std::uint32_t rop, std::uint16_t usage, std::array<std::int16_t, 4> s,
                              std::array<std::int16_t, 4> d, const DibParts& dib) {
  WmfRecord rec(META_STRETCHDIB);
  rec.u32(rop).u16(usage).i16(s[3]).i16(s[2]).i16(s[1]).i16(s[0]).i16(d[3]).i16(d[2]).i16(d[1]).i16(d[0]);
  put_dib(rec, dib);
  return rec.bytes();
}

MetafileBytes wmf_dib_pattern_brush(std::uint16_t usage, const DibParts& dib) {
  WmfRecord rec(META_DIBCREATEPATTERNBRUSH);
  // Writes the brush style, then the usage, then the DIB header and bits.
  rec.u16(BS_DIBPATTERN).u16(usage);
  put_dib(rec, dib);
  return rec.bytes();
}

// Adds no padding between records, so each record must already have even length, as bytes()
// guarantees.
MetafileBytes wmf_file(const std::vector<MetafileBytes>& records, const std::optional<WmfPlaceable>& placeable) {
  MetafileBytes out;
  if (placeable) {
    put_le(out, PLACEABLE_KEY, 4);
    put_le(out, 0, 2);  // handle
    for (const std::int16_t v : {placeable->left, placeable->top, placeable->right, placeable->bottom})
      put_le(out, static_cast<std::uint16_t>(v), 2);
    put_le(out, placeable->units_per_inch, 2);
    put_le(out, 0, 4);  // reserved
    std::uint16_t checksum = 0;
    // Folds the ten preceding little-endian 16-bit words (20 bytes) together by XOR.
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) checksum ^= static_cast<std::uint16_t>(out[i] | out[i + 1] << 8);
    put_le(out, checksum, 2);
  }
  // The closing record has function 0 and is 3 words long.
  const MetafileBytes eof = wmf_empty(0);
  // The total counts the 9-word header, the closing record and every record, but not the placeable
  // header. With one 5-word record the total is 9 + 3 + 5 = 17.
  std::size_t words = 9 + eof.size() / 2;
  // Starts from the closing record, so the largest size written is at least 3 words.
  std::size_t largest = eof.size() / 2;
  for (const MetafileBytes& r : records) {
    words += r.size() / 2;
    largest = std::max(largest, r.size() / 2);
  }
  put_le(out, 1, 2);       // in memory
  put_le(out, 9, 2);       // header words
  put_le(out, 0x0300, 2);  // version
  put_le(out, words, 4);
  // Written as 0 whatever create records the list contains.
  put_le(out, 0, 2);  // objects
  put_le(out, largest, 4);
  put_le(out, 0, 2);  // no parameters
  for (const MetafileBytes& r : records) out.insert(out.end(), r.begin(), r.end());
  out.insert(out.end(), eof.begin(), eof.end());
  return out;
}

}  // namespace vantrel::testsupport
