// Placing a MetafilePicture on a canvas: its items, in points relative to the
// picture, become PlacedItems in device pixels of a target rectangle (with an
// optional crop by fractions of the picture size), ready for a rasterizer.
// Paths become device paths, clip lists shared device clip paths; every
// coordinate lies within MAX_PLACED_COORDINATE, and placement stops after
// MAX_PLACED_ELEMENTS path elements and text characters. Items refer back to
// the picture by index, so the picture must outlive them.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/metafile/picture.hpp"

namespace vantrel::metafile {

// A device clip path, shared by the items that use the same clip list.
using DeviceClip = std::shared_ptr<const core::Path>;

struct PlacedPath {
  std::optional<model::PackedColor> stroke;  // colour, when the item strokes
  double stroke_width = 0;                   // device pixels
  core::Path path;
  DeviceClip clip;
  std::optional<model::PackedColor> fill;
  bool even_odd = false;
};

struct PlacedImage {
  core::Rect rect;  // x0 < x1, y0 < y1
  std::size_t item_index = 0;
  DeviceClip clip;
};

// `transform` maps pattern-pixel space (one unit per pattern pixel, origin at
// the corner of pixel (0, 0)) to device pixels.
struct PlacedPattern {
  core::Path path;
  std::size_t item_index = 0;
  core::Affine transform;
  DeviceClip clip;
  bool even_odd = false;
};

// `transform` maps the run's text space to device pixels.
struct PlacedText {
  std::optional<core::Rect> clip_box;
  std::size_t item_index = 0;
  core::Affine transform;
  DeviceClip clip;
};

using PlacedItem = std::variant<PlacedPath, PlacedImage, PlacedPattern, PlacedText>;

// The identity of a clip list: whether it is present, its storage address and
// its length (an absent list is not present, null and 0).
struct ClipListKey {
  bool present = false;
  const void* address = nullptr;
  std::size_t length = 0;
  friend bool operator==(const ClipListKey&, const ClipListKey&) = default;
};

// The last clip list converted during one placement and its result.
struct ClipCache {
  std::optional<ClipListKey> key;  // none before the first conversion
  bool usable = false;
  DeviceClip clip;
};

// Whether an item may be drawn under its clip, and the clip path (null: no clip).
struct DeviceClipResult {
  bool usable = false;
  DeviceClip clip;
};

// The picture's items placed into the target rectangle; the crop values are
// fractions of the picture's width (left, right) and height (top, bottom) cut
// away. No items when the target or the picture gives no positive scale.
std::vector<PlacedItem> place_picture_items(const MetafilePicture& picture, const core::Rect& target,
                                            std::array<float, 4> crop = {0, 0, 0, 0});

// The same items, handed to `sink` one by one as they are placed, so that a
// caller drawing as it goes holds one item and its clip at a time; placement
// stops early when the sink returns false.
void place_picture_items_each(const MetafilePicture& picture, const core::Rect& target, std::array<float, 4> crop,
                              const std::function<bool(PlacedItem&&)>& sink);

// The clip list as one device path of rectangles; not usable when the list is
// present but no rectangle survives the bounds.
DeviceClipResult clip_rects_to_device_path(const core::Affine& transform, const PictureClip& clip);

// clip_rects_to_device_path, reusing the previous result for the same list.
DeviceClipResult device_clip_cached(ClipCache& cache, const core::Affine& transform, const PictureClip& clip);

// The commands as a path in picture units; a line or curve without an open
// figure starts at the last move point ((0, 0) before any move).
core::Path commands_to_bez_path(std::span<const PathCommand> commands);

// True when all four values are finite with magnitude below MAX_PLACED_COORDINATE.
bool device_rect_is_usable(double x0, double y0, double x1, double y1);

}  // namespace vantrel::metafile
