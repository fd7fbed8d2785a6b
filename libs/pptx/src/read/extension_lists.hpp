// Extension lists kept as XML text: those of masters, layouts and slides, and
// the presentation's, whose section list and references are left out.
#pragma once
#include <optional>
#include <span>
#include <string>

#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

// Appends the fragment of each element child, in order; texts are passed over.
void collect_ext_fragments(std::span<const XmlNode> remaining, const PartContext& part, std::string& text);

// The root's extLst as the fragments of its element children; none without
// an extLst or when it holds any relationship reference.
std::optional<std::string> read_part_extension_xml(const XmlElement& root, const PartContext& part);

// The fragments of the children named `local` (ext) of the presentation's
// extLst, without the section list's and those holding a relationship reference.
std::string collect_presentation_ext_text(std::span<const XmlNode> children, std::string_view local,
                                          const PartContext& part);

}  // namespace vantrel::pptx
