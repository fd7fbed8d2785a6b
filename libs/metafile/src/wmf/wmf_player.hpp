// The WMF player: plays placeable and standard Windows Metafiles (16-bit
// records) into a device context and works out the header geometry from
// which the picture is built, with the readers of its font, text and DIB
// records.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "bitmap/bitmap_records.hpp"
#include "device_context/device_context.hpp"

namespace vantrel::metafile {

// Placeable: the picture size is the size in points. Window: the picture size
// is the device size. None: the picture is measured from what was drawn.
enum class WmfGeometryKind : std::uint8_t { Placeable, Window, None };

struct WmfPlayback {
  DeviceContext dc;
  WmfGeometryKind kind = WmfGeometryKind::None;
  core::Point device_origin{0, 0};
  core::Point device_size{0, 0};
  core::Point points{0, 0};
};

// Plays WMF data; none when the header is unusable or no record was played.
std::optional<WmfPlayback> play_wmf(std::span<const std::uint8_t> bytes);

// Plays one record (from its size field on) with its function; records below
// the function's needed size, and functions not handled, do nothing.
void play_wmf_record(DeviceContext& dc, std::uint16_t function, std::span<const std::uint8_t> record);

// The i16 values at offset, offset + 2, ... (n of them), skipping any that lie outside the record.
std::vector<float> read_wmf_text_advances(std::span<const std::uint8_t> record, std::uint64_t offset,
                                          std::uint64_t n);
// The LOGFONT of META_CREATEFONTINDIRECT from offset 6; none for a record shorter than 8 bytes.
std::optional<LogFont> read_wmf_font(std::span<const std::uint8_t> record);
// Draws the DIB that starts at `dib_offset` and runs to the record end, cut to
// the source rectangle, in the destination; draws nothing when any step fails.
void blit_wmf_dib(DeviceContext& dc, std::span<const std::uint8_t> record, std::size_t dib_offset,
                  std::uint32_t raster_operation, DibDestRect destination, BlitSource source);

}  // namespace vantrel::metafile
