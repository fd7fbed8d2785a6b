// The invariants every played metafile picture keeps, shared by the metafile
// fuzz targets: every coordinate of the picture is finite in single precision,
// every text frame and origin finite, every pixel buffer sized to its bitmap
// and the picture size finite and not negative. A broken invariant aborts.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <variant>

#include "vantrel/metafile/picture.hpp"

namespace vantrel::fuzz {

using namespace vantrel::metafile;

// Any failed check aborts the process so the fuzzer records the input as a crash.
inline void require(bool condition) {
  if (!condition) std::abort();
}

// Every point of every command must be finite, while a command with no points passes.
inline void check_commands(const std::vector<PathCommand>& commands) {
  for (const PathCommand& c : commands)
    for (const PicturePoint& p : c.points) require(std::isfinite(p.x) && std::isfinite(p.y));
}

inline void check_clip(const PictureClip& clip) {
  // An empty clip means no clipping and passes.
  if (!clip) return;
  for (const PictureClipRect& r : *clip) {
    require(std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom));
    // Rectangles may have zero width or height, since equal edges pass, but inverted rectangles
    // abort.
    require(r.left <= r.right && r.top <= r.bottom);
  }
}

struct CheckItem {
  void operator()(const PathItem& item) const {
    check_commands(item.commands);
    check_clip(item.clip);
    // Only the stroke width is checked, and only when the item has a stroke.
    if (item.stroke) require(std::isfinite(item.stroke->width));
  }
  void operator()(const PatternPathItem& item) const {
    check_commands(item.commands);
    check_clip(item.clip);
    // Checked before the dereference below, so a missing pattern aborts cleanly instead of
    // crashing on a null pointer.
    require(item.pattern != nullptr);
    const PicturePattern& p = *item.pattern;
    // Four bytes per pixel, so a 3 by 2 pattern needs 24 bytes. The product is computed in
    // std::size_t.
    require(p.pixels.size() == std::size_t{p.width} * p.height * 4);
    require(std::isfinite(p.cell_width) && std::isfinite(p.cell_height) && std::isfinite(p.origin_x) &&
            std::isfinite(p.origin_y));
  }
  void operator()(const BitmapItem& item) const {
    check_clip(item.clip);
    // The height is signed, so it is checked before the cast, where a negative value would wrap to
    // a huge byte count.
    require(item.pixel_height >= 0);
    require(item.pixels.size() ==
            std::size_t{item.pixel_width} * static_cast<std::size_t>(item.pixel_height) * 4);
    require(std::isfinite(item.x) && std::isfinite(item.y) && std::isfinite(item.width) &&
            std::isfinite(item.height));
  }
  void operator()(const TextItem& item) const {
    const MetafileTextRun& run = item.run;
    require(std::isfinite(run.frame.a) && std::isfinite(run.frame.b) && std::isfinite(run.frame.c) &&
            std::isfinite(run.frame.d) && std::isfinite(run.origin_x) && std::isfinite(run.origin_y));
    // Unlike check_clip, text clip rectangles are only required to be finite, not ordered.
    if (run.clip) {
      for (const TextRunRect& r : *run.clip)
        require(std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom));
    }
  }
};

inline void check_picture(const MetafilePicture& picture) {
  require(std::isfinite(picture.width) && std::isfinite(picture.height));
  require(picture.width >= 0 && picture.height >= 0);
  // std::visit picks the CheckItem overload that matches the item's alternative.
  for (const PictureItem& item : picture.items) std::visit(CheckItem{}, item);
}

}  // namespace vantrel::fuzz
