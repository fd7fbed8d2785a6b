#include "read/reader_steps.hpp"

namespace vantrel::pptx {

void read_carried_parts(ReadContext&, std::span<const Relationship>, const PartContext&, model::Presentation&) {}

}  // namespace vantrel::pptx
