// The parts a chart part relates to (styles, colours, embedded workbooks),
// kept with its chart. None are collected yet: both lists are empty.
#include "vantrel/pptx/chart_reader.hpp"

namespace vantrel::pptx {

ChartSidecarLists collect_chart_sidecar_parts(ReadContext& /*ctx*/, std::string_view /*chart_part*/) { return {}; }

}  // namespace vantrel::pptx
