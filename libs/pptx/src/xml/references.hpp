// References and attribute values: the five predefined entities and
// character references, and the XML 1.0 normalisation of attribute values.
#pragma once
#include <string>
#include <string_view>

#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx::xml {

// Appends what the reference "&name;" stands for and answers true; answers
// false (appending nothing) for an unknown entity or a bad character reference.
bool append_reference(std::string_view name, std::string& out);

// The value of an attribute from the raw text between its quotes: TAB, LF, CR
// and CR LF become one space and references are replaced; when anything fails
// the raw text is kept, invalid UTF-8 replaced by U+FFFD.
XmlString normalize_attribute_value(std::string_view raw, std::string& scratch);

// The text with invalid UTF-8 sequences replaced by U+FFFD.
XmlString lossy_name(std::string_view bytes);

}  // namespace vantrel::pptx::xml
