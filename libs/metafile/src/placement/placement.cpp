/*
 * Maps picture items, stored in points relative to the picture origin, onto a target device
 * rectangle after cropping, and hands each placed path, image, pattern or text run to a sink one
 * at a time. place_picture_items_each builds one scale-and-offset transform from the target and
 * the crop fractions, then walks the items in order through the Placement::place overload for each
 * kind. Each overload transforms its geometry, resolves its clip through a one-entry cache keyed
 * by the clip list's address, and drops the item when a device value is out of range. Paths,
 * patterns and text add to an element count, and the walk ends when that count reaches
 * MAX_PLACED_ELEMENTS or the sink returns false. place_picture_items gathers the same stream into
 * a vector.
 */
#include "vantrel/metafile/placement.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "vantrel/core/utf.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

// Crop fractions beyond this leave a sliver of the picture rather than none.
constexpr float MAX_CROP_FRACTION = 0.95f;
// Lower bound on the visible fraction of each axis: crops of 0.95 on the left and 0.95 on the
// right would leave 1 - 1.9 = -0.9, which this raises to 0.05, so the scale stays finite and
// positive.
constexpr double MIN_VISIBLE_FRACTION = 0.05;
// Narrowest clip rectangle, in device pixels, that is kept.
constexpr double MIN_CLIP_EXTENT = 1e-9;
// Narrowest image rectangle, in device pixels, that is placed.
constexpr double MIN_IMAGE_EXTENT = 1e-6;
// Smallest determinant of a pattern transform that is placed.
constexpr double MIN_PATTERN_DETERMINANT = 1e-12;

// A coordinate is usable when it is finite and its magnitude is below MAX_PLACED_COORDINATE.
bool usable(double v) { return std::isfinite(v) && std::fabs(v) < MAX_PLACED_COORDINATE; }
bool usable(core::Point p) { return usable(p.x) && usable(p.y); }

// A non-finite crop counts as no crop, and finite values are clamped to 0 to 0.95, so a negative
// crop also becomes 0.
double crop_fraction(float v) {
  if (!std::isfinite(v)) return 0.0;
  return static_cast<double>(std::clamp(v, 0.0f, MAX_CROP_FRACTION));
}

// The bounding box of the four mapped corners of an axis-aligned box.
core::Rect mapped_box(const core::Affine& t, double x0, double y0, double x1, double y1) {
  // All four corners are mapped because a general affine can rotate or flip the box; the box is
  // then the bounds of the mapped corners.
  const core::Point corners[4] = {t.apply({x0, y0}), t.apply({x1, y0}), t.apply({x0, y1}), t.apply({x1, y1})};
  core::Rect box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const core::Point& p : corners) {
    box.x0 = std::fmin(box.x0, p.x);
    box.y0 = std::fmin(box.y0, p.y);
    box.x1 = std::fmax(box.x1, p.x);
    box.y1 = std::fmax(box.y1, p.y);
  }
  return box;
}

template <typename ClipRect>
ClipListKey key_of(const std::optional<std::vector<ClipRect>>& clip) {
  // The key is the list's identity (data address and size) rather than its contents, and it leaves
  // out the transform, so a hit returns a path built with whatever transform the cache was filled
  // with.
  if (!clip) return {};
  return {true, static_cast<const void*>(clip->data()), clip->size()};
}

// Picture clip lists and text-run clip lists hold rectangles of the same shape.
template <typename ClipRect>
DeviceClipResult clip_path_of(const core::Affine& transform, const std::optional<std::vector<ClipRect>>& clip) {
  // No list means unclipped and usable. A list whose rectangles are all rejected is unusable, and
  // callers then skip the item instead of drawing it unclipped.
  if (!clip) return {true, nullptr};
  core::Path path;
  for (const ClipRect& r : *clip) {
    const core::Rect box = mapped_box(transform, r.left, r.top, r.right, r.bottom);
    // A rectangle with a corner out of range is skipped on its own; the rest of the list still
    // counts.
    if (!usable(core::Point{box.x0, box.y0}) || !usable(core::Point{box.x1, box.y1})) continue;
    // The negated test also rejects NaN extents as well as rectangles no wider than 1e-9.
    if (!(box.width() > MIN_CLIP_EXTENT && box.height() > MIN_CLIP_EXTENT)) continue;
    path.append(core::rect_path(box));
  }
  if (path.empty()) return {false, nullptr};
  return {true, std::make_shared<const core::Path>(std::move(path))};
}

template <typename ClipRect>
DeviceClipResult cached_clip(ClipCache& cache, const core::Affine& transform,
                             const std::optional<std::vector<ClipRect>>& clip) {
  const ClipListKey key = key_of(clip);
  // On a hit, an unusable entry hands back a null clip together with usable set to false.
  if (cache.key && *cache.key == key) return {cache.usable, cache.usable ? cache.clip : nullptr};
  DeviceClipResult result = clip_path_of(transform, clip);
  cache.key = key;
  cache.usable = result.usable;
  cache.clip = result.clip;
  return result;
}

// A path without a bounding box, such as an empty one, is never usable.
bool box_is_usable(const core::Path& path) {
  const auto box = path.bounding_box();
  return box && device_rect_is_usable(box->x0, box->y0, box->x1, box->y1);
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  // Clamps at the maximum instead of wrapping: max - 1 plus 5 gives max.
  return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

struct Placement {
  core::Affine transform;
  double mean_scale = 1;
  // Held by reference, so a Placement must not outlive the caller's function object;
  // place_picture_items_each keeps it local.
  const std::function<bool(PlacedItem&&)>& sink;
  // One cache shared by all items, so consecutive items that carry the same clip list build its
  // device path once.
  ClipCache cache;
  std::uint64_t elements = 0;
  bool stopped = false;

  void emit(PlacedItem&& item) {
    // A false from the sink sets stopped, and the loop in place_picture_items_each checks it
    // before the next item.
    if (!sink(std::move(item))) stopped = true;
  }

  core::Path device_path(const std::vector<PathCommand>& commands) const {
    return commands_to_bez_path(commands).transformed(transform);
  }

  void place(std::size_t, const PathItem& item) {
    core::Path path = device_path(item.commands);
    DeviceClipResult clip = cached_clip(cache, transform, item.clip);
    if (!clip.usable || !box_is_usable(path)) return;
    // Elements are counted before emitting, and the limit is only checked before the next item, so
    // the item that crosses MAX_PLACED_ELEMENTS is still placed.
    elements = saturating_add(elements, path.size());
    PlacedPath placed;
    if (item.stroke) {
      placed.stroke = item.stroke->color;
      // The stroke width in points is scaled by the mean of the two axis scales, as in
      // convert_path.
      placed.stroke_width = static_cast<double>(item.stroke->width) * mean_scale;
    }
    placed.path = std::move(path);
    placed.clip = std::move(clip.clip);
    placed.fill = item.fill;
    placed.even_odd = item.even_odd;
    emit(std::move(placed));
  }

  void place(std::size_t index, const BitmapItem& item) {
    DeviceClipResult clip = cached_clip(cache, transform, item.clip);
    if (!clip.usable) return;
    const double x = item.x, y = item.y;
    const core::Rect rect = mapped_box(transform, x, y, x + static_cast<double>(item.width),
                                       y + static_cast<double>(item.height));
    if (!device_rect_is_usable(rect.x0, rect.y0, rect.x1, rect.y1)) return;
    // Images below 1e-6 pixels on either side, or with NaN extents, are dropped; images do not add
    // to the element count.
    if (!(rect.width() > MIN_IMAGE_EXTENT && rect.height() > MIN_IMAGE_EXTENT)) return;
    // The index lets the consumer find the pixels in picture.items[index] instead of copying them
    // into the placed item.
    emit(PlacedImage{rect, index, std::move(clip.clip)});
  }

  void place(std::size_t index, const PatternPathItem& item) {
    if (!item.pattern) return;
    core::Path path = device_path(item.commands);
    DeviceClipResult clip = cached_clip(cache, transform, item.clip);
    if (!clip.usable) return;
    const PicturePattern& pattern = *item.pattern;
    const core::Point origin = transform.apply({pattern.origin_x, pattern.origin_y});
    // Only the scale entries a and d of the transform are used, with the mapped pattern origin as
    // translation: a 4-point cell with a = 2 becomes an 8-pixel cell.
    const core::Affine cell{static_cast<double>(pattern.cell_width) * transform.a, 0, 0,
                            static_cast<double>(pattern.cell_height) * transform.d, origin.x, origin.y};
    if (!box_is_usable(path)) return;
    const double det = cell.determinant();
    // The cell must be invertible: a non-finite determinant, or one of at most 1e-12 in magnitude,
    // drops the pattern.
    if (!std::isfinite(det) || !(std::fabs(det) > MIN_PATTERN_DETERMINANT)) return;
    elements = saturating_add(elements, path.size());
    emit(PlacedPattern{std::move(path), index, cell, std::move(clip.clip), item.even_odd});
  }

  void place(std::size_t index, const TextItem& item) {
    const MetafileTextRun& run = item.run;
    DeviceClipResult clip = cached_clip(cache, transform, run.clip);
    if (!clip.usable) return;
    std::optional<core::Rect> clip_box;
    if (run.clip_box) {
      const TextRunRect& b = *run.clip_box;
      clip_box = mapped_box(transform, b.left, b.top, b.right, b.bottom);
    }
    const core::Point origin = transform.apply({run.origin_x, run.origin_y});
    if (!usable(origin)) return;
    const core::Affine& t = transform;
    const TextRunFrame& fr = run.frame;
    // Composes the linear part of the transform with the run's frame (transform times frame) and
    // puts the mapped origin in the translation.
    const core::Affine text{t.a * fr.a + t.c * fr.b, t.b * fr.a + t.d * fr.b, t.a * fr.c + t.c * fr.d,
                            t.b * fr.c + t.d * fr.d, origin.x, origin.y};
    for (const double v : {text.a, text.b, text.c, text.d})
      if (!std::isfinite(v) || std::fabs(v) > MAX_PLACED_COORDINATE) return;
    // A clip box with any corner out of range drops the whole run; a run without a clip box is not
    // affected.
    if (clip_box && !device_rect_is_usable(clip_box->x0, clip_box->y0, clip_box->x1, clip_box->y1)) return;
    // A run's drawing time follows its characters, so they count like path
    // elements towards the picture's limit.
    elements = saturating_add(elements, std::max<std::uint64_t>(core::utf8_length(run.text), 1));
    emit(PlacedText{clip_box, index, text, std::move(clip.clip)});
  }
};

}  // namespace

void place_picture_items_each(const MetafilePicture& picture, const core::Rect& target, std::array<float, 4> crop,
                              const std::function<bool(PlacedItem&&)>& sink) {
  const double left = crop_fraction(crop[0]);
  const double top = crop_fraction(crop[1]);
  const double right = crop_fraction(crop[2]);
  const double bottom = crop_fraction(crop[3]);
  // Example: crops of 0.1 left and 0.2 right leave vx = 0.7; a 700-pixel-wide target over a
  // picture 100 points wide gives sx = 700 / 70 = 10.
  const double vx = std::fmax(1.0 - left - right, MIN_VISIBLE_FRACTION);
  const double vy = std::fmax(1.0 - top - bottom, MIN_VISIBLE_FRACTION);
  const double pw = picture.width;
  const double ph = picture.height;
  const double sx = (target.x1 - target.x0) / (vx * pw);
  const double sy = (target.y1 - target.y0) / (vy * ph);
  // A zero, negative or NaN extent of the target or the picture gives a scale that fails here, and
  // then nothing is placed.
  if (!std::isfinite(sx) || !(sx > 0) || !std::isfinite(sy) || !(sy > 0)) return;
  // The offset puts the left crop edge on target.x0: with left 0.1, pw 100 and sx 10, picture x 10
  // maps to target.x0 and x 80 maps to target.x0 + 700.
  Placement placement{{sx, 0, 0, sy, target.x0 - left * pw * sx, target.y0 - top * ph * sy}, (sx + sy) * 0.5, sink};
  for (std::size_t i = 0; i < picture.items.size() && !placement.stopped; ++i) {
    if (placement.elements >= MAX_PLACED_ELEMENTS) break;
    std::visit([&](const auto& item) { placement.place(i, item); }, picture.items[i]);
  }
}

std::vector<PlacedItem> place_picture_items(const MetafilePicture& picture, const core::Rect& target,
                                            std::array<float, 4> crop) {
  std::vector<PlacedItem> out;
  out.reserve(picture.items.size());
  place_picture_items_each(picture, target, crop, [&](PlacedItem&& item) {
    out.push_back(std::move(item));
    return true;
  });
  return out;
}

DeviceClipResult clip_rects_to_device_path(const core::Affine& transform, const PictureClip& clip) {
  return clip_path_of(transform, clip);
}

DeviceClipResult device_clip_cached(ClipCache& cache, const core::Affine& transform, const PictureClip& clip) {
  return cached_clip(cache, transform, clip);
}

// Builds the path in picture points. A line or cubic that follows a close, or comes first, begins
// a new subpath at the last move point, or at (0, 0) before any move; a close with no open subpath
// is ignored. Move(1,1), Line(2,2), Close, Line(3,3) becomes move(1,1) line(2,2) close move(1,1)
// line(3,3).
core::Path commands_to_bez_path(std::span<const PathCommand> commands) {
  core::Path path;
  bool open = false;
  core::Point start{0, 0};
  const auto point = [](const PicturePoint& p) { return core::Point{p.x, p.y}; };
  const auto ensure_open = [&] {
    if (!open) path.move_to(start);
    open = true;
  };
  for (const PathCommand& c : commands) {
    switch (c.kind) {
      case PathCommandKind::Move:
        start = point(c.points[0]);
        path.move_to(start);
        open = true;
        break;
      case PathCommandKind::Line:
        ensure_open();
        path.line_to(point(c.points[0]));
        break;
      case PathCommandKind::Cubic:
        ensure_open();
        path.cubic_to(point(c.points[0]), point(c.points[1]), point(c.points[2]));
        break;
      case PathCommandKind::Close:
        if (open) path.close();
        open = false;
        break;
    }
  }
  return path;
}

// Only checks each coordinate's range; the corners may be in either order.
bool device_rect_is_usable(double x0, double y0, double x1, double y1) {
  return usable(x0) && usable(y0) && usable(x1) && usable(y1);
}

}  // namespace vantrel::metafile
