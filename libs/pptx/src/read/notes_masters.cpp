#include "read/reader_steps.hpp"

namespace vantrel::pptx {

void read_notes_and_handout_masters(ReadContext&, const PartContext&, const XmlElement&, model::Presentation&) {}

}  // namespace vantrel::pptx
