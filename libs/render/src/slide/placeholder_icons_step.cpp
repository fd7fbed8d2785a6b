// Media and placeholder icons are not drawn yet.
#include "slide/shape_draw.hpp"

namespace vantrel::render {

void draw_media_placeholder_icon(RasterContext&, bool, const core::Rect&) {}

void draw_placeholder_icon(RasterContext&, model::PlaceholderType, const core::Rect&) {}

}  // namespace vantrel::render
