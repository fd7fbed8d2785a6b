// Where a picture fill puts its picture: the full picture's rectangle of a
// stretched fill (its source crop landing on the fill box), and the tile size,
// origin and mirroring of a tiled fill. Pure geometry in user units.
#pragma once
#include <optional>

#include "vantrel/core/path.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

// The whole picture's rectangle in user units: origin and size.
struct PictureFrame {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// The stretched picture over `rect`: the fill box (`fill_rect` insets) holds
// the `source_rect` part of the picture; crops push the rest outside the box,
// negative crops leave margins inside it.
PictureFrame stretched_picture_frame(const core::Rect& rect, const model::RelativeRect& source_rect,
                                     const model::RelativeRect& fill_rect);

struct TileLayout {
  double tile_width = 0;  // user units, a whole number of device pixels
  double tile_height = 0;
  core::Point origin;  // the first tile's top-left corner
  Extend extend_x = Extend::Repeat;
  Extend extend_y = Extend::Repeat;
};

// The tiles of `tile` over `rect` for a picture of `natural_points` (width,
// height in points) drawn at `device_scale` pixels per user unit; none when
// the scale is not positive or a tile would be smaller than any pixel.
std::optional<TileLayout> tile_layout(const model::TileMode& tile, const core::Rect& rect,
                                      core::Point natural_points, double device_scale);

// The transform that maps pixel (u, v) of a `pixmap_width` x `pixmap_height`
// pixmap onto `frame`.
core::Affine pixmap_placement(const PictureFrame& frame, std::uint32_t pixmap_width, std::uint32_t pixmap_height);

}  // namespace vantrel::render
