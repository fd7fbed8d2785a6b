#include "read/reader_steps.hpp"

namespace vantrel::pptx {

std::optional<model::Transition> read_transition(ReadContext&, const PartContext&, const XmlElement&) {
  return std::nullopt;
}

}  // namespace vantrel::pptx
