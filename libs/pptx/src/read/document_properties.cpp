#include "read/reader_steps.hpp"

namespace vantrel::pptx {

void read_document_properties(ReadContext&, std::span<const Relationship>, model::Presentation&) {}

}  // namespace vantrel::pptx
