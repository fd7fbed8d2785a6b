// A contact sheet of the line-like, pie, doughnut, scatter, bubble, radar,
// stock and surface charts and a combination of columns with a line on a
// secondary axis, each in its own frame, compared with its golden.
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
using Values = std::vector<std::optional<double>>;
using chart_sheet::series;

// A chart with the categories Q1, Q2 and so on.
model::Chart chart(Kind kind, std::string title, std::vector<model::ChartSeries> list, std::size_t categories = 5) {
  // Builds the names Q1 up to Q<categories>; with categories = 0 the list stays empty, as for the
  // scatter and bubble charts, whose points take their positions from x_values instead.
  std::vector<std::string> names;
  for (std::size_t i = 0; i < categories; ++i) names.push_back("Q" + std::to_string(i + 1));
  return chart_sheet::chart(kind, std::move(title), std::move(list), std::move(names));
}

// The order here is the layout order: chart i lands in column i % 4 and row i / 4 of the sheet, so
// the fourteen charts fill four rows of a 960 by 720 point slide.
std::vector<model::Chart> sheet_charts() {
  std::vector<model::Chart> charts;
  // The empty third value of A puts a gap in its line.
  charts.push_back(chart(Kind::Line, "Line", {series("A", {3, 5, std::nullopt, 6, 4}), series("B", {1, 2, 4, 3, 5})}));
  model::Chart markers =
      chart(Kind::LineMarkers, "Markers", {series("A", {2, 4, 3, 6, 5}), series("B", {5, 3, 4, 2, 3})});
  // Only B is smoothed, so one frame shows a straight and a smoothed line side by side.
  markers.series[1].smooth = true;
  charts.push_back(markers);
  charts.push_back(
      chart(Kind::LineStacked, "Stacked line", {series("A", {1, 2, 3, 2, 1}), series("B", {2, 2, 1, 3, 2})}));
  charts.push_back(chart(Kind::Area, "Area", {series("A", {4, 6, 5, 7, 6}), series("B", {2, 3, 1, 2, 4})}));
  charts.push_back(
      chart(Kind::AreaStacked, "Stacked area", {series("A", {2, 3, 2, 4, 3}), series("B", {1, 2, 3, 1, 2})}));
  model::Chart pie = chart(Kind::Pie, "Pie", {series("S", {1, 1, 2, 3, 1})});
  pie.show_values = true;
  pie.legend_position = "r";
  charts.push_back(pie);
  // Four values with four categories, so every slice has a name Q1 to Q4.
  model::Chart doughnut = chart(Kind::Doughnut, "Doughnut", {series("S", {4, 3, 2, 1})}, 4);
  doughnut.legend_position = "r";
  charts.push_back(doughnut);
  model::ChartSeries scatter = series("XY", {1, 3, 2, 5, 4});
  scatter.x_values = {0.5, 1.5, 2, 3.5, 4};
  // No category names; the five points are placed by their x values, which are unevenly spaced.
  charts.push_back(chart(Kind::Scatter, "Scatter", {scatter}, 0));
  model::ChartSeries bubble = series("Bubbles", {2, 4, 3, 5});
  bubble.x_values = {1, 2, 3, 4};
  // Sizes from 1 to 100 give a hundredfold range between the smallest and largest bubble.
  bubble.bubble_sizes = {1, 100, 10, 50};
  charts.push_back(chart(Kind::Bubble, "Bubble", {bubble}, 0));
  model::Chart radar = chart(Kind::Radar, "Radar", {series("A", {4, 7, 5, 8, 6}), series("B", {6, 3, 7, 4, 5})});
  radar.series[0].marker_symbol = "circle";
  // Values are switched on for B alone, so only one of the two radar series carries labels.
  radar.series[1].show_values_override = 1;
  charts.push_back(radar);
  charts.push_back(
      chart(Kind::RadarFilled, "Filled radar", {series("A", {4, 7, 5, 8, 6}), series("B", {6, 3, 7, 4, 5})}));
  // In every category High is the largest and Low the smallest of the four; Close is above Open in
  // Q1, Q2 and Q5 and below it in Q3 and Q4, so the up-down bars show both directions.
  model::Chart stock = chart(Kind::Stock, "Stock",
                             {series("Open", {5, 6, 7, 6, 5}), series("High", {8, 9, 9, 8, 7}),
                              series("Low", {3, 4, 5, 4, 3}), series("Close", {6, 7, 5, 5, 6})});
  stock.up_down_bars = true;
  stock.legend_position.reset();
  charts.push_back(stock);
  charts.push_back(chart(Kind::Surface, "Surface", {series("A", {3, 4, 6, 5, 7}), series("B", {1, 3, 2, 4, 3})}));
  // Each series has its own plot kind; Share runs from 0.2 to 0.6 and is shown on a secondary axis
  // formatted "0%", not on the axis that holds Sales from 20 to 45.
  model::Chart combo = chart(Kind::Combo, "Combo",
                             {series("Sales", {20, 35, 30, 45, 40}, Kind::ColumnClustered),
                              series("Share", {0.2, 0.45, 0.35, 0.6, 0.5}, Kind::Line)});
  combo.series[1].secondary_axis = true;
  combo.secondary_axis_format = "0%";
  charts.push_back(combo);
  return charts;
}

TEST(ChartKindsGolden, LinesPiesRadarsAndStocks) {
  // Frames of 240 by 180 points, four to a row.
  chart_sheet::expect_sheet_matches_golden("chart_kinds_lines", sheet_charts(), 240, 180, 4);
}

}  // namespace
}  // namespace vantrel::render
