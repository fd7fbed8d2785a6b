// Handlers of the EMF blit records, bitmap drawings and raster-operation fills.
#include <cmath>
#include <utility>

#include "bitmap/bitmap_records.hpp"
#include "objects/gdi_objects.hpp"
#include "records/emf_types.hpp"
#include "shapes/shapes.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/core/numbers.hpp"

namespace vantrel::metafile {
namespace {

// Bit 0 of the flags marks a blend function, as apply_blend_alpha reads them; bit 16 asks for
// per-pixel alpha, and only with both set does decoding keep a 32-bit pixel's top byte.
constexpr std::uint64_t BLEND_FLAG = 1;
constexpr std::uint64_t PER_PIXEL_ALPHA_FLAG = std::uint64_t{1} << 16;

// Reads a signed 32-bit little-endian field as a double; bytes past the record end read as 0.
double field(const core::ByteReader& r, std::size_t at) { return r.i32le_at(at).value_or(0); }

// Puts the raster operation in the high 32 bits and leaves bit 0 clear, so apply_blend_alpha
// treats the value as a raster operation; for example 0x00CC0020 becomes 0x00CC002000000000.
std::uint64_t rop_flags(std::uint32_t rop) { return std::uint64_t{rop} << 32; }

// EMR_BITBLT and EMR_STRETCHBLT: the source size of EMR_STRETCHBLT sits at 100.
void play_bit_blt(DeviceContext& dc, std::span<const std::uint8_t> record, bool stretch) {
  // The raster operation at offset 40 is the last field every variant needs.
  if (record.size() < 44) return;
  const core::ByteReader r(record);
  const DibDestRect destination{field(r, 24), field(r, 28), field(r, 32), field(r, 36)};
  const std::uint32_t rop = r.u32le_at(40).value_or(0);
  // These three operations take no source bitmap, so the destination rectangle is filled directly.
  if (rop == ROP_BLACKNESS || rop == ROP_PATCOPY || rop == ROP_WHITENESS) {
    blit_rect(dc, destination, rop);
    return;
  }
  // The source origin sits at 44 and 48; a plain BitBlt copies without scaling, so the source size
  // defaults to the destination size.
  BlitSource source{field(r, 44), field(r, 48), destination.width, destination.height};
  if (stretch) {
    // Without the source size the whole bitmap is the source.
    const bool has_size = record.size() >= 104;
    source.width = has_size ? field(r, 100) : 0;
    source.height = has_size ? field(r, 104) : 0;
  }
  // The header offset and size sit at 84 and 88, the bits offset and size at 92 and 96.
  blit_dib_from_record(dc, record, destination, source, 84, 92, rop_flags(rop));
}

void play_set_dibits_to_device(DeviceContext& dc, std::span<const std::uint8_t> record) {
  if (record.size() < 72) return;
  const core::ByteReader r(record);
  // The bits begin at scanline start_scan, so the source y is made relative to them; a y of 10
  // with start_scan 4 reads row 6 of the bits.
  const double start_scan = r.u32le_at(68).value_or(0);
  const BlitSource source{field(r, 32), field(r, 36) - start_scan, field(r, 40), field(r, 44)};
  // An empty or negative source size draws nothing.
  if (source.width <= 0 || source.height <= 0) return;
  // SetDIBitsToDevice never scales, so the destination takes the source size.
  const DibDestRect destination{field(r, 24), field(r, 28), source.width, source.height};
  blit_dib_from_record(dc, record, destination, source, 48, 56, rop_flags(ROP_SRCCOPY));
}

void play_stretch_dibits(DeviceContext& dc, std::span<const std::uint8_t> record) {
  if (record.size() < 72) return;
  const core::ByteReader r(record);
  // The destination size follows the raster operation at 68, at offsets 72 and 76.
  const DibDestRect destination{field(r, 24), field(r, 28), field(r, 72), field(r, 76)};
  const BlitSource source{field(r, 32), field(r, 36), field(r, 40), field(r, 44)};
  blit_dib_from_record(dc, record, destination, source, 48, 56, rop_flags(r.u32le_at(68).value_or(0)));
}

void play_alpha_blend(DeviceContext& dc, std::span<const std::uint8_t> record) {
  if (record.size() < 44) return;
  const core::ByteReader r(record);
  const DibDestRect destination{field(r, 24), field(r, 28), field(r, 32), field(r, 36)};
  const BlitSource source{field(r, 44), field(r, 48), field(r, 100), field(r, 104)};
  // The constant alpha at byte 42 goes to bits 8-15 and bit 0 of the alpha format byte at 43 goes
  // to bit 16; alpha 128 with format 1 gives 0x18001.
  const std::uint64_t flags = BLEND_FLAG | (std::uint64_t{r.u8_at(42).value_or(0)} << 8) |
                              (std::uint64_t{r.u8_at(43).value_or(0) & 1u} << 16);
  blit_dib_from_record(dc, record, destination, source, 84, 92, flags);
}

// The block at `offset` of `size` bytes; none unless it lies inside the record.
std::optional<std::span<const std::uint8_t>> record_block(std::span<const std::uint8_t> record, std::uint32_t offset,
                                                          std::uint32_t size) {
  // The sum is taken in 64 bits so that an offset near the u32 limit cannot wrap around.
  if (std::uint64_t{offset} + size > record.size()) return std::nullopt;
  return record.subspan(offset, size);
}

}  // namespace

void blit_dib_from_record(DeviceContext& dc, std::span<const std::uint8_t> record, DibDestRect destination,
                          BlitSource source, std::size_t info_field, std::size_t bits_field, std::uint64_t flags) {
  const core::ByteReader r(record);
  const auto info_offset = r.u32le_at(info_field), info_size = r.u32le_at(info_field + 4);
  const auto bits_offset = r.u32le_at(bits_field), bits_size = r.u32le_at(bits_field + 4);
  // Every block field must be readable, and an empty bits block draws nothing.
  if (!info_offset || !info_size || !bits_offset || !bits_size || *bits_size == 0) return;
  const auto info = record_block(record, *info_offset, *info_size);
  const auto bits = record_block(record, *bits_offset, *bits_size);
  if (!info || !bits) return;
  const bool keep_alpha = (flags & BLEND_FLAG) && (flags & PER_PIXEL_ALPHA_FLAG);
  std::optional<DibBitmap> bitmap = decode_dib(*info, *bits, keep_alpha);
  if (!bitmap) return;
  // Transparency is applied to the whole decoded bitmap before the source rectangle is cut out.
  apply_blend_alpha(*bitmap, flags);
  // Source values are truncated toward zero and saturated into int64; 2.7 becomes 2 and -1.5
  // becomes -1.
  const DibSourceRect crop{core::saturating_cast<std::int64_t>(std::trunc(source.x)),
                           core::saturating_cast<std::int64_t>(std::trunc(source.y)),
                           core::saturating_cast<std::int64_t>(std::trunc(source.width)),
                           core::saturating_cast<std::int64_t>(std::trunc(source.height))};
  std::optional<CroppedDib> cropped = crop_dib_source(*bitmap, crop, destination);
  if (!cropped) return;
  // The destination here may be shrunk by the part of the source that lay outside the bitmap.
  draw_bitmap(dc, cropped->destination, std::move(cropped->bitmap));
}

void draw_bitmap(DeviceContext& dc, DibDestRect destination, DibBitmap bitmap) {
  const core::Point p0 = logical_to_device(dc.mapping, destination.x, destination.y);
  const core::Point p1 =
      logical_to_device(dc.mapping, destination.x + destination.width, destination.y + destination.height);
  // When the mapping reverses an axis, the pixels are mirrored along it, and the device rectangle
  // is then normalised with fmin and fabs to a positive width and height.
  mirror_dib_pixels(bitmap, p0.x > p1.x, p0.y > p1.y);
  const DibDestRect device{std::fmin(p0.x, p1.x), std::fmin(p0.y, p1.y), std::fabs(p1.x - p0.x),
                           std::fabs(p1.y - p0.y)};
  emit_clipped_record(dc, BitmapDraw{std::move(bitmap), std::nullopt, device});
}

void blit_rect(DeviceContext& dc, DibDestRect destination, std::uint32_t raster_operation) {
  const double x0 = destination.x, y0 = destination.y;
  const double x1 = destination.x + destination.width, y1 = destination.y + destination.height;
  switch (raster_operation) {
    case ROP_BLACKNESS: fill_logical_rect(dc, x0, y0, x1, y1, model::pack_rgba(0, 0, 0, 255)); break;
    case ROP_WHITENESS: fill_logical_rect(dc, x0, y0, x1, y1, model::pack_rgba(255, 255, 255, 255)); break;
    case ROP_PATCOPY: {
      // In XOR mix mode a pattern fill draws nothing; a solid brush only records its colour as
      // xor_color. R2_NOP also draws nothing.
      if (dc.rop2 == R2_XORPEN) {
        if (dc.brush.style == BS_SOLID) dc.xor_color = dc.brush.color;
        return;
      }
      if (dc.rop2 == R2_NOP) return;
      // Each rectangle segment is mapped to device space, then filled with the brush and left
      // unstroked.
      std::vector<PathSegment> segments = rect_path(x0, y0, x1, y1);
      for (PathSegment& s : segments) s = map_segment_to_device(dc, s);
      emit_fill_and_stroke(dc, std::move(segments), brush_paint(dc), std::nullopt);
      break;
    }
    // Other raster operations without a source are ignored.
    default: break;
  }
}

// Returns true when the type is one of the five blit records handled here, and false otherwise.
bool play_bitmap_record(DeviceContext& dc, std::uint32_t type, std::span<const std::uint8_t> record) {
  switch (type) {
    case EMR_BITBLT: play_bit_blt(dc, record, false); break;
    case EMR_STRETCHBLT: play_bit_blt(dc, record, true); break;
    case EMR_SETDIBITSTODEVICE: play_set_dibits_to_device(dc, record); break;
    case EMR_STRETCHDIBITS: play_stretch_dibits(dc, record); break;
    case EMR_ALPHABLEND: play_alpha_blend(dc, record); break;
    default: return false;
  }
  return true;
}

}  // namespace vantrel::metafile
