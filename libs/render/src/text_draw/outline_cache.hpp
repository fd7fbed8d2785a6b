// The per-thread glyph outline cache, consulted before the font database's
// process-wide cache (which takes a lock): keyed by face id and glyph id,
// holding the database's shared outlines, emptied whole when an insert finds
// it above GLYPH_OUTLINE_CACHE_ENTRIES (limits.hpp).
#pragma once
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "vantrel/fonts/face.hpp"
#include "vantrel/fonts/font_db.hpp"

namespace vantrel::render {

struct GlyphOutlineCache {
  // Key: face id in the high 32 bits, glyph id in the low 32 bits.
  std::unordered_map<std::uint64_t, fonts::GlyphOutline> entries;
};

// An empty cache, as every thread starts with.
GlyphOutlineCache init_outline_cache_tls();
// The calling thread's cache, created on first use.
GlyphOutlineCache& outline_cache_tls();

std::optional<fonts::GlyphOutline> outline_cache_get(std::uint32_t face_id, std::uint32_t glyph_id);
// Stores the outline (replacing an entry of the same key), after emptying a
// cache that holds more than GLYPH_OUTLINE_CACHE_ENTRIES.
void outline_cache_insert(std::uint32_t face_id, std::uint32_t glyph_id, fonts::GlyphOutline outline);

// The glyph's outline as every text drawer fetches it: from this thread's
// cache, else from the database's (then kept here too). Null or empty for a
// glyph the face cannot give.
fonts::GlyphOutline fetch_glyph_outline(fonts::FontDb& db, const fonts::FaceHandle& face, std::uint32_t glyph_id);

}  // namespace vantrel::render
