// Pie and doughnut charts are not drawn yet.
#include "chart/chart_draw.hpp"

namespace vantrel::render {

void draw_pie_chart(ChartDrawContext&) {}

}  // namespace vantrel::render
