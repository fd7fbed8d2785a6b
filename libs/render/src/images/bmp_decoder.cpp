// BMP: a 14-byte file header in front of a device-independent bitmap. The
// DIB decoder takes it with the layouts of BMP files (uncompressed and
// bit-field layouts of 1 to 32 bits, run-length compressed 4- and 8-bit
// ones, the OS/2 core header and BITMAPINFOHEADER up to V5), within the
// picture limits rather than the metafile ones. A 32-bit pixel keeps its
// alpha only when a V3 or larger header declares the alpha mask 0xFF000000
// with bit fields; otherwise the top byte is padding and the picture is
// opaque. Pixels that run-length data skips or never reaches are transparent.
#include "images/image_decoders.hpp"
#include "images/limits.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/metafile/dib.hpp"

namespace vantrel::render {
namespace {

constexpr std::size_t FILE_HEADER_BYTES = 14;
constexpr std::size_t BITS_OFFSET_FIELD = 10;
constexpr std::uint32_t ALPHA_MASK_MIN_HEADER_SIZE = 56;
constexpr std::size_t ALPHA_MASK_OFFSET = 52;
constexpr std::uint32_t ALPHA_MASK = 0xFF000000;
constexpr std::uint32_t BI_BITFIELDS = 3;

std::span<const std::uint8_t> dib_header(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < FILE_HEADER_BYTES) return {};
  return bytes.subspan(FILE_HEADER_BYTES);
}

bool declares_alpha(std::span<const std::uint8_t> header) {
  const core::ByteReader reader(header);
  const auto size = reader.u32le_at(0);
  return size && *size >= ALPHA_MASK_MIN_HEADER_SIZE && reader.u32le_at(16) == BI_BITFIELDS &&
         reader.u32le_at(ALPHA_MASK_OFFSET) == ALPHA_MASK;
}

}  // namespace

std::optional<ImageSize> read_bmp_size(std::span<const std::uint8_t> bytes) {
  const auto info = metafile::probe_dib(dib_header(bytes), metafile::DibLayouts::BmpFile);
  if (!info) return std::nullopt;
  // probe_dib keeps both sides below 2^31.
  return ImageSize{static_cast<std::uint32_t>(info->width), static_cast<std::uint32_t>(info->height)};
}

std::optional<DecodedImage> decode_bmp(std::span<const std::uint8_t> bytes) {
  const auto header = dib_header(bytes);
  const auto bits_offset = core::ByteReader(bytes).u32le_at(BITS_OFFSET_FIELD);
  if (header.empty() || !bits_offset || *bits_offset < FILE_HEADER_BYTES || *bits_offset > bytes.size())
    return std::nullopt;
  auto dib = metafile::decode_dib(header, bytes.subspan(*bits_offset), declares_alpha(header),
                                  MAX_DECODED_IMAGE_BYTES / 4, metafile::DibLayouts::BmpFile);
  if (!dib) return std::nullopt;
  DecodedImage image;
  image.width = static_cast<std::uint32_t>(dib->width);
  image.height = static_cast<std::uint32_t>(dib->height);
  image.pixels = std::move(dib->pixels);
  return image;
}

}  // namespace vantrel::render
