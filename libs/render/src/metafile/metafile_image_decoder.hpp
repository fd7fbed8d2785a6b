// The raster decoder that metafile playback uses for the compressed images
// (PNG, JPEG, GIF, BMP, TIFF, WebP) inside EMF+ image objects.
#pragma once
#include "vantrel/metafile/player.hpp"

namespace vantrel::render {

// Reads the image's dimensions first and refuses, without decoding, a zero
// side, a side above the embedded-image side limit or more pixels than an
// EMF+ bitmap may hold; decodes the rest under the embedded-image allocation
// limit into RGBA8 rows, top row first.
metafile::RasterImageDecoder metafile_image_decoder();

}  // namespace vantrel::render
