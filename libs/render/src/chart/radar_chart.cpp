// Radar charts are not drawn yet.
#include "chart/chart_draw.hpp"

namespace vantrel::render {

void draw_radar_chart(ChartDrawContext&) {}

}  // namespace vantrel::render
