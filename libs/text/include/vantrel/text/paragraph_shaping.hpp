// Paragraph shaping: the text of one paragraph becomes one ShapedChar per
// character (face, glyphs, advance, bidi level, grapheme and cluster flags,
// upright flag), with font fallback and OpenType shaping; and the per-character
// byte offsets shaping and metafile text drawing map glyph clusters with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "vantrel/fonts/face.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/text/laid_out_text.hpp"
#include "vantrel/text/run_style.hpp"

namespace vantrel::text {

struct ShapedChar {
  // Glyphs of the character's shaping cluster (only its first character holds
  // any), as offsets in points from the character's pen position.
  std::vector<PositionedGlyph> glyphs;
  std::uint64_t run = 0;      // index into the paragraph's RunStyle list
  std::uint64_t face = 0;     // index into ParagraphLayout::faces
  double advance = 0.0;       // points
  std::uint64_t cluster = 0;  // first character of the shaping cluster
  std::uint32_t code = 0x20;
  bool grapheme_start = true;
  bool upright = false;
  std::uint8_t level = 0;
};

// How a body stacks its text: horizontal, east-Asian vertical (eaVert) or
// stacked word-art (wordArtVert, wordArtVertRtl).
enum class VerticalMode : std::uint8_t { Horizontal = 0, EastAsian = 1, Stacked = 2 };

// Shapes one paragraph: `char_runs` holds the run index of every character
// of `text`, `run_styles` the runs' styles; faces chosen are appended to
// `faces` (compared by identity) and the records refer to them by index.
// One record per character of `text`, in logical order.
std::vector<ShapedChar> shape_paragraph(fonts::FontDb& db, const model::StyleContext& context, std::string_view text,
                                        std::span<const std::uint64_t> char_runs,
                                        std::span<const RunStyle> run_styles, std::vector<fonts::FaceHandle>& faces,
                                        bool rtl, VerticalMode vertical_mode);

// Appends the initial records of characters [begin, end) to `out`: no glyphs,
// advance 0, the character as its own cluster, not upright; a value missing
// from a shorter list takes its default (code U+0020, run 0, face 0, level 0,
// grapheme start).
void build_shaped_chars(std::vector<ShapedChar>& out, std::span<const char32_t> chars,
                        std::span<const std::uint64_t> char_runs, std::span<const std::uint64_t> char_faces,
                        std::span<const std::uint8_t> levels, std::span<const std::uint8_t> grapheme_starts,
                        std::size_t begin, std::size_t end);

// The byte offset of every character of `text` plus `base`, then the text
// size plus `base`. An invalid UTF-8 sequence counts as one character.
std::vector<std::uint64_t> collect_char_byte_offsets(std::string_view text, std::uint64_t base);

}  // namespace vantrel::text
