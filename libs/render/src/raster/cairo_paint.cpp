/*
 * Turns the raster context's paints into cairo patterns. prepare_paint picks a path by paint kind:
 * a solid colour becomes one RGBA pattern, a sweep gradient goes to sweep_pattern, linear and
 * radial gradients get their stops and extend mode, and images go through prepare_image.
 * prepare_image takes its surfaces from an ImageSurfaceCache, which converts pixmap bytes to ARGB
 * surfaces and keeps them most recently used first within a count and byte budget. Each pattern
 * made is owned by the returned PreparedPaint, and an empty parts list means nothing is drawn.
 */
#include "cairo_paint.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include "sweep_gradient.hpp"
#include "vantrel/render/limits.hpp"

namespace vantrel::render::raster {
namespace {

// Clamps to [0, 1]; since fmax returns its non-NaN argument, a NaN becomes 0.
double unit_channel(float v) { return std::fmin(std::fmax(static_cast<double>(v), 0.0), 1.0); }

bool is_finite(core::Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

cairo_extend_t cairo_extend(Extend e) {
  switch (e) {
    case Extend::Pad: return CAIRO_EXTEND_PAD;
    case Extend::Repeat: return CAIRO_EXTEND_REPEAT;
    case Extend::Reflect: return CAIRO_EXTEND_REFLECT;
  }
  // Reached only for a value outside the enumerators.
  return CAIRO_EXTEND_PAD;
}

cairo_filter_t cairo_filter(ImageQuality q) {
  switch (q) {
    case ImageQuality::Low: return CAIRO_FILTER_NEAREST;
    case ImageQuality::Medium: return CAIRO_FILTER_BILINEAR;
    case ImageQuality::High: return CAIRO_FILTER_GOOD;
  }
  return CAIRO_FILTER_BILINEAR;
}

// Stops with a non-finite offset or channel make the whole gradient undrawable.
bool add_stops(cairo_pattern_t* pattern, const std::vector<ColorStop>& stops) {
  for (const ColorStop& s : stops) {
    if (!std::isfinite(s.offset) || !std::isfinite(s.color.r) || !std::isfinite(s.color.g) ||
        !std::isfinite(s.color.b) || !std::isfinite(s.color.a))
      return false;
    // Offsets are clamped like channels, so an offset of 1.5 is placed at 1. The caller destroys
    // the pattern when this returns false.
    cairo_pattern_add_color_stop_rgba(pattern, unit_channel(s.offset), unit_channel(s.color.r),
                                      unit_channel(s.color.g), unit_channel(s.color.b), unit_channel(s.color.a));
  }
  return true;
}

// A copy of one row (or one column) of a surface, as a surface of its own.
cairo_surface_t* surface_strip(cairo_surface_t* source, bool row, int index) {
  const int w = cairo_image_surface_get_width(source);
  const int h = cairo_image_surface_get_height(source);
  const int sw = row ? w : 1;
  const int sh = row ? 1 : h;
  cairo_surface_t* strip = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
  if (cairo_surface_status(strip) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(strip);
    return nullptr;
  }
  // cairo needs a flush before its pixel data is read and mark_dirty after it is written directly.
  cairo_surface_flush(source);
  const unsigned char* src = cairo_image_surface_get_data(source);
  const int src_stride = cairo_image_surface_get_stride(source);
  unsigned char* dst = cairo_image_surface_get_data(strip);
  const int dst_stride = cairo_image_surface_get_stride(strip);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      const int sx = row ? x : index;
      const int sy = row ? index : y;
      std::memcpy(dst + y * dst_stride + x * 4, src + sy * src_stride + sx * 4, 4);
    }
  cairo_surface_mark_dirty(strip);
  return strip;
}

cairo_pattern_t* surface_pattern(cairo_surface_t* surface, cairo_extend_t extend, cairo_filter_t filter,
                                 const cairo_matrix_t& matrix) {
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_pattern_set_extend(pattern, extend);
  cairo_pattern_set_filter(pattern, filter);
  cairo_pattern_set_matrix(pattern, &matrix);
  return pattern;
}

void prepare_image(const ImagePaint& image, const cairo_matrix_t& matrix, ImageSurfaceCache& cache,
                   PreparedPaint& out) {
  const bool pad_x = image.extend_x == Extend::Pad;
  const bool pad_y = image.extend_y == Extend::Pad;
  // True when exactly one axis pads. For example, x Reflect with y Repeat sets mirror_x: the
  // surface becomes twice as wide, its right half mirrored, and plain REPEAT of that surface
  // reflects along x.
  const bool mixed = pad_x != pad_y;
  // cairo has one extension for both axes: a reflected axis next to a
  // repeated one is made by doubling the image with a mirrored copy.
  const bool mirror_x = image.extend_x == Extend::Reflect && image.extend_y != Extend::Reflect && !pad_y;
  const bool mirror_y = image.extend_y == Extend::Reflect && image.extend_x != Extend::Reflect && !pad_x;
  const bool mirror_mixed_x = mixed && image.extend_x == Extend::Reflect;
  const bool mirror_mixed_y = mixed && image.extend_y == Extend::Reflect;
  // When both axes reflect, nothing is mirrored and cairo's own REFLECT is used. A null surface
  // leaves parts empty, so the paint is not drawn.
  cairo_surface_t* surface = cache.surface_for(image.pixmap, mirror_x || mirror_mixed_x, mirror_y || mirror_mixed_y);
  if (surface == nullptr) return;
  const cairo_filter_t filter = cairo_filter(image.quality);
  out.opacity = unit_channel(image.opacity);
  if (!mixed) {
    cairo_extend_t extend = cairo_extend(image.extend_x);
    // Unequal extends here mean one axis is Reflect and the other Repeat, already turned into
    // REPEAT by mirroring.
    if (image.extend_x != image.extend_y) extend = CAIRO_EXTEND_REPEAT;
    out.parts.push_back({surface_pattern(surface, extend, filter, matrix), std::nullopt});
    return;
  }
  // Padded along one axis, repeated along the other: the image repeats
  // within its own strip, and beyond each edge of the padded axis a copy of
  // the edge column (or row), one pixel thick and repeated, pads it.
  const bool along_x = pad_x;
  // The size along the padded axis, which is never doubled because only the reflected axis is
  // mirrored.
  const int extent = along_x ? cairo_image_surface_get_width(surface) : cairo_image_surface_get_height(surface);
  const double inf = std::numeric_limits<double>::infinity();
  out.parts.push_back(
      {surface_pattern(surface, CAIRO_EXTEND_REPEAT, filter, matrix), PaintBand{along_x, 0, double(extent)}});
  // Index 0 pads the band below 0, and the last column or row pads the band from extent upward.
  // Bands are in the pattern's pixel units.
  for (const auto& [index, lo, hi] : {std::tuple{0, -inf, 0.0}, std::tuple{extent - 1, double(extent), inf}}) {
    cairo_surface_t* strip = surface_strip(surface, !along_x, index);
    if (strip == nullptr) continue;
    out.parts.push_back({surface_pattern(strip, CAIRO_EXTEND_REPEAT, filter, matrix), PaintBand{along_x, lo, hi}});
    // The pattern holds its own reference to the strip, so dropping this one leaves the pattern
    // usable.
    cairo_surface_destroy(strip);
  }
}

}  // namespace

// Alpha goes to the top byte, then red, green and blue. The channels are not premultiplied here.
std::uint32_t rgba_to_argb(const std::uint8_t* rgba) {
  return (std::uint32_t{rgba[3]} << 24) | (std::uint32_t{rgba[0]} << 16) | (std::uint32_t{rgba[1]} << 8) |
         std::uint32_t{rgba[2]};
}

ImageSurfaceCache::~ImageSurfaceCache() {
  for (Entry& e : entries_) cairo_surface_destroy(e.surface);
}

cairo_surface_t* ImageSurfaceCache::surface_for(const std::shared_ptr<const Pixmap>& pixmap, bool mirror_x,
                                                bool mirror_y) {
  // Returns null for a missing pixmap or for zero width or height.
  if (!pixmap || pixmap->width == 0 || pixmap->height == 0) return nullptr;
  const std::uint64_t w = pixmap->width;
  const std::uint64_t h = pixmap->height;
  const std::uint64_t out_w = mirror_x ? 2 * w : w;
  const std::uint64_t out_h = mirror_y ? 2 * h : h;
  // Dividing instead of multiplying w * h * 4 keeps the check for too-short pixel data from
  // overflowing.
  if (out_w > MAX_IMAGE_PAINT_SIDE || out_h > MAX_IMAGE_PAINT_SIDE || pixmap->data.size() / 4 / w < h) return nullptr;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->pixmap == pixmap && it->mirror_x == mirror_x && it->mirror_y == mirror_y) {
      // A hit moves its entry to the front, so the back always holds the least recently used
      // entry. Pixmaps match by pointer, not by content.
      std::rotate(entries_.begin(), it, it + 1);
      return entries_.front().surface;
    }
  }
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(out_w), static_cast<int>(out_h));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  unsigned char* data = cairo_image_surface_get_data(surface);
  const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
  for (std::uint64_t y = 0; y < out_h; ++y) {
    // Rows past h read backwards for the mirrored half: with h = 3, y = 3 reads row 2 and y = 5
    // reads row 0. Columns are mirrored the same way below.
    const std::uint64_t sy = y < h ? y : 2 * h - 1 - y;
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    const std::uint8_t* src = pixmap->data.data() + sy * w * 4;
    for (std::uint64_t x = 0; x < out_w; ++x) {
      const std::uint64_t sx = x < w ? x : 2 * w - 1 - x;
      row[x] = rgba_to_argb(src + sx * 4);
    }
  }
  cairo_surface_mark_dirty(surface);
  // Counts mirrored copies too, so a 10×10 pixmap doubled along x adds 200.
  converted_pixels_ += out_w * out_h;
  const std::size_t bytes = stride * static_cast<std::size_t>(out_h);
  // Evicts from the back until there is room. The empty check lets a single surface larger than
  // the byte budget still be cached alone. Evicting can destroy a surface returned by an earlier
  // call.
  while (!entries_.empty() &&
         (entries_.size() == IMAGE_SURFACE_CACHE_ENTRIES || bytes_ + bytes > IMAGE_SURFACE_CACHE_BYTES)) {
    bytes_ -= static_cast<std::size_t>(cairo_image_surface_get_stride(entries_.back().surface)) *
              static_cast<std::size_t>(cairo_image_surface_get_height(entries_.back().surface));
    cairo_surface_destroy(entries_.back().surface);
    entries_.pop_back();
  }
  entries_.insert(entries_.begin(), Entry{pixmap, mirror_x, mirror_y, surface});
  bytes_ += bytes;
  return surface;
}

PreparedPaint::PreparedPaint(PreparedPaint&& o) noexcept : parts(std::move(o.parts)), opacity(o.opacity) {
  // Empties the source so its destructor does not destroy the patterns that now belong here.
  o.parts.clear();
}

PreparedPaint::~PreparedPaint() {
  for (PaintPart& p : parts) cairo_pattern_destroy(p.pattern);
}

PreparedPaint prepare_paint(const Paint& paint, const core::Affine& paint_transform, ImageSurfaceCache& cache,
                            const PaintTarget& target) {
  PreparedPaint out;
  if (const auto* solid = std::get_if<SolidPaint>(&paint)) {
    const ColorF& c = solid->color;
    // The paint transform does not affect a solid colour, so a singular transform still draws it.
    out.parts.push_back({cairo_pattern_create_rgba(unit_channel(c.r), unit_channel(c.g), unit_channel(c.b),
                                                   unit_channel(c.a)),
                         std::nullopt});
    return out;
  }
  // Every other paint needs a finite transform that is invertible and not nearly singular.
  // Otherwise it is left empty and not drawn.
  const std::optional<core::Affine> inverse = paint_transform.inverse();
  if (!inverse || !paint_transform.is_finite() ||
      std::fabs(paint_transform.determinant()) < MIN_TRANSFORM_DETERMINANT)
    return out;
  if (const auto* sweep = std::get_if<SweepGradient>(&paint)) {
    cairo_pattern_t* pattern =
        sweep_pattern(*sweep, target.user_to_device * paint_transform, target.user_to_device, target.region);
    if (pattern != nullptr) out.parts.push_back({pattern, std::nullopt});
    return out;
  }
  cairo_matrix_t matrix;
  // A cairo pattern matrix maps user space to pattern space, which is the inverse of the paint
  // transform.
  cairo_matrix_init(&matrix, inverse->a, inverse->b, inverse->c, inverse->d, inverse->e, inverse->f);
  cairo_pattern_t* gradient = nullptr;
  const std::vector<ColorStop>* stops = nullptr;
  Extend extend = Extend::Pad;
  if (const auto* linear = std::get_if<LinearGradient>(&paint)) {
    if (!is_finite(linear->start) || !is_finite(linear->end)) return out;
    gradient = cairo_pattern_create_linear(linear->start.x, linear->start.y, linear->end.x, linear->end.y);
    stops = &linear->stops;
    extend = linear->extend;
  } else if (const auto* radial = std::get_if<RadialGradient>(&paint)) {
    // Writing !(r >= 0) rejects NaN radii as well as negative ones.
    if (!is_finite(radial->start_center) || !is_finite(radial->end_center) || !(radial->start_radius >= 0) ||
        !(radial->end_radius >= 0) || !std::isfinite(radial->start_radius) || !std::isfinite(radial->end_radius))
      return out;
    gradient = cairo_pattern_create_radial(radial->start_center.x, radial->start_center.y, radial->start_radius,
                                           radial->end_center.x, radial->end_center.y, radial->end_radius);
    stops = &radial->stops;
    extend = radial->extend;
  } else {
    prepare_image(std::get<ImagePaint>(paint), matrix, cache, out);
    return out;
  }
  // Any non-finite stop drops the whole gradient, and the pattern is destroyed here because it is
  // not yet owned by out.
  if (!add_stops(gradient, *stops)) {
    cairo_pattern_destroy(gradient);
    return out;
  }
  cairo_pattern_set_extend(gradient, cairo_extend(extend));
  cairo_pattern_set_matrix(gradient, &matrix);
  out.parts.push_back({gradient, std::nullopt});
  return out;
}

}  // namespace vantrel::render::raster
