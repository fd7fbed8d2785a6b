// The warp of a shape's text body: its effective warp preset and adjust
// values measured in the text rectangle.
#include "text_draw/text_warp.hpp"

#include "vantrel/model/inheritance.hpp"

namespace vantrel::render {

std::optional<geom::MeasuredGuides> text_warp_for_shape(const model::StyleContext& style, const model::Shape& shape,
                                                        const core::Rect& box) {
  const model::BodyProperties body = model::effective_body_properties(style, shape);
  if (!body.warp_preset) return std::nullopt;
  return geom::build_text_warp(*body.warp_preset, body.warp_adjust, box);
}

}  // namespace vantrel::render
