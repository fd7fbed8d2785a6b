// Glyph runs and decorations: a placed line becomes what drawing consumes.
// build_line_runs emits the line's bullet run, the glyph runs of its
// characters in visual order (superscript and small-capital sizes, the
// visible hyphen of a soft hyphen, kashida glyphs of justified Arabic) and
// its highlight, underline and strikethrough bands; after the last line
// merge_decorations joins neighbouring bands and collect_char_flags gives the
// per-paragraph grapheme boundaries.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vantrel/fonts/face.hpp"
#include "vantrel/text/laid_out_text.hpp"
#include "vantrel/text/line_building.hpp"
#include "vantrel/text/paragraph_layout.hpp"

namespace vantrel::text {

// The bullet's glyphs in the order its characters would get at the start of
// the paragraph's text: bidi levels for the paragraph's direction (every
// character flagged as right-to-left language when `rtl_language`), each run
// of one level shaped in its direction in the shaper's visual order, the runs
// in visual order. The width is the sum of the advances; glyph x values are
// pen positions in points from the bullet's left edge.
TextMeasure shape_bullet_glyphs(const fonts::FaceHandle& face, double size, std::string_view text, bool rtl,
                                bool rtl_language);

// Each (glyph id, x) becomes (x_offset + bullet_x + x, glyph id, baseline).
std::vector<PositionedGlyph> place_bullet_glyphs(std::span<const MeasuredGlyph> glyphs, double x_offset,
                                                 double bullet_x, double baseline);

// Where a line's bullet run goes: with the other runs, or (the bullet of a
// paragraph without text when no colour override was asked for) to
// empty_paragraph_runs.
enum class BulletDestination : std::uint8_t { Runs, EmptyParagraphRuns };

// Appends the bullet run, the character runs and the decoration bands of one
// placed line to `laid`; `x_offset` is where the line's column starts.
void build_line_runs(const LineRecord& record, const ParagraphLayout& layout, double x_offset,
                     BulletDestination bullet_destination, LaidOutText& laid);

// The index of a band among the last `limit` of `output`
// (newest first) that `decoration` continues: same colour, layer and kind,
// the same top and bottom within 0.01 and a right edge within 0.5 of its left.
std::optional<std::size_t> find_mergeable_decoration(std::span<const TextDecoration> output,
                                                     const TextDecoration& decoration, std::size_t limit);

// The bands in order, each one that continues an earlier band merged into it.
std::vector<TextDecoration> merge_decorations(std::span<const TextDecoration> decorations);

// Per paragraph layout: each character's grapheme-start flag plus one more
// entry, the first and the last set to 1.
std::vector<std::vector<std::uint8_t>> collect_char_flags(std::span<const ParagraphLayout> layouts);

}  // namespace vantrel::text
