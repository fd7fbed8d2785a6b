#include "read/reader_steps.hpp"

namespace vantrel::pptx {

void read_show_properties(ReadContext&, const PartContext&, model::Presentation&) {}

}  // namespace vantrel::pptx
