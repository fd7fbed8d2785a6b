#include "read/reader_steps.hpp"

namespace vantrel::pptx {

std::vector<model::Comment> read_slide_comments(ReadContext&, const PartContext&, const PartContext&) { return {}; }

}  // namespace vantrel::pptx
