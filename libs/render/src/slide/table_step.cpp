// Tables are not drawn yet: a table paints nothing and reports no bounds.
#include "slide/shape_draw.hpp"

namespace vantrel::render {

std::optional<core::Rect> draw_table(RasterContext&, const model::Presentation&, const model::StyleContext&,
                                     const model::Table&, const core::Affine&, double, double,
                                     const SlideDrawContext&, bool) {
  return std::nullopt;
}

}  // namespace vantrel::render
