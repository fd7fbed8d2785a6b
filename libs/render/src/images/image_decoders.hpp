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
#include "images/pixel_charge.hpp"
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
// The PNG, JPEG and TIFF decoders pay `charge` before each band of rows they
// decode (see pixel_charge.hpp); a refused payment gives none.
std::optional<DecodedImage> decode_image(ImageFormat format, std::span<const std::uint8_t> bytes,
                                         std::uint64_t allocation_limit = DECODER_ALLOCATION_LIMIT,
                                         PixelCharge* charge = nullptr);

std::optional<ImageSize> read_png_size(std::span<const std::uint8_t> bytes);
std::optional<DecodedImage> decode_png(std::span<const std::uint8_t> bytes,
                                       std::uint64_t allocation_limit = DECODER_ALLOCATION_LIMIT,
                                       PixelCharge* charge = nullptr);
std::optional<ImageSize> read_jpeg_size(std::span<const std::uint8_t> bytes);
std::optional<DecodedImage> decode_jpeg(std::span<const std::uint8_t> bytes,
                                        std::uint64_t allocation_limit = DECODER_ALLOCATION_LIMIT,
                                        PixelCharge* charge = nullptr);
// True when the JPEG's decoder fills its declared size whatever its data
// holds: with arithmetic coding a block may take less than a bit, and bytes
// too few for a Huffman-coded scan of that size are a truncated file, whose
// missing part the decoder fills in.
bool jpeg_size_outruns_data(std::span<const std::uint8_t> bytes);
// The JPEG decoded in full and resized to `target` with the triangle filter
// as its rows arrive, without holding the full-size picture. A JPEG of
// several scans is paid for whole before its first scan, which the decoder
// reads, with every later one, before it gives the first row.
std::optional<DecodedImage> decode_jpeg_resized(std::span<const std::uint8_t> bytes, ImageSize target,
                                                PixelCharge* charge = nullptr);
std::optional<ImageSize> read_gif_size(std::span<const std::uint8_t> bytes);
std::optional<DecodedImage> decode_gif(std::span<const std::uint8_t> bytes);
// The GIF's first frame resized to `target` with the triangle filter, the
// work and memory following the frame rather than the logical screen.
std::optional<DecodedImage> decode_gif_resized(std::span<const std::uint8_t> bytes, ImageSize target);
std::optional<ImageSize> read_bmp_size(std::span<const std::uint8_t> bytes);
std::optional<DecodedImage> decode_bmp(std::span<const std::uint8_t> bytes);
std::optional<ImageSize> read_tiff_size(std::span<const std::uint8_t> bytes);
// The TIFF's first image, read strip by strip or tile row by tile row.
std::optional<DecodedImage> decode_tiff(std::span<const std::uint8_t> bytes,
                                        std::uint64_t allocation_limit = DECODER_ALLOCATION_LIMIT,
                                        PixelCharge* charge = nullptr);
// The TIFF resized to `target` with the triangle filter as its strips or
// tiles arrive; a picture without an alpha channel is never held at full
// size.
std::optional<DecodedImage> decode_tiff_resized(std::span<const std::uint8_t> bytes, ImageSize target,
                                                PixelCharge* charge = nullptr);
std::optional<ImageSize> read_webp_size(std::span<const std::uint8_t> bytes);
std::optional<DecodedImage> decode_webp(std::span<const std::uint8_t> bytes);

}  // namespace vantrel::render
