#include "read/reader_steps.hpp"

namespace vantrel::pptx {

void read_custom_shows(ReadContext&, const PartContext&, const XmlElement&, model::Presentation&) {}

}  // namespace vantrel::pptx
