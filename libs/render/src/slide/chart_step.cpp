// Charts are not drawn yet: a chart frame paints nothing.
#include "slide/shape_draw.hpp"

namespace vantrel::render {

void render_chart(RasterContext&, const model::StyleContext&, const model::Chart&, const core::Affine&, double,
                  double) {}

}  // namespace vantrel::render
