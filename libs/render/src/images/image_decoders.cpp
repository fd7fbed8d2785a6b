/*
 * Holds the shared size guard, a zeroed allocation and the dispatch from a sniffed format to that
 * format's size reader or decoder. Only the PNG, JPEG and TIFF decoders receive the allocation
 * limit and the pixel charge; GIF, BMP and WebP decode without them.
 */
#include "images/image_decoders.hpp"

#include "images/limits.hpp"

namespace vantrel::render {

bool within_decode_limit(std::uint64_t width, std::uint64_t height) {
  // height is checked to be nonzero before it divides, and dividing the limit instead of
  // multiplying the sides avoids overflow. With a 400-byte limit, 10 x 10 passes (400/4/10 = 10)
  // and 11 x 10 fails.
  return width >= 1 && height >= 1 && width <= MAX_DECODED_IMAGE_BYTES / 4 / height;
}

std::optional<DecodedImage> allocate_image(std::uint64_t width, std::uint64_t height) {
  if (!within_decode_limit(width, height)) return std::nullopt;
  DecodedImage image;
  image.width = static_cast<std::uint32_t>(width);
  image.height = static_cast<std::uint32_t>(height);
  // The product cannot overflow, since within_decode_limit bounds it by the decoded-image limit.
  image.pixels.assign(width * height * 4, 0);
  return image;
}

std::optional<ImageSize> read_image_size(ImageFormat format, std::span<const std::uint8_t> bytes) {
  switch (format) {
    case ImageFormat::Png: return read_png_size(bytes);
    case ImageFormat::Jpeg: return read_jpeg_size(bytes);
    case ImageFormat::Gif: return read_gif_size(bytes);
    case ImageFormat::Bmp: return read_bmp_size(bytes);
    case ImageFormat::Tiff: return read_tiff_size(bytes);
    case ImageFormat::Webp: return read_webp_size(bytes);
  }
  // Reached only for a value outside the enumerators, as every case returns.
  return std::nullopt;
}

std::optional<DecodedImage> decode_image(ImageFormat format, std::span<const std::uint8_t> bytes,
                                         std::uint64_t allocation_limit, PixelCharge* charge) {
  switch (format) {
    case ImageFormat::Png: return decode_png(bytes, allocation_limit, charge);
    case ImageFormat::Jpeg: return decode_jpeg(bytes, allocation_limit, charge);
    case ImageFormat::Gif: return decode_gif(bytes);
    case ImageFormat::Bmp: return decode_bmp(bytes);
    case ImageFormat::Tiff: return decode_tiff(bytes, allocation_limit, charge);
    case ImageFormat::Webp: return decode_webp(bytes);
  }
  return std::nullopt;
}

}  // namespace vantrel::render
