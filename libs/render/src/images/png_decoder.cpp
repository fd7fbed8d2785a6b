// PNG through libspng.
#include <spng.h>

#include <memory>

#include "images/image_decoders.hpp"
#include "images/limits.hpp"

namespace vantrel::render {
namespace {

struct ContextDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// A decoder over the bytes with its header read; none when the header is bad.
Context open_png(std::span<const std::uint8_t> bytes, spng_ihdr& ihdr) {
  Context ctx(spng_ctx_new(0));
  if (!ctx) return nullptr;
  // Ancillary chunks (text, profiles) are held in memory; bound them like
  // every other allocation of a decoder.
  if (spng_set_chunk_limits(ctx.get(), DECODER_ALLOCATION_LIMIT, DECODER_ALLOCATION_LIMIT) != 0 ||
      spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()) != 0 ||
      spng_get_ihdr(ctx.get(), &ihdr) != 0)
    return nullptr;
  return ctx;
}

}  // namespace

std::optional<ImageSize> read_png_size(std::span<const std::uint8_t> bytes) {
  spng_ihdr ihdr{};
  if (!open_png(bytes, ihdr)) return std::nullopt;
  return ImageSize{ihdr.width, ihdr.height};
}

std::optional<DecodedImage> decode_png(std::span<const std::uint8_t> bytes) {
  spng_ihdr ihdr{};
  const Context ctx = open_png(bytes, ihdr);
  if (!ctx) return std::nullopt;
  auto image = allocate_image(ihdr.width, ihdr.height);
  std::size_t size = 0;
  if (!image || spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size) != 0 ||
      size != image->pixels.size())
    return std::nullopt;
  if (spng_decode_image(ctx.get(), image->pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0)
    return std::nullopt;
  return image;
}

}  // namespace vantrel::render
