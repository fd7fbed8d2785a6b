// Recognising a picture's format from its leading bytes.
#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace vantrel::render {

enum class ImageFormat { Png, Jpeg, Gif, Bmp, Tiff, Webp };

// The raster format the bytes start like; none for anything else.
std::optional<ImageFormat> sniff_image_format(std::span<const std::uint8_t> bytes);

// True for EMF, placeable WMF and standard WMF headers.
bool is_metafile(std::span<const std::uint8_t> bytes);

}  // namespace vantrel::render
