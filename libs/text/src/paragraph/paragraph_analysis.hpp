// What laying out a paragraph finds before it shapes, none of which depends
// on the text size: its characters, embedding levels, scripts, grapheme
// clusters and faces. An autofit search lays one body out at many scales;
// it keeps each paragraph's analysis from its first pass for the others.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "paragraph/paragraph_text.hpp"
#include "vantrel/text/body_layout.hpp"
#include "vantrel/text/paragraph_layout.hpp"
#include "vantrel/text/script.hpp"

namespace vantrel::text {

struct ParagraphAnalysis {
  // What the analysis was made from; a paragraph whose text or runs differ
  // is analysed anew.
  std::string text;
  std::vector<std::uint64_t> char_runs;
  std::u32string chars;
  std::vector<std::size_t> offsets;
  std::vector<std::uint8_t> levels;
  std::vector<CharScript> scripts;
  std::vector<std::pair<std::size_t, std::size_t>> graphemes;
  std::vector<std::uint8_t> grapheme_starts;
  std::vector<std::uint64_t> char_faces;
  std::vector<fonts::FaceHandle> faces;
  // The glyphs of each shaping segment of the last pass.
  std::vector<KeptSegment> segments;
};

// A slot per paragraph of a body, up to the last one laid out in full, filled
// as the paragraphs are first laid out.
using BodyAnalysis = std::vector<std::optional<ParagraphAnalysis>>;

// shape_paragraph, reusing and filling `kept` when it is given.
std::vector<ShapedChar> shape_paragraph_kept(fonts::FontDb& db, const model::StyleContext& context,
                                             std::string_view text, std::span<const std::uint64_t> char_runs,
                                             std::span<const RunStyle> run_styles,
                                             std::vector<fonts::FaceHandle>& faces, bool rtl,
                                             VerticalMode vertical_mode, std::optional<ParagraphAnalysis>* kept);

// build_paragraph_layout with the paragraph's effective properties given
// (effective_paragraph_properties), reusing and filling `kept` when it is given.
ParagraphLayout build_paragraph_layout_kept(fonts::FontDb& db, const model::StyleContext& context,
                                            const model::Shape& shape, const model::TextBody& body, std::size_t index,
                                            model::ParagraphPropertiesHandle properties, double font_scale,
                                            const TextLayoutRequest& request, std::optional<std::uint32_t> number,
                                            VerticalMode vertical_mode, std::optional<ParagraphAnalysis>* kept);

// layout_text_body_pass, reusing and filling the body's analysis when it is given.
LaidOutText layout_text_body_pass_kept(fonts::FontDb& db, const model::StyleContext& context,
                                       const model::Shape& shape, const model::TextBody& body,
                                       const model::BodyProperties& body_properties, const TextLayoutRequest& request,
                                       double font_scale, double spacing_reduction, TextBudget& text_budget,
                                       BodyAnalysis* analysis);

}  // namespace vantrel::text
