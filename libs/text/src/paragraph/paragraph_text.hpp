// The working data of shaping one paragraph: its characters with their byte
// offsets, runs, resolved scripts and grapheme clusters, shared by the steps
// of shape_paragraph (face choice, segments, glyph distribution).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vantrel/text/paragraph_shaping.hpp"
#include "vantrel/text/run_shaping.hpp"
#include "vantrel/text/run_style.hpp"
#include "vantrel/text/script.hpp"

namespace vantrel::text {

// The glyphs one shaping segment gave, with what may change from one layout
// pass to the next (its extent and whether it was kerned); glyph positions
// are in font units, so any text size can reuse them.
struct KeptSegment {
  std::size_t start = 0;
  std::size_t end = 0;
  bool kerning = false;
  std::vector<ShapedGlyph> glyphs;
};

struct ParagraphText {
  std::string_view text;
  std::u32string chars;
  std::vector<std::size_t> offsets;  // byte offset of every character, then the text size
  std::span<const std::uint64_t> char_runs;
  std::span<const RunStyle> run_styles;
  std::vector<CharScript> scripts;  // after the paragraph script resolution
  // Extended grapheme clusters as character ranges [first, second).
  std::vector<std::pair<std::size_t, std::size_t>> graphemes;
  // The segments of an earlier pass to reuse, in order, and to refill with
  // this pass's segments; none when nothing is kept.
  std::vector<KeptSegment>* kept_segments = nullptr;

  // The run index of character i; run 0 for a character past the list.
  std::uint64_t run_index(std::size_t i) const { return i < char_runs.size() ? char_runs[i] : 0; }
  // The style of character i's run; none when its run index is out of range.
  const RunStyle* run_of(std::size_t i) const {
    const std::uint64_t run = run_index(i);
    return run < run_styles.size() ? &run_styles[run] : nullptr;
  }
};

// The index of every character's face in `faces` (appending new faces), per
// grapheme cluster; characters of skipped clusters keep index 0.
std::vector<std::uint64_t> choose_paragraph_faces(fonts::FontDb& db, const model::StyleContext& context,
                                                  const ParagraphText& paragraph,
                                                  std::vector<fonts::FaceHandle>& faces);

// The pen positions at which the `count` grapheme clusters of one shaping
// cluster start, then its total advance: at the ligature carets (font units
// times `scale`, clamped into [0, total]) when there are enough of them,
// else evenly spaced. A negative total ignores the carets and is spaced
// evenly, so every part of it gets advance 0.
std::vector<double> cluster_grapheme_positions(std::span<const std::int32_t> carets, double scale, double total,
                                               std::size_t count);

// Cuts the records into shaping segments and shapes each one, filling glyphs,
// advances and clusters.
void shape_paragraph_segments(const ParagraphText& paragraph, std::span<const fonts::FaceHandle> faces,
                              std::vector<ShapedChar>& records);

}  // namespace vantrel::text
