// Paragraph shaping: characters and levels, grapheme clusters, a face per
// cluster, the records, upright flags for vertical text, shaping by segment,
// and the one-em cells of stacked vertical text.
#include <algorithm>
#include <array>

#include "paragraph/paragraph_analysis.hpp"
#include "paragraph/paragraph_text.hpp"
#include "unicode/char_properties.hpp"
#include "unicode/graphemes.hpp"
#include "unicode/offset_map.hpp"
#include "vantrel/text/bidi.hpp"
#include "vantrel/text/paragraph_shaping.hpp"
#include "vantrel/text/script.hpp"

namespace vantrel::text {

namespace {

// Turns a paragraph of UTF-8 text into per-character records. analyse_paragraph does the
// size-independent work: decoding, bidi levels from per-run right-to-left language flags, resolved
// scripts, grapheme clusters and face choice. shape_paragraph_kept reuses that analysis, with its
// kept segments, while the text and run indices stay the same. Each call builds fresh records and,
// for vertical text, marks upright clusters before shaping so upright and sideways characters fall
// into separate segments; it then shapes by segment, and in stacked mode centres upright clusters
// in one-em cells afterwards. The faces vector is both input and output.
constexpr double DEFAULT_RUN_SIZE = 18.0;

struct CodeRange {
  char32_t first;
  char32_t last;
};

// Characters that stand upright in east-Asian vertical text: Hangul, CJK
// symbols, kana, ideographs, compatibility and full-width forms, emoji.
constexpr std::array<CodeRange, 20> EAST_ASIAN_UPRIGHT = {{
    {0x1100, 0x11FF},   {0x2460, 0x24FF},   {0x2E80, 0x2FFF}, {0x3000, 0x303F}, {0x3040, 0x30FF},
    {0x3100, 0x312F},   {0x3130, 0x318F},   {0x3190, 0x31FF}, {0x3200, 0x33FF}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA960, 0xA97F},   {0xAC00, 0xD7FF}, {0xF900, 0xFAFF}, {0xFE10, 0xFE1F},
    {0xFE30, 0xFE6F},   {0xFF01, 0xFF60},   {0xFFE0, 0xFFE6}, {0x1F000, 0x1FAFF}, {0x20000, 0x3FFFF},
}};

// Linear scan of the ranges above, each inclusive at both ends.
bool upright_in_east_asian_text(char32_t c) {
  return std::any_of(EAST_ASIAN_UPRIGHT.begin(), EAST_ASIAN_UPRIGHT.end(),
                     [c](const CodeRange& r) { return c >= r.first && c <= r.last; });
}

// Grapheme clusters as character ranges; the first character of each gets its flag.
void find_graphemes(ParagraphText& paragraph, std::vector<std::uint8_t>& grapheme_starts) {
  // Each consecutive pair of break offsets is one cluster; a pair whose ends do not both start a
  // character, or whose start lies past the last character, adds no cluster and no flag.
  const std::vector<std::size_t> breaks = grapheme_break_offsets(paragraph.text);
  for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
    const std::optional<std::size_t> first = char_index_starting_at(paragraph.offsets, breaks[k]);
    const std::optional<std::size_t> end = char_index_starting_at(paragraph.offsets, breaks[k + 1]);
    if (!first || !end || *first >= paragraph.chars.size()) continue;
    grapheme_starts[*first] = 1;
    paragraph.graphemes.emplace_back(*first, *end);
  }
}

void set_upright_flags(const ParagraphText& paragraph, VerticalMode mode, std::vector<ShapedChar>& records) {
  for (const auto& [s, e] : paragraph.graphemes) {
    // Empty or out-of-range clusters are skipped. The cluster's first character decides for all of
    // it: stacked mode makes everything but white space upright, the other vertical mode only the
    // east-Asian ranges.
    if (s >= e || e > records.size()) continue;
    const char32_t c = paragraph.chars[s];
    const bool upright = mode == VerticalMode::Stacked ? !is_white_space(c) : upright_in_east_asian_text(c);
    for (std::size_t i = s; i < e; ++i) records[i].upright = upright;
  }
}

// Stacked vertical text: every upright cluster advances by one em of its
// run, its glyphs centred in that cell.
void stack_upright_clusters(const ParagraphText& paragraph, std::vector<ShapedChar>& records) {
  for (std::size_t b = 0; b < records.size(); ++b) {
    ShapedChar& head = records[b];
    // Only cluster heads that received glyphs are stacked; glyphless and sideways clusters keep
    // their advances.
    if (!head.upright || head.cluster != b || head.glyphs.empty()) continue;
    const RunStyle* run = paragraph.run_of(b);
    const double size = run != nullptr ? run->size : DEFAULT_RUN_SIZE;
    double total = head.advance;
    std::size_t end = b + 1;
    // Members are the following records still pointing at b; spacing added while shaping is
    // counted here and then replaced by the cell size.
    for (; end < records.size() && records[end].cluster == b; ++end) total += records[end].advance;
    // Example: a 12pt run whose cluster advances sum to 10 shifts its glyphs right by 1 and
    // advances 12, while the members after the head advance 0.
    const double shift = (size - total) * 0.5;
    for (PositionedGlyph& glyph : head.glyphs) glyph.x += shift;
    head.advance = size;
    for (std::size_t i = b + 1; i < end; ++i) records[i].advance = 0.0;
  }
}

// The size-independent analysis of a paragraph's text.
ParagraphAnalysis analyse_paragraph(fonts::FontDb& db, const model::StyleContext& context, std::string_view text,
                                    std::span<const std::uint64_t> char_runs, std::span<const RunStyle> run_styles,
                                    bool rtl, std::vector<fonts::FaceHandle> faces) {
  ParagraphAnalysis analysis;
  analysis.faces = std::move(faces);
  analysis.text = text;
  analysis.char_runs.assign(char_runs.begin(), char_runs.end());
  DecodedText decoded = decode_utf8_with_offsets(text);
  ParagraphText paragraph;
  paragraph.text = text;
  paragraph.chars = std::move(decoded.chars);
  paragraph.offsets = std::move(decoded.offsets);
  paragraph.char_runs = char_runs;
  paragraph.run_styles = run_styles;
  const std::size_t n = paragraph.chars.size();
  // Empty text skips all analysis, leaving levels, scripts, graphemes and character faces empty.
  if (n > 0) {
    // Flags are per run and copied to each character through its run index; characters whose run
    // index lies past the flags keep 0.
    const std::vector<std::uint8_t> run_flags = run_rtl_language_flags(run_styles);
    std::vector<std::uint8_t> char_flags(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t run = paragraph.run_index(i);
      if (run < run_flags.size()) char_flags[i] = run_flags[run];
    }
    analysis.levels = bidi_levels_for_paragraph(text, paragraph.chars, rtl, char_flags);
    paragraph.scripts = scripts_of_chars(paragraph.chars);
    resolve_paragraph_scripts(paragraph.scripts);
    analysis.grapheme_starts.assign(n, 0);
    find_graphemes(paragraph, analysis.grapheme_starts);
    // The analysis faces are passed in so face choice can add to them; the character faces index
    // into that vector.
    analysis.char_faces = choose_paragraph_faces(db, context, paragraph, analysis.faces);
  }
  analysis.chars = std::move(paragraph.chars);
  analysis.offsets = std::move(paragraph.offsets);
  analysis.scripts = std::move(paragraph.scripts);
  analysis.graphemes = std::move(paragraph.graphemes);
  return analysis;
}

bool analysis_fits(const ParagraphAnalysis& analysis, std::string_view text,
                   std::span<const std::uint64_t> char_runs) {
  // Only the text and the per-character run indices decide reuse; run styles, direction and given
  // faces are not compared.
  return analysis.text == text && std::equal(analysis.char_runs.begin(), analysis.char_runs.end(),
                                             char_runs.begin(), char_runs.end());
}

}  // namespace

std::vector<ShapedChar> shape_paragraph_kept(fonts::FontDb& db, const model::StyleContext& context,
                                             std::string_view text, std::span<const std::uint64_t> char_runs,
                                             std::span<const RunStyle> run_styles,
                                             std::vector<fonts::FaceHandle>& faces, bool rtl,
                                             VerticalMode vertical_mode, std::optional<ParagraphAnalysis>* kept) {
  // Faces given beforehand are kept in front of those the analysis adds, so
  // only an analysis that started from none is reused.
  std::optional<ParagraphAnalysis> fresh;
  // slot aliases the caller's optional when reuse is allowed, so a new analysis written to it is
  // kept for the next call; otherwise it is the local fresh and is discarded.
  std::optional<ParagraphAnalysis>& slot = kept != nullptr && faces.empty() ? *kept : fresh;
  if (!slot || !analysis_fits(*slot, text, char_runs))
    slot = analyse_paragraph(db, context, text, char_runs, run_styles, rtl, faces);
  ParagraphAnalysis& analysis = *slot;
  // The caller's faces become the analysis faces, which the record face indexes refer to.
  faces = analysis.faces;
  const std::size_t n = analysis.chars.size();
  if (n == 0) return {};

  ParagraphText paragraph;
  paragraph.text = text;
  paragraph.chars = analysis.chars;
  paragraph.offsets = analysis.offsets;
  paragraph.char_runs = char_runs;
  paragraph.run_styles = run_styles;
  paragraph.scripts = analysis.scripts;
  paragraph.graphemes = analysis.graphemes;
  // Segment glyphs are cached in the analysis only when the caller keeps it.
  if (kept != nullptr) paragraph.kept_segments = &analysis.segments;

  std::vector<ShapedChar> records;
  build_shaped_chars(records, paragraph.chars, char_runs, analysis.char_faces, analysis.levels,
                     analysis.grapheme_starts, 0, n);
  // Upright flags must be set before shaping, since same_segment splits segments where they
  // change.
  if (vertical_mode != VerticalMode::Horizontal) set_upright_flags(paragraph, vertical_mode, records);
  shape_paragraph_segments(paragraph, faces, records);
  // Stacking runs after shaping because it needs the placed glyphs and advances.
  if (vertical_mode == VerticalMode::Stacked) stack_upright_clusters(paragraph, records);
  return records;
}

std::vector<ShapedChar> shape_paragraph(fonts::FontDb& db, const model::StyleContext& context, std::string_view text,
                                        std::span<const std::uint64_t> char_runs,
                                        std::span<const RunStyle> run_styles, std::vector<fonts::FaceHandle>& faces,
                                        bool rtl, VerticalMode vertical_mode) {
  // Without a kept slot a new analysis is made on every call and no segment glyphs are cached.
  return shape_paragraph_kept(db, context, text, char_runs, run_styles, faces, rtl, vertical_mode, nullptr);
}

}  // namespace vantrel::text
