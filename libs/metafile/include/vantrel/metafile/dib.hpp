// Device-independent bitmaps (DIBs): decoding the header and scanlines that
// metafile records and BMP files carry into RGBA8 pixels, and the pixel
// operations bitmap records need before a bitmap is drawn (mirroring, blend
// and raster-operation transparency, cutting out a source rectangle).
//
// Uncompressed (BI_RGB) and bit-field (BI_BITFIELDS) layouts of 1, 4, 8, 16,
// 24 and 32 bits per pixel are decoded, from a BITMAPINFOHEADER or any larger
// header (V2 to V5). A BMP file may also hold a run-length compressed DIB
// (BI_RLE8, BI_RLE4) or start with the 12-byte OS/2 core header; metafile
// records refuse both. JPEG and PNG compressed DIBs are always refused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {

// The DIB layouts a reader takes: metafile records carry uncompressed and
// bit-field DIBs with an info header only; BMP files also run-length
// compressed ones and the OS/2 core header.
enum class DibLayouts { Metafile, BmpFile };

enum class DibCompression { None, Rle8, Rle4 };

// What the header range of a DIB says about its pixels.
struct DibInfo {
  std::uint64_t width = 0;
  std::uint64_t height = 0;  // absolute
  std::uint16_t bit_count = 0;
  std::size_t color_table_offset = 0;  // within the header range
  std::size_t color_table_entries = 0;
  std::size_t color_entry_bytes = 4;  // 3 (blue, green, red) after a core header
  DibCompression compression = DibCompression::None;
  std::uint32_t red_mask = 0;
  std::uint32_t green_mask = 0;
  std::uint32_t blue_mask = 0;
  bool top_down = false;  // the stored height was negative
};

// Decoded pixels: RGBA8, top row first, no row padding. `bottom_up` records
// how the DIB was stored, which matters only for source rectangles given in
// DIB coordinates.
struct DibBitmap {
  std::vector<std::uint8_t> pixels;
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  bool bottom_up = false;
};

// A blit's source rectangle in bitmap pixels.
struct DibSourceRect {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// A blit's destination rectangle.
struct DibDestRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct CroppedDib {
  DibBitmap bitmap;  // top-down
  DibDestRect destination;
};

// Reads and checks the header; none when it is invalid or not of `layouts`.
std::optional<DibInfo> probe_dib(std::span<const std::uint8_t> header,
                                 DibLayouts layouts = DibLayouts::Metafile);

// Decodes the scanlines of `bits` under the header; none when the header is
// invalid, the bitmap holds more than `max_pixels` pixels, the bits are too
// short or the colour table does not fit the header range. With `keep_alpha`
// a 32-bit pixel keeps its top byte as alpha; otherwise every pixel is opaque.
// Run-length data is read as far as it goes: pixels it skips (delta and end
// of line codes) or never reaches (a stream cut short) stay transparent.
std::optional<DibBitmap> decode_dib(std::span<const std::uint8_t> header,
                                    std::span<const std::uint8_t> bits, bool keep_alpha,
                                    std::uint64_t max_pixels = MAX_DIB_PIXELS,
                                    DibLayouts layouts = DibLayouts::Metafile);

// Mirrors the pixels in place, left to right and/or top to bottom.
void mirror_dib_pixels(DibBitmap& bitmap, bool left_right, bool top_bottom);

// Applies a blit's transparency in place. Bit 0 of `flags` set: a blend
// function with its constant alpha in bits 8-15 and per-pixel alpha in bit 16.
// Bit 0 clear: the high 32 bits hold the raster operation.
void apply_blend_alpha(DibBitmap& bitmap, std::uint64_t flags);

// Cuts the source rectangle out of the bitmap and shrinks the destination in
// proportion to what lay outside the bitmap; none when nothing remains.
std::optional<CroppedDib> crop_dib_source(const DibBitmap& bitmap, DibSourceRect source,
                                          DibDestRect destination);

}  // namespace vantrel::metafile
