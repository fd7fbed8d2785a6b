// Pictures: the bytes of an embedded picture decoded into a shared
// premultiplied pixmap at the resolution it will be drawn, through the
// process-wide picture cache; and the picture's natural size.
//
// Raster pictures (PNG, JPEG, GIF's first frame, TIFF, WebP and BMP) are
// recognised by their leading bytes. Metafile pictures (EMF, WMF) are
// recognised by their headers and rendered with their longer side at the
// size class's side (render_metafile); a metafile that does not play is
// undecodable. Decoded pictures are kept by picture, power-of-two size class
// and effect settings, at most 512 MiB of pixels, least recently used first
// out; pictures that failed to decode are remembered and refused at once.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "vantrel/model/media.hpp"
#include "vantrel/render/decoded_image.hpp"
#include "vantrel/render/picture_effects.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

using PixmapHandle = std::shared_ptr<const Pixmap>;

// The picture of `media` for drawing with its longer side at `wanted_size`
// device pixels, with `effects` applied; none when it cannot be decoded, or
// when the calling thread's slide budget of picture pixels (SlideRenderState)
// can no longer pay for it.
std::optional<PixmapHandle> decode_picture_cached(const model::SharedBytes& media,
                                                  double wanted_size, const ImageEffects& effects);

// The pixels decoding the picture costs at most, from its header alone: its
// declared width x height; 0 for a metafile (its drawing has budgets of its
// own) and for bytes that are no picture the decoders accept.
std::uint64_t picture_decode_pixels(std::span<const std::uint8_t> bytes);

// A hash of every effect setting that changes pixels; equal settings give equal hashes.
std::uint64_t picture_effects_hash(const ImageEffects& effects);

// The picture's size in units of 1/96 inch, from its pixel size and the
// resolution it records (PNG pHYs, JPEG JFIF); none for metafiles and for
// bytes whose size cannot be read.
std::optional<std::pair<double, double>> picture_natural_size(std::span<const std::uint8_t> bytes);

// The image premultiplied into a new pixmap; none when a side exceeds 65,535.
std::optional<PixmapHandle> image_to_pixmap(DecodedImage image);

}  // namespace vantrel::render
