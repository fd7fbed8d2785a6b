// The WMF text, pattern-brush and blit records, played by the record dispatch.
#pragma once
#include <cstdint>
#include <span>

#include "device_context/device_context.hpp"

namespace vantrel::metafile {

void play_wmf_text_out(DeviceContext& dc, std::span<const std::uint8_t> record);
void play_wmf_ext_text_out(DeviceContext& dc, std::span<const std::uint8_t> record);
// META_DIBCREATEPATTERNBRUSH: a pattern brush, or a placeholder when the DIB does not decode or is refused.
void play_wmf_pattern_brush(DeviceContext& dc, std::span<const std::uint8_t> record);
// META_PATBLT, META_DIBBITBLT, META_DIBSTRETCHBLT and META_STRETCHDIB.
void play_wmf_blit(DeviceContext& dc, std::uint16_t function, std::span<const std::uint8_t> record);

}  // namespace vantrel::metafile
