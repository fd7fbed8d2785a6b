// Playing a metafile: recognising EMF and WMF data and turning the bytes into
// a MetafilePicture in points. Bad data gives no picture; nothing is reported.
#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "vantrel/metafile/picture.hpp"

namespace vantrel::metafile {

enum class MetafileFormat : std::uint8_t { None, Emf, Wmf };

// EMF when the first u32 is 1, there are at least 44 bytes and the signature
// " EMF" sits at offset 40 (a type-1 header with another signature is None);
// WMF for the placeable key or a standard WMF header; None otherwise.
MetafileFormat metafile_format(std::span<const std::uint8_t> bytes);

// The picture of EMF or WMF data; none when the data is not recognised, the
// EMF signature is wrong or no record was played.
std::optional<MetafilePicture> play_metafile(std::span<const std::uint8_t> bytes);

}  // namespace vantrel::metafile
