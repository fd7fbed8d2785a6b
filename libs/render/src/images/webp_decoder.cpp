// WebP through libwebp; an animated WebP shows its first frame on its canvas.
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>

#include "images/image_decoders.hpp"

namespace vantrel::render {
namespace {

// Lets a unique_ptr free the animation decoder on every return path of decode_first_frame.
struct AnimDecoderDeleter {
  void operator()(WebPAnimDecoder* dec) const { WebPAnimDecoderDelete(dec); }
};

// Decodes the first frame of an animated WebP as it appears on the whole canvas. The buffer is
// sized from the bitstream features, and the demuxer's canvas must match that size exactly, so the
// final copy moves one canvas of RGBA bytes.
std::optional<DecodedImage> decode_first_frame(std::span<const std::uint8_t> bytes,
                                               const WebPBitstreamFeatures& features) {
  auto image = allocate_image(static_cast<std::uint64_t>(features.width),
                              static_cast<std::uint64_t>(features.height));
  if (!image) return std::nullopt;
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return std::nullopt;
  options.color_mode = MODE_RGBA;
  // Decoding stays on the calling thread.
  options.use_threads = 0;
  const WebPData data{bytes.data(), bytes.size()};
  const std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> dec(WebPAnimDecoderNew(&data, &options));
  WebPAnimInfo info;
  if (!dec || !WebPAnimDecoderGetInfo(dec.get(), &info) ||
      static_cast<std::uint64_t>(info.canvas_width) != image->width ||
      static_cast<std::uint64_t>(info.canvas_height) != image->height)
    return std::nullopt;
  std::uint8_t* frame = nullptr;
  int timestamp = 0;
  // The frame buffer belongs to the decoder and goes away with it, so it is copied out before dec
  // leaves scope.
  if (!WebPAnimDecoderGetNext(dec.get(), &frame, &timestamp) || !frame) return std::nullopt;
  std::memcpy(image->pixels.data(), frame, image->pixels.size());
  return image;
}

}  // namespace

std::optional<ImageSize> read_webp_size(std::span<const std::uint8_t> bytes) {
  int width = 0, height = 0;
  // Only the headers are read here; no pixels are decoded.
  if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height)) return std::nullopt;
  return ImageSize{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

std::optional<DecodedImage> decode_webp(std::span<const std::uint8_t> bytes) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) return std::nullopt;
  // An animated file goes to the demuxing decoder, since the still-image call below does not
  // decode animations.
  if (features.has_animation) return decode_first_frame(bytes, features);
  auto image = allocate_image(static_cast<std::uint64_t>(features.width),
                              static_cast<std::uint64_t>(features.height));
  if (!image) return std::nullopt;
  // Rows are packed with no padding, four bytes a pixel: 400 bytes for a width of 100.
  const int stride = static_cast<int>(image->width * 4);
  // libwebp writes straight into the image's buffer, and the call fails when that buffer is
  // smaller than stride times height.
  if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), image->pixels.data(), image->pixels.size(), stride))
    return std::nullopt;
  return image;
}

}  // namespace vantrel::render
