// Plays one EMF record built by the test-support writer through the record
// handlers of the device context, clip, objects, shapes, poly records, text
// and bitmaps.
#pragma once
#include <cstdint>
#include <span>

#include "bitmap/bitmap_records.hpp"
#include "clip/clip_rects.hpp"
#include "device_context/device_context.hpp"
#include "objects/gdi_objects.hpp"
#include "player/poly_records.hpp"
#include "shapes/shapes.hpp"
#include "text/text_records.hpp"
#include "vantrel/core/byte_reader.hpp"

namespace vantrel::metafile {

// The record's type comes from its first u32; `length` cuts the record short.
inline bool play_record(DeviceContext& dc, std::span<const std::uint8_t> record,
                        std::size_t length = static_cast<std::size_t>(-1)) {
  const std::uint32_t type = core::ByteReader(record).u32le_at(0).value_or(0);
  const auto bytes = record.first(std::min(length, record.size()));
  return play_device_context_record(dc, type, bytes) || play_clip_record(dc, type, bytes) ||
         play_object_record(dc, type, bytes) || play_shape_record(dc, type, bytes) ||
         play_poly_record(dc, type, bytes) || play_text_record(dc, type, bytes) || play_bitmap_record(dc, type, bytes);
}

}  // namespace vantrel::metafile
