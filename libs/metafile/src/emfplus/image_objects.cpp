// EMF+ images: raw bitmaps of 1 to 32 bits per pixel, compressed images
// through the caller's decoder, and metafiles nested inside image objects,
// played under a per-thread nesting counter.
#include <algorithm>
#include <array>
#include <cmath>

#include "emfplus/emf_plus_objects.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

// Image type codes, read from offset 4 of the object data.
constexpr std::uint32_t IMAGE_BITMAP = 1;
constexpr std::uint32_t IMAGE_METAFILE = 2;
// A compression value, read from offset 24, that sends the bytes after the header to the caller's
// decoder.
constexpr std::uint32_t BITMAP_COMPRESSED = 1;
// When this format bit is set, a palette count sits at offset 32 and its entries begin at offset
// 36.
constexpr std::uint32_t FORMAT_INDEXED = 0x10000;
constexpr std::uint32_t FORMAT_RGB565 = 0x21006;
constexpr std::uint32_t FORMAT_RGB32 = 0x22009;
constexpr std::uint32_t FORMAT_PARGB32 = 0xE200B;
constexpr std::uint64_t BITMAP_HEADER_BYTES = 28;
constexpr std::size_t RGBA = 4;

// The counter is per thread, so nested plays on different threads never share a depth.
thread_local std::uint32_t nesting = 0;

// Raises the nesting counter for one nested play and puts it back afterwards,
// however the play ends.
class NestingGuard {
 public:
  NestingGuard() : saved_(nesting) { ++nesting; }
  // Restoring the saved value, instead of decrementing, returns the counter to its value on entry
  // even when the play throws.
  ~NestingGuard() { nesting = saved_; }
  // Copying is deleted so that two guards can never restore the same level.
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  std::uint32_t saved_;
};

// Palette entries by index; indices past the stored entries are opaque black.
using Palette = std::array<PackedColor, 256>;

// The colour's four bytes are written low byte first.
void put_pixel(std::span<std::uint8_t> out, std::uint64_t x, PackedColor c) {
  for (std::uint64_t i = 0; i < RGBA; ++i) out[4 * x + i] = static_cast<std::uint8_t>(c >> (8 * i));
}

void put_pixel(std::span<std::uint8_t> out, std::uint64_t x, std::uint8_t r, std::uint8_t g, std::uint8_t b,
               std::uint8_t a) {
  out[4 * x] = r;
  out[4 * x + 1] = g;
  out[4 * x + 2] = b;
  out[4 * x + 3] = a;
}

// Maps 0..max onto 0..255, rounding down; for example, 16 of 31 gives 4080 / 31 = 131.
std::uint8_t scale_bits(std::uint32_t v, std::uint32_t max) { return static_cast<std::uint8_t>(v * 255 / max); }

std::uint8_t unpremultiply(std::uint8_t c, std::uint8_t a) {
  // Divides by alpha with rounding and clamps at 255; for example, c = 64 and a = 128 gives (64 +
  // 16320) / 128 = 128. The caller passes only a > 0.
  return static_cast<std::uint8_t>(std::min<std::uint32_t>((a / 2u + c * 255u) / a, 255u));
}

// Decodes one row of `width` pixels, whose bytes are all present, into RGBA.
void decode_row(std::span<const std::uint8_t> row, std::span<std::uint8_t> out, std::uint64_t width, std::uint32_t bits,
                std::uint32_t format, const Palette& palette) {
  switch (bits) {
    case 1:
    case 4:
    case 8: {
      const std::uint32_t mask = (1u << bits) - 1;
      for (std::uint64_t x = 0; x < width; ++x) {
        const std::uint64_t bit = x * bits;
        // Pixels are packed from the high bits down; at 4 bits, x = 0 shifts by 4 to take the high
        // nibble and x = 1 shifts by 0 to take the low one.
        const std::uint32_t shift = 8 - bits - static_cast<std::uint32_t>(bit % 8);
        put_pixel(out, x, palette[(row[bit / 8] >> shift) & mask]);
      }
      return;
    }
    case 16:
      for (std::uint64_t x = 0; x < width; ++x) {
        // 16-bit pixels are little-endian.
        const std::uint32_t v = row[2 * x] | (std::uint32_t{row[2 * x + 1]} << 8);
        if (format == FORMAT_RGB565) {
          put_pixel(out, x, scale_bits(v >> 11, 31), scale_bits((v >> 5) & 0x3F, 63), scale_bits(v & 0x1F, 31), 255);
        } else {
          put_pixel(out, x, scale_bits((v >> 10) & 0x1F, 31), scale_bits((v >> 5) & 0x1F, 31), scale_bits(v & 0x1F, 31),
                    255);
        }
      }
      return;
    case 24:
      // 24-bit pixels are stored in blue, green, red order.
      for (std::uint64_t x = 0; x < width; ++x) put_pixel(out, x, row[3 * x + 2], row[3 * x + 1], row[3 * x], 255);
      return;
    default:
      for (std::uint64_t x = 0; x < width; ++x) {
        const std::uint8_t b = row[4 * x], g = row[4 * x + 1], r = row[4 * x + 2], a = row[4 * x + 3];
        // RGB32 ignores the stored alpha, and PARGB pixels with zero alpha are kept as stored so
        // that nothing is divided by zero.
        if (format == FORMAT_RGB32) {
          put_pixel(out, x, r, g, b, 255);
        } else if (format == FORMAT_PARGB32 && a > 0) {
          put_pixel(out, x, unpremultiply(r, a), unpremultiply(g, a), unpremultiply(b, a), a);
        } else {
          put_pixel(out, x, r, g, b, a);
        }
      }
      return;
  }
}

std::optional<DibBitmap> raw_bitmap(std::span<const std::uint8_t> data) {
  const core::ByteReader r(data);
  // These reads are not checked; the caller has already made sure the data holds at least the
  // 28-byte header.
  const std::int64_t width = *r.i32le_at(8), height = *r.i32le_at(12), stride = *r.i32le_at(16);
  const std::uint32_t format = *r.u32le_at(20);
  if (width <= 0 || height <= 0) return std::nullopt;
  const auto w = static_cast<std::uint64_t>(width), h = static_cast<std::uint64_t>(height);
  // Both sides are below 2^31, so the product cannot overflow.
  if (w * h > MAX_EMF_PLUS_BITMAP_PIXELS) return std::nullopt;
  // Bits per pixel are taken from bits 8..15 of the format.
  const std::uint32_t bits = (format >> 8) & 0xFF;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
  Palette palette;
  palette.fill(model::OPAQUE_BLACK);
  std::uint64_t entries = 0;
  std::uint64_t pixels_at = BITMAP_HEADER_BYTES;
  if (format & FORMAT_INDEXED) {
    const auto count = r.u32le_at(32);
    if (!count) return std::nullopt;
    entries = std::min<std::uint64_t>(*count, MAX_EMF_PLUS_LIST_ENTRIES);
    for (std::uint64_t i = 0; i < entries; ++i) {
      const auto argb = r.u32le_at(36 + 4 * i);
      if (!argb) return std::nullopt;
      palette[i] = argb_color(*argb);
    }
    pixels_at = 36 + 4 * entries;
  }
  // A format of 8 bits or fewer needs at least one palette entry.
  if (bits <= 8 && entries == 0) return std::nullopt;
  // Rows are rounded up to whole bytes; 5 pixels at 4 bits make 20 bits, which is 3 bytes.
  const std::uint64_t row_bytes = (bits * w + 7) / 8;
  // The pitch is the stride's magnitude but never less than a row, so rows never overlap.
  const std::uint64_t pitch =
      std::max<std::uint64_t>(static_cast<std::uint64_t>(stride < 0 ? -stride : stride), row_bytes);
  // Every row must lie inside the data; the last one starts furthest in.
  if (pixels_at > data.size() || h - 1 > (data.size() - pixels_at) / pitch ||
      row_bytes > data.size() - pixels_at - (h - 1) * pitch)
    return std::nullopt;
  DibBitmap bitmap;
  bitmap.width = w;
  bitmap.height = h;
  bitmap.pixels.resize(w * h * RGBA);
  const std::span<std::uint8_t> out(bitmap.pixels);
  for (std::uint64_t y = 0; y < h; ++y)
    decode_row(data.subspan(pixels_at + y * pitch, row_bytes), out.subspan(y * w * RGBA, w * RGBA), w, bits, format,
               palette);
  // With a negative stride the decoded rows are mirrored.
  if (stride < 0) mirror_dib_pixels(bitmap, false, true);
  return bitmap;
}

std::optional<EmfPlusImage> nested_metafile(std::span<const std::uint8_t> data, const RasterImageDecoder& decoder) {
  const core::ByteReader r(data);
  // The nested data begins at offset 16; since the size field was read successfully, data.size() -
  // 16 cannot wrap, and the declared size is cut down to what is actually present.
  const auto size = r.u32le_at(12);
  if (!size) return std::nullopt;
  // The depth is checked before the guard raises it, so playback stops once the limit is reached.
  if (nesting >= MAX_METAFILE_IMAGE_NESTING) return std::nullopt;
  const auto bytes = data.subspan(16, std::min<std::uint64_t>(*size, data.size() - 16));
  std::optional<MetafilePicture> picture;
  {
    const NestingGuard guard;
    picture = play_metafile(bytes, decoder);
  }
  // Writing !(x > 0) also rejects NaN sizes.
  if (!picture || !(picture->width > 0) || !(picture->height > 0)) return std::nullopt;
  return EmfPlusImage{std::move(*picture)};
}

}  // namespace

// Reports the nesting depth on the calling thread.
std::uint32_t metafile_image_nesting() { return nesting; }

std::optional<DibBitmap> decode_embedded_raster_image(std::span<const std::uint8_t> bytes,
                                                      const RasterImageDecoder& decoder) {
  // With an empty decoder, compressed images are dropped.
  if (!decoder) return std::nullopt;
  std::optional<DibBitmap> bitmap = decoder(bytes);
  if (!bitmap) return std::nullopt;
  const std::uint64_t w = bitmap->width, h = bitmap->height;
  // The decoder's output is accepted only within the side and pixel limits and with exactly 4
  // bytes per pixel.
  if (w == 0 || h == 0 || w > MAX_EMBEDDED_IMAGE_SIDE || h > MAX_EMBEDDED_IMAGE_SIDE ||
      w * h > MAX_EMF_PLUS_BITMAP_PIXELS || bitmap->pixels.size() != w * h * RGBA)
    return std::nullopt;
  bitmap->bottom_up = false;
  return bitmap;
}

std::optional<EmfPlusImage> parse_emf_plus_image(std::span<const std::uint8_t> data,
                                                 const RasterImageDecoder& decoder) {
  const core::ByteReader r(data);
  const auto type = r.u32le_at(4);
  if (!type) return std::nullopt;
  if (*type == IMAGE_BITMAP) {
    // This length check makes the unchecked read at offset 24 and the header reads in raw_bitmap
    // valid.
    if (data.size() < BITMAP_HEADER_BYTES) return std::nullopt;
    std::optional<DibBitmap> bitmap = *r.u32le_at(24) == BITMAP_COMPRESSED
                                          ? decode_embedded_raster_image(data.subspan(BITMAP_HEADER_BYTES), decoder)
                                          : raw_bitmap(data);
    if (!bitmap) return std::nullopt;
    return EmfPlusImage{std::move(*bitmap)};
  }
  if (*type == IMAGE_METAFILE) return nested_metafile(data, decoder);
  // Any other image type gives no image.
  return std::nullopt;
}

}  // namespace vantrel::metafile
