// Rendering a metafile picture: EMF or WMF bytes are played, placed on a
// transparent canvas whose longer side is the wanted size (16 to 8,192
// pixels) and rasterised, text included, into straight RGBA8 pixels for the
// picture decoding. The drawing of one picture is bounded by an area budget
// (METAFILE_AREA_BUDGET_CANVASES canvases); past it the rest is skipped.
// Items are drawn as they are placed; an item's clip layer keeps only the
// clip rectangles the item reaches, and is left out when one rectangle holds
// the whole item (the pixels are the same either way).
#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "vantrel/render/decoded_image.hpp"

namespace vantrel::render {

// The picture with its longer side at `longer_side` pixels (clamped to
// 16..8192; each side rounded, then clamped to 1..8192); none when the bytes
// do not play or the picture has no finite positive size.
std::optional<DecodedImage> render_metafile(std::span<const std::uint8_t> bytes, std::uint32_t longer_side);

}  // namespace vantrel::render
