// Colour definitions are not read yet: every glyph of a colour face is drawn
// by its outline.
#include "text_draw/color_glyph.hpp"

namespace vantrel::render {

bool draw_color_glyph(RasterContext&, const fonts::FaceHandle&, std::uint32_t, const core::Affine&, double,
                      model::PackedColor, double) {
  return false;
}

}  // namespace vantrel::render
