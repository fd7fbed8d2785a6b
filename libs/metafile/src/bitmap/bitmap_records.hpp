// Bitmap records: the EMF blits, which fill their destination or draw the
// device-independent bitmap they carry, and the shared steps that record a
// bitmap drawing and fill a destination by raster operation.
#pragma once
#include <cstdint>
#include <span>

#include "device_context/device_context.hpp"

namespace vantrel::metafile {

inline constexpr std::uint32_t ROP_BLACKNESS = 0x42;
inline constexpr std::uint32_t ROP_PATCOPY = 0xF00021;
inline constexpr std::uint32_t ROP_WHITENESS = 0xFF0062;
inline constexpr std::uint32_t ROP_SRCCOPY = 0xCC0020;

// A blit's source rectangle in bitmap pixels, before truncation.
struct BlitSource {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// Decodes the bitmap whose info and bits fields (offset, size) lie at the two
// field offsets, applies the blend or raster operation of `flags`, crops it
// to the source and draws it; draws nothing when any step fails.
void blit_dib_from_record(DeviceContext& dc, std::span<const std::uint8_t> record, DibDestRect destination,
                          BlitSource source, std::size_t info_field, std::size_t bits_field, std::uint64_t flags);
// Records one bitmap drawing at the logical destination.
void draw_bitmap(DeviceContext& dc, DibDestRect destination, DibBitmap bitmap);
// BLACKNESS, WHITENESS and PATCOPY over the logical destination; other operations draw nothing.
void blit_rect(DeviceContext& dc, DibDestRect destination, std::uint32_t raster_operation);

// EMR_BITBLT, EMR_STRETCHBLT, EMR_SETDIBITSTODEVICE, EMR_STRETCHDIBITS and EMR_ALPHABLEND; false for other types.
bool play_bitmap_record(DeviceContext& dc, std::uint32_t type, std::span<const std::uint8_t> record);

}  // namespace vantrel::metafile
