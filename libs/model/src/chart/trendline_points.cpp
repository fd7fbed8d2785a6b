// The trendline values that widen a value axis. Trendline fitting is not
// built yet, so no series has a curve and nothing widens.
#include <vector>

#include "vantrel/model/chart.hpp"

namespace vantrel::model {

std::vector<double> series_trendline_points(const ChartSeries& /*series*/, bool /*scatter*/) { return {}; }

}  // namespace vantrel::model
