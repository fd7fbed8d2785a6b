// PNG through libspng.
#include <spng.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "images/image_decoders.hpp"
#include "images/limits.hpp"

namespace vantrel::render {
namespace {

struct ContextDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// Where each pass of an interlaced (Adam7) image starts across and how far
// apart its columns are.
constexpr std::uint32_t ADAM7_FIRST_COLUMN[] = {0, 4, 0, 2, 0, 1, 0};
constexpr std::uint32_t ADAM7_COLUMN_STEP[] = {8, 8, 4, 4, 2, 2, 1};

// Pixels in a row of the pass: the whole width when not interlaced.
std::uint64_t pass_width(const spng_ihdr& ihdr, const spng_row_info& info) {
  if (ihdr.interlace_method == SPNG_INTERLACE_NONE || info.pass < 0 || info.pass > 6) return ihdr.width;
  const auto pass = static_cast<std::size_t>(info.pass);
  const std::uint32_t first = ADAM7_FIRST_COLUMN[pass];
  if (ihdr.width <= first) return 0;
  return (ihdr.width - first + ADAM7_COLUMN_STEP[pass] - 1) / ADAM7_COLUMN_STEP[pass];
}

// A decoder over the bytes with its header read; none when the header is bad.
Context open_png(std::span<const std::uint8_t> bytes, spng_ihdr& ihdr,
                 std::uint64_t allocation_limit = DECODER_ALLOCATION_LIMIT) {
  Context ctx(spng_ctx_new(0));
  if (!ctx) return nullptr;
  // Ancillary chunks (text, profiles) are held in memory; bound them like
  // every other allocation of a decoder.
  if (spng_set_chunk_limits(ctx.get(), allocation_limit, allocation_limit) != 0 ||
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

std::optional<DecodedImage> decode_png(std::span<const std::uint8_t> bytes, std::uint64_t allocation_limit,
                                       PixelCharge* charge) {
  spng_ihdr ihdr{};
  const Context ctx = open_png(bytes, ihdr, allocation_limit);
  if (!ctx || !within_decode_limit(ihdr.width, ihdr.height)) return std::nullopt;
  // Rows are decoded one at a time and the image grows to the lowest row
  // written, so a header declaring more rows than the data holds costs only
  // the rows that arrive. An interlaced image reaches its last rows in the
  // first pass. Each row is paid for before it is decoded.
  const std::size_t row_bytes = std::size_t{ihdr.width} * 4;
  DecodedImage image;
  image.width = ihdr.width;
  image.height = ihdr.height;
  // Reserved, not written: the rows' memory is touched only as they arrive,
  // and growing by rows never copies what came before. Rows of a picture
  // that is not interlaced are each paid in full, so no more are reserved
  // than the charge can pay for.
  std::uint64_t rows = ihdr.height;
  if (ihdr.interlace_method == SPNG_INTERLACE_NONE) rows = std::min(rows, payable_pixels(charge) / ihdr.width);
  image.pixels.reserve(row_bytes * rows);
  if (spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE) != 0)
    return std::nullopt;
  for (;;) {
    spng_row_info info{};
    const int status = spng_get_row_info(ctx.get(), &info);
    if (status == SPNG_EOI) break;
    if (status != 0 || info.row_num >= ihdr.height) return std::nullopt;
    if (!pay_pixels(charge, pass_width(ihdr, info))) return std::nullopt;
    const std::size_t end = (std::size_t{info.row_num} + 1) * row_bytes;
    if (image.pixels.size() < end) image.pixels.resize(end);
    // An interlaced pass fills some pixels of a row and leaves the others as
    // they are, so the row is decoded in place.
    std::uint8_t* target = image.pixels.data() + std::size_t{info.row_num} * row_bytes;
    const int decoded = spng_decode_row(ctx.get(), target, row_bytes);
    if (decoded == SPNG_EOI) break;
    if (decoded != 0) return std::nullopt;
  }
  if (image.pixels.size() != row_bytes * ihdr.height) return std::nullopt;
  return image;
}

}  // namespace vantrel::render
