// The paragraph builder: run styles and the paragraph text (breaks as
// U+000B, fields through the request's resolver), shaping, the first and end
// styles, and the bullet.
#include <variant>

#include "paragraph/bullet.hpp"
#include "paragraph/paragraph_analysis.hpp"
#include "unicode/offset_map.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/fonts/resolve.hpp"
#include "vantrel/model/inheritance.hpp"
#include "vantrel/text/paragraph_layout.hpp"
#include "vantrel/text/symbol_fonts.hpp"

namespace vantrel::text {

namespace {

// The first and end size of a paragraph index past the list.
constexpr double DEFAULT_SIZE = 18.0;

// Only the first and end faces and sizes are set, from a fixed family in its regular style.
ParagraphLayout empty_paragraph_layout(fonts::FontDb& db) {
  ParagraphLayout layout;
  layout.first_face = fonts::query_face_with_fallbacks(db, "Inter", "Regular");
  layout.end_face = layout.first_face;
  layout.first_size = DEFAULT_SIZE;
  layout.end_size = DEFAULT_SIZE;
  return layout;
}

// The text a run contributes: its text, U+000B for a break, the resolved
// text of a field (its stored text when the resolver gives none). Invalid
// UTF-8 is replaced run by run, so every run keeps its own characters.
std::string run_text(const model::TextRun& run, const model::RunProperties& properties,
                     const TextLayoutRequest& request) {
  // A break becomes one vertical-tab character, so it still counts as a character with its own run
  // entry.
  if (std::holds_alternative<model::run_kind::Break>(run.kind)) return "\u000B";
  std::optional<std::string> text;
  // A field asks the request's resolver, passing the run's language when it has one; when the
  // resolver gives nothing, the stored text is used.
  if (const auto* field = std::get_if<model::run_kind::Field>(&run.kind)) {
    std::optional<std::string_view> language;
    if (properties.language) language = *properties.language;
    text = resolve_field_text(request.fields, field->field_type, language);
  }
  const std::string_view chosen = text ? std::string_view(*text) : std::string_view(run.text);
  // Replacing run by run keeps each run's characters its own, which the per-character run indices
  // built by the caller depend on.
  return core::is_valid_utf8(chosen) ? std::string(chosen) : core::utf8_lossy(chosen);
}

}  // namespace

ParagraphLayout build_paragraph_layout(fonts::FontDb& db, const model::StyleContext& context,
                                       const model::Shape& shape, const model::TextBody& body, std::size_t index,
                                       double font_scale, const TextLayoutRequest& request,
                                       std::optional<std::uint32_t> number, VerticalMode vertical_mode) {
  if (index >= body.paragraphs.size()) return empty_paragraph_layout(db);
  // Passes no kept analysis, so each call analyses and shapes from scratch.
  return build_paragraph_layout_kept(db, context, shape, body, index,
                                     model::effective_paragraph_properties(context, shape, body.paragraphs[index]),
                                     font_scale, request, number, vertical_mode, nullptr);
}

ParagraphLayout build_paragraph_layout_kept(fonts::FontDb& db, const model::StyleContext& context,
                                            const model::Shape& shape, const model::TextBody& body, std::size_t index,
                                            model::ParagraphPropertiesHandle properties, double font_scale,
                                            const TextLayoutRequest& request, std::optional<std::uint32_t> number,
                                            VerticalMode vertical_mode, std::optional<ParagraphAnalysis>* kept) {
  // Checked again because this function is also called directly with properties already resolved.
  if (index >= body.paragraphs.size()) return empty_paragraph_layout(db);
  const model::Paragraph& paragraph = body.paragraphs[index];

  ParagraphLayout layout;
  layout.properties = std::move(properties);
  // A paragraph without an rtl setting is laid out left to right.
  layout.rtl = layout.properties->rtl.value_or(false);
  layout.level = paragraph.level;

  std::string text;
  std::vector<std::uint64_t> char_runs;
  std::optional<model::RunProperties> first_run_properties;
  layout.run_styles.reserve(paragraph.runs.size());
  for (const model::TextRun& run : paragraph.runs) {
    model::RunProperties properties = model::effective_run_properties(context, shape, paragraph, *run.properties);
    layout.run_styles.push_back(resolve_run_style(db, context, properties, font_scale, request.color_override));
    // Symbol codes are mapped through the run's symbol typeface before counting, so the count
    // matches the characters shaped.
    const std::string piece =
        symbol_codes_as_unicode(db, layout.run_styles.back().sym_typeface, run_text(run, properties, request));
    // Adds one run index per character, keeping char_runs aligned with `text`; e.g. runs "ab" and
    // "c" give 0, 0, 1, while an empty run adds none but keeps its style.
    char_runs.insert(char_runs.end(), core::utf8_length(piece), layout.run_styles.size() - 1);
    text += piece;
    // The first run's properties are kept for the bullet even when its text is empty; this is the
    // last use of `properties`.
    if (!first_run_properties) first_run_properties = std::move(properties);
  }
  layout.chars = shape_paragraph_kept(db, context, text, char_runs, layout.run_styles, layout.faces, layout.rtl,
                                      vertical_mode, kept);

  const model::RunProperties end_properties =
      model::effective_run_properties(context, shape, paragraph, *paragraph.end_properties);
  const RunStyle end_style = resolve_run_style(db, context, end_properties, font_scale, request.color_override);
  layout.end_face = end_style.face;
  layout.end_size = end_style.size;
  // With no runs, the bullet, first face and first size all follow the end mark.
  if (!first_run_properties) first_run_properties = end_properties;
  const RunStyle& first_style = layout.run_styles.empty() ? end_style : layout.run_styles.front();
  layout.first_face = first_style.face;
  layout.first_size = first_style.size;

  // Built last from the paragraph's resolved properties and the first run's look; `number` is only
  // used by automatic-number bullets.
  layout.bullet = build_bullet(db, context, *layout.properties, *first_run_properties, font_scale,
                               request.color_override, number);
  return layout;
}

}  // namespace vantrel::text
