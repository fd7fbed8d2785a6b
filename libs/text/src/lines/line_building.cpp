/*
 * Turns a paragraph's line ranges into positioned lines. prepare_paragraph_lines runs once per
 * paragraph: it derives margins, indents, bullet placement, tab settings, alignment and spacing,
 * and fills the LineContext that line breaking uses. build_line is then called for each line in
 * order, with y carried from one call to the next. It sets the line's top, baseline and bottom
 * from the tallest size and face on the line, and measures advances in logical order. It spreads
 * slack for justified alignments, places the line, and lays out extents and carets in visual
 * order; the first line also gets the bullet.
 */
#include "vantrel/text/line_building.hpp"

#include <cmath>
#include <span>
#include <variant>

#include "lines/kashida.hpp"
#include "lines/visual_order.hpp"
#include "vantrel/core/text.hpp"

namespace vantrel::text {
namespace {

constexpr double LINE_BOX_FACTOR = 1.2;  // line box height per point of size
constexpr double DEFAULT_TAB_STEP = 72.0;
constexpr double HANGING_BULLET_GAP = 3.0;
constexpr double POINT_SPACING_BASELINE = 0.8;  // fraction of a point advance above the baseline
constexpr char32_t SOFT_HYPHEN = 0x00AD;

bool names_family(const std::optional<std::string>& typeface, std::string_view family) {
  return typeface && core::ascii_iequals(*typeface, family);
}

double ascent_ratio(const fonts::FaceHandle& face) {
  // A null face falls back to the ratio of default-constructed metrics.
  return face ? face->metrics.ascent_ratio : fonts::FaceMetrics{}.ascent_ratio;
}

// Characters whose run or face index is out of range are left out of measuring.
bool is_usable(const ParagraphLayout& layout, const ShapedChar& ch) {
  return ch.run < layout.run_styles.size() && ch.face < layout.faces.size();
}

// The face whose ascent ratio sets a character's line height: a fallback
// face never changes it, a face the run names for its scripts does.
const fonts::FaceHandle& metrics_face(const ParagraphLayout& layout, const ShapedChar& ch) {
  const RunStyle& style = layout.run_styles[ch.run];
  const fonts::FaceHandle& face = layout.faces[ch.face];
  if (face == style.face) return face;
  const std::string_view family = face ? std::string_view(face->family) : std::string_view();
  if (names_family(style.ea_typeface, family) || names_family(style.cs_typeface, family) ||
      names_family(style.sym_typeface, family)) {
    return face;
  }
  return style.face;
}

struct VerticalMetrics {
  double ascent = 0.0;
  double descent = 0.0;
  double size = 0.0;
};

// Each line box is 1.2 times the size, split into ascent and descent by the face's ratio, and the
// maximum over all characters is kept for each. Example: size 10 and ratio 0.8 give ascent 9.6 and
// descent 2.4.
void add_metrics(VerticalMetrics& metrics, double size, const fonts::FaceHandle& face) {
  const double r = ascent_ratio(face);
  metrics.ascent = std::fmax(metrics.ascent, LINE_BOX_FACTOR * size * r);
  metrics.descent = std::fmax(metrics.descent, LINE_BOX_FACTOR * size * (1.0 - r));
  metrics.size = std::fmax(metrics.size, size);
}

VerticalMetrics line_metrics(const ParagraphLayout& layout, std::span<const ShapedChar> line_chars,
                             std::uint64_t end) {
  VerticalMetrics metrics;
  for (const ShapedChar& ch : line_chars) {
    if (!is_usable(layout, ch)) continue;
    add_metrics(metrics, layout.run_styles[ch.run].size, metrics_face(layout, ch));
  }
  // metrics.size stays zero only when the line has no usable character.
  if (metrics.size != 0.0) return metrics;
  // A line without text takes the size of what ends it: a line break's run,
  // else the paragraph's first or end-of-paragraph size.
  double size = layout.end_size;
  const fonts::FaceHandle* face = &layout.end_face;
  // If end is at or past the last character, nothing follows the line, and the end-of-paragraph
  // size and face apply.
  if (end < layout.chars.size()) {
    const ShapedChar& ending = layout.chars[end];
    if (ending.code == 0x0B && ending.run < layout.run_styles.size()) {
      size = layout.run_styles[ending.run].size;
      face = &layout.run_styles[ending.run].face;
    } else {
      size = layout.first_size;
      face = &layout.first_face;
    }
  }
  metrics = VerticalMetrics{};
  add_metrics(metrics, size, *face);
  metrics.size = size;
  return metrics;
}

double soft_hyphen_width(const ParagraphLayout& layout, const ShapedChar& ch) {
  if (!is_usable(layout, ch)) return 0.0;
  // A soft hyphen that ends a line is drawn as a hyphen, so its width is that of "-" in the
  // character's face and size.
  return measure_text_width(layout.faces[ch.face], layout.run_styles[ch.run].size, "-").width;
}

}  // namespace

PreparedParagraph prepare_paragraph_lines(const ParagraphLayout& layout, const LineFrame& frame) {
  const model::ParagraphProperties& props = *layout.properties;
  PreparedParagraph prepared;
  ParagraphLineValues& v = prepared.values;
  // Negative margins are clamped to zero; the indent keeps its sign, and a negative indent makes a
  // hanging first line.
  v.margin_left = std::fmax(props.margin_left.value_or(0.0), 0.0);
  v.margin_right = std::fmax(props.margin_right.value_or(0.0), 0.0);
  v.indent = props.indent.value_or(0.0);
  if (layout.bullet) {
    const BulletLayout& bullet = *layout.bullet;
    v.bullet_width = measure_text_width(bullet.style.face, bullet.style.size, bullet.text).width;
  }
  v.bullet_start = std::fmax(v.margin_left + v.indent, 0.0);
  if (!layout.bullet) {
    v.first_start = v.bullet_start;
  } else if (v.indent >= 0.0) {
    v.first_start = v.bullet_start + v.bullet_width;
  } else {
    // A hanging bullet: the text starts at the margin unless the bullet
    // reaches it, then just past the bullet.
    const double hang = std::fmax(v.margin_left, -v.indent);
    // Example: margin 36, indent -36 and a 10-wide bullet give bullet_start 0 and hang 36, so the
    // text starts at 36; a 40-wide bullet would reach past it, so the text starts at 43.
    v.first_start = hang >= v.bullet_start + v.bullet_width ? hang
                                                            : v.bullet_start + v.bullet_width + HANGING_BULLET_GAP;
  }
  if (props.tab_stops) v.tab_stops = tab_stop_alignments(*props.tab_stops);
  const double stored_tab = props.default_tab_size.value_or(DEFAULT_TAB_STEP);
  // A stored step of 1 or less falls back to 72 points for line building.
  v.default_tab = stored_tab > 1.0 ? stored_tab : DEFAULT_TAB_STEP;
  v.alignment = props.align.value_or(model::TextAlign::l);
  v.rtl = layout.rtl;
  // end_aligned covers centered text and text aligned to the end side of its direction; the bullet
  // then moves with the text.
  v.end_aligned = v.alignment == model::TextAlign::ctr || (v.alignment == model::TextAlign::r && !v.rtl) ||
                  (v.alignment == model::TextAlign::l && v.rtl);
  if (props.line_spacing) {
    if (const auto* percent = std::get_if<model::SpacingPercent>(&*props.line_spacing)) {
      const double f = percent->fraction;
      // The reduction is subtracted from the fraction, but never below a tenth of the stored
      // value. Example: 1.0 with reduction 0.2 gives 0.8; 0.15 with reduction 0.2 gives 0.015.
      v.percentage_factor = std::fmax(std::fmax(f - frame.spacing_reduction, 0.1 * f), 0.0);
    } else if (const auto* points = std::get_if<model::SpacingPoints>(&*props.line_spacing)) {
      // Point spacing shrinks by the reduction as a fraction of the points instead.
      v.point_advance = (1.0 - frame.spacing_reduction) * points->points;
    }
  }

  LineContext& context = prepared.context;
  context.tab_stops = v.tab_stops;
  // Both widths are at least 1, so the breaking limit is never zero or negative even when the
  // margins exceed the column.
  context.first_line_width = std::fmax(frame.column_width - v.first_start - v.margin_right, 1.0);
  context.other_line_width = std::fmax(frame.column_width - v.margin_left - v.margin_right, 1.0);
  // The unclamped value goes to line breaking; tab_advance applies the same 72-point fallback for
  // steps of 1 or less.
  context.default_tab = stored_tab;
  context.first_start = v.first_start;
  context.margin_left = v.margin_left;
  context.wrap = frame.wrap;
  return prepared;
}

BuiltLine build_line(const ParagraphLayout& layout, const ParagraphLineValues& values, const LineRange& range,
                     std::uint64_t line_index, std::uint64_t line_count, double& y, const LineFrame& frame,
                     std::uint64_t paragraph) {
  const std::span<const ShapedChar> all = layout.chars;
  const std::uint64_t start = range.start;
  // stop is never below start, and a range past the characters yields an empty span.
  const std::uint64_t stop = std::max(range.start, range.end);
  const std::span<const ShapedChar> chars = stop <= all.size() ? all.subspan(start, stop - start)
                                                               : std::span<const ShapedChar>();
  const std::size_t n = chars.size();
  // line_count must be the paragraph's total; the last line is never space- or kashida-justified,
  // and a soft hyphen ending it keeps its shaped advance.
  const bool last_line = line_index + 1 >= line_count;

  BuiltLine built;
  LineRecord& record = built.record;
  TextLine& line = record.line;

  // Vertical metrics and spacing.
  const VerticalMetrics metrics = line_metrics(layout, chars, range.end);
  const double natural_height = std::fmax(metrics.ascent + metrics.descent, metrics.size);
  double advance = 0.0;
  double baseline = 0.0;
  if (values.point_advance) {
    advance = *values.point_advance;
    // With point spacing the baseline sits 0.8 of the advance below the top, and descent_slack is
    // the room left below the descent, never less than minus the advance. Example: 20 points and
    // descent 3 give baseline y + 16 and slack 1.
    baseline = y + POINT_SPACING_BASELINE * advance;
    built.descent_slack = std::fmax((1.0 - POINT_SPACING_BASELINE) * advance - metrics.descent, -advance);
  } else {
    // Percentage spacing scales the natural height; with no spacing set, the frame's reduction
    // shrinks it directly.
    advance = values.percentage_factor ? *values.percentage_factor * natural_height
                                       : (1.0 - frame.spacing_reduction) * natural_height;
    // The ascent is scaled by the same ratio as the height. Example: ascent 9.6, natural height 12
    // and advance 18 put the baseline at y + 14.4.
    baseline = y + (natural_height > 0.0 ? advance / natural_height * metrics.ascent : metrics.ascent);
  }
  line.top = y;
  line.baseline = baseline;
  // y is passed by reference and moves down by the advance, giving the next line its top.
  y += advance;
  line.bottom = y;

  // Advances in logical order.
  const double start_offset = line_index == 0 ? values.first_start : values.margin_left;
  std::vector<double> advances(n, 0.0);
  double width = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const ShapedChar& ch = chars[i];
    if (ch.code == SOFT_HYPHEN && i + 1 == n && !last_line) {
      advances[i] = soft_hyphen_width(layout, ch);
    } else if (ch.code == 0x09) {
      // Tab widths are recomputed from this line's start offset, and the following text reaches
      // past the line to the paragraph's end.
      advances[i] = tab_advance(start_offset + width, all.subspan(start + i + 1), values.tab_stops, values.default_tab);
    } else {
      advances[i] = ch.advance;
    }
    width += advances[i];
  }
  const double natural_width = width;
  const double column_width = frame.column_width;
  // slack is the line box's free width after the natural width, never negative.
  const double slack =
      std::fmax(std::fmax(column_width - start_offset - values.margin_right, 0.0) - natural_width, 0.0);

  // Justification.
  record.kashida_widths.assign(n, 0.0);
  bool justified = false;
  const auto spread_over_spaces = [&] {
    std::size_t spaces = 0;
    for (const ShapedChar& ch : chars) spaces += ch.code == 0x20 ? 1 : 0;
    if (spaces == 0) return;
    // Example: slack 12 over 3 spaces adds 4 to each space.
    const double extra = slack / static_cast<double>(spaces);
    for (std::size_t i = 0; i < n; ++i) {
      if (chars[i].code == 0x20) advances[i] += extra;
    }
    justified = true;
  };
  // Justification skips the last line, unwrapped frames and lines without slack; justLow uses
  // kashidas when the line has any and spaces otherwise.
  if (!last_line && frame.wrap && slack > 0.0) {
    if (values.alignment == model::TextAlign::just) {
      spread_over_spaces();
    } else if (values.alignment == model::TextAlign::justLow) {
      const std::vector<std::uint64_t> positions = kashida_positions(layout, start, start + n);
      if (positions.empty()) {
        spread_over_spaces();
      } else {
        const double extra = slack / static_cast<double>(positions.size());
        for (const std::uint64_t p : positions) {
          // Kashida positions are relative to start and below n - 1, so they index advances
          // directly.
          advances[p] += extra;
          record.kashida_widths[p] = extra;
        }
        justified = true;
      }
    }
  }
  // dist spreads the slack between every pair of characters, on the last line too, so the text
  // fills the line box.
  if (values.alignment == model::TextAlign::dist && n > 1) {
    const double extra = slack / static_cast<double>(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) advances[i] += extra;
    justified = true;
  }

  // Alignment in the line box.
  width = 0.0;
  for (const double a : advances) width += a;
  // In right-to-left paragraphs the indent side is on the right, so the start offset and the right
  // margin trade places.
  const double left = values.rtl ? values.margin_right : start_offset;
  const double right = values.rtl ? column_width - start_offset : column_width - values.margin_right;
  double x_start = left;
  // Justified lines stay at left; other lines place the measured width by alignment. Example: left
  // 0, right 100 and width 60 centered give x_start 20.
  if (!justified) {
    switch (values.alignment) {
      case model::TextAlign::l: x_start = left; break;
      case model::TextAlign::r: x_start = right - width; break;
      case model::TextAlign::ctr: x_start = left + (right - left - width) / 2.0; break;
      case model::TextAlign::just:
      case model::TextAlign::justLow:
        x_start = values.rtl ? (column_width - start_offset) - width : start_offset;
        break;
      // dist with one character or none centers it with half the slack.
      case model::TextAlign::dist: x_start = left + slack / 2.0; break;
    }
  }
  const double x_end = x_start + width;
  // text_start_offset is the gap from the indent side to the text, measured from the right in
  // right-to-left paragraphs; an end-aligned bullet moves by it.
  const double text_start_offset = values.rtl ? (column_width - start_offset) - x_end : x_start - start_offset;

  // Visual order, extents and carets.
  line.levels = line_levels(chars, values.rtl);
  record.visual_order = visual_order_from_levels(line.levels);
  line.extents.assign(n, {0.0, 0.0});
  double pen = x_start;
  // visual_order lists logical indices from left to right, so the pen gives each character its
  // span in drawing order.
  for (const std::uint64_t logical : record.visual_order) {
    line.extents[logical] = {pen, pen + advances[logical]};
    pen += advances[logical];
  }
  if (n == 0) {
    line.carets = {x_start};
  } else {
    line.carets.resize(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
      // A caret before a right-to-left character sits at its right edge, and before any other at
      // its left edge; the final caret mirrors this for the last logical character.
      line.carets[i] = line.levels[i] % 2 == 1 ? line.extents[i].second : line.extents[i].first;
    }
    line.carets[n] = line.levels[n - 1] % 2 == 1 ? line.extents[n - 1].first : line.extents[n - 1].second;
  }

  // The bullet, on the paragraph's first line.
  if (line_index == 0 && layout.bullet) {
    double x = values.bullet_start;
    if (values.end_aligned) {
      // With end alignment the bullet shifts with the text; in an empty paragraph it sits just
      // before the first text start.
      x = text_start_offset + (all.empty() ? values.first_start - values.bullet_width : values.bullet_start);
    }
    // Right-to-left paragraphs mirror the bullet to the column's right side.
    if (values.rtl) x = column_width - x - values.bullet_width;
    record.bullet = LineBullet{layout.bullet->text, x, line.baseline};
  }

  line.grapheme_flags.reserve(n);
  for (const ShapedChar& ch : chars) line.grapheme_flags.push_back(ch.grapheme_start ? 1 : 0);
  line.paragraph = paragraph;
  line.start = range.start;
  line.end = range.end;
  line.column = 0;
  line.x_start = x_start;
  line.x_end = x_end;
  line.indent = start_offset;
  line.rtl = values.rtl;
  // natural_width adds the indent and the right margin, giving the column width the line needs
  // before any justification.
  record.natural_width = natural_width + start_offset + values.margin_right;
  return built;
}

}  // namespace vantrel::text
