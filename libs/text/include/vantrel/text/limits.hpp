// Every defensive limit of the text engine, one constant per limit.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vantrel::text {

// Characters laid out per slide, summed over every text body and every
// layout pass of the slide (autofit passes and table measuring included).
inline constexpr std::uint64_t SLIDE_TEXT_BUDGET = 500'000;
// What a paragraph costs of the text budget on top of its characters, laid
// out in full or empty: its properties, styles and line weigh about as much
// as this many characters, so a body of countless empty paragraphs is bounded
// too.
inline constexpr std::uint64_t PARAGRAPH_TEXT_COST = 16;
// Columns a text body is laid out in.
inline constexpr std::uint32_t MAX_TEXT_COLUMNS = 16;
// Bisection steps of the autofit search: with the first pass and the pass at
// the smallest scale, at most 14 layout passes per body.
inline constexpr int AUTOFIT_SEARCH_STEPS = 12;
// Tatweel glyphs drawn to stretch one Arabic letter of justified text.
inline constexpr std::uint64_t MAX_KASHIDA_GLYPHS = 256;
// Bands looked back at when a new decoration band may extend an earlier one.
inline constexpr std::size_t DECORATION_MERGE_LOOKBACK = 4;

// Bytes of text handed to the OpenType shaper in one call (context aside).
inline constexpr std::uint64_t MAX_SHAPING_PIECE_BYTES = 1'024;
// Glyphs per character above which a piece's shaper output is dropped for
// the character-map mapping.
inline constexpr std::uint64_t MAX_GLYPHS_PER_SHAPED_CHAR = 32;
// Code points on each side of a piece handed to the shaper as context.
inline constexpr std::size_t SHAPING_CONTEXT_CHARS = 5;
// Pieces held by one thread's shaping cache before it is emptied.
inline constexpr std::size_t MAX_SHAPE_CACHE_ENTRIES = 4'096;
// Glyphs held by one thread's shaping cache, all entries together, before it
// is emptied.
inline constexpr std::size_t MAX_SHAPE_CACHE_GLYPHS = 262'144;

// Copies of one letter in a lettered list number (alphaUc, Hebrew, Thai
// ...), which otherwise grows by a letter every pass through the alphabet.
inline constexpr std::size_t MAX_ALPHA_NUMBER_LETTERS = 50;

}  // namespace vantrel::text
