// The contact sheet of column, bar and waterfall charts: one frame per
// kind, with titles, legends, axes, gridlines and value labels.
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
using chart_sheet::series;

// Each chart on the sheet gets the four quarter categories unless the chart replaces them, as the
// waterfall does.
model::Chart chart(Kind kind, std::string title, std::vector<model::ChartSeries> list) {
  return chart_sheet::chart(kind, std::move(title), std::move(list), {"Q1", "Q2", "Q3", "Q4"});
}

// Builds seven charts, one per bar kind. The three shared series are copied into each chart, so an
// edit to one chart leaves the others unchanged.
std::vector<model::Chart> sheet_charts() {
  const std::vector<model::ChartSeries> three = {series("North", {12, 18, 15, 22}), series("South", {8, 11, 14, 9}),
                                                 series("West", {5, 9, 7, 12})};
  std::vector<model::Chart> charts;
  model::Chart clustered = chart(Kind::ColumnClustered, "Clustered columns", three);
  clustered.show_values = true;
  clustered.value_axis_title = "Units";
  clustered.category_axis_title = "Quarter";
  charts.push_back(clustered);
  model::Chart stacked = chart(Kind::ColumnStacked, "Stacked columns", three);
  // West's Q2 becomes -4, so one stacked column has a segment below the axis.
  stacked.series[2].values[1] = -4;
  stacked.minor_gridlines = true;
  charts.push_back(stacked);
  model::Chart percent = chart(Kind::ColumnPercentStacked, "Percent columns", three);
  percent.legend_position = "r";
  charts.push_back(percent);
  model::Chart bars = chart(Kind::BarClustered, "Clustered bars", {three[0], three[1]});
  bars.show_values = true;
  // The outline is added to the second series only, so the sheet shows bars with and without an
  // outline.
  bars.series[1].line = model::Line{};
  bars.series[1].line->fill = model::SolidFill{model::rgb_color(model::pack_rgba(40, 40, 40, 255))};
  charts.push_back(bars);
  model::Chart stacked_bars = chart(Kind::BarStacked, "Stacked bars", three);
  stacked_bars.legend_position = "t";
  charts.push_back(stacked_bars);
  model::Chart percent_bars = chart(Kind::BarPercentStacked, "Percent bars", three);
  // Only category index 2 of the first series gets the dkUpDiag pattern in red on white; its other
  // points keep the series paint.
  percent_bars.series[0].data_points = {{2, model::PatternFill{"dkUpDiag", model::rgb_color(model::pack_rgba(200, 60, 30, 255)),
                                                               model::rgb_color(model::OPAQUE_WHITE)}}};
  charts.push_back(percent_bars);
  model::Chart waterfall = chart(Kind::Waterfall, "Waterfall", {series("Cash", {40, -12, 25, -8, 45})});
  waterfall.categories = {"Start", "Costs", "Sales", "Tax", "End"};
  // Five categories match the five Cash values; index 4, "End", is drawn as a subtotal.
  waterfall.subtotal_indices = {4};
  waterfall.show_values = true;
  charts.push_back(waterfall);
  return charts;
}

TEST(BarChartsGolden, ColumnsBarsAndWaterfall) {
  // Compares the seven charts built above with the stored golden named "bar_charts".
  chart_sheet::expect_sheet_matches_golden("bar_charts", sheet_charts(), 240, 180, 4);
}

}  // namespace
}  // namespace vantrel::render
