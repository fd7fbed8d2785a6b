// The finishing pass over a read presentation: geometry for shapes that have
// none of their own, the text anchor of ordinary shapes, the header and footer
// texts gathered from the slides, and the embedded fonts.
#pragma once
#include <optional>
#include <vector>

#include "vantrel/model/document_info.hpp"
#include "vantrel/model/presentation.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

// visitor(shape) for each shape in order, a group's children right after the group.
template <class Visitor>
void walk_shapes_mut(std::vector<model::Shape>& shapes, Visitor&& visitor) {
  for (model::Shape& shape : shapes) {
    visitor(shape);
    if (auto* children = model::group_children(shape)) walk_shapes_mut(*children, visitor);
  }
}

// A shape without geometry gets the preset "rect".
void default_rect_geometry(model::Shape& shape);
// An ordinary shape's anchor: ctr becomes unset, unset becomes t.
void normalize_nonplaceholder_text_flag(model::Shape& shape);

// Masters, then layout placeholders from their master placeholders, slide
// placeholders from their layout or master placeholders, then "rect" for
// every shape still without geometry in slides and layouts.
void fill_in_geometry(model::Presentation& presentation);
// Masters with their layouts, then slides.
void normalize_anchors(model::Presentation& presentation);
model::HeaderFooter gather_header_footer(const model::Presentation& presentation);

// The embeddedFontLst of the presentation root, its font parts registered as media.
std::vector<model::EmbeddedFont> read_embedded_fonts(ReadContext& ctx, const PartContext& part,
                                                     const XmlElement& root);
// One face of an embedded font: the part its r:id names, when 1 byte to the
// limit long.
std::optional<std::uint32_t> register_embedded_font_part(const XmlElement& embedded_font, const PartContext& part,
                                                         ReadContext& ctx, std::string_view face);

}  // namespace vantrel::pptx
