// A contact sheet of the chart-extension layouts without axes: a funnel, a
// flat and a grouped treemap, a flat and a levelled sunburst and a region
// map, each in its own frame, compared with its golden.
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

// Each chart has one unnamed series and no legend.
model::Chart chart(Kind kind, std::string title, Values values, std::vector<std::string> categories) {
  model::Chart c = model::default_chart();
  c.plot_kind = kind;
  c.title = std::move(title);
  model::ChartSeries series;
  series.values = std::move(values);
  c.series.push_back(std::move(series));
  c.categories = std::move(categories);
  c.legend_position.reset();
  return c;
}

std::vector<model::Chart> sheet_charts() {
  std::vector<model::Chart> charts;
  // Offers has no value, so one funnel row is empty.
  charts.push_back(chart(Kind::Funnel, "Funnel", {120, 95, 70, std::nullopt, 22},
                         {"Visits", "Leads", "Trials", "Offers", "Sales"}));
  model::Chart flat = chart(Kind::Treemap, "Treemap", {6, 6, 4, 3, 2, 2, 1}, {"A", "B", "C", "D", "E", "F", "G"});
  flat.show_values = true;
  charts.push_back(flat);
  model::Chart grouped = chart(Kind::Treemap, "Grouped treemap", {5, 3, 2, 6, 4, 3, 1},
                               {"France", "Spain", "Italy", "Japan", "India", "Brazil", "Peru"});
  // One outer level over the seven countries, with names only at positions 0, 3 and 5.
  grouped.category_levels = {{"Europe", "", "", "Asia", "", "Americas", ""}};
  charts.push_back(grouped);
  charts.push_back(chart(Kind::Sunburst, "Sunburst", {1, 1, 2, 3}, {"North", "East", "South", "West"}));
  model::Chart rings = chart(Kind::Sunburst, "Levelled sunburst", {4, 2, 3, 5, 1, 2, 3},
                             {"a", "b", "c", "d", "e", "f", "g"});
  // Two outer levels over the seven leaves, which makes the rings of the levelled sunburst.
  rings.category_levels = {{"Q1", "", "Q2", "", "Q3", "Q4", ""}, {"H1", "", "", "", "H2", "", ""}};
  charts.push_back(rings);
  // Tromso has no value, while show_values labels the other regions.
  model::Chart region = chart(Kind::RegionMap, "Region map", {12, 30, std::nullopt, 18, 45, 7},
                              {"Oslo", "Bergen", "Tromso", "Bodo", "Molde", "Alta"});
  region.show_values = true;
  charts.push_back(region);
  return charts;
}

TEST(ChartexGolden, FunnelsTreemapsSunburstsAndRegionMaps) {
  // Six frames of 320 by 240 points, three to a row, so the sheet is two rows high.
  chart_sheet::expect_sheet_matches_golden("chartex_layouts", sheet_charts(), 320, 240, 3);
}

}  // namespace
}  // namespace vantrel::render
