// The per-thread shaping cache, bounded in entries and in glyphs and emptied
// whole when a new entry would pass either bound.
#include "shaping/shape_cache.hpp"

#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "vantrel/text/limits.hpp"

namespace vantrel::text {
namespace {

// Folds one value into a running hash seed; the shifted copies of the seed make the result depend
// on the order of folding.
std::size_t mix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

// Hashes every field that operator== compares, so equal keys hash alike; features are folded in
// list order.
struct KeyHash {
  std::size_t operator()(const ShapeCacheKey& key) const {
    std::size_t h = std::hash<std::u32string_view>{}(key.chars);
    h = mix(h, std::hash<std::string_view>{}(key.language));
    h = mix(h, key.face_id);
    h = mix(h, key.script);
    h = mix(h, (std::size_t{key.pre_context} << 32) ^ key.post_context);
    h = mix(h, key.rtl ? 1 : 0);
    for (const ShapeFeature& f : key.features) {
      std::uint32_t tag = 0;
      for (char c : f.tag) tag = (tag << 8) | static_cast<unsigned char>(c);
      h = mix(h, tag);
      h = mix(h, f.value);
      h = mix(h, (std::size_t{f.start} << 32) ^ f.end);
    }
    return h;
  }
};

// One thread's cache; `glyphs` is the sum of the stored shapings' sizes, kept in step with
// `entries` by store and clear.
struct ShapeCache {
  std::unordered_map<ShapeCacheKey, PieceShaping, KeyHash> entries;
  std::size_t glyphs = 0;
  bool enabled = true;

  void clear() {
    entries.clear();
    glyphs = 0;
  }
};

ShapeCache& thread_cache() {
  thread_local ShapeCache cache;
  return cache;
}

}  // namespace

// The pointer stays valid until this thread's cache is cleared, which a later store may do once a
// bound is reached.
const PieceShaping* find_cached_shaping(const ShapeCacheKey& key) {
  ShapeCache& cache = thread_cache();
  if (!cache.enabled) return nullptr;
  auto it = cache.entries.find(key);
  return it == cache.entries.end() ? nullptr : &it->second;
}

void store_cached_shaping(ShapeCacheKey key, PieceShaping shaping) {
  ShapeCache& cache = thread_cache();
  if (!cache.enabled) return;
  const std::size_t glyphs = shaping ? shaping->size() : 0;
  // A shaping larger than the whole glyph bound is dropped, since emptying the cache could not
  // make room for it; none counts as zero glyphs.
  if (glyphs > MAX_SHAPE_CACHE_GLYPHS) return;
  if (cache.entries.size() >= MAX_SHAPE_CACHE_ENTRIES || cache.glyphs + glyphs > MAX_SHAPE_CACHE_GLYPHS) {
    cache.clear();
  }
  // For a key already present emplace keeps the old entry, so the glyph count grows only for an
  // entry actually added.
  if (cache.entries.emplace(std::move(key), std::move(shaping)).second) cache.glyphs += glyphs;
}

void set_shape_cache_enabled(bool enabled) {
  ShapeCache& cache = thread_cache();
  cache.clear();
  cache.enabled = enabled;
}

bool shape_cache_enabled() { return thread_cache().enabled; }

void clear_shape_cache() { thread_cache().clear(); }

std::size_t shape_cache_entry_count() { return thread_cache().entries.size(); }

}  // namespace vantrel::text
