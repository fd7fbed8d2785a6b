// Bullet glyphs in visual order: the bullet's characters get the order they
// would have at the start of the paragraph's text, so that right-to-left
// letters stay joined and punctuation lands on the side the reader expects.
#include <unicode/ubidi.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "vantrel/core/utf.hpp"
#include "vantrel/text/bidi.hpp"
#include "vantrel/text/glyph_runs.hpp"
#include "vantrel/text/run_shaping.hpp"

namespace vantrel::text {
namespace {

// Characters of one bidi level: byte offsets [start, end) into the text.
struct LevelRun {
  std::size_t start = 0;
  std::size_t end = 0;
  std::uint8_t level = 0;
};

std::vector<LevelRun> level_runs(std::string_view text, bool rtl, bool rtl_language) {
  std::vector<char32_t> chars;
  std::vector<std::size_t> offsets;
  std::size_t pos = 0;
  while (true) {
    const std::size_t at = pos;
    const auto c = core::next_code_point(text, pos);
    if (!c) break;
    chars.push_back(*c);
    offsets.push_back(at);
  }
  offsets.push_back(text.size());
  const std::vector<std::uint8_t> flags(chars.size(), rtl_language ? 1 : 0);
  const std::vector<std::uint8_t> levels = bidi_levels_for_paragraph(text, chars, rtl, flags);
  std::vector<LevelRun> runs;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const std::uint8_t level = i < levels.size() ? levels[i] : (rtl ? 1 : 0);
    if (runs.empty() || runs.back().level != level) runs.push_back({offsets[i], offsets[i], level});
    runs.back().end = offsets[i + 1];
  }
  return runs;
}

// Visual position -> run index, by the bidi algorithm's rule L2; logical
// order when the levels are beyond what the reordering accepts.
std::vector<std::int32_t> visual_run_order(const std::vector<LevelRun>& runs) {
  std::vector<std::int32_t> order(runs.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<UBiDiLevel> levels;
  levels.reserve(runs.size());
  for (const LevelRun& run : runs) {
    if (run.level > UBIDI_MAX_EXPLICIT_LEVEL + 1) return order;
    levels.push_back(static_cast<UBiDiLevel>(run.level));
  }
  if (!runs.empty()) ubidi_reorderVisual(levels.data(), static_cast<std::int32_t>(levels.size()), order.data());
  return order;
}

}  // namespace

TextMeasure shape_bullet_glyphs(const fonts::FaceHandle& face, double size, std::string_view text, bool rtl,
                                bool rtl_language) {
  TextMeasure measure;
  if (!face) return measure;
  const std::vector<LevelRun> runs = level_runs(text, rtl, rtl_language);
  const double scale = size / std::fmax(face->metrics.units_per_em, 1.0);
  double pen = 0.0;
  for (const std::int32_t index : visual_run_order(runs)) {
    const LevelRun& run = runs[static_cast<std::size_t>(index)];
    ShapeRequest request;
    request.rtl = (run.level & 1) != 0;
    for (const ShapedGlyph& glyph : shape_text_segment(*face, text, run.start, run.end, request)) {
      measure.glyphs.push_back({glyph.glyph_id, glyph.x_offset * scale + pen});
      pen += glyph.x_advance * scale;
    }
  }
  measure.width = pen;
  return measure;
}

}  // namespace vantrel::text
