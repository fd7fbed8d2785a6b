// Pixel operations on decoded DIBs: mirroring, blit transparency and source cropping.
#include <algorithm>
#include <limits>
#include <utility>

#include "vantrel/core/numbers.hpp"
#include "vantrel/metafile/dib.hpp"

namespace vantrel::metafile {
namespace {

// Bit 0 of the `flags` word selects the blend path in apply_blend_alpha. There, bits 8-15 hold a
// constant alpha and bit 16 turns on per-pixel alpha. When bit 0 is clear, the upper 32 bits hold
// a raster operation code instead.
constexpr std::uint64_t BLEND_FUNCTION_FLAG = 1;
constexpr std::uint64_t PER_PIXEL_ALPHA_FLAG = 1u << 16;
constexpr std::uint32_t SRCPAINT = 0xEE0086;
constexpr std::uint32_t SRCINVERT = 0x660046;
constexpr std::uint32_t SRCAND = 0x8800C6;

// On overflow the sum is clamped toward the side `b` pushes to. For example, INT64_MAX + 1 gives
// INT64_MAX, so source rectangles near the int64 limits cannot wrap around.
std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r))
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  return r;
}

// Subtraction can only overflow upward when `b` is negative and downward when `b` is positive, so
// the sign of `b` picks the clamp.
std::int64_t saturating_sub(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_sub_overflow(a, b, &r))
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  return r;
}

// Makes every pixel whose colour equals `rgb` in all three channels transparent.
void clear_pixels_of(DibBitmap& bitmap, std::uint8_t rgb) {
  // Pixels are 4 bytes each, with alpha in byte 3. A trailing partial pixel is skipped. Bytes 0-2
  // are all compared with the same value, so their channel order does not matter.
  for (std::size_t i = 0; i + 4 <= bitmap.pixels.size(); i += 4) {
    if (bitmap.pixels[i] == rgb && bitmap.pixels[i + 1] == rgb && bitmap.pixels[i + 2] == rgb)
      bitmap.pixels[i + 3] = 0;
  }
}

}  // namespace

void mirror_dib_pixels(DibBitmap& bitmap, bool left_right, bool top_bottom) {
  if (bitmap.width == 0 || bitmap.pixels.empty()) return;
  // A width larger than one row of data is rejected. This also keeps `width * 4` no larger than
  // the buffer size, so it cannot overflow.
  if (bitmap.width > bitmap.pixels.size() / 4) return;
  const std::size_t row_bytes = bitmap.width * 4;
  // Only whole rows held by the buffer are mirrored. For example, width 3, height 5 and 40 bytes
  // give row_bytes 12 and rows = min(5, 3) = 3.
  const std::size_t rows = std::min<std::uint64_t>(bitmap.height, bitmap.pixels.size() / row_bytes);
  auto* p = bitmap.pixels.data();
  if (left_right) {
    for (std::size_t y = 0; y < rows; ++y) {
      auto* row = p + y * row_bytes;
      // With an odd width the middle pixel stays in place. For width 5, pixel 0 swaps with 4 and
      // pixel 1 swaps with 3.
      for (std::size_t j = 0; j < bitmap.width / 2; ++j)
        std::swap_ranges(row + j * 4, row + j * 4 + 4, row + (bitmap.width - 1 - j) * 4);
    }
  }
  if (top_bottom) {
    for (std::size_t i = 0; i < rows / 2; ++i)
      std::swap_ranges(p + i * row_bytes, p + (i + 1) * row_bytes, p + (rows - 1 - i) * row_bytes);
  }
}

void apply_blend_alpha(DibBitmap& bitmap, std::uint64_t flags) {
  auto& px = bitmap.pixels;
  if (flags & BLEND_FUNCTION_FLAG) {
    const unsigned constant = (flags >> 8) & 0xFF;
    const bool per_pixel = (flags & PER_PIXEL_ALPHA_FLAG) != 0;
    for (std::size_t i = 0; i + 4 <= px.size(); i += 4) {
      const unsigned a = px[i + 3];
      // Each colour is divided by alpha, rounded by adding a/2, and capped at 255. For example, a
      // = 128 and a channel of 64 give (64 + 16320) / 128 = 128. Alpha 0 and alpha 255 leave the
      // colours unchanged.
      if (per_pixel && a > 0 && a < 255) {
        for (std::size_t c = 0; c < 3; ++c)
          px[i + c] = static_cast<std::uint8_t>(std::min(255u, (a / 2 + px[i + c] * 255u) / a));
      }
      // Alpha is then scaled by the constant, whether or not per-pixel alpha applies. For example,
      // a = 200 and constant 128 give 25600 / 255 = 100.
      px[i + 3] = static_cast<std::uint8_t>(a * constant / 255);
    }
    return;
  }
  const auto rop = static_cast<std::uint32_t>(flags >> 32);
  // Pixels whose three colour bytes are all 0 (or all 255 for SRCAND) become transparent. Any
  // other operation code leaves the bitmap unchanged.
  if (rop == SRCPAINT || rop == SRCINVERT) clear_pixels_of(bitmap, 0);
  else if (rop == SRCAND) clear_pixels_of(bitmap, 255);
}

std::optional<CroppedDib> crop_dib_source(const DibBitmap& bitmap, DibSourceRect s,
                                          DibDestRect d) {
  const std::int64_t w = core::saturating_int_cast<std::int64_t>(bitmap.width);
  const std::int64_t h = core::saturating_int_cast<std::int64_t>(bitmap.height);
  // An empty or negative source rectangle means the whole bitmap. If the bitmap itself is empty,
  // the next check gives nullopt.
  if (s.width < 1 || s.height < 1) s = DibSourceRect{0, 0, w, h};
  if (s.width < 1 || s.height < 1) return std::nullopt;
  // The rectangle is flipped vertically to index the stored rows. For example, h 100, y 10 and
  // height 20 give y 70.
  if (bitmap.bottom_up) s.y = saturating_sub(saturating_sub(h, s.y), s.height);

  const std::int64_t x0 = std::max<std::int64_t>(s.x, 0);
  const std::int64_t x1 = std::min(saturating_add(s.x, s.width), w);
  const std::int64_t y0 = std::max<std::int64_t>(s.y, 0);
  const std::int64_t y1 = std::min(saturating_add(s.y, s.height), h);
  // When the clipped rectangle has no area (no overlap with the bitmap), the result is nullopt.
  if (x1 <= x0 || y1 <= y0) return std::nullopt;

  // These are destination units per source pixel. s.width and s.height are at least 1 at this
  // point, so there is no division by zero.
  const double kx = d.width / static_cast<double>(s.width);
  const double ky = d.height / static_cast<double>(s.height);
  CroppedDib out;
  // The destination moves by the clipped-off amount. For example, s.x = -10, s.width 100 and
  // d.width 200 give kx 2 and x0 0, so the destination x moves right by 20.
  out.destination = DibDestRect{d.x + static_cast<double>(x0 - s.x) * kx,
                                d.y + static_cast<double>(y0 - s.y) * ky,
                                static_cast<double>(x1 - x0) * kx, static_cast<double>(y1 - y0) * ky};

  const auto row_bytes = static_cast<std::uint64_t>(w) * 4;
  // Rows past the end of the buffer reject the crop. Since x1 > x0 >= 0 and x1 <= w, row_bytes is
  // never zero here.
  if (static_cast<std::uint64_t>(y1) > bitmap.pixels.size() / row_bytes) return std::nullopt;
  const auto cols = static_cast<std::size_t>(x1 - x0);
  out.bitmap.width = cols;
  out.bitmap.height = static_cast<std::uint64_t>(y1 - y0);
  out.bitmap.bottom_up = false;
  out.bitmap.pixels.reserve(cols * out.bitmap.height * 4);
  // Each row y0..y1-1 is copied in buffer order, taking `cols * 4` bytes that start at column x0.
  for (std::int64_t y = y0; y < y1; ++y) {
    const auto begin = bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::uint64_t>(y) * row_bytes +
                                                                             static_cast<std::uint64_t>(x0) * 4);
    out.bitmap.pixels.insert(out.bitmap.pixels.end(), begin, begin + static_cast<std::ptrdiff_t>(cols * 4));
  }
  return out;
}

}  // namespace vantrel::metafile
