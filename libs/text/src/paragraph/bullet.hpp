// The bullet of a paragraph: its text and style from the paragraph's bullet
// settings and its first run.
#pragma once
#include <cstdint>
#include <optional>

#include "vantrel/fonts/font_db.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/text/paragraph_layout.hpp"

namespace vantrel::text {

// None for no bullet, buNone and picture bullets. `first_run` is the
// effective properties of the paragraph's first run (of its end mark when it
// has no runs); `number` the paragraph's automatic number.
std::optional<BulletLayout> build_bullet(fonts::FontDb& db, const model::StyleContext& context,
                                         const model::ParagraphProperties& properties,
                                         const model::RunProperties& first_run, double font_scale,
                                         std::optional<model::PackedColor> color_override,
                                         std::optional<std::uint32_t> number);

}  // namespace vantrel::text
