/*
 * Adapts the general image decoders into the callback that metafile playback calls for embedded
 * compressed images. The format is sniffed, and the size is read from the header and checked
 * against the metafile limits before any decoding; the decoded RGBA pixels are then moved into a
 * DibBitmap.
 */
#include "metafile/metafile_image_decoder.hpp"

#include <utility>

#include "images/image_decoders.hpp"
#include "images/image_format.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::render {
namespace {

std::optional<metafile::DibBitmap> decode_embedded_image(std::span<const std::uint8_t> bytes) {
  const auto format = sniff_image_format(bytes);
  if (!format) return std::nullopt;
  const auto size = read_image_size(*format, bytes);
  if (!size || size->width == 0 || size->height == 0) return std::nullopt;
  if (size->width > metafile::MAX_EMBEDDED_IMAGE_SIDE || size->height > metafile::MAX_EMBEDDED_IMAGE_SIDE) {
    return std::nullopt;
  }
  // Both sides are already within the side limit, and their product is checked in 64 bits against
  // the separate pixel limit.
  if (std::uint64_t{size->width} * size->height > metafile::MAX_EMF_PLUS_BITMAP_PIXELS) return std::nullopt;
  auto image = decode_image(*format, bytes, metafile::MAX_EMBEDDED_IMAGE_ALLOCATION);
  if (!image) return std::nullopt;
  metafile::DibBitmap bitmap;
  bitmap.width = image->width;
  bitmap.height = image->height;
  bitmap.pixels = std::move(image->pixels);
  return bitmap;
}

}  // namespace

// The function itself is returned; it holds no state.
metafile::RasterImageDecoder metafile_image_decoder() { return decode_embedded_image; }

}  // namespace vantrel::render
