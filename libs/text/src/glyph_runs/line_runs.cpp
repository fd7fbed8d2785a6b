// Glyph runs and decoration bands of one placed line.
#include <algorithm>
#include <cmath>
#include <optional>

#include "unicode/char_properties.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/text/glyph_runs.hpp"
#include "vantrel/text/limits.hpp"
#include "vantrel/text/run_style.hpp"
#include "vantrel/text/script.hpp"
#include "vantrel/text/underline.hpp"

namespace vantrel::text {
namespace {

constexpr double SHIFTED_RUN_SCALE = 0.66;   // superscripts and subscripts
constexpr double SMALL_CAPS_SCALE = 0.8;     // lower-case letters in small capitals
constexpr double MIN_DECORATION_THICKNESS = 0.5;
constexpr char32_t SOFT_HYPHEN = 0x00AD;
constexpr char32_t TATWEEL = 0x0640;

bool is_small_caps_lower(char32_t c) {
  if (c >= U'a' && c <= U'z') return true;
  // Past ASCII, only code points from U+00AA to U+1EBFF go through the lower-case property lookup.
  return c >= 0xAA && c <= 0x1EBFF && is_lowercase(c);
}

// Tab through carriage return and space count as white space whatever is_white_space reports for
// them.
bool is_layout_white_space(char32_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20 || is_white_space(c); }

const fonts::FontFace* face_at(const ParagraphLayout& layout, std::uint64_t index) {
  if (index >= layout.faces.size()) return nullptr;
  return layout.faces[index].get();
}

// A null face, or a units-per-em below 1, gives 1, so the scale divisions never divide by zero.
double units_per_em(const fonts::FontFace* face) { return face ? std::fmax(face->metrics.units_per_em, 1.0) : 1.0; }

GlyphRun bullet_run(const LineRecord& record, const ParagraphLayout& layout, double x_offset) {
  const BulletLayout& bullet = *layout.bullet;
  const LineBullet& placed = *record.bullet;
  GlyphRun run;
  // The bullet's single style decides whether its language is right-to-left.
  const bool rtl_language = run_rtl_language_flags(std::span(&bullet.style, 1)).front() != 0;
  const TextMeasure measure =
      shape_bullet_glyphs(bullet.style.face, bullet.style.size, placed.text, layout.rtl, rtl_language);
  // The bullet sits on its line's baseline, which placement has moved since
  // the bullet was recorded.
  run.glyphs = place_bullet_glyphs(measure.glyphs, x_offset, placed.x, record.line.baseline);
  run.face = bullet.style.face;
  run.size = bullet.style.size;
  run.paragraph = record.line.paragraph;
  run.opacity = bullet.style.opacity;
  run.color = bullet.style.color;
  return run;
}

// The state of the character run being filled.
struct OpenRun {
  GlyphRun run;
  std::uint64_t run_index = 0;
  std::uint64_t face_index = 0;
  bool small_caps = false;
  bool upright = false;
};

GlyphRun start_run(const RunStyle& style, const fonts::FaceHandle& face, double size, std::uint64_t paragraph,
                   std::uint64_t index, bool upright) {
  GlyphRun run;
  run.outline = style.outline;
  // An outer shadow takes precedence. With only a glow, the shadow kind is set to GlowOnly, and
  // the glow itself is copied just below in both cases.
  if (style.shadow) {
    run.shadow = {ShadowKind::Outer, style.shadow->blur, style.shadow->dx, style.shadow->dy, style.shadow->color};
  } else if (style.glow) {
    run.shadow.kind = ShadowKind::GlowOnly;
  }
  run.glow = style.glow;
  run.gradient = style.gradient;
  run.face = face;
  run.size = size;
  run.paragraph = paragraph;
  run.char_start = index;
  // A new run covers one character. build_line_runs widens char_start and char_end as later
  // characters join the run.
  run.char_end = index + 1;
  run.opacity = style.opacity;
  run.color = style.color;
  run.synthetic_bold = style.synthetic_bold;
  run.synthetic_italic = style.synthetic_italic;
  run.has_hyperlink = style.has_hyperlink;
  run.vertical = upright;
  return run;
}

// The glyphs of the character at line position `position` (paragraph index
// `index`): its cluster's glyphs, moved past the kashida glyphs that stretch
// the cluster.
void add_cluster_glyphs(const LineRecord& record, const ParagraphLayout& layout, std::uint64_t position,
                        std::uint64_t index, double glyph_size, double y, GlyphRun& run) {
  const ShapedChar& ch = layout.chars[index];
  const TextLine& line = record.line;
  double kashida = 0.0;
  double xmin = line.extents[position].first;
  // Walks forward while the line's characters belong to this cluster, adding up their kashida
  // widths and keeping the leftmost extent. A cluster of several characters is therefore placed
  // once, from its left edge.
  for (std::uint64_t p = position; p < line.extents.size() && line.start + p < layout.chars.size(); ++p) {
    if (layout.chars[line.start + p].cluster != index) break;
    if (p < record.kashida_widths.size()) kashida += record.kashida_widths[p];
    xmin = std::fmin(xmin, line.extents[p].first);
  }
  const fonts::FontFace* face = face_at(layout, ch.face);
  if (kashida > 0.0 && face) {
    const std::uint32_t tatweel = fonts::glyph_id_for_char(*face, TATWEEL);
    const double width = glyph_size * fonts::glyph_advance(*face, tatweel) / units_per_em(face);
    if (tatweel != 0 && width > 0.0) {
      // Enough tatweels to cover the stretch, at least 1 and at most MAX_KASHIDA_GLYPHS. A kashida
      // of 25 with a tatweel width of 10 needs ceil(2.5) = 3 glyphs.
      const auto count = static_cast<std::uint64_t>(
          std::clamp(std::ceil(kashida / width), 1.0, static_cast<double>(MAX_KASHIDA_GLYPHS)));
      for (std::uint64_t m = 0; m < count; ++m) {
        // Glyphs step by one width, but no start goes past kashida - width, so none overruns the
        // stretch. With kashida 25 and width 10 they start at xmin, xmin + 10 and xmin + 15.
        const double x = xmin + std::fmin(static_cast<double>(m) * width, std::fmax(kashida - width, 0.0));
        run.glyphs.push_back({x, tatweel, y});
        // Each glyph gets a source entry, so sources stays parallel to glyphs.
        run.sources.emplace_back(index, ch.code);
      }
    }
  }
  for (const PositionedGlyph& glyph : ch.glyphs) {
    // The cluster's own glyphs follow the kashida, shifted right by its total width.
    run.glyphs.push_back({xmin + kashida + glyph.x, glyph.glyph_id, y + glyph.y});
    run.sources.emplace_back(index, ch.code);
  }
}

void add_decorations(const RunStyle& style, const TextLine& line, char32_t code, double left, double right,
                     LaidOutText& laid) {
  // A highlight spans the full line height and is added even for white space.
  if (style.highlight) {
    laid.decorations.push_back({.left = left, .top = line.top, .right = right, .bottom = line.bottom,
                                .paragraph = line.paragraph, .color = *style.highlight, .behind_text = true});
  }
  const bool underlined = is_underlined(style.underline);
  // White space gets no strike line, but it keeps its underline, so an underline runs on across
  // word gaps.
  if (is_layout_white_space(code) && !underlined) return;
  const fonts::FontFace* face = style.face.get();
  // A missing face gives zero metrics and a scale of style.size.
  const double scale = style.size / units_per_em(face);
  const fonts::FaceMetrics metrics = face ? face->metrics : fonts::FaceMetrics{};
  if (underlined) {
    const double position = scale * metrics.underline_position;
    const double thickness = std::fmax(scale * metrics.underline_thickness, MIN_DECORATION_THICKNESS);
    for (const UnderlineBand& band : underline_bands(style.underline, position, thickness)) {
      laid.decorations.push_back({.kind = band.kind,
                                  .dash_preset = band.dash_preset,
                                  .wave_width = band.wave_width,
                                  .wavelength = band.wavelength,
                                  .left = left,
                                  .top = line.baseline + band.top,
                                  .right = right,
                                  .bottom = line.baseline + band.bottom,
                                  .paragraph = line.paragraph,
                                  .color = style.underline_color,
                                  .behind_text = false});
    }
  }
  if (style.strike != StrikeKind::None) {
    const double thickness = std::fmax(scale * metrics.strikeout_thickness, MIN_DECORATION_THICKNESS);
    const double position = scale * metrics.strikeout_position;
    // The strike position is measured up from the baseline; tops lie above bottoms with smaller y,
    // so it is subtracted.
    const double top = line.baseline - position;
    laid.decorations.push_back({.left = left, .top = top, .right = right, .bottom = top + thickness,
                                .paragraph = line.paragraph, .color = style.color});
    if (style.strike == StrikeKind::Double) {
      // The second line sits one thickness above the first, which leaves a gap as wide as a line.
      laid.decorations.push_back({.left = left, .top = top - 2.0 * thickness, .right = right,
                                  .bottom = top - thickness, .paragraph = line.paragraph, .color = style.color});
    }
  }
}

}  // namespace

std::vector<PositionedGlyph> place_bullet_glyphs(std::span<const MeasuredGlyph> glyphs, double x_offset,
                                                 double bullet_x, double baseline) {
  std::vector<PositionedGlyph> placed;
  placed.reserve(glyphs.size());
  // Every bullet glyph sits on the baseline. Its x adds the offset, the bullet's position and the
  // glyph's measured x.
  for (const MeasuredGlyph& glyph : glyphs) placed.push_back({x_offset + bullet_x + glyph.x, glyph.glyph_id, baseline});
  return placed;
}

void build_line_runs(const LineRecord& record, const ParagraphLayout& layout, double x_offset,
                     BulletDestination bullet_destination, LaidOutText& laid) {
  const TextLine& line = record.line;
  // A bullet run needs both a bullet placed on this line and a bullet in the paragraph layout.
  if (record.bullet && layout.bullet) {
    GlyphRun bullet = bullet_run(record, layout, x_offset);
    if (bullet_destination == BulletDestination::EmptyParagraphRuns) {
      laid.empty_paragraph_runs.push_back(std::move(bullet));
    } else {
      laid.runs.push_back(std::move(bullet));
    }
  }

  std::optional<OpenRun> open;
  // Characters are visited in visual order, so a run's characters sit next to each other on
  // screen, though their indices may not rise steadily. That is why the range is widened with min
  // and max below.
  for (const std::uint64_t position : record.visual_order) {
    const std::uint64_t index = line.start + position;
    if (index >= layout.chars.size() || position >= line.extents.size()) continue;
    const ShapedChar& ch = layout.chars[index];
    // A face index past the face list never comes from shaping; such a
    // character is left out rather than read through a bad index.
    if (ch.run >= layout.run_styles.size() || ch.face >= layout.faces.size()) continue;
    const RunStyle& style = layout.run_styles[ch.run];

    double glyph_size = style.size;
    // Any baseline shift marks a superscript or subscript. Small caps scale on top of it, so a
    // shifted small-cap letter at size 20 is drawn at 20 × 0.66 × 0.8 = 10.56.
    if (style.baseline != 0.0) glyph_size *= SHIFTED_RUN_SCALE;
    const bool small_caps = style.caps == model::TextCaps::small && is_small_caps_lower(ch.code);
    if (small_caps) glyph_size *= SMALL_CAPS_SCALE;

    // A run closes whenever the run style, face, small-caps state or upright flag changes.
    if (!open || open->run_index != ch.run || open->face_index != ch.face || open->small_caps != small_caps ||
        open->upright != ch.upright) {
      if (open) laid.runs.push_back(std::move(open->run));
      open = OpenRun{start_run(style, layout.faces[ch.face], glyph_size, line.paragraph, index, ch.upright), ch.run,
                     ch.face, small_caps, ch.upright};
    } else {
      open->run.char_start = std::min(open->run.char_start, index);
      open->run.char_end = std::max(open->run.char_end, index + 1);
    }

    // The baseline shift is a fraction of the unscaled size: a shift of 0.3 at size 20 moves the
    // glyphs 6 upward.
    const double y = line.baseline - style.baseline * style.size;
    const auto [left, right] = line.extents[position];
    // A soft hyphen with visible width is drawn as the face's hyphen-minus glyph.
    if (right - left > 0.01 && ch.code == SOFT_HYPHEN) {
      open->run.glyphs.push_back({left, fonts::glyph_id_for_char(*layout.faces[ch.face], U'-'), y});
      open->run.sources.emplace_back(index, ch.code);
    } else if (ch.cluster == index && !ch.glyphs.empty()) {
      add_cluster_glyphs(record, layout, position, index, glyph_size, y, open->run);
    }
    // Characters with no width get no decorations.
    if (right > left) add_decorations(style, line, ch.code, left, right, laid);
  }
  if (open) laid.runs.push_back(std::move(open->run));
}

std::optional<std::size_t> find_mergeable_decoration(std::span<const TextDecoration> output,
                                                     const TextDecoration& decoration, std::size_t limit) {
  // Only the last `limit` decorations are searched, newest first.
  const std::size_t first = output.size() > limit ? output.size() - limit : 0;
  for (std::size_t k = output.size(); k > first; --k) {
    const TextDecoration& e = output[k - 1];
    if (e.color != decoration.color || e.behind_text != decoration.behind_text || e.kind != decoration.kind) continue;
    if (e.kind == DecorationKind::Dashed && e.dash_preset != decoration.dash_preset) continue;
    if (e.kind == DecorationKind::Wavy &&
        (e.wave_width != decoration.wave_width || e.wavelength != decoration.wavelength)) {
      continue;
    }
    // Decorations merge when they are the same band and touch: tops and bottoms within 0.01, and
    // the earlier right edge within 0.5 of the new left edge.
    if (std::fabs(e.top - decoration.top) < 0.01 && std::fabs(e.bottom - decoration.bottom) < 0.01 &&
        std::fabs(e.right - decoration.left) < 0.5) {
      return k - 1;
    }
  }
  return std::nullopt;
}

std::vector<TextDecoration> merge_decorations(std::span<const TextDecoration> decorations) {
  std::vector<TextDecoration> merged;
  merged.reserve(decorations.size());
  for (const TextDecoration& d : decorations) {
    if (const auto found = find_mergeable_decoration(merged, d, DECORATION_MERGE_LOOKBACK)) {
      // Extends the earlier band to the new right edge, so pieces from neighbouring characters
      // become one band.
      merged[*found].right = d.right;
    } else {
      merged.push_back(d);
    }
  }
  return merged;
}

std::vector<std::vector<std::uint8_t>> collect_char_flags(std::span<const ParagraphLayout> layouts) {
  std::vector<std::vector<std::uint8_t>> all;
  all.reserve(layouts.size());
  for (const ParagraphLayout& layout : layouts) {
    std::vector<std::uint8_t> flags;
    flags.reserve(layout.chars.size() + 1);
    // One flag per character, plus a trailing 1 that marks the end of the text as a boundary.
    for (const ShapedChar& ch : layout.chars) flags.push_back(ch.grapheme_start ? 1 : 0);
    flags.push_back(1);
    // The first character always starts a grapheme. On an empty layout, front() is the trailing
    // flag, which is already 1.
    flags.front() = 1;
    all.push_back(std::move(flags));
  }
  return all;
}

}  // namespace vantrel::text
