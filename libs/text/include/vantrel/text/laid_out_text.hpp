// The records that pass between text layout and text drawing: what a caller
// asks to be laid out (TextLayoutRequest) and what it gets back
// (LaidOutText: glyph runs, decoration bands, lines and summary values).
// Every coordinate is in points, x to the right, y downwards, in the
// unrotated frame of the text box.
#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/fonts/face.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/text/fields.hpp"

namespace vantrel::text {

// One glyph: pen x and baseline y in layout coordinates (inside a ShapedChar,
// offsets from the character's pen position on the baseline).
struct PositionedGlyph {
  double x = 0.0;
  std::uint32_t glyph_id = 0;
  double y = 0.0;
  friend bool operator==(const PositionedGlyph&, const PositionedGlyph&) = default;
};

struct TextOutline {
  model::PackedColor color = model::OPAQUE_BLACK;
  double width = 0.75;  // points
  friend bool operator==(const TextOutline&, const TextOutline&) = default;
};

// An outer shadow of a run (points; dx and dy already scaled).
struct TextShadow {
  double blur = 0.0;
  double dx = 0.0;
  double dy = 0.0;
  model::PackedColor color = model::OPAQUE_BLACK;
  friend bool operator==(const TextShadow&, const TextShadow&) = default;
};

struct TextGlow {
  model::PackedColor color = model::OPAQUE_BLACK;
  double radius = 0.0;  // points
  friend bool operator==(const TextGlow&, const TextGlow&) = default;
};

// What a glyph run draws behind its glyphs.
enum class ShadowKind : std::uint8_t { GlowOnly = 0, Outer = 1, None = 2 };
struct GlyphRunShadow {
  ShadowKind kind = ShadowKind::None;
  double blur = 0.0;
  double dx = 0.0;
  double dy = 0.0;
  model::PackedColor color = 0;
  friend bool operator==(const GlyphRunShadow&, const GlyphRunShadow&) = default;
};

// Glyphs that share one face, one size and one set of paint attributes on
// one line.
struct GlyphRun {
  std::optional<TextOutline> outline;  // absent for bullet runs
  GlyphRunShadow shadow;               // kind None for bullet runs
  std::optional<TextGlow> glow;
  std::vector<PositionedGlyph> glyphs;  // drawing order
  // Per glyph of a text run: the paragraph character index and its code
  // point; empty for bullet runs.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> sources;
  std::optional<model::GradientFill> gradient;  // absent for bullet runs
  fonts::FaceHandle face;
  double size = 0.0;  // points
  std::uint64_t paragraph = 0;
  std::uint64_t char_start = 0;  // [char_start, char_end); 0, 0 for bullets
  std::uint64_t char_end = 0;
  double opacity = 1.0;  // 0 for an explicit no-fill
  model::PackedColor color = model::OPAQUE_BLACK;  // alpha 0: not filled
  bool synthetic_bold = false;
  bool synthetic_italic = false;
  bool has_hyperlink = false;
  bool vertical = false;  // upright characters: each glyph turned by -90 degrees
};

struct TextLine {
  std::vector<double> carets;  // n + 1 for n characters; 1 for an empty line
  std::vector<std::uint8_t> levels;
  std::vector<std::pair<double, double>> extents;  // left, right per character
  std::vector<std::uint8_t> grapheme_flags;
  std::uint64_t paragraph = 0;
  std::uint64_t start = 0;  // characters [start, end) shown on the line
  std::uint64_t end = 0;
  double top = 0.0;
  double baseline = 0.0;
  double bottom = 0.0;
  std::uint64_t column = 0;
  double x_start = 0.0;
  double x_end = 0.0;
  double indent = 0.0;
  bool rtl = false;
};

enum class DecorationKind : std::uint8_t { Solid = 0, Dashed = 1, Wavy = 2 };

// One band to fill: a highlight, underline or strikethrough.
struct TextDecoration {
  DecorationKind kind = DecorationKind::Solid;
  std::uint8_t dash_preset = 0;
  double wave_width = 0.0;
  double wavelength = 0.0;
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  std::uint64_t paragraph = 0;
  model::PackedColor color = model::OPAQUE_BLACK;
  bool behind_text = false;  // highlights: drawn before the glyphs
  friend bool operator==(const TextDecoration&, const TextDecoration&) = default;
};

// What a caller asks to be laid out; the body, shape and style context are
// passed beside it.
struct TextLayoutRequest {
  core::Rect box;  // before insets
  FieldResolver fields;
  std::optional<model::PackedColor> color_override;
  bool autofit_off = false;
};

struct LaidOutText {
  std::vector<GlyphRun> runs;  // emission order: line by line, bullet first
  // Bullet runs of paragraphs whose text is empty (when no colour override
  // was asked for); never drawn.
  std::vector<GlyphRun> empty_paragraph_runs;
  std::vector<TextDecoration> decorations;
  std::vector<TextLine> lines;
  // Per paragraph: first line index and line count into `lines`.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> paragraph_lines;
  // Per paragraph: each character's grapheme-start flag plus one more entry.
  std::vector<std::vector<std::uint8_t>> grapheme_boundaries;
  core::Rect content_box;
  double height = 0.0;
  double widest_line = 0.0;
  double font_scale = 1.0;
  double spacing_reduction = 0.0;
  double angle = 0.0;  // degrees
  bool overflow = false;
};

}  // namespace vantrel::text
