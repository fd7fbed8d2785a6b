// Custom data of shapes and slides. The tags parts that custDataLst names are
// not imported: every element reads as carrying no tags.
#include "vantrel/pptx/shape_reader.hpp"

namespace vantrel::pptx {

std::vector<model::CustomerDataTag> read_customer_data(ReadContext& /*ctx*/, const PartContext& /*part*/,
                                                       const XmlElement& /*element*/) {
  return {};
}

}  // namespace vantrel::pptx
