// The placement of stretched and tiled pictures.
#include "picture_fill/picture_placement.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "helpers/rect_alignment.hpp"
#include "picture_fill/limits.hpp"

namespace vantrel::render {
namespace {

// A non-finite crop counts as no crop; any other value is clamped into [-10, 0.99], so a crop of
// 1.5 becomes 0.99.
double source_crop(double fraction) {
  return std::isfinite(fraction) ? std::clamp(fraction, MIN_SOURCE_CROP, MAX_SOURCE_CROP) : 0.0;
}

double finite_or_zero(double v) { return std::isfinite(v) ? v : 0.0; }

// A tile side in user units: a whole number of device pixels, at least one.
double tile_side(double scale, double natural, double device_scale) {
  // Example: scale 0.5, natural 100 pt and device scale 2 give round(100) = 100 pixels, which is
  // 50 user units. A product that rounds to 0 still gives one pixel.
  return std::fmax(1.0, std::round(scale * natural * device_scale)) / device_scale;
}

bool usable_tile_side(double side) { return std::isfinite(side) && side > MIN_TILE_SIDE; }

// Any flip value other than "x", "y" or "xy", including an empty one, repeats the tiles without
// mirroring.
std::pair<Extend, Extend> tile_extends(std::string_view flip) {
  if (flip == "x") return {Extend::Reflect, Extend::Repeat};
  if (flip == "y") return {Extend::Repeat, Extend::Reflect};
  if (flip == "xy") return {Extend::Reflect, Extend::Reflect};
  return {Extend::Repeat, Extend::Repeat};
}

}  // namespace

PictureFrame stretched_picture_frame(const core::Rect& rect, const model::RelativeRect& source_rect,
                                     const model::RelativeRect& fill_rect) {
  const double l = source_crop(source_rect.left);
  const double t = source_crop(source_rect.top);
  const double r = source_crop(source_rect.right);
  const double b = source_crop(source_rect.bottom);
  const double w = rect.width();
  const double h = rect.height();
  // The fill_rect insets are fractions of the rect's width and height, each taken inward from its
  // own edge.
  const core::Rect box{rect.x0 + fill_rect.left * w, rect.y0 + fill_rect.top * h, rect.x1 - fill_rect.right * w,
                       rect.y1 - fill_rect.bottom * h};
  // Example: left and right crops of 0.25 leave 0.5 visible, so a 100-unit box gives a frame 200
  // wide, starting 50 left of the box. Crops summing to 1 or more are floored at
  // MIN_VISIBLE_FRACTION.
  const double visible_x = std::fmax(1 - l - r, MIN_VISIBLE_FRACTION);
  const double visible_y = std::fmax(1 - t - b, MIN_VISIBLE_FRACTION);
  PictureFrame frame;
  frame.width = box.width() / visible_x;
  frame.height = box.height() / visible_y;
  frame.x = box.x0 - l * frame.width;
  frame.y = box.y0 - t * frame.height;
  return frame;
}

std::optional<TileLayout> tile_layout(const model::TileMode& tile, const core::Rect& rect,
                                      core::Point natural_points, double device_scale) {
  // The test is written negated so that NaN scales are rejected as well.
  if (!(std::isfinite(tile.scale_x) && tile.scale_x > 0 && std::isfinite(tile.scale_y) && tile.scale_y > 0))
    return std::nullopt;
  // Flooring the device scale keeps tile_side from dividing by zero or by a negative value.
  const double g = std::fmax(device_scale, MIN_TILE_DEVICE_SCALE);
  TileLayout layout;
  layout.tile_width = tile_side(tile.scale_x, natural_points.x, g);
  layout.tile_height = tile_side(tile.scale_y, natural_points.y, g);
  if (!usable_tile_side(layout.tile_width) || !usable_tile_side(layout.tile_height)) return std::nullopt;
  // An unknown alignment counts as the top left.
  const core::Point align = rect_alignment(tile.align).value_or(core::Point{0, 0});
  // Example: an alignment x of 0.5 centres the first tile, with its origin at x0 + 0.5 * (width -
  // tile_width). A non-finite offset is dropped.
  layout.origin = {rect.x0 + align.x * (rect.width() - layout.tile_width) + finite_or_zero(tile.offset_x),
                   rect.y0 + align.y * (rect.height() - layout.tile_height) + finite_or_zero(tile.offset_y)};
  std::tie(layout.extend_x, layout.extend_y) = tile_extends(tile.flip);
  return layout;
}

core::Affine pixmap_placement(const PictureFrame& frame, std::uint32_t pixmap_width, std::uint32_t pixmap_height) {
  // Example: a frame 200 wide over a 100-pixel pixmap scales x by 2 and translates by the frame's
  // origin.
  return {frame.width / pixmap_width, 0, 0, frame.height / pixmap_height, frame.x, frame.y};
}

}  // namespace vantrel::render
