// The WMF bitmap records: META_PATBLT, the long and short forms of
// META_DIBBITBLT and META_DIBSTRETCHBLT, META_STRETCHDIB, and the pattern
// brush of META_DIBCREATEPATTERNBRUSH. A DIB in a WMF record runs from its
// offset to the record end: header, colour table, then the bits.
#include <cmath>
#include <utility>

#include "objects/gdi_objects.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/metafile/limits.hpp"
#include "wmf/wmf_functions.hpp"
#include "wmf/wmf_player.hpp"
#include "wmf/wmf_records.hpp"

namespace vantrel::metafile {
namespace {

// The pattern-brush DIB starts at byte 10, after the 6-byte record header and two 16-bit words.
// The word at 8 is compared with DIB_PAL_COLORS, and the result is passed to pattern_brush_object
// as a flag.
constexpr std::size_t PATTERN_DIB_OFFSET = 10;
constexpr std::uint16_t DIB_PAL_COLORS = 1;
// A META_DIBBITBLT record of 26 bytes or more is read in its long form, with the DIB from byte 22.
// A shorter one is read as the short form, whose destination fields sit 2 bytes further on.
constexpr std::size_t DIB_BIT_BLT_LONG_BYTES = 26;
constexpr std::size_t DIB_BIT_BLT_DIB = 22;
// The same split for META_DIBSTRETCHBLT: a record of 30 bytes or more carries a DIB at byte 26.
constexpr std::size_t DIB_STRETCH_BLT_LONG_BYTES = 30;
constexpr std::size_t DIB_STRETCH_BLT_DIB = 26;
// META_STRETCHDIB has one form only. Its needs of 14 words guarantee at least 28 bytes, so this
// offset never lies past the record end.
constexpr std::size_t STRETCH_DIB_DIB = 28;

// Missing values read as 0, so a short record yields zero coordinates instead of failing.
double value(const core::ByteReader& r, std::size_t at) { return r.i16le_at(at).value_or(0); }

// These three raster operations take no source, so the DIB is not decoded and only the destination
// is filled.
bool fills_destination(std::uint32_t rop) {
  return rop == ROP_BLACKNESS || rop == ROP_PATCOPY || rop == ROP_WHITENESS;
}

// The header range of a DIB split at the end of its colour table; none when the header is invalid
// or the colour table runs past the range.
struct DibSpans {
  // The DIB header together with its colour table; decode_dib receives this as the header.
  std::span<const std::uint8_t> header;
  // Everything from the end of the colour table to the record end; this may be empty.
  std::span<const std::uint8_t> bits;
};

std::optional<DibSpans> split_dib(std::span<const std::uint8_t> record, std::size_t offset) {
  // An offset equal to the record size is allowed and leaves an empty range for probe_dib to
  // judge.
  if (offset > record.size()) return std::nullopt;
  const std::span<const std::uint8_t> range = record.subspan(offset);
  const std::optional<DibInfo> info = probe_dib(range);
  // Dividing the remaining bytes by 4, rather than multiplying the entry count, cannot overflow.
  // Example: a 100-byte range with the table at 40 holds (100 - 40) / 4 = 15 entries, so 16
  // entries give none, while 15 give bits_at = 100 and empty bits.
  if (!info || info->color_table_offset > range.size() ||
      (range.size() - info->color_table_offset) / 4 < info->color_table_entries)
    return std::nullopt;
  const std::size_t bits_at = info->color_table_offset + 4 * info->color_table_entries;
  return DibSpans{range.first(bits_at), range.subspan(bits_at)};
}

// Truncates toward zero, so 3.9 gives 3 and -2.7 gives -2, then saturates to the int64 range.
std::int64_t whole(double v) { return core::saturating_cast<std::int64_t>(std::trunc(v)); }

// The long form carries a DIB; the short form only fills its destination.
void play_dib_bit_blt(DeviceContext& dc, std::span<const std::uint8_t> record) {
  const core::ByteReader r(record);
  const std::uint32_t rop = r.u32le_at(6).value_or(0);
  if (record.size() >= DIB_BIT_BLT_LONG_BYTES) {
    // Source and destination share this width and height, so the long form copies without
    // stretching. Source x and y are at 12 and 10; destination x and y are at 20 and 18.
    const double height = value(r, 14), width = value(r, 16);
    const DibDestRect destination{value(r, 20), value(r, 18), width, height};
    if (fills_destination(rop)) {
      blit_rect(dc, destination, rop);
      return;
    }
    blit_wmf_dib(dc, record, DIB_BIT_BLT_DIB, rop, destination, {value(r, 12), value(r, 10), width, height});
    return;
  }
  blit_rect(dc, {value(r, 22), value(r, 20), value(r, 18), value(r, 16)}, rop);
}

void play_dib_stretch_blt(DeviceContext& dc, std::span<const std::uint8_t> record) {
  const core::ByteReader r(record);
  const std::uint32_t rop = r.u32le_at(6).value_or(0);
  if (record.size() >= DIB_STRETCH_BLT_LONG_BYTES) {
    // The stretch form reads a source size (12, 10) separate from the destination size (20, 18),
    // so the source rectangle is scaled onto the destination.
    const DibDestRect destination{value(r, 24), value(r, 22), value(r, 20), value(r, 18)};
    if (fills_destination(rop)) {
      blit_rect(dc, destination, rop);
      return;
    }
    const BlitSource source{value(r, 16), value(r, 14), value(r, 12), value(r, 10)};
    blit_wmf_dib(dc, record, DIB_STRETCH_BLT_DIB, rop, destination, source);
    return;
  }
  blit_rect(dc, {value(r, 26), value(r, 24), value(r, 22), value(r, 20)}, rop);
}

void play_stretch_dib(DeviceContext& dc, std::span<const std::uint8_t> record) {
  const core::ByteReader r(record);
  const DibDestRect destination{value(r, 26), value(r, 24), value(r, 22), value(r, 20)};
  const BlitSource source{value(r, 18), value(r, 16), value(r, 14), value(r, 12)};
  // The raster operation is not checked with fills_destination here, so the DIB is decoded for
  // every raster operation.
  blit_wmf_dib(dc, record, STRETCH_DIB_DIB, r.u32le_at(6).value_or(0), destination, source);
}

void play_pat_blt(DeviceContext& dc, std::span<const std::uint8_t> record) {
  const core::ByteReader r(record);
  // Values past the record end read as 0, so a record of the minimum 10 bytes gives a rectangle
  // with every field 0.
  blit_rect(dc, {value(r, 16), value(r, 14), value(r, 12), value(r, 10)}, r.u32le_at(6).value_or(0));
}

}  // namespace

void blit_wmf_dib(DeviceContext& dc, std::span<const std::uint8_t> record, std::size_t dib_offset,
                  std::uint32_t raster_operation, DibDestRect destination, BlitSource source) {
  // Each step returns without drawing when it fails: the DIB split, the decode or the crop.
  const std::optional<DibSpans> dib = split_dib(record, dib_offset);
  if (!dib) return;
  std::optional<DibBitmap> bitmap = decode_dib(dib->header, dib->bits, false);
  if (!bitmap) return;
  // The raster operation goes into the upper 32 bits of the 64-bit argument, with the low 32 bits
  // zero.
  apply_blend_alpha(*bitmap, std::uint64_t{raster_operation} << 32);
  // Source coordinates are truncated to whole pixels before cropping, while the destination keeps
  // its fractional values.
  const DibSourceRect crop{whole(source.x), whole(source.y), whole(source.width), whole(source.height)};
  std::optional<CroppedDib> cropped = crop_dib_source(*bitmap, crop, destination);
  if (!cropped) return;
  draw_bitmap(dc, cropped->destination, std::move(cropped->bitmap));
}

void play_wmf_pattern_brush(DeviceContext& dc, std::span<const std::uint8_t> record) {
  const core::ByteReader r(record);
  const std::optional<DibSpans> dib = split_dib(record, PATTERN_DIB_OFFSET);
  // A pattern bigger than the side limit is refused anyway: cap the decoding at its area.
  std::optional<DibBitmap> bitmap =
      dib ? decode_dib(dib->header, dib->bits, false, MAX_PATTERN_SIDE * MAX_PATTERN_SIDE) : std::nullopt;
  std::optional<GdiObject> brush =
      bitmap ? pattern_brush_object(std::move(*bitmap), r.u16le_at(8) == DIB_PAL_COLORS) : std::nullopt;
  // One object is stored either way, the decoded brush or a PlaceholderObject, so each such record
  // adds one entry, like the other create records.
  put_gdi_object(dc, false, 0, brush ? std::move(*brush) : GdiObject{PlaceholderObject{}});
}

void play_wmf_blit(DeviceContext& dc, std::uint16_t function, std::span<const std::uint8_t> record) {
  // Functions other than these four are ignored here.
  switch (function) {
    case META_PATBLT: play_pat_blt(dc, record); break;
    case META_DIBBITBLT: play_dib_bit_blt(dc, record); break;
    case META_DIBSTRETCHBLT: play_dib_stretch_blt(dc, record); break;
    case META_STRETCHDIB: play_stretch_dib(dc, record); break;
    default: break;
  }
}

}  // namespace vantrel::metafile
