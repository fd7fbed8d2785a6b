// Limits of picture fill drawing.
#pragma once

namespace vantrel::render {

// Range of one source-crop fraction; a crop beyond the far edge would turn the picture inside out.
inline constexpr double MIN_SOURCE_CROP = -10.0;
inline constexpr double MAX_SOURCE_CROP = 0.99;
// Smallest visible fraction of a cropped picture per axis, so that its full size stays finite.
inline constexpr double MIN_VISIBLE_FRACTION = 0.000001;
// Smallest device scale a tile is measured at.
inline constexpr double MIN_TILE_DEVICE_SCALE = 0.000000001;
// Smallest tile side in user units that is drawn.
inline constexpr double MIN_TILE_SIDE = 0.000001;
// Opacity from which a picture is drawn without a layer of its own.
inline constexpr double OPAQUE_PICTURE_ALPHA = 0.999;

}  // namespace vantrel::render
