// Effective text properties: body properties, list levels, paragraphs and
// runs through the placeholder chain, the master text styles and the
// presentation's default text style; theme fonts and run colours.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "vantrel/core/text.hpp"
#include "vantrel/model/inheritance.hpp"

namespace vantrel::model {
namespace {

// Theme font tokens that resolve_theme_font turns into the theme's major or minor latin typeface.
constexpr std::string_view MINOR_LATIN_FONT = "+mn-lt";
constexpr std::string_view MAJOR_LATIN_FONT = "+mj-lt";
constexpr double DEFAULT_RUN_SIZE = 18.0;  // points

// The last layer under a shape's body properties, filling only what the shape and its placeholders
// leave unset. The anchor is centred only for shapes that are not placeholders, text boxes or
// tables. Text boxes get shape autofit and all other shapes none.
BodyProperties builtin_body_properties(const Shape& shape) {
  BodyProperties body;
  body.left_inset = 7.2;
  body.top_inset = 3.6;
  body.right_inset = 7.2;
  body.bottom_inset = 3.6;
  bool free_shape = !shape.placeholder && !shape.text_box && !is_table(shape);
  body.anchor = free_shape ? TextAnchor::ctr : TextAnchor::t;
  body.anchor_center = false;
  body.wrap = true;
  body.autofit = shape.text_box ? Autofit{ShapeAutofit{}} : Autofit{NoAutofit{}};
  body.vertical = TextVertical::horz;
  body.rotation = 0.0;
  body.column_count = 1;
  body.column_spacing = 0.0;
  body.rtl_columns = false;
  body.upright = false;
  body.space_first_last_para = false;
  return body;
}

// Fills what is still unset in `result` from one level of a list style,
// its default run properties included.
void merge_level(ParagraphProperties& result, const ListStyle& list, std::uint8_t level) {
  // A list style with no properties at this level adds nothing.
  const ParagraphProperties* properties = list_style_level(list, level);
  if (properties == nullptr) return;
  merge_paragraph_properties(result, *properties);
  merge_run_properties(result.default_run, properties->default_run);
}

// A null shape, or one without text, contributes nothing, so callers may pass empty chain entries.
void merge_text_level(ParagraphProperties& result, const Shape* shape, std::uint8_t level) {
  if (shape != nullptr && shape->text) merge_level(result, shape->text->list_style, level);
}

// The run properties a fontRef stands for: a theme latin font and a colour.
RunProperties font_ref_run(const FontRef& ref) {
  // Only an idx of "major" or "minor" sets a latin font; any other value leaves it unset. The
  // colour becomes a solid fill only when it is present.
  RunProperties run;
  if (ref.idx == "major")
    run.latin = std::string(MAJOR_LATIN_FONT);
  else if (ref.idx == "minor")
    run.latin = std::string(MINOR_LATIN_FONT);
  if (ref.color) run.fill = SolidFill{*ref.color};
  return run;
}

// The master text style of a shape: tables take the other style, shapes
// without a placeholder the presentation's default text style.
const ListStyle& master_text_style(const StyleContext& context, const Shape& shape) {
  const SlideMaster& master = *context.master;
  // Tables are checked first, so a table that is also a placeholder still takes the other style.
  if (is_table(shape)) return master.other_style;
  if (!shape.placeholder) return context.presentation->default_text_style;
  switch (shape.placeholder->placeholder_type) {
    case PlaceholderType::title:
    case PlaceholderType::ctrTitle:
      return master.title_style;
    case PlaceholderType::dt:
    case PlaceholderType::ftr:
    case PlaceholderType::sldNum:
    case PlaceholderType::hdr:
    case PlaceholderType::sldImg:
      return master.other_style;
    default:
      return master.body_style;
  }
}


}  // namespace

// The shape's own body properties come first, then the layout and master placeholders', then the
// built-ins; each later layer fills what the earlier ones left unset.
BodyProperties effective_body_properties(const StyleContext& context, const Shape& shape) {
  BodyProperties body = shape.text ? shape.text->body : BodyProperties{};
  PlaceholderChain chain = placeholder_chain(context, shape);
  for (const Shape* source : {chain.layout_placeholder, chain.master_placeholder})
    if (source != nullptr && source->text) merge_body_properties(body, source->text->body);
  merge_body_properties(body, builtin_body_properties(shape));
  return body;
}

ParagraphProperties effective_level_properties(const StyleContext& context, const Shape& shape,
                                               std::uint8_t level) {
  ParagraphProperties result;
  // Layers in priority order: the shape's list style, its layout and master placeholders' list
  // styles (skipped for tables), the font reference of a shape style, the master text style, the
  // presentation default, and finally the built-ins.
  merge_text_level(result, &shape, level);
  PlaceholderChain chain = placeholder_chain(context, shape);
  if (!is_table(shape)) {
    merge_text_level(result, chain.layout_placeholder, level);
    merge_text_level(result, chain.master_placeholder, level);
  }
  // Uses the shape's own style, else its layout placeholder's; a master placeholder's style is
  // never consulted.
  const ShapeStyle* style = shape.style ? &*shape.style : nullptr;
  if (style == nullptr && chain.layout_placeholder != nullptr && chain.layout_placeholder->style)
    style = &*chain.layout_placeholder->style;
  if (style != nullptr) merge_run_properties(result.default_run, font_ref_run(style->font_ref));
  merge_level(result, master_text_style(context, shape), level);
  // For a non-table shape without a placeholder, master_text_style already returned this style, so
  // this second merge fills nothing more.
  merge_level(result, context.presentation->default_text_style, level);

  // The built-ins close every remaining gap: the minor theme latin font, 18 points, neither bold
  // nor italic, left aligned, with zero margin and indent.
  RunProperties builtin_run;
  builtin_run.latin = std::string(MINOR_LATIN_FONT);
  builtin_run.size = DEFAULT_RUN_SIZE;
  builtin_run.bold = false;
  builtin_run.italic = false;
  merge_run_properties(result.default_run, builtin_run);
  ParagraphProperties builtin_paragraph;
  builtin_paragraph.margin_left = 0.0;
  builtin_paragraph.indent = 0.0;
  builtin_paragraph.align = TextAlign::l;
  merge_paragraph_properties(result, builtin_paragraph);
  return result;
}

ParagraphProperties effective_paragraph_properties(const StyleContext& context, const Shape& shape,
                                                   const Paragraph& paragraph) {
  // Requires paragraph.properties to be set. Run defaults are cleared here; runs receive them
  // through effective_run_properties instead.
  ParagraphProperties result = *paragraph.properties;
  merge_paragraph_properties(result, effective_level_properties(context, shape, paragraph.level));
  result.default_run = RunProperties{};
  return result;
}

RunProperties effective_run_properties(const StyleContext& context, const Shape& shape,
                                       const Paragraph& paragraph, const RunProperties& run) {
  // Priority order: the run's own settings, then the paragraph's default run, then the level's
  // default run.
  RunProperties result = run;
  const RunProperties& paragraph_run = paragraph.properties->default_run;
  merge_run_properties(result, paragraph_run);
  merge_run_properties(result,
                       effective_level_properties(context, shape, paragraph.level).default_run);
  if (result.hyperlink_click) {
    // Linked text shows in the theme's hyperlink colour, underlined, unless
    // the run itself or the paragraph that gave it the link says otherwise.
    bool own_link = run.hyperlink_click.has_value();
    // Example: a paragraph that carries the link and a red fill keeps red on a run that has no
    // fill. A run with its own link but no fill turns the hyperlink colour even when the paragraph
    // has a fill.
    if (!run.fill && (own_link || !paragraph_run.fill))
      result.fill = SolidFill{scheme_color(SchemeColor::hlink)};
    if (!run.underline && (own_link || !paragraph_run.underline)) result.underline = "sng";
  }
  return result;
}

// Six theme tokens map to the theme's major or minor latin, east Asian or complex-script typeface;
// any other name is returned unchanged.
std::string resolve_theme_font(const Theme& theme, const std::string& name) {
  const FontScheme& fonts = theme.font_scheme;
  if (name == "+mj-lt") return fonts.major.latin;
  if (name == "+mn-lt") return fonts.minor.latin;
  if (name == "+mj-ea") return fonts.major.east_asian;
  if (name == "+mn-ea") return fonts.minor.east_asian;
  if (name == "+mj-cs") return fonts.major.complex_script;
  if (name == "+mn-cs") return fonts.minor.complex_script;
  return name;
}

// A run with no latin font gets the minor theme font. A token whose theme typeface is empty also
// falls back to the theme's minor latin.
std::string resolve_run_typeface(const StyleContext& context, const RunProperties& run) {
  const Theme& theme = context.master->theme;
  std::string typeface =
      resolve_theme_font(theme, run.latin ? *run.latin : std::string(MINOR_LATIN_FONT));
  return typeface.empty() ? theme.font_scheme.minor.latin : typeface;
}

// Returns the first script font with a non-empty typeface whose script matches, ignoring ASCII
// case; otherwise none.
std::optional<std::string> find_entry_ignore_case(const FontCollection& collection,
                                                  std::string_view script) {
  for (const ScriptFont& font : collection.script_fonts)
    if (!font.typeface.empty() && core::ascii_iequals(font.script, script)) return font.typeface;
  return std::nullopt;
}

// Picks one colour to stand for a run's fill. No fill gives 0, a solid fill gives its colour, and
// a gradient gives its first stop (opaque black when it has no stops). When no fill is set, or the
// fill is of any other kind, the result is tx1 under the context's map.
PackedColor fill_representative_color(const StyleContext& context, const RunProperties& run) {
  if (run.fill) {
    if (std::holds_alternative<NoFill>(*run.fill)) return 0;
    if (const auto* solid = std::get_if<SolidFill>(&*run.fill))
      return resolve_color(context, solid->color, std::nullopt);
    if (const auto* gradient = std::get_if<GradientFill>(&*run.fill)) {
      if (gradient->stops.empty()) return OPAQUE_BLACK;
      return resolve_color(context, gradient->stops.front().color, std::nullopt);
    }
  }
  return resolve_color(context, scheme_color(SchemeColor::tx1), std::nullopt);
}

}  // namespace vantrel::model
