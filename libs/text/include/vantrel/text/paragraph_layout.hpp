// The paragraph builder: one paragraph of a text body becomes a
// ParagraphLayout (effective properties, run styles, shaped characters,
// bullet, first and end-of-paragraph faces and sizes), ready for line
// breaking; and the automatic-numbering rule the body layout applies to its
// paragraphs in order to find the number each one shows.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/fonts/face.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/text/laid_out_text.hpp"
#include "vantrel/text/paragraph_shaping.hpp"
#include "vantrel/text/run_style.hpp"

namespace vantrel::text {

struct BulletLayout {
  std::string text;
  RunStyle style;
};

struct ParagraphLayout {
  // The effective paragraph properties, without their default run
  // properties; paragraphs of one layout pass that resolve alike share one copy.
  model::ParagraphPropertiesHandle properties;
  std::optional<BulletLayout> bullet;
  std::vector<ShapedChar> chars;
  std::vector<RunStyle> run_styles;
  std::vector<fonts::FaceHandle> faces;
  fonts::FaceHandle first_face;
  fonts::FaceHandle end_face;
  double first_size = 18.0;
  double end_size = 18.0;
  bool rtl = false;
  std::uint8_t level = 0;  // as stored in the model, not clamped
};

// Levels of automatic numbering kept by the layout pass of one body.
inline constexpr std::size_t NUMBERING_LEVELS = 9;
// The automatic-numbering counters of one body's layout pass: per level, the
// count so far and the start value it counts from; all zero at the start.
struct NumberingCounters {
  std::array<std::uint32_t, NUMBERING_LEVELS> counts{};
  std::array<std::uint32_t, NUMBERING_LEVELS> starts{};
};

// Lays out paragraph `index` of `body`: run styles at `font_scale` (with the
// request's colour override), the text of every run (fields through the
// request's resolver), shaping, the bullet and the first and end styles.
// `number` is the paragraph's automatic number (next_paragraph_number). An
// index past the last paragraph gives the empty layout.
ParagraphLayout build_paragraph_layout(fonts::FontDb& db, const model::StyleContext& context,
                                       const model::Shape& shape, const model::TextBody& body, std::size_t index,
                                       double font_scale, const TextLayoutRequest& request,
                                       std::optional<std::uint32_t> number, VerticalMode vertical_mode);

// Gives the style a fallback face when its own face does not cover the
// (non-empty) text: one covering all of it, in the style, when one is
// installed, else the fallback chain's.
void face_for_bullet_text(fonts::FontDb& db, RunStyle& style, std::string_view text);

// True when the paragraph's runs hold a character as stored (a line break
// counts as one, a field by its stored text).
bool paragraph_has_text(const model::Paragraph& paragraph);

// The automatic-numbering rule, applied by the body layout to every
// paragraph in document order with the paragraph's effective bullet: updates
// the counters and gives the number the paragraph shows, none when its bullet
// is not an automatic number.
std::optional<std::uint32_t> next_paragraph_number(NumberingCounters& counters, const model::Paragraph& paragraph,
                                                   const std::optional<model::Bullet>& bullet);

}  // namespace vantrel::text
