#include "read/reader_steps.hpp"

namespace vantrel::pptx {

void read_media_nodes(const XmlElement&, ShapeReadState&, std::vector<model::Shape>&) {}

}  // namespace vantrel::pptx
