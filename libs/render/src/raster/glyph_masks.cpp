/*
 * Keeps per-thread A8 coverage masks keyed by outline address, the transform's linear part, the
 * sub-pixel phase of its translation and the fill rule. glyph_mask splits the translation into
 * whole pixels and a phase, then looks up the key. On a miss, it rasterises the outline with only
 * the phase as translation into a surface sized to its device box. A mask's corner is stored
 * relative to the whole-pixel origin, so adding the whole pixels places it; when a new mask would
 * exceed the byte budget, the whole cache is dropped first.
 */
#include "glyph_masks.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "device_path.hpp"
#include "vantrel/render/limits.hpp"

namespace vantrel::render::raster {
namespace {

struct MaskKey {
  const core::Path* outline = nullptr;
  // The translation itself is not part of the key; only its phase is, so every whole-pixel
  // position shares one entry.
  double a = 0, b = 0, c = 0, d = 0;
  std::uint8_t phase_x = 0;
  std::uint8_t phase_y = 0;
  FillRule rule = FillRule::NonZero;
  friend bool operator==(const MaskKey&, const MaskKey&) = default;
};

// Copying the bytes reads the double's representation without breaking aliasing rules.
std::uint64_t bits_of(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

struct MaskKeyHash {
  std::size_t operator()(const MaskKey& k) const {
    // Starts from the outline's address and mixes in each matrix entry; the phases and the rule go
    // into separate bit ranges before a final multiply spreads them.
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.outline);
    for (double v : {k.a, k.b, k.c, k.d}) h = (h ^ bits_of(v)) * 0x100000001b3ULL;
    h ^= (std::uint64_t{k.phase_x} << 8) | (std::uint64_t{k.phase_y} << 16) | static_cast<std::uint64_t>(k.rule);
    return static_cast<std::size_t>(h * 0x9E3779B97F4A7C15ULL);
  }
};

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

struct MaskEntry {
  // Holds the outline so that its address, part of the key, is not reused.
  std::shared_ptr<const core::Path> outline;
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface;
  int left = 0;  // the mask's corner relative to the glyph's whole-pixel origin
  int top = 0;
};

struct MaskCache {
  std::unordered_map<MaskKey, MaskEntry, MaskKeyHash> entries;
  std::uint64_t bytes = 0;
};

MaskCache& mask_cache() {
  // One cache per thread, so lookups take no lock and a surface never crosses threads.
  thread_local MaskCache cache;
  return cache;
}

// A coordinate split into whole pixels and a phase index in 0..PHASES-1.
struct SplitCoordinate {
  double whole = 0;
  std::uint8_t phase = 0;
};

SplitCoordinate split(double v) {
  double whole = std::floor(v);
  // Floor keeps the phase non-negative for negative positions: -2.3 gives whole -3 and a fraction
  // of 0.7. A fraction that rounds up to a full pixel moves to the next whole pixel with phase 0.
  double phase = std::nearbyint((v - whole) * GLYPH_MASK_PHASES);
  if (phase >= GLYPH_MASK_PHASES) {
    whole += 1;
    phase = 0;
  }
  return {whole, static_cast<std::uint8_t>(phase)};
}

MaskEntry rasterise(const std::shared_ptr<const core::Path>& outline, const core::Affine& at_phase, FillRule rule,
                    const DeviceBox& box) {
  MaskEntry entry;
  entry.outline = outline;
  // An empty box leaves the entry without a surface, so the placement's mask is null.
  if (box.empty()) return entry;
  entry.left = static_cast<int>(std::floor(box.x0));
  entry.top = static_cast<int>(std::floor(box.y0));
  // The box is rounded outward so partly covered pixels are kept; e.g. x0 1.2 and x1 4.5 give left
  // 1 and width 4.
  const int w = static_cast<int>(std::ceil(box.x1)) - entry.left;
  const int h = static_cast<int>(std::ceil(box.y1)) - entry.top;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_matrix_t m;
  // The translation is shifted by the corner so that the box's top-left lands on the surface
  // origin.
  cairo_matrix_init(&m, at_phase.a, at_phase.b, at_phase.c, at_phase.d, at_phase.e - entry.left,
                    at_phase.f - entry.top);
  cairo_set_matrix(cr, &m);
  append_path(cr, *outline);
  cairo_set_fill_rule(cr, cairo_fill_rule(rule));
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  entry.surface.reset(surface);
  return entry;
}

}  // namespace

std::optional<GlyphMaskPlacement> glyph_mask(const std::shared_ptr<const core::Path>& outline,
                                             const core::Affine& transform, FillRule rule) {
  if (!outline) return std::nullopt;
  const SplitCoordinate x = split(transform.e);
  const SplitCoordinate y = split(transform.f);
  // Checked before the lookup, because the whole part is converted to int and added to the cached
  // corner.
  if (!(std::fabs(x.whole) <= MAX_DEVICE_COORDINATE) || !(std::fabs(y.whole) <= MAX_DEVICE_COORDINATE))
    return std::nullopt;
  const MaskKey key{outline.get(), transform.a, transform.b, transform.c, transform.d, x.phase, y.phase, rule};
  MaskCache& cache = mask_cache();
  auto it = cache.entries.find(key);
  if (it == cache.entries.end()) {
    const core::Affine at_phase{transform.a, transform.b, transform.c, transform.d,
                                double(x.phase) / GLYPH_MASK_PHASES, double(y.phase) / GLYPH_MASK_PHASES};
    const std::optional<DeviceBox> box = device_bounds(*outline, at_phase);
    if (!box) return std::nullopt;
    // The size limit is checked only on a miss, since cached entries passed it when they were
    // inserted.
    if (!box->empty() && (box->x1 - box->x0 > GLYPH_MASK_MAX_SIDE || box->y1 - box->y0 > GLYPH_MASK_MAX_SIDE))
      return std::nullopt;
    MaskEntry entry = rasterise(outline, at_phase, rule, *box);
    const std::uint64_t bytes =
        entry.surface ? std::uint64_t(cairo_image_surface_get_stride(entry.surface.get())) *
                            std::uint64_t(cairo_image_surface_get_height(entry.surface.get()))
                      : 0;
    // Everything is dropped rather than one entry evicted; a single mask larger than the budget is
    // still inserted into the emptied cache.
    if (cache.bytes + bytes > GLYPH_MASK_CACHE_BYTES) {
      cache.entries.clear();
      cache.bytes = 0;
    }
    cache.bytes += bytes;
    it = cache.entries.emplace(key, std::move(entry)).first;
  }
  const MaskEntry& entry = it->second;
  // E.g. a whole part of 10 and a mask corner at -1 put the mask's left edge at device pixel 9.
  return GlyphMaskPlacement{entry.surface.get(), static_cast<int>(x.whole) + entry.left,
                            static_cast<int>(y.whole) + entry.top};
}

}  // namespace vantrel::render::raster
