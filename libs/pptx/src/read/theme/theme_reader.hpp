// The theme part reader: a theme part's root becomes a complete Theme, every
// piece the part lacks or spells wrongly keeping the default theme's value.
#pragma once
#include <optional>
#include <span>
#include <string>

#include "vantrel/model/theme.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

model::Theme read_theme(ReadContext& ctx, const PartContext& part, const XmlElement& root);

// majorFont or minorFont; null gives the empty collection.
model::FontCollection read_font_collection(const XmlElement* element);
// None without a script attribute.
std::optional<model::ScriptFont> read_script_font(const XmlElement& element);

// The objectDefaults and extraClrSchemeLst children without relationship
// references, as fragments concatenated in document order.
std::string collect_theme_other_children(std::span<const XmlNode> children, const PartContext& part);

}  // namespace vantrel::pptx
