// The DrawingML property readers: each turns one property element into the
// document model's record, keeping colours symbolic and pictures as media
// ids. Reading never fails: missing or malformed markup gives the record's
// defaults, and input beyond each list's limit is ignored.
//
//  read_color, read_first_color            srgbClr ... sysClr with their transforms
//  read_fill_element, read_fill            noFill, solidFill, gradFill, blipFill, pattFill, grpFill
//  read_gradient_fill, read_pattern_fill   the two fills charts and effects read directly
//  read_blip_reference                     r:embed (else r:link) to a registered media id
//  read_blip_fill                          a picture fill: picture, colour effects, crop, mode
//  read_line, read_line_end                ln, headEnd, tailEnd
//  read_effect_list, read_shadow           effectLst and its shadows
//  read_hyperlink_action                   hlinkClick, hlinkHover, hlinkMouseOver
//  read_run_properties                     rPr, endParaRPr, defRPr
//  read_paragraph_properties               pPr and lvlNpPr, with the level and default run properties
//  read_list_style                         lstStyle and the masters' text styles
//  plain_paragraphs_text                   the plain text of a body's paragraphs
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "vantrel/model/color.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/model/hyperlink.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

// ---- Colours ----

// One colour element; none when its local name is not one of the six colour elements.
std::optional<model::Color> read_color(const XmlElement& element);
// The first child element that read_color turns into a colour.
std::optional<model::Color> read_first_color(const XmlElement& element);

// ---- Media references ----

// The media id of the element's r:embed, else of its r:link; the target is
// registered in the read context's media registry on first use.
std::optional<std::uint32_t> read_blip_reference(ReadContext& ctx, const PartContext& part,
                                                 const XmlElement& element);

// ---- Fills ----

// None when the element is not a fill element; a picture fill without a
// usable picture gives NoFill.
std::optional<model::Fill> read_fill_element(ReadContext& ctx, const PartContext& part, const XmlElement& element);
// The fill of the first child that is a fill element.
std::optional<model::Fill> read_fill(ReadContext& ctx, const PartContext& part, const XmlElement& parent);
model::GradientFill read_gradient_fill(const XmlElement& grad_fill);
model::PatternFill read_pattern_fill(const XmlElement& patt_fill);

// A blipFill element; none without a blip child or when its picture does not resolve.
std::optional<model::BlipFill> read_blip_fill(ReadContext& ctx, const PartContext& part, const XmlElement& blip_fill);

// ---- Lines ----

model::Line read_line(ReadContext& ctx, const PartContext& part, const XmlElement& ln);
model::LineEnd read_line_end(const XmlElement& element);

// ---- Effects ----

// Glow, fill overlay, shadows, reflection and soft edge; the 3-D settings stay unset.
model::EffectList read_effect_list(const XmlElement& effect_lst);
// outerShdw, innerShdw or prstShdw; `inner` selects the default alignment.
model::Shadow read_shadow(const XmlElement& element, bool inner);

// ---- Hyperlinks ----

// None when the action is not one this reader knows or its target does not resolve.
std::optional<model::HyperlinkAction> read_hyperlink_action(ReadContext& ctx, const PartContext& part,
                                                            const XmlElement& element);

// ---- Text properties ----

model::RunProperties read_run_properties(ReadContext& ctx, const PartContext& part, const XmlElement& element);

// What one paragraph-properties element states: the properties (their
// default_run left empty), its lvl attribute and its defRPr, each when present.
struct ParagraphPropertiesRead {
  model::ParagraphProperties properties;
  std::optional<std::uint8_t> level;  // lvl clamped to 0..8
  std::optional<model::RunProperties> default_run;
};

ParagraphPropertiesRead read_paragraph_properties(ReadContext& ctx, const PartContext& part,
                                                  const XmlElement& element);
// The lvl1pPr ... lvl9pPr children of an element, one level each.
model::ListStyle read_list_style(ReadContext& ctx, const PartContext& part, const XmlElement& element);

// ---- Plain text ----

// The text of the `p` children of a text body: the `t` text of each
// paragraph's runs and fields, a `br` as a line feed, one line feed between
// paragraphs. White space between elements, as indented markup holds it,
// is not text.
std::string plain_paragraphs_text(const XmlElement& body);

}  // namespace vantrel::pptx
