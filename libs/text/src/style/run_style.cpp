// Run styles: a run's effective properties turned into what layout and
// drawing read (face, size, paint, decorations, effects, typefaces), and the
// faces shaping tries for characters the run's own face lacks.
#include "vantrel/text/run_style.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "vantrel/core/text.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/fonts/resolve.hpp"
#include "vantrel/model/inheritance.hpp"

namespace vantrel::text {
namespace {

// Sizes are in points before font_scale is applied; MIN and MAX clamp the scaled size.
constexpr double DEFAULT_FONT_SIZE = 18.0;  // points, when sz is unset
constexpr double MIN_FONT_SIZE = 0.5;       // points
constexpr double MAX_FONT_SIZE = 4000.0;    // points
constexpr double DEFAULT_OUTLINE_WIDTH = 0.75;  // points
// A bold face lighter than this weight is emboldened synthetically.
constexpr float SYNTHETIC_BOLD_BELOW_WEIGHT = 550.0f;
constexpr double KERNING_SIZE_TOLERANCE = 0.000001;  // points
constexpr double RADIANS_PER_DEGREE = 0.017453292519943295;

// The style name asked of the font database for the run's family.
std::string_view style_name_for(bool bold, bool italic) {
  if (bold && italic) return "Bold Italic";
  if (bold) return "Bold";
  if (italic) return "Italic";
  return "Regular";
}

// A theme font name resolved; blank results count as absent.
std::optional<std::string> resolve_typeface(const model::Theme& theme, const std::string& name) {
  // Whitespace-only results are treated like a failed lookup.
  std::string typeface = model::resolve_theme_font(theme, name);
  if (core::trim_unicode_white_space(typeface).empty()) return std::nullopt;
  return typeface;
}

// A gradient fill whose stops hold their resolved colours.
model::GradientFill resolve_gradient(const model::StyleContext& context, const model::GradientFill& gradient) {
  model::GradientFill resolved = gradient;
  for (model::GradientStop& stop : resolved.stops)
    stop.color = model::rgb_color(model::resolve_color(context, stop.color, std::nullopt));
  return resolved;
}

// Sets the style's colour, opacity and gradient from the run's fill.
void apply_fill(RunStyle& style, const model::StyleContext& context, const model::RunProperties& run) {
  // Reset first so that every branch below leaves a defined opacity.
  style.opacity = 1.0;
  if (run.fill) {
    // An explicit no-fill makes the text invisible: colour 0 and opacity 0, with no gradient.
    if (std::holds_alternative<model::NoFill>(*run.fill)) {
      style.color = 0;
      style.opacity = 0.0;
      return;
    }
    if (const auto* solid = std::get_if<model::SolidFill>(&*run.fill)) {
      style.color = model::resolve_color(context, solid->color, std::nullopt);
      return;
    }
    if (const auto* gradient = std::get_if<model::GradientFill>(&*run.fill)) {
      style.gradient = resolve_gradient(context, *gradient);
      // The flat colour of a gradient is its first stop, resolved, or opaque black when the
      // gradient has no stops.
      style.color = gradient->stops.empty()
                        ? model::OPAQUE_BLACK
                        : model::resolve_color(context, gradient->stops.front().color, std::nullopt);
      return;
    }
  }
  // Reached when the run has no fill or its fill is none of the three kinds above.
  style.color = model::fill_representative_color(context, run);
}

// Values outside the three listed fall through the switch to None.
StrikeKind strike_kind(std::optional<model::TextStrike> strike) {
  if (!strike) return StrikeKind::None;
  switch (*strike) {
    case model::TextStrike::sngStrike: return StrikeKind::Single;
    case model::TextStrike::dblStrike: return StrikeKind::Double;
    case model::TextStrike::noStrike: return StrikeKind::None;
  }
  return StrikeKind::None;
}

TextShadow scaled_shadow(const model::StyleContext& context, const model::Shadow& shadow, double font_scale) {
  // Direction is in degrees; for a direction of 90, distance 4 and scale 2 the offsets are about 0
  // across and 8 down the y axis, and a negative blur becomes 0.
  const double direction = shadow.direction * RADIANS_PER_DEGREE;
  return TextShadow{std::fmax(shadow.blur_radius, 0.0) * font_scale,
                    std::cos(direction) * shadow.distance * font_scale,
                    std::sin(direction) * shadow.distance * font_scale,
                    model::resolve_color(context, shadow.color, std::nullopt)};
}

// Two handles name the same face when they are one handle or share a face_id; both must be
// non-null.
bool same_face(const fonts::FaceHandle& a, const fonts::FaceHandle& b) {
  return a == b || a->face_id == b->face_id;
}

// Null faces and faces already listed are skipped, so each face appears once in the order first
// added.
void add_face_once(std::vector<fonts::FaceHandle>& faces, fonts::FaceHandle face) {
  if (!face) return;
  if (std::any_of(faces.begin(), faces.end(), [&](const fonts::FaceHandle& f) { return same_face(f, face); }))
    return;
  faces.push_back(std::move(face));
}

}  // namespace

// Resolves the face from family and bold/italic, then the colour, fallback typefaces, decorations
// and effects; the size and kerning come last because kerning is checked against the clamped size.
RunStyle resolve_run_style(fonts::FontDb& db, const model::StyleContext& context, const model::RunProperties& run,
                           double font_scale, std::optional<model::PackedColor> color_override) {
  const model::Theme& theme = context.master->theme;
  RunStyle style;

  const std::string typeface = model::resolve_run_typeface(context, run);
  const bool bold = run.bold.value_or(false);
  const bool italic = run.italic.value_or(false);
  style.style_name = style_name_for(bold, italic);
  style.face = fonts::resolve_face_for_family(db, typeface, style.style_name);
  // Bold is synthesised only when the face found is lighter than the threshold, e.g. a bold run
  // that resolves to a face of weight 400.
  style.synthetic_bold = bold && style.face->weight < SYNTHETIC_BOLD_BELOW_WEIGHT;
  style.synthetic_italic = italic && !style.face->italic;

  const double base_size = run.size.value_or(DEFAULT_FONT_SIZE);

  apply_fill(style, context, run);
  // The override replaces only the colour; the opacity and gradient set by apply_fill stay.
  if (color_override) style.color = *color_override;

  // A latin typeface written as a major theme token makes the east-asian and complex-script
  // defaults the major tokens too.
  style.major_font = run.latin && run.latin->size() >= 3 && run.latin->starts_with("+mj");
  style.ea_typeface = resolve_typeface(theme, run.east_asian.value_or(style.major_font ? "+mj-ea" : "+mn-ea"));
  style.cs_typeface = resolve_typeface(theme, run.complex_script.value_or(style.major_font ? "+mj-cs" : "+mn-cs"));

  style.underline = NO_UNDERLINE;
  if (run.underline) {
    const UnderlineStyle code = underline_style_code(*run.underline);
    if (is_underlined(code)) {
      style.underline = code;
      // Chosen after the override, so an underline without its own colour follows the overridden
      // text colour.
      style.underline_color =
          run.underline_color ? model::resolve_color(context, *run.underline_color, std::nullopt) : style.color;
    }
  }

  // An outline is drawn only for a solid line fill; other line fills leave the style without an
  // outline.
  if (run.line && run.line->fill) {
    if (const auto* solid = std::get_if<model::SolidFill>(&*run.line->fill))
      style.outline = TextOutline{model::resolve_color(context, solid->color, std::nullopt),
                                  run.line->width.value_or(DEFAULT_OUTLINE_WIDTH)};
  }

  style.baseline = run.baseline.value_or(0.0);
  // Spacing is scaled with the font, but the baseline shift is kept as given.
  style.spacing = run.spacing.value_or(0.0) * font_scale;
  style.caps = run.caps.value_or(model::TextCaps::none);
  style.strike = strike_kind(run.strike);
  if (run.highlight) style.highlight = model::resolve_color(context, *run.highlight, std::nullopt);
  style.has_hyperlink = run.hyperlink_click.has_value();

  if (run.outer_shadow) style.shadow = scaled_shadow(context, *run.outer_shadow, font_scale);
  if (run.glow && run.glow->radius > 0.0)
    style.glow = TextGlow{model::resolve_color(context, run.glow->color, std::nullopt), run.glow->radius * font_scale};

  style.language = run.language;
  if (run.symbol) style.sym_typeface = resolve_typeface(theme, *run.symbol);

  // E.g. 18 points at scale 300 is 5400, clamped to 4000; at scale 0.01 it is 0.18, raised to 0.5.
  style.size = std::fmin(std::fmax(base_size * font_scale, MIN_FONT_SIZE), MAX_FONT_SIZE);
  // The run's kerning value is a minimum size: with kerning 12 at scale 1 a size of 18 kerns,
  // kerning 24 does not, and a value of 0 or less never does.
  style.kerning = run.kerning && *run.kerning > 0.0 && *run.kerning * font_scale <= style.size + KERNING_SIZE_TOLERANCE;
  return style;
}

// Returns the faces to try in order: the east-asian or complex-script typeface for the character's
// class, then the theme scheme's typeface for the script, then the run's own face; faces the
// database lacks are left out.
std::vector<fonts::FaceHandle> fallback_face_for_run(fonts::FontDb& db, const model::StyleContext& context,
                                                     const RunStyle& style, std::uint8_t char_class,
                                                     std::optional<std::string_view> script) {
  std::vector<fonts::FaceHandle> faces;
  // Every class other than EastAsian picks the complex-script typeface; Neither is excluded just
  // below.
  const std::optional<std::string>& class_typeface =
      char_class == static_cast<std::uint8_t>(CharClass::EastAsian) ? style.ea_typeface : style.cs_typeface;
  if (char_class != static_cast<std::uint8_t>(CharClass::Neither) && class_typeface &&
      fonts::font_db_has_family(db, *class_typeface))
    add_face_once(faces, fonts::query_face_with_fallbacks(db, *class_typeface, style.style_name));

  // The script name is looked up, ignoring case, in the major or minor scheme to match the run's
  // theme font.
  if (script && core::is_valid_utf8(*script)) {
    const model::FontScheme& scheme = context.master->theme.font_scheme;
    const std::optional<std::string> typeface =
        model::find_entry_ignore_case(style.major_font ? scheme.major : scheme.minor, *script);
    if (typeface && fonts::font_db_has_family(db, *typeface))
      add_face_once(faces, fonts::query_face_with_fallbacks(db, *typeface, style.style_name));
  }

  // The run's own face is added last, unless an earlier step already added the same face.
  add_face_once(faces, style.face);
  return faces;
}

}  // namespace vantrel::text
