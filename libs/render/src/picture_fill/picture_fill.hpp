// Drawing a picture fill's pixmap: stretched over its picture frame, tiled
// over a rectangle, or, for a picture that is missing or undecodable, the
// grey box crossed by its diagonals.
#pragma once
#include "picture_fill/picture_placement.hpp"
#include "vantrel/render/picture.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

// Draws the whole pixmap onto `frame` under `transform`; what falls outside
// the fill box is left to the caller's clip.
void draw_stretched_picture(RasterContext& context, const PixmapHandle& pixmap, const PictureFrame& frame,
                            const core::Affine& transform);

// Fills `rect` under `transform` with the pixmap repeated as `layout` says;
// the image paint transform is identity again afterwards.
void draw_tiled_picture(RasterContext& context, const PixmapHandle& pixmap, const TileLayout& layout,
                        const core::Rect& rect, const core::Affine& transform);

// A light grey box over `rect` crossed by its two diagonals in a darker grey,
// in the context's current transform.
void draw_missing_picture(RasterContext& context, const core::Rect& rect);

}  // namespace vantrel::render
