// The contact sheet of trendlines and error bars: a line chart with one
// trendline of each kind and their labels, a scatter chart with a polynomial
// trendline and y error bars, a column chart with error bars of each value
// type, and a horizontal bar chart with error bars and a trendline.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart_sheet.hpp"
#include "shape_draw_test_support.hpp"
#include "vantrel/model/chart.hpp"

namespace vantrel::render {
namespace {

using Kind = model::PlotKind;
using TK = model::TrendlineKind;
using chart_sheet::series;

model::Chart chart(Kind kind, std::string title, std::vector<model::ChartSeries> list) {
  return chart_sheet::chart(kind, std::move(title), std::move(list), {"A", "B", "C", "D", "E", "F"});
}

model::ChartTrendline trendline(TK kind, bool equation, bool r_squared) {
  model::ChartTrendline t;
  t.kind = kind;
  t.display_equation = equation;
  t.display_r_squared = r_squared;
  return t;
}

model::ErrorBars error_bars(std::string type, double value) {
  model::ErrorBars bars = model::default_error_bars();
  bars.value_type = std::move(type);
  bars.value = value;
  return bars;
}

std::vector<model::Chart> sheet_charts() {
  std::vector<model::Chart> charts;

  // Six trendlines over one rising series, two of them labelled.
  model::ChartSeries growth = series("Growth", {2, 3.5, 5, 8, 12, 17});
  growth.trendlines = {trendline(TK::Linear, true, true), trendline(TK::Exponential, true, false),
                       trendline(TK::Logarithmic, false, false), trendline(TK::Polynomial, false, false),
                       trendline(TK::Power, false, false), trendline(TK::MovingAverage, false, false)};
  growth.trendlines[0].forward = 1;
  growth.trendlines[3].order = 3;
  growth.trendlines[5].period = 2;
  charts.push_back(chart(Kind::LineMarkers, "Trendlines", {growth}));

  // Scattered points along a curve, a fitted parabola and y error bars.
  model::ChartSeries measured = series("Measured", {9, 4.2, 2.4, 1.2, 3.3, 6.5});
  measured.x_values = {0.5, 1.5, 2.5, 3.5, 4.5, 5.5};
  model::ChartTrendline parabola = trendline(TK::Polynomial, true, true);
  parabola.order = 2;
  measured.trendlines = {parabola};
  measured.error_bars = error_bars("fixedVal", 1);
  model::Chart scatter = chart(Kind::Scatter, "Scatter", {measured});
  scatter.categories.clear();
  charts.push_back(scatter);

  // One series per error value type, with and without caps.
  std::vector<model::ChartSeries> typed = {series("Fixed", {10, 14, 12, 16, 13, 15}),
                                           series("Percent", {8, 11, 9, 13, 10, 12}),
                                           series("Deviation", {6, 9, 7, 10, 8, 11}),
                                           series("Error", {12, 15, 13, 17, 14, 16}),
                                           series("Custom", {9, 12, 10, 14, 11, 13})};
  typed[0].error_bars = error_bars("fixedVal", 2);
  typed[1].error_bars = error_bars("percentage", 20);
  typed[2].error_bars = error_bars("stdDev", 1);
  typed[3].error_bars = error_bars("stdErr", 1);
  typed[3].error_bars->end_caps = false;
  typed[4].error_bars = error_bars("cust", 0);
  typed[4].error_bars->plus_values = {1, 2, 3, 1, 2, 3};
  typed[4].error_bars->minus_values = {3, 2, 1};
  typed[4].error_bars->bar_type = "both";
  model::Chart columns = chart(Kind::ColumnClustered, "Error bars", typed);
  columns.legend_position = "b";
  charts.push_back(columns);

  // Horizontal bars: error bars across, a trendline with values along x.
  model::ChartSeries sales = series("Sales", {4, 7, 6, 9, 11, 10});
  sales.error_bars = error_bars("percentage", 10);
  sales.trendlines = {trendline(TK::Linear, true, false)};
  model::ChartSeries costs = series("Costs", {3, 5, 4, 6, 7, 6});
  costs.error_bars = error_bars("fixedVal", 1);
  costs.error_bars->bar_type = "plus";
  charts.push_back(chart(Kind::BarClustered, "Horizontal", {sales, costs}));
  return charts;
}

TEST(TrendlineGolden, TrendlinesAndErrorBars) {
  chart_sheet::expect_sheet_matches_golden("trendline_charts", sheet_charts(), 320, 240, 2);
}

}  // namespace
}  // namespace vantrel::render
