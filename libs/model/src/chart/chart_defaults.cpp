// The two default constructors of the chart model; the defaults themselves
// are the records' member initialisers.
#include "vantrel/model/chart.hpp"

namespace vantrel::model {

Chart default_chart() { return Chart{}; }

ErrorBars default_error_bars() { return ErrorBars{}; }

}  // namespace vantrel::model
