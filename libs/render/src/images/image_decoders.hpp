// The raster image decoders: header-only size reading and full decoding into
// straight RGBA8, one pair per format, each within the decoded-image limit
// and the decoders' allocation limit (limits.hpp). A GIF decodes to its
// first frame; an animated WebP to its first frame too.
#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "images/image_format.hpp"
#include "images/limits.hpp"
#include "vantrel/render/decoded_image.hpp"

namespace vantrel::render {

struct ImageSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// True when both sides are at least 1 and width x height x 4 is within the decoded-image limit.
bool within_decode_limit(std::uint64_t width, std::uint64_t height);

// A zeroed image of that size, or none beyond the decoded-image limit.
std::optional<DecodedImage> allocate_image(std::uint64_t width, std::uint64_t height);

std::optional<ImageSize> read_image_size(ImageFormat format, std::span<const std::uint8_t> bytes);
// `allocation_limit` bounds what the PNG, JPEG and TIFF libraries may
// allocate while decoding; the other formats allocate only the decoded image.
std::optional<DecodedImage> decode_image(ImageFormat format, std::span<const std::uint8_t> bytes,
                                         std::uint64_t allocation_limit = DECODER_ALLOCATION_LIMIT);

std::optional<ImageSize> read_png_size(std::span<const std::uint8_t> bytes);
std::optional<DecodedImage> decode_png(std::span<const std::uint8_t> bytes,
                                       std::uint64_t allocation_limit = DECODER_ALLOCATION_LIMIT);
std::optional<ImageSize> read_jpeg_size(std::span<const std::uint8_t> bytes);
std::optional<DecodedImage> decode_jpeg(std::span<const std::uint8_t> bytes,
                                        std::uint64_t allocation_limit = DECODER_ALLOCATION_LIMIT);
// True when the JPEG's decoder may allocate or fill its declared size
// whatever its data holds: with several scans (progressive coding, or
// components in separate scans) it holds the coefficients of the whole image
// until the last; with arithmetic coding a block may take less than a bit;
// and bytes too few for a Huffman-coded scan of that size are a truncated
// file, whose missing part the decoder fills in.
bool jpeg_size_outruns_data(std::span<const std::uint8_t> bytes);
// The JPEG decoded in full and resized to `target` with the triangle filter
// as its rows arrive, without holding the full-size picture.
std::optional<DecodedImage> decode_jpeg_resized(std::span<const std::uint8_t> bytes, ImageSize target);
std::optional<ImageSize> read_gif_size(std::span<const std::uint8_t> bytes);
std::optional<DecodedImage> decode_gif(std::span<const std::uint8_t> bytes);
// The GIF's first frame resized to `target` with the triangle filter, the
// work and memory following the frame rather than the logical screen.
std::optional<DecodedImage> decode_gif_resized(std::span<const std::uint8_t> bytes, ImageSize target);
std::optional<ImageSize> read_bmp_size(std::span<const std::uint8_t> bytes);
std::optional<DecodedImage> decode_bmp(std::span<const std::uint8_t> bytes);
// True when the BMP's decoder allocates its declared size whatever its data
// holds: run-length data may describe any size in a few bytes.
bool bmp_size_outruns_data(std::span<const std::uint8_t> bytes);
std::optional<ImageSize> read_tiff_size(std::span<const std::uint8_t> bytes);
std::optional<DecodedImage> decode_tiff(std::span<const std::uint8_t> bytes,
                                        std::uint64_t allocation_limit = DECODER_ALLOCATION_LIMIT);
std::optional<ImageSize> read_webp_size(std::span<const std::uint8_t> bytes);
std::optional<DecodedImage> decode_webp(std::span<const std::uint8_t> bytes);

}  // namespace vantrel::render
