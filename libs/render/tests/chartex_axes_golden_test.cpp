// A contact sheet of the chart-extension layouts drawn on cartesian axes: a
// histogram, a pareto chart and a box-and-whisker chart, each in its own
// frame, compared with its golden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_sheet.hpp"
#include "vantrel/model/chart.hpp"

namespace vantrel::render {
namespace {

using Kind = model::PlotKind;
using Values = std::vector<std::optional<double>>;
using chart_sheet::chart;
using chart_sheet::series;

std::vector<model::Chart> sheet_charts() {
  std::vector<model::Chart> charts;

  // Exam scores in five bins of ten points.
  model::Chart scores = chart(Kind::Histogram, "Histogram",
                              {series("Scores", {52, 57, 61, 64, 66, 68, 71, 72, 74, 75, 77, 79, 81, 83, 86, 88,
                                                 91, 95, std::nullopt})},
                              {});
  scores.bin_size = 10;
  scores.legend_position.reset();
  charts.push_back(scores);

  // Repair times in four bins, sorted down, with the cumulative share.
  model::Chart repairs = chart(Kind::Pareto, "Pareto",
                               {series("Repairs", {1, 2, 2, 3, 3, 3, 4, 4, 5, 6, 9, 11, 14, 15, 18, 22, 25, 31})}, {});
  repairs.bin_count = 4;
  charts.push_back(repairs);

  // Two series over three groups, with an outlier each.
  const std::vector<std::string> groups = {"Q1", "Q1", "Q1", "Q1", "Q1", "Q1", "Q2", "Q2", "Q2",
                                           "Q2", "Q2", "Q2", "Q3", "Q3", "Q3", "Q3", "Q3", "Q3"};
  model::Chart boxes = chart(
      Kind::BoxWhisker, "Box and whisker",
      {series("North", {12, 15, 17, 18, 21, 40, 14, 16, 19, 22, 24, 26, 9, 11, 13, 15, 16, 2}),
       series("South", {10, 12, 13, 15, 16, 18, 20, 23, 25, 27, 30, 45, 15, 17, 18, 19, 21, 24})},
      groups);
  boxes.legend_position = "b";
  charts.push_back(boxes);
  return charts;
}

TEST(ChartexAxesGolden, HistogramParetoAndBoxWhisker) {
  chart_sheet::expect_sheet_matches_golden("chartex_axis_charts", sheet_charts(), 320, 240, 3);
}

}  // namespace
}  // namespace vantrel::render
