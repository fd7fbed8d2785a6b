#include "images/image_format.hpp"

#include <algorithm>
#include <array>

#include "vantrel/core/byte_reader.hpp"

namespace vantrel::render {
namespace {

constexpr std::uint32_t EMF_HEADER_TYPE = 1;
constexpr std::size_t EMF_MIN_BYTES = 44;
constexpr std::size_t EMF_SIGNATURE_OFFSET = 40;
constexpr std::uint32_t EMF_SIGNATURE = 0x464D4520;  // " EMF"
constexpr std::uint32_t PLACEABLE_WMF_KEY = 0x9AC6CDD7;
constexpr std::size_t WMF_MIN_BYTES = 6;
constexpr std::uint32_t WMF_HEADER_WORDS = 9;

bool starts_with(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix,
                 std::size_t offset = 0) {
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
  if (starts_with(bytes, bmp)) return ImageFormat::Bmp;
  if (starts_with(bytes, tiff_le) || starts_with(bytes, tiff_be)) return ImageFormat::Tiff;
  if (starts_with(bytes, riff) && starts_with(bytes, webp, 8)) return ImageFormat::Webp;
  return std::nullopt;
}

bool is_metafile(std::span<const std::uint8_t> bytes) {
  const core::ByteReader reader(bytes);
  const auto d0 = reader.u32le_at(0);
  if (!d0) return false;
  if (*d0 == EMF_HEADER_TYPE && bytes.size() >= EMF_MIN_BYTES)
    return reader.u32le_at(EMF_SIGNATURE_OFFSET) == EMF_SIGNATURE;
  if (*d0 == PLACEABLE_WMF_KEY) return true;
  if (bytes.size() < WMF_MIN_BYTES) return false;
  const std::uint32_t type = *d0 & 0xFFFF;
  const auto version = reader.u16le_at(4);
  return (type == 1 || type == 2) && (*d0 >> 16) == WMF_HEADER_WORDS &&
         (version == 0x0100 || version == 0x0300);
}

}  // namespace vantrel::render
