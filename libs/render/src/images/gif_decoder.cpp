// A GIF as a still picture: its first frame on the logical screen.
#include "images/gif_frames.hpp"
#include "images/image_decoders.hpp"
#include "images/limits.hpp"
#include "images/resize.hpp"

namespace vantrel::render {
namespace {

// The reader with the first frame drawn; none when there is no frame.
std::unique_ptr<GifFrameReader> read_first_frame(std::span<const std::uint8_t> bytes) {
  constexpr std::uint64_t max_pixels = MAX_DECODED_IMAGE_BYTES / 4;
  auto reader = GifFrameReader::open(bytes, max_pixels);
  if (!reader || !reader->next_frame(max_pixels)) return nullptr;
  return reader;
}

}  // namespace

std::optional<ImageSize> read_gif_size(std::span<const std::uint8_t> bytes) {
  const auto size = GifFrameReader::screen_size(bytes);
  if (!size) return std::nullopt;
  return ImageSize{size->first, size->second};
}

std::optional<DecodedImage> decode_gif(std::span<const std::uint8_t> bytes) {
  const auto reader = read_first_frame(bytes);
  if (!reader) return std::nullopt;
  return untile(reader->canvas());
}

std::optional<DecodedImage> decode_gif_resized(std::span<const std::uint8_t> bytes, ImageSize target) {
  const auto reader = read_first_frame(bytes);
  if (!reader) return std::nullopt;
  return resize_tiled(reader->canvas(), target.width, target.height);
}

}  // namespace vantrel::render
