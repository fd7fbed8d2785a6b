// Playing a metafile: recognising EMF and WMF data and turning the bytes into
// a MetafilePicture in points. Bad data gives no picture; nothing is reported.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "vantrel/metafile/dib.hpp"
#include "vantrel/metafile/picture.hpp"

namespace vantrel::metafile {

enum class MetafileFormat : std::uint8_t { None, Emf, Wmf };

// EMF when the first u32 is 1, there are at least 44 bytes and the signature
// " EMF" sits at offset 40 (a type-1 header with another signature is None);
// WMF for the placeable key or a standard WMF header; None otherwise.
MetafileFormat metafile_format(std::span<const std::uint8_t> bytes);

// Decodes a compressed raster image (PNG, JPEG ...) found inside an EMF+
// image object into RGBA8 pixels, top row first. A decoder reads the
// dimensions first and refuses, before decoding, a zero side, a side above
// MAX_EMBEDDED_IMAGE_SIDE or more than MAX_EMF_PLUS_BITMAP_PIXELS pixels, and
// decodes under an allocation limit of MAX_EMBEDDED_IMAGE_ALLOCATION bytes.
// The library sits below the image decoders, so its caller supplies one.
using RasterImageDecoder = std::function<std::optional<DibBitmap>(std::span<const std::uint8_t>)>;

// The picture of EMF or WMF data; none when the data is not recognised, the
// EMF signature is wrong or no record was played. Without a decoder, EMF+
// image objects holding compressed images give no object.
std::optional<MetafilePicture> play_metafile(std::span<const std::uint8_t> bytes,
                                             const RasterImageDecoder& decoder = {});

}  // namespace vantrel::metafile
