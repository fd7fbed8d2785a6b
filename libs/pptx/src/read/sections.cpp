#include "read/reader_steps.hpp"

namespace vantrel::pptx {

void read_sections(ReadContext&, const PartContext&, const XmlElement&, const SlideIdsBySldId&, model::Presentation&) {}

}  // namespace vantrel::pptx
