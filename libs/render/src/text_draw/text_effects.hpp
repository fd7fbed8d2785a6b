// The shadow and glow passes of laid-out text: one blurred layer per run and
// pass, clipped to what the blur can reach and paid from the slide's blur
// budget; a run the budget cannot pay is drawn without its effect.
#pragma once
#include <span>

#include "text_draw/text_draw.hpp"

namespace vantrel::render {

// Draws every run's outer shadow, then every run's glow, under the frame
// transform `frame`.
void draw_text_effect_passes(RasterContext& context, const TextResources& resources, const text::LaidOutText& laid,
                             const core::Affine& frame, std::span<const ParagraphOverride> overrides);

}  // namespace vantrel::render
