#include "read/reader_steps.hpp"

namespace vantrel::pptx {

std::vector<model::AnimationEffect> read_timing(ShapeReadState&, const XmlElement&, const std::vector<model::Shape>&) {
  return {};
}

}  // namespace vantrel::pptx
