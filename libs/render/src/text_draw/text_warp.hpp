// Warped text: the warp of a shape's text body built for its text rectangle,
// and laid-out text drawn through it.
#pragma once
#include <optional>
#include <span>

#include "text_draw/text_draw.hpp"

namespace vantrel::render {

// A text body's warp built for a rectangle. Warps are not built yet, so it
// carries nothing.
struct TextWarpMap {};

// The warp of the shape's effective body properties for the rectangle; none
// until warps are built.
std::optional<TextWarpMap> text_warp_for_shape(const model::StyleContext& style, const model::Shape& shape,
                                               const core::Rect& box);

// Draws the laid-out text through the warp.
void draw_warped_text(RasterContext& context, const TextResources& resources, const text::LaidOutText& laid,
                      const core::Rect& box, const core::Affine& transform,
                      std::span<const ParagraphOverride> overrides, const TextWarpMap& warp);

}  // namespace vantrel::render
