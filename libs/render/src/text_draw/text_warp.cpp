// No warp is built yet: text_warp_for_shape gives none, so warped bodies are
// drawn plain and draw_warped_text is not reached.
#include "text_draw/text_warp.hpp"

namespace vantrel::render {

std::optional<TextWarpMap> text_warp_for_shape(const model::StyleContext&, const model::Shape&, const core::Rect&) {
  return std::nullopt;
}

void draw_warped_text(RasterContext&, const TextResources&, const text::LaidOutText&, const core::Rect&,
                      const core::Affine&, std::span<const ParagraphOverride>, const TextWarpMap&) {}

}  // namespace vantrel::render
