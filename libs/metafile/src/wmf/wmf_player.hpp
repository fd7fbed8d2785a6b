// Playing WMF data (placeable or standard header) into a picture.
#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "vantrel/metafile/picture.hpp"

namespace vantrel::metafile {

std::optional<MetafilePicture> play_wmf(std::span<const std::uint8_t> bytes);

}  // namespace vantrel::metafile
