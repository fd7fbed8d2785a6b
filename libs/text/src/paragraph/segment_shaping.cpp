// Shaping a paragraph segment by segment: neighbouring characters that agree
// on level, face, script, caps, language, upright flag and kerning are shaped
// in one call, whatever their colour or size; the glyphs then go to the
// first character of their cluster, and each cluster's advance is divided
// among its grapheme clusters at the face's ligature carets (evenly without).
#include <algorithm>
#include <cmath>

#include "paragraph/paragraph_text.hpp"
#include "unicode/char_properties.hpp"
#include "unicode/offset_map.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/text/run_shaping.hpp"

namespace vantrel::text {

namespace {

// Groups a paragraph's per-character records into segments and shapes each one.
// shape_paragraph_segments grows a segment from its first character while same_segment holds.
// shape_segment builds the shaping request from that first character's run and script, and gets
// the glyphs through segment_glyphs, which reuses a segment kept under the same index when its
// extent and kerning match. The glyph pass places each glyph on the character whose byte offset
// starts its cluster, and the cluster pass sets cluster heads and grapheme advances through
// cluster_grapheme_positions. A last pass adds run spacing; the records must already hold level,
// face, upright and grapheme flags.
constexpr double DEFAULT_RUN_SIZE = 18.0;
// Size factors applied in glyph_scale: lower-case characters of small-caps runs shrink by
// SMALL_CAPS_SCALE, and any run with a nonzero baseline shift shrinks by SHIFTED_BASELINE_SCALE;
// both apply together when both hold.
constexpr double SMALL_CAPS_SCALE = 0.8;
constexpr double SHIFTED_BASELINE_SCALE = 0.66;
// Control characters whose glyphs are dropped in the glyph pass; they still head their own cluster
// but get no glyphs, and so no spacing.
constexpr char32_t TAB = 0x09;
constexpr char32_t LINE_FEED = 0x0A;
constexpr char32_t LINE_TABULATION = 0x0B;
constexpr char32_t SPACE = 0x20;

// Shared default-constructed style for characters that run_of maps to no run, so callers can
// always take a reference.
const RunStyle& default_run_style() {
  static const RunStyle style;
  return style;
}

const RunStyle& style_of(const ParagraphText& paragraph, std::size_t i) {
  const RunStyle* run = paragraph.run_of(i);
  return run != nullptr ? *run : default_run_style();
}

// Two characters without a script match each other; the tag is compared only when both have one.
bool same_script(const CharScript& a, const CharScript& b) {
  return a.has_script == b.has_script && (!a.has_script || a.tag == b.tag);
}

// Compares character b with a, the segment's first character, not with b's neighbour. Size and
// colour are not compared, and caps only as none versus any, so small caps and full caps share a
// segment; an index past the end of paragraph.scripts counts as having no script.
bool same_segment(const ParagraphText& paragraph, const std::vector<ShapedChar>& records, std::size_t a,
                  std::size_t b) {
  if (records[a].level != records[b].level || records[a].face != records[b].face ||
      records[a].upright != records[b].upright) {
    return false;
  }
  const CharScript none{};
  const CharScript& script_a = a < paragraph.scripts.size() ? paragraph.scripts[a] : none;
  const CharScript& script_b = b < paragraph.scripts.size() ? paragraph.scripts[b] : none;
  if (!same_script(script_a, script_b)) return false;
  const RunStyle& run_a = style_of(paragraph, a);
  const RunStyle& run_b = style_of(paragraph, b);
  return (run_a.caps != model::TextCaps::none) == (run_b.caps != model::TextCaps::none) &&
         run_a.language == run_b.language && run_a.kerning == run_b.kerning;
}

// Characters that keep ligatures on in a Latin, Greek or Cyrillic segment
// (emoji sequences, keycaps, tag sequences).
bool is_emoji_sequence_char(char32_t c) {
  return c == 0x200D || c == 0x20E3 || c == 0xFE0F || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x1F000 && c <= 0x1FAFF) ||
         (c >= 0xE0020 && c <= 0xE007F);
}

// Features are pushed with value 0 to switch them off: kern when the run disables kerning, and
// liga and clig for Latin, Greek or Cyrillic segments holding no emoji-sequence character in [s,
// e); a segment without a script keeps its ligatures.
std::vector<ShapeFeature> segment_features(const ParagraphText& paragraph, const RunStyle& run,
                                           const CharScript& script, std::size_t s, std::size_t e) {
  std::vector<ShapeFeature> features;
  if (!run.kerning) features.push_back(ShapeFeature{{'k', 'e', 'r', 'n'}, 0});
  const bool simple_script = script.has_script && (script.tag == fonts::ScriptTag{'L', 'a', 't', 'n'} ||
                                                   script.tag == fonts::ScriptTag{'G', 'r', 'e', 'k'} ||
                                                   script.tag == fonts::ScriptTag{'C', 'y', 'r', 'l'});
  if (simple_script) {
    const auto chars = std::u32string_view(paragraph.chars).substr(s, e - s);
    if (std::none_of(chars.begin(), chars.end(), is_emoji_sequence_char)) {
      features.push_back(ShapeFeature{{'l', 'i', 'g', 'a'}, 0});
      features.push_back(ShapeFeature{{'c', 'l', 'i', 'g'}, 0});
    }
  }
  return features;
}

// The letters a to z are decided directly; other characters below 0xAA count as not lower case,
// and from 0xAA on the Unicode property decides.
bool is_lower_case(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= 0xAA && is_lowercase(c)); }

// Points per font unit for the glyphs of character i.
double glyph_scale(const ParagraphText& paragraph, std::size_t i, double units_per_em) {
  const RunStyle* run = paragraph.run_of(i);
  // Characters with no run fall back to DEFAULT_RUN_SIZE and skip both factors.
  double size = run != nullptr ? run->size : DEFAULT_RUN_SIZE;
  if (run != nullptr && run->caps == model::TextCaps::small && is_lower_case(paragraph.chars[i])) {
    size *= SMALL_CAPS_SCALE;
  }
  // Example: a 12pt small-caps run with a baseline shift and 1000 units per em gives 12 × 0.8 ×
  // 0.66 / 1000 = 0.006336 points per unit for a lower-case letter, and 0.00792 for a capital.
  if (run != nullptr && run->baseline != 0.0) size *= SHIFTED_BASELINE_SCALE;
  return size / units_per_em;
}

// What the glyph pass leaves per character of a segment.
struct CharPen {
  // Sum of the scaled advances of the glyphs already placed on this character, so each next glyph
  // lands after them.
  double pen = 0.0;
  // Id of the first glyph placed; it is taken as the ligature glyph when it is the only one.
  std::uint32_t first_glyph = 0;
  std::size_t glyph_count = 0;
};

// The glyphs of segment [s, e): those segment `index` of an earlier pass
// gave when it had the same extent and kerning, else shaped now (and kept).
const std::vector<ShapedGlyph>& segment_glyphs(const ParagraphText& paragraph, const fonts::FaceHandle& face,
                                               std::size_t s, std::size_t e, std::size_t index,
                                               const ShapeRequest& request, const ShapeTransforms& transforms,
                                               bool kerning, std::vector<ShapedGlyph>& scratch) {
  // The cache is null when shaping without a kept analysis; a hit needs the same start, end and
  // kerning at this index, and other request fields are not compared.
  std::vector<KeptSegment>* kept = paragraph.kept_segments;
  if (kept != nullptr && index < kept->size()) {
    KeptSegment& segment = (*kept)[index];
    if (segment.start == s && segment.end == e && segment.kerning == kerning) return segment.glyphs;
  }
  // Shapes only the segment's bytes, from the start offset of s to that of e, so paragraph.offsets
  // must hold an entry for e, which may equal the character count.
  scratch = shape_run_into_chars(*face, paragraph.text, paragraph.offsets[s], paragraph.offsets[e], request,
                                 transforms);
  // Without a cache the result stays in the caller's scratch, which must outlive the returned
  // reference.
  if (kept == nullptr) return scratch;
  // Indexes skipped by earlier passes are filled with default entries; the new glyphs are moved
  // into the slot and the reference points there.
  if (index >= kept->size()) kept->resize(index + 1);
  (*kept)[index] = KeptSegment{s, e, kerning, std::move(scratch)};
  return (*kept)[index].glyphs;
}

void shape_segment(const ParagraphText& paragraph, const fonts::FaceHandle& face, std::size_t s, std::size_t e,
                   std::size_t index, std::vector<ShapedChar>& records) {
  const RunStyle& run = style_of(paragraph, s);
  const CharScript none{};
  const CharScript& script = s < paragraph.scripts.size() ? paragraph.scripts[s] : none;
  const std::vector<ShapeFeature> features = segment_features(paragraph, run, script, s, e);
  // Odd bidi levels are right to left; the flag sets the shaping direction and reverses the
  // grapheme slot order below.
  const bool odd_level = (records[s].level & 1) != 0;

  // The whole segment is shaped with the language, script and caps flag of its first character,
  // which same_segment made agree across the segment.
  ShapeRequest request;
  if (run.language) request.language = std::string_view(*run.language);
  request.features = features;
  if (script.has_script) request.script = script.tag;
  request.rtl = odd_level;
  ShapeTransforms transforms;
  transforms.caps = run.caps != model::TextCaps::none;
  transforms.face = face;
  if (run.sym_typeface) transforms.sym_typeface = std::string_view(*run.sym_typeface);

  std::vector<ShapedGlyph> scratch;
  const std::vector<ShapedGlyph>& glyphs =
      segment_glyphs(paragraph, face, s, e, index, request, transforms, run.kerning, scratch);
  // Floored at 1 so a face reporting zero units per em does not divide by zero in glyph_scale.
  const double units_per_em = std::fmax(face->metrics.units_per_em, 1.0);

  std::vector<std::size_t> heads;
  std::vector<CharPen> pens(e - s);
  for (const ShapedGlyph& glyph : glyphs) {
    // A glyph's cluster is a byte offset; glyphs whose offset starts no character inside [s, e)
    // are dropped.
    const std::optional<std::size_t> ci = char_index_starting_at(paragraph.offsets, glyph.cluster);
    if (!ci || *ci < s || *ci >= e) continue;
    // Recorded as a head before the control-character check, so a tab or line feed still heads its
    // own cluster but keeps no glyphs.
    heads.push_back(*ci);
    const char32_t code = paragraph.chars[*ci];
    if (code == TAB || code == LINE_FEED || code == LINE_TABULATION) continue;
    const double scale = glyph_scale(paragraph, *ci, units_per_em);
    CharPen& pen = pens[*ci - s];
    // x is the scaled glyph offset plus the pen so far; the y offset is scaled and negated.
    records[*ci].glyphs.push_back(
        PositionedGlyph{glyph.x_offset * scale + pen.pen, glyph.glyph_id, -(glyph.y_offset * scale)});
    pen.pen += glyph.x_advance * scale;
    if (pen.glyph_count == 0) pen.first_glyph = glyph.glyph_id;
    ++pen.glyph_count;
  }
  // Glyph order can repeat heads (several glyphs per cluster) or reverse them (right-to-left
  // output), so they are sorted and deduplicated before clusters are cut.
  std::sort(heads.begin(), heads.end());
  heads.erase(std::unique(heads.begin(), heads.end()), heads.end());

  std::vector<std::size_t> graphemes;
  for (std::size_t k = 0; k < heads.size(); ++k) {
    const std::size_t h = heads[k];
    // A cluster runs from its head to the next head, or to the segment end for the last one.
    const std::size_t next = k + 1 < heads.size() ? std::min(heads[k + 1], e) : e;
    const CharPen& head = pens[h - s];
    // Every glyph of the cluster was placed on the head, so the head's pen is the cluster's whole
    // advance.
    const double total = head.glyph_count > 0 ? head.pen : 0.0;
    graphemes.assign(1, h);
    for (std::size_t i = h; i < next; ++i) {
      records[i].cluster = h;
      if (i > h && records[i].grapheme_start) graphemes.push_back(i);
    }
    const std::size_t count = graphemes.size();
    std::vector<std::int32_t> carets;
    // Carets are asked for only when the cluster holds two or more grapheme clusters and its head
    // has exactly one glyph, a single ligature.
    if (count >= 2 && head.glyph_count == 1) carets = fonts::ligature_caret_positions(*face, head.first_glyph);
    const std::vector<double> positions =
        cluster_grapheme_positions(carets, glyph_scale(paragraph, h, units_per_em), total, count);
    for (std::size_t d = 0; d < count; ++d) {
      // Right to left, the first grapheme in text order takes the last slot. Example: total 30,
      // three graphemes and no carets give boundaries 0, 10, 20, 30 and 10 each; carets scaled to
      // 4.8 and 13.2 give 4.8, 8.4 and 16.8, and right to left the first grapheme gets 16.8.
      const std::size_t slot = odd_level ? count - 1 - d : d;
      // The floor at zero covers carets out of order, which cluster_grapheme_positions clamps but
      // does not sort.
      records[graphemes[d]].advance = std::fmax(positions[slot + 1] - positions[slot], 0.0);
    }
  }

  // Run spacing goes to each grapheme start whose cluster head got glyphs, and to spaces even
  // without glyphs; control characters and other glyphless clusters get none.
  for (std::size_t i = s; i < e; ++i) {
    ShapedChar& record = records[i];
    if (!record.grapheme_start) continue;
    const bool head_has_glyphs = record.cluster < records.size() && !records[record.cluster].glyphs.empty();
    if (head_has_glyphs || record.code == SPACE) record.advance += style_of(paragraph, i).spacing;
  }
}

}  // namespace

// Returns count + 1 boundaries from 0 to total, or two when count is 0. Carets are used when there
// are at least count - 1 of them and total is not negative; each is scaled and clamped into [0,
// total] but kept in font order. Otherwise total is split evenly, e.g. 30 over 3 gives 0, 10, 20,
// 30.
std::vector<double> cluster_grapheme_positions(std::span<const std::int32_t> carets, double scale, double total,
                                               std::size_t count) {
  std::vector<double> positions;
  positions.reserve(count + 1);
  if (count >= 2 && count <= carets.size() + 1 && total >= 0.0) {
    positions.push_back(0.0);
    for (std::size_t j = 0; j + 1 < count; ++j) {
      positions.push_back(std::fmin(std::fmax(carets[j] * scale, 0.0), total));
    }
  } else {
    const std::size_t parts = std::max<std::size_t>(count, 1);
    for (std::size_t i = 0; i < parts; ++i) {
      positions.push_back(static_cast<double>(i) * total / static_cast<double>(parts));
    }
  }
  positions.push_back(total);
  return positions;
}

// Segments are shaped in character order, and index counts only shaped segments, so it is the
// cache slot of each segment. A segment whose face index lies outside faces is skipped and its
// records keep their built values.
void shape_paragraph_segments(const ParagraphText& paragraph, std::span<const fonts::FaceHandle> faces,
                              std::vector<ShapedChar>& records) {
  const std::size_t n = records.size();
  std::size_t s = 0;
  std::size_t index = 0;
  while (s < n) {
    std::size_t e = s + 1;
    while (e < n && same_segment(paragraph, records, s, e)) ++e;
    if (records[s].face < faces.size()) shape_segment(paragraph, faces[records[s].face], s, e, index++, records);
    s = e;
  }
}

}  // namespace vantrel::text
