// RunStyle: everything layout needs of one run once inheritance is done,
// resolved from the run's effective properties; and the faces shaping tries
// for characters the run's own face lacks.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/fonts/face.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/text/laid_out_text.hpp"
#include "vantrel/text/underline.hpp"

namespace vantrel::text {

enum class StrikeKind : std::uint8_t { Single = 1, Double = 2, None = 255 };

struct RunStyle {
  std::optional<TextOutline> outline;
  std::optional<TextShadow> shadow;
  std::optional<TextGlow> glow;
  // The run's gradient fill with every stop colour resolved.
  std::optional<model::GradientFill> gradient;
  std::optional<std::string> language;
  std::optional<std::string> ea_typeface;
  std::optional<std::string> cs_typeface;
  std::optional<std::string> sym_typeface;
  fonts::FaceHandle face;
  std::string_view style_name = "Regular";  // "Regular", "Italic", "Bold" or "Bold Italic"
  double size = 18.0;                       // points, 0.5..4000
  double opacity = 1.0;                     // 0 for an explicit no-fill
  double baseline = 0.0;                    // fraction of the size
  double spacing = 0.0;                     // points, scaled
  model::PackedColor color = model::OPAQUE_BLACK;
  model::PackedColor underline_color = model::OPAQUE_BLACK;
  UnderlineStyle underline = NO_UNDERLINE;
  bool synthetic_bold = false;
  bool synthetic_italic = false;
  std::optional<model::PackedColor> highlight;
  bool has_hyperlink = false;
  bool major_font = false;
  bool kerning = false;
  model::TextCaps caps = model::TextCaps::none;
  StrikeKind strike = StrikeKind::None;
};

// The style of a run from its effective properties: `font_scale` is the
// autofit scale applied to the size, spacing and effects; `color_override`
// replaces the text colour (absent for slide text).
RunStyle resolve_run_style(fonts::FontDb& db, const model::StyleContext& context, const model::RunProperties& run,
                           double font_scale, std::optional<model::PackedColor> color_override);

// Character classes of the text being shaped, for fallback_face_for_run.
enum class CharClass : std::uint8_t { Neither = 0, EastAsian = 1, Complex = 2 };

// The faces to try, in order and each once, for text of the given character
// class (a CharClass value; any value above 1 is complex script) and
// four-letter script tag: the run's east-Asian or complex-script typeface,
// the theme's font for the script, then the run's own face.
std::vector<fonts::FaceHandle> fallback_face_for_run(fonts::FontDb& db, const model::StyleContext& context,
                                                     const RunStyle& style, std::uint8_t char_class,
                                                     std::optional<std::string_view> script);

}  // namespace vantrel::text
