// The OpenType shaper's side of run shaping: one piece of text, with its
// context code points, script, language, direction and features, shaped in a
// buffer that each thread reuses.
#pragma once
#include <cstdint>
#include <span>

#include "shaping/shape_cache.hpp"
#include "vantrel/fonts/fallback.hpp"

struct hb_font_t;

namespace vantrel::text {

// The shaper's script for a four-letter tag (case and aliases made
// canonical); 0 when the shaper refuses the tag.
std::uint32_t shaper_script_for_tag(const fonts::ScriptTag& tag);

// The script the shaper would guess for the characters: that of the first
// character with a real script (not Common, Inherited or Unknown); the
// shaper's Unknown ("Zzzz") when none has one.
std::uint32_t first_real_script(std::span<const char32_t> chars);

// Shapes the piece that `key` describes. `clusters` holds one ascending
// value per piece character (its byte offset within the piece), handed to
// the shaper as the character's cluster. The glyphs come back in visual
// order with their cluster as a character index within the piece; none
// when the output passes MAX_GLYPHS_PER_SHAPED_CHAR glyphs per character.
PieceShaping shape_piece_with_shaper(hb_font_t* font, const ShapeCacheKey& key, std::span<const std::uint32_t> clusters,
                                     std::uint64_t piece_bytes);

}  // namespace vantrel::text
