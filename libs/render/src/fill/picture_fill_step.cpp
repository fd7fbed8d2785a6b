// Picture fills are not drawn yet: the step paints nothing.
#include "fill/picture_fill_step.hpp"

namespace vantrel::render {

void draw_picture_fill(RasterContext&, const model::Presentation&, const model::BlipFill&, const core::Rect&,
                       const core::Affine&, std::optional<double>) {}

}  // namespace vantrel::render
