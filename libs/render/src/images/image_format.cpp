/*
 * Identifies raster formats by fixed signatures at the start of the bytes, tested in a fixed
 * order, and leaves metafile recognition to the metafile player's header check. Each test only
 * compares bytes, so short or empty input matches nothing and gives none or false.
 */
#include "images/image_format.hpp"

#include <algorithm>
#include <array>

#include "vantrel/metafile/player.hpp"

namespace vantrel::render {
namespace {

bool starts_with(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix,
                 std::size_t offset = 0) {
  // The first test stops bytes.size() - offset from wrapping when offset lies past the end; 5
  // bytes with offset 8 fail here.
  if (bytes.size() < offset || bytes.size() - offset < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

std::optional<ImageFormat> sniff_image_format(std::span<const std::uint8_t> bytes) {
  static constexpr std::array<std::uint8_t, 8> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  static constexpr std::array<std::uint8_t, 3> jpeg = {0xFF, 0xD8, 0xFF};
  static constexpr std::array<std::uint8_t, 4> gif = {'G', 'I', 'F', '8'};
  static constexpr std::array<std::uint8_t, 2> bmp = {'B', 'M'};
  static constexpr std::array<std::uint8_t, 4> tiff_le = {'I', 'I', 42, 0};
  static constexpr std::array<std::uint8_t, 4> tiff_be = {'M', 'M', 0, 42};
  static constexpr std::array<std::uint8_t, 4> riff = {'R', 'I', 'F', 'F'};
  static constexpr std::array<std::uint8_t, 4> webp = {'W', 'E', 'B', 'P'};
  if (starts_with(bytes, png)) return ImageFormat::Png;
  if (starts_with(bytes, jpeg)) return ImageFormat::Jpeg;
  if (starts_with(bytes, gif)) return ImageFormat::Gif;
  // The BMP signature is only two bytes, so any data starting with them is taken as BMP.
  if (starts_with(bytes, bmp)) return ImageFormat::Bmp;
  if (starts_with(bytes, tiff_le) || starts_with(bytes, tiff_be)) return ImageFormat::Tiff;
  // WebP needs both the RIFF tag at offset 0 and the WEBP form type at offset 8, after the
  // four-byte chunk size.
  if (starts_with(bytes, riff) && starts_with(bytes, webp, 8)) return ImageFormat::Webp;
  return std::nullopt;
}

bool is_metafile(std::span<const std::uint8_t> bytes) {
  return metafile::metafile_format(bytes) != metafile::MetafileFormat::None;
}

}  // namespace vantrel::render
