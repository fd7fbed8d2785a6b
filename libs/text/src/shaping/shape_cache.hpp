// The shaping cache: one per thread, of the shaper's output for one piece.
// The key holds everything the shaper is given; the glyphs keep their cluster
// as the index of the character within the piece, because the character
// transforms can give two pieces of one key different byte lengths.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vantrel/text/run_shaping.hpp"

namespace vantrel::text {

struct ShapeCacheKey {
  std::u32string chars;  // pre-context, the piece, post-context (after the transforms)
  std::vector<ShapeFeature> features;
  std::string language;  // as set on the buffer; empty keeps the shaper's guess
  std::uint32_t face_id = 0;
  std::uint32_t script = 0;        // as set on the buffer; 0 keeps the shaper's guess
  std::uint32_t pre_context = 0;   // leading code points of `chars` that are context
  std::uint32_t post_context = 0;  // trailing code points of `chars` that are context
  bool rtl = false;
  friend bool operator==(const ShapeCacheKey&, const ShapeCacheKey&) = default;
};

// One glyph of a piece, its cluster as a character index within the piece.
struct PieceGlyph {
  std::uint32_t char_index = 0;
  std::uint32_t glyph_id = 0;
  std::int32_t x_advance = 0;
  std::int32_t x_offset = 0;
  std::int32_t y_offset = 0;
  friend bool operator==(const PieceGlyph&, const PieceGlyph&) = default;
};

// The shaper's output for a piece: its glyphs in visual order, or none when
// the output exploded and the piece is mapped through the character map.
using PieceShaping = std::optional<std::vector<PieceGlyph>>;

// The entry for the key on this thread, or null (also when switched off).
const PieceShaping* find_cached_shaping(const ShapeCacheKey& key);
// Stores an entry, first emptying the cache when it would pass its bounds.
void store_cached_shaping(ShapeCacheKey key, PieceShaping shaping);

// Switches this thread's cache on or off (on by default); switching empties it.
void set_shape_cache_enabled(bool enabled);
bool shape_cache_enabled();
void clear_shape_cache();
std::size_t shape_cache_entry_count();

}  // namespace vantrel::text
