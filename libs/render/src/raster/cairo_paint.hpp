// Turning the context's paints into cairo patterns.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "device_path.hpp"
#include "vantrel/core/path.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render::raster {

// Image paints converted to cairo surfaces, kept by pixmap identity so that a
// picture painted again is not converted again.
class ImageSurfaceCache {
 public:
  ImageSurfaceCache() = default;
  ImageSurfaceCache(const ImageSurfaceCache&) = delete;
  ImageSurfaceCache& operator=(const ImageSurfaceCache&) = delete;
  ~ImageSurfaceCache();

  // A surface owned by the cache (valid until the next call), the pixmap
  // doubled with a mirrored copy along each axis that asks for it; null when
  // the pixmap is not a drawable image.
  cairo_surface_t* surface_for(const std::shared_ptr<const Pixmap>& pixmap, bool mirror_x, bool mirror_y);
  // Pixels converted to make surfaces so far; only ever increased.
  std::uint64_t converted_pixels() const { return converted_pixels_; }

 private:
  struct Entry {
    std::shared_ptr<const Pixmap> pixmap;
    bool mirror_x = false;
    bool mirror_y = false;
    cairo_surface_t* surface = nullptr;
  };
  std::vector<Entry> entries_;  // most recently used first
  std::size_t bytes_ = 0;       // pixel bytes of the entries' surfaces
  std::uint64_t converted_pixels_ = 0;
};

// A strip of paint space, [lo, hi) along one axis and unbounded along the
// other, to which one part of a paint is confined.
struct PaintBand {
  bool along_x = true;
  double lo = 0;
  double hi = 0;
};

// One pattern of a paint, with a reference the caller destroys.
struct PaintPart {
  cairo_pattern_t* pattern = nullptr;
  std::optional<PaintBand> band;
};

// Where a paint is about to be drawn: the current transform (user units to
// device pixels) and the device box that may show it. A sweep gradient is
// worked out over that box only.
struct PaintTarget {
  core::Affine user_to_device;
  DeviceBox region;
};

// A paint as cairo patterns placed by the paint transform, drawn with an
// opacity. Most paints are one part; an image padded along one axis and
// repeated along the other is three bands (cairo extends both axes alike).
// No parts when the paint cannot be drawn.
struct PreparedPaint {
  std::vector<PaintPart> parts;
  double opacity = 1;
  PreparedPaint() = default;
  PreparedPaint(PreparedPaint&&) noexcept;
  PreparedPaint& operator=(PreparedPaint&&) = delete;
  PreparedPaint(const PreparedPaint&) = delete;
  ~PreparedPaint();
};
PreparedPaint prepare_paint(const Paint& paint, const core::Affine& paint_transform, ImageSurfaceCache& cache,
                            const PaintTarget& target);

// A pixmap's RGBA bytes as cairo's native 32-bit ARGB.
std::uint32_t rgba_to_argb(const std::uint8_t* rgba);

}  // namespace vantrel::render::raster
