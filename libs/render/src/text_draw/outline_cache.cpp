/*
 * Gives each thread its own map from face and glyph ids to outlines. fetch_glyph_outline looks
 * there first and, on a miss, asks the font database and stores the answer. No lock is needed
 * because no thread sees another's map.
 */
#include "text_draw/outline_cache.hpp"

#include <utility>

#include "vantrel/render/limits.hpp"

namespace vantrel::render {
namespace {

std::uint64_t outline_key(std::uint32_t face_id, std::uint32_t glyph_id) {
  // Face 1 with glyph 5 gives 0x100000005, so no two id pairs share a key.
  return (std::uint64_t{face_id} << 32) | glyph_id;
}

}  // namespace

GlyphOutlineCache init_outline_cache_tls() { return GlyphOutlineCache{}; }

GlyphOutlineCache& outline_cache_tls() {
  thread_local GlyphOutlineCache cache = init_outline_cache_tls();
  return cache;
}

std::optional<fonts::GlyphOutline> outline_cache_get(std::uint32_t face_id, std::uint32_t glyph_id) {
  const GlyphOutlineCache& cache = outline_cache_tls();
  const auto it = cache.entries.find(outline_key(face_id, glyph_id));
  if (it == cache.entries.end()) return std::nullopt;
  return it->second;
}

void outline_cache_insert(std::uint32_t face_id, std::uint32_t glyph_id, fonts::GlyphOutline outline) {
  GlyphOutlineCache& cache = outline_cache_tls();
  // The test is "more than", so the map can reach the limit plus one entry before it is cleared.
  if (cache.entries.size() > GLYPH_OUTLINE_CACHE_ENTRIES) cache.entries.clear();
  cache.entries.insert_or_assign(outline_key(face_id, glyph_id), std::move(outline));
}

fonts::GlyphOutline fetch_glyph_outline(fonts::FontDb& db, const fonts::FaceHandle& face, std::uint32_t glyph_id) {
  // A null face has no face_id to key on.
  if (!face) return nullptr;
  if (std::optional<fonts::GlyphOutline> hit = outline_cache_get(face->face_id, glyph_id)) return std::move(*hit);
  fonts::GlyphOutline outline = fonts::cached_glyph_outline(db, face, glyph_id);
  // Null or empty outlines are stored too, so later lookups of that glyph skip the database.
  outline_cache_insert(face->face_id, glyph_id, outline);
  return outline;
}

}  // namespace vantrel::render
