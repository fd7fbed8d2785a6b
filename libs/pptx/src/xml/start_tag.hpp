// Turning one start tag reported by the tokenizer into an element.
#pragma once
#include <string>
#include <vector>

#include "vantrel/pptx/xml.hpp"
#include "xml/tokenizer.hpp"

namespace vantrel::pptx::xml {

// Reused buffers, so that a tag costs no allocation beyond the element's own.
struct StartTagScratch {
  std::vector<XmlAttribute> attributes;
  std::string value;
};

// The element of a start tag or empty-element tag: its name (invalid UTF-8
// replaced by U+FFFD) and its attributes in document order, no children.
XmlElement start_tag_to_element(const Token& tag, StartTagScratch& scratch);

}  // namespace vantrel::pptx::xml
