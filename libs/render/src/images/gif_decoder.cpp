// A GIF as a still picture: its first frame on the logical screen.
#include "images/gif_frames.hpp"
#include "images/image_decoders.hpp"
#include "images/limits.hpp"

namespace vantrel::render {

std::optional<ImageSize> read_gif_size(std::span<const std::uint8_t> bytes) {
  const auto size = GifFrameReader::screen_size(bytes);
  if (!size) return std::nullopt;
  return ImageSize{size->first, size->second};
}

std::optional<DecodedImage> decode_gif(std::span<const std::uint8_t> bytes) {
  constexpr std::uint64_t max_pixels = MAX_DECODED_IMAGE_BYTES / 4;
  auto reader = GifFrameReader::open(bytes, max_pixels);
  if (!reader || !reader->next_frame(max_pixels)) return std::nullopt;
  return reader->take_canvas();
}

}  // namespace vantrel::render
