// The chart-extension reader: parts that give no chart, the layout table and
// the chart kind, data entries and their dimensions, point lists, layout
// settings, titles, legends and labels, the part's and the reading's
// budgets, hostile parts, frames sharing one chart, and the corpus decks.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "read/chart/chartex_readers.hpp"
#include "read_presentation_test_util.hpp"
#include "vantrel/pptx/chart_reader.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::pptx {
namespace {

using model::PlotKind;
namespace kind = model::shape_kind;

// Serves both as the namespace of the parts written here and as the graphicData uri that marks a
// frame as a chart-extension frame.
constexpr std::string_view kChartexUri = "http://schemas.microsoft.com/office/drawing/2014/chartex";

// A chart-extension part: `data` inside chartData, `region` inside
// plotAreaRegion, `chart` inside chart before the plot area.
std::string chartex_part(std::string_view data, std::string_view region, std::string_view chart = "") {
  // chartex_part("", "") still writes chartData, chart, plotArea and plotAreaRegion, only empty.
  // That is how the no-data cases differ from a missing element.
  return R"(<cx:chartSpace xmlns:cx=")" + std::string(kChartexUri) + R"("><cx:chartData>)" + std::string(data) +
         "</cx:chartData><cx:chart>" + std::string(chart) + "<cx:plotArea><cx:plotAreaRegion>" +
         std::string(region) + "</cx:plotAreaRegion></cx:plotArea></cx:chart></cx:chartSpace>";
}

// `attributes` must begin with a space, as in R"( hidden="1")". `inner` goes into the series
// element, where dataId, tx, dataLabels and layoutPr are placed.
std::string series(std::string_view layout, std::string_view inner = "", std::string_view attributes = "") {
  return R"(<cx:series layoutId=")" + std::string(layout) + "\"" + std::string(attributes) + ">" +
         std::string(inner) + "</cx:series>";
}

std::string data(std::string_view id, std::string_view inner) {
  // An empty id writes no attribute, for the cases that test the default id "0".
  const std::string id_attr = id.empty() ? "" : " id=\"" + std::string(id) + "\"";
  return "<cx:data" + id_attr + ">" + std::string(inner) + "</cx:data>";
}

// One lvl with a pt per text, indexed from 0.
std::string lvl(std::initializer_list<std::string_view> texts, std::string_view attributes = "") {
  std::string xml = "<cx:lvl" + std::string(attributes) + ">";
  std::size_t idx = 0;
  // Indices count from 0 in the given order, so lvl({"1", "2"}) writes idx 0 and idx 1.
  for (std::string_view t : texts) xml += "<cx:pt idx=\"" + std::to_string(idx++) + "\">" + std::string(t) + "</cx:pt>";
  return xml + "</cx:lvl>";
}

// dim("numDim", "val", lvl({"1"})) writes a numDim of type val holding that level.
std::string dim(std::string_view element, std::string_view type, std::string_view levels) {
  return "<cx:" + std::string(element) + " type=\"" + std::string(type) + "\">" + std::string(levels) + "</cx:" +
         std::string(element) + ">";
}

std::string repeat(std::string_view text, std::size_t n) {
  std::string out;
  out.reserve(text.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += text;
  return out;
}

// Reads with the caller's budgets, so a test can preset them and then see what was spent.
std::optional<model::Chart> read_chartex(std::string_view xml, ChartReadingBudgets& budgets) {
  return read_chartex_part(std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()), budgets);
}

std::optional<model::Chart> read_chartex(std::string_view xml) {
  ChartReadingBudgets budgets;
  return read_chartex(xml, budgets);
}

// A failed read still records a test failure but returns a default chart, so the expectations that
// follow have something to run on.
model::Chart chartex_of(std::string_view xml) {
  auto chart = read_chartex(xml);
  EXPECT_TRUE(chart.has_value()) << xml;
  return chart ? std::move(*chart) : model::default_chart();
}

using Values = std::vector<std::optional<double>>;
using Texts = std::vector<std::string>;

// Data id "0" with a two-point val dimension. Any series without a dataId finds it.
const std::string kValData = data("0", dim("numDim", "val", lvl({"1", "2"})));

TEST(ChartexPart, PartsThatGiveNoChart) {
  const std::string region = series("waterfall");
  // In order: an unterminated root, a wrong root element, a part without chartData, one without
  // chart, a chart without plotArea, and a plotArea without plotAreaRegion.
  const std::vector<std::string> parts{
      "<cx:chartSpace",
      R"(<cx:space xmlns:cx="c"><cx:chartData/><cx:chart><cx:plotArea><cx:plotAreaRegion/></cx:plotArea></cx:chart></cx:space>)",
      R"(<cx:chartSpace xmlns:cx="c"><cx:chart><cx:plotArea><cx:plotAreaRegion>)" + region +
          "</cx:plotAreaRegion></cx:plotArea></cx:chart></cx:chartSpace>",
      R"(<cx:chartSpace xmlns:cx="c"><cx:chartData>)" + kValData + "</cx:chartData></cx:chartSpace>",
      R"(<cx:chartSpace xmlns:cx="c"><cx:chartData>)" + kValData + "</cx:chartData><cx:chart/></cx:chartSpace>",
      R"(<cx:chartSpace xmlns:cx="c"><cx:chartData>)" + kValData +
          "</cx:chartData><cx:chart><cx:plotArea/></cx:chart></cx:chartSpace>",
      // Unknown or missing layouts, even on a hidden series, and even after a good one.
      chartex_part(kValData, region + series("bubble")),
      chartex_part(kValData, series("pie", "", R"( hidden="1")") + region),
      chartex_part(kValData, "<cx:series/>"),
      // A shown series naming missing data, or any data when there is none.
      chartex_part(kValData, series("waterfall", R"(<cx:dataId val="1"/>)")),
      chartex_part("", region),
      // Nothing gives the chart a kind.
      chartex_part(kValData, ""),
      chartex_part(kValData, series("waterfall", "", R"( hidden="true")")),
  };
  // Each of these parts must read as no chart.
  for (const std::string& part : parts) EXPECT_FALSE(read_chartex(part).has_value()) << part;
  // A hidden series naming missing data is passed over before its data is looked for.
  EXPECT_TRUE(read_chartex(chartex_part("", series("funnel", "", R"( hidden="1")") + series("paretoLine"))));
}

TEST(ChartexPart, LayoutsGiveTheChartKind) {
  struct Case {
    std::string region;
    PlotKind kind;
    std::size_t series;
  };
  const std::string hidden = R"( hidden="1")";
  // Trace: a paretoLine makes the chart Pareto in either order, and even when hidden, and it is
  // never counted among the series. A hidden treemap is not counted either. With treemap and
  // sunburst both shown, the later sunburst gives the kind and there are two series.
  const std::vector<Case> cases{
      {series("clusteredColumn") + series("paretoLine"), PlotKind::Pareto, 1},
      {series("paretoLine") + series("clusteredColumn"), PlotKind::Pareto, 1},
      {series("treemap", "", hidden) + series("sunburst"), PlotKind::Sunburst, 1},
      {series("treemap") + series("sunburst"), PlotKind::Sunburst, 2},
      {series("sunburst") + series("paretoLine", "", hidden), PlotKind::Pareto, 1},
      {series("boxWhisker"), PlotKind::BoxWhisker, 1},
      {series("waterfall"), PlotKind::Waterfall, 1},
      {series("funnel"), PlotKind::Funnel, 1},
      {series("regionMap"), PlotKind::RegionMap, 1},
  };
  for (const Case& c : cases) {
    const model::Chart chart = chartex_of(chartex_part(kValData, c.region));
    EXPECT_EQ(chart.plot_kind, c.kind) << c.region;
    EXPECT_EQ(chart.series.size(), c.series) << c.region;
    // Each series takes its kind from the chart.
    EXPECT_EQ(chart.series.front().plot_kind, PlotKind::AsChart);
  }
  // A lone pareto line needs no data and keeps no series or categories.
  const model::Chart pareto = chartex_of(chartex_part("", series("paretoLine")));
  EXPECT_EQ(pareto.plot_kind, PlotKind::Pareto);
  EXPECT_TRUE(pareto.series.empty());
  EXPECT_TRUE(pareto.categories.empty());
  // Gridlines for the kinds on cartesian axes, varied colours for 22 to 25.
  const std::vector<std::pair<std::string, std::pair<bool, bool>>> flags{
      {"clusteredColumn", {true, false}}, {"waterfall", {true, true}},  {"funnel", {false, true}},
      {"sunburst", {false, true}},        {"regionMap", {false, false}},
  };
  for (const auto& [layout, expected] : flags) {
    const model::Chart chart = chartex_of(chartex_part(kValData, series(layout)));
    EXPECT_EQ(chart.major_gridlines, expected.first) << layout;
    EXPECT_EQ(chart.vary_colors, expected.second) << layout;
  }
}

TEST(ChartexPart, SeriesFindTheirData) {
  // No dataId, or one without val, reads "0"; a data element without id is "0".
  for (const std::string& inner : {std::string(), std::string("<cx:dataId/>")}) {
    // data("", …) writes a data element without an id, and `inner` is either no dataId or one
    // without val.
    const model::Chart chart = chartex_of(chartex_part(data("", dim("numDim", "val", lvl({"7"}))), series("waterfall", inner)));
    ASSERT_EQ(chart.series.size(), 1u);
    EXPECT_EQ(chart.series[0].values, Values{7.0});
  }
  // A later data element with the same id replaces the earlier one.
  const model::Chart replaced = chartex_of(chartex_part(
      data("5", dim("numDim", "val", lvl({"1"}))) + data("5", dim("numDim", "val", lvl({"2"}))),
      series("waterfall", R"(<cx:dataId val="5"/>)")));
  // Data "5" is found only through the series' dataId val.
  EXPECT_EQ(replaced.series.at(0).values, Values{2.0});

  // Which numeric dimension gives the values, and its format code.
  struct Case {
    std::string dims;
    Values values;
  };
  // From the expected values: val is taken over size, size over colorVal, colorVal over x, and Z
  // over both y and x. Of two val dimensions, the later one wins.
  const std::vector<Case> cases{
      {dim("numDim", "size", lvl({"1"})) + dim("numDim", "val", lvl({"2"})), {2.0}},
      {dim("numDim", "colorVal", lvl({"3"})) + dim("numDim", "size", lvl({"1"})), {1.0}},
      {dim("numDim", "x", lvl({"4"})) + dim("numDim", "colorVal", lvl({"3"})), {3.0}},
      {dim("numDim", "y", lvl({"5"})) + dim("numDim", "Z", lvl({"6"})) + dim("numDim", "x", lvl({"4"})), {6.0}},
      {dim("numDim", "val", lvl({"1"})) + dim("numDim", "val", lvl({"9"})), {9.0}},
      {dim("numDim", "val", lvl({"1", "x", " 2 ", "inf"})), {1.0, std::nullopt, 2.0, std::nullopt}},
      {dim("strDim", "cat", lvl({"a"})), {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(chartex_of(chartex_part(data("0", c.dims), series("waterfall"))).series.at(0).values, c.values) << c.dims;
  const model::Chart formatted = chartex_of(
      chartex_part(data("0", dim("numDim", "val", lvl({"1"}, R"( formatCode="0.0%")"))), series("waterfall")));
  EXPECT_EQ(formatted.series.at(0).label_format, "0.0%");
  // Without a formatCode, label_format stays unset.
  EXPECT_EQ(chartex_of(chartex_part(kValData, series("waterfall"))).series.at(0).label_format, std::nullopt);
}

TEST(ChartexPart, Categories) {
  struct Case {
    std::string dims;
    Texts categories;
    std::vector<Texts> levels;
  };
  // A numeric cat keeps its text as written. A strDim of type x is ignored whichever comes first.
  // The first lvl gives the categories and each further lvl adds one entry of category_levels. A
  // sparse lvl pads with "". A formula without points gives no categories.
  const std::vector<Case> cases{
      {dim("numDim", "cat", lvl({"1", "2.5"})), {"1", "2.5"}, {}},
      {dim("strDim", "x", lvl({"x"})) + dim("strDim", "cat", lvl({"c"})), {"c"}, {}},
      {dim("strDim", "cat", lvl({"c"})) + dim("strDim", "x", lvl({"x"})), {"c"}, {}},
      {dim("strDim", "cat", lvl({"a", "b"}) + lvl({"g"}) + lvl({"h", "i"})), {"a", "b"}, {{"g"}, {"h", "i"}}},
      {dim("strDim", "cat", "<cx:lvl><cx:pt idx=\"2\">c</cx:pt></cx:lvl>"), {"", "", "c"}, {}},
      {dim("strDim", "cat", "<cx:f>A1</cx:f>"), {}, {}},
  };
  for (const Case& c : cases) {
    const model::Chart chart = chartex_of(chartex_part(data("0", c.dims + dim("numDim", "val", lvl({"1"}))),
                                                       series("treemap")));
    EXPECT_EQ(chart.categories, c.categories) << c.dims;
    EXPECT_EQ(chart.category_levels, c.levels) << c.dims;
  }
  // The first series with categories gives them; one without leaves the choice to later ones.
  const model::Chart chart = chartex_of(chartex_part(
      data("0", dim("numDim", "val", lvl({"1"}))) + data("1", dim("strDim", "cat", lvl({"b"}))) +
          data("2", dim("strDim", "cat", lvl({"c"}))),
      series("funnel") + series("funnel", R"(<cx:dataId val="1"/>)") + series("funnel", R"(<cx:dataId val="2"/>)")));
  EXPECT_EQ(chart.categories, Texts{"b"});
  // Deeper levels than the limit are not read.
  const model::Chart deep = chartex_of(chartex_part(data("0", dim("strDim", "cat", repeat(lvl({"x"}), 20))),
                                                    series("sunburst")));
  EXPECT_EQ(deep.category_levels.size(), limits::kMaxChartexCategoryLevels);
}

TEST(ChartexPart, PointLists) {
  // The budget is charged by the length of each list returned, starting here at 10.
  std::uint64_t budget = 10;
  auto points = [&](std::string_view pts) {
    const auto tree = build_element_tree("<lvl>" + std::string(pts) + "</lvl>");
    EXPECT_TRUE(tree.ok());
    return tree.ok() ? chart::read_chartex_points(tree.value(), budget) : Texts{};
  };
  // idx 2 makes a list of three entries, so 10 − 3 = 7.
  EXPECT_EQ(points(R"(<pt idx="2">c</pt>)"), (Texts{"", "", "c"}));
  EXPECT_EQ(budget, 7u);
  // Missing or unreadable idx is 0, a later pt wins, the whole text content counts.
  EXPECT_EQ(points(R"(<pt>a</pt><pt idx="x">b</pt><pt idx="1"><r>d</r>e</pt>)"), (Texts{"b", "de"}));
  EXPECT_EQ(budget, 5u);
  // Indices at or beyond what the budget allows are skipped; nothing kept charges nothing.
  EXPECT_EQ(points(R"(<pt idx="5">z</pt><pt idx="-1">n</pt>)"), (Texts{"n"}));
  // idx 4 with 4 left is skipped, and the empty list leaves 4.
  EXPECT_EQ(points(R"(<pt idx="4">z</pt>)"), Texts{});
  EXPECT_EQ(budget, 4u);
  // Only as many pt as the budget allows are looked at.
  EXPECT_EQ(points(R"(<pt idx="0"/><pt idx="1"/><pt idx="2"/><pt idx="3"/><pt idx="0">late</pt>)").at(0), "");
  EXPECT_EQ(budget, 0u);
  // With nothing left, nothing is read.
  EXPECT_EQ(points(R"(<pt idx="0">a</pt>)"), Texts{});

  const auto subtotals = build_element_tree(
      R"(<subtotals><idx val="3"/><idx/><idx val="-2"/><idx val="9999999999"/><idx val="1.9"/><idx val="x"/></subtotals>)");
  ASSERT_TRUE(subtotals.ok());
  // From the expected list: 3 stays 3; a missing val gives 0; "-2" and "x" are skipped; 9999999999
  // clamps to the 32-bit maximum; 1.9 becomes 1.
  EXPECT_EQ(chart::collect_u32_vals(subtotals.value()), (std::vector<std::uint64_t>{3, 0, 4'294'967'295, 1}));
}

TEST(ChartexPart, LayoutSettings) {
  auto layout = [](std::string_view inner) { return "<cx:layoutPr>" + std::string(inner) + "</cx:layoutPr>"; };
  struct Case {
    std::string binning;
    std::optional<std::uint32_t> count;
    std::optional<double> size;
  };
  // Zero or negative counts and sizes give nothing, as do "inf" and " 2" with its leading space. A
  // count beyond 32 bits clamps to the 32-bit maximum.
  const std::vector<Case> cases{
      {R"(<cx:binCount val="0"/><cx:binSize val="-1"/>)", std::nullopt, std::nullopt},
      {R"(<cx:binSize val="0"/>)", std::nullopt, std::nullopt},
      {R"(<cx:binCount val="12"/><cx:binSize val="2.5"/>)", 12u, 2.5},
      {R"(<cx:binCount val="-3"/><cx:binSize val="inf"/>)", std::nullopt, std::nullopt},
      {R"(<cx:binCount val="99999999999"/><cx:binSize val=" 2"/>)", 4'294'967'295u, std::nullopt},
  };
  for (const Case& c : cases) {
    const model::Chart chart = chartex_of(
        chartex_part(kValData, series("clusteredColumn", layout("<cx:binning>" + c.binning + "</cx:binning>"))));
    EXPECT_EQ(chart.bin_count, c.count) << c.binning;
    EXPECT_EQ(chart.bin_size, c.size) << c.binning;
  }
  // Only the exact lowercase "inclusive" sets quartile_inclusive. A different case, "exclusive" or
  // a missing attribute all leave it false.
  for (const auto& [statistics, inclusive] : std::vector<std::pair<std::string, bool>>{
           {R"(<cx:statistics quartileMethod="inclusive"/>)", true},
           {R"(<cx:statistics quartileMethod="Inclusive"/>)", false},
           {R"(<cx:statistics quartileMethod="exclusive"/>)", false},
           {R"(<cx:statistics/>)", false}}) {
    EXPECT_EQ(chartex_of(chartex_part(kValData, series("boxWhisker", layout(statistics)))).quartile_inclusive,
              inclusive)
        << statistics;
  }
  // A later series overwrites what it states and leaves the rest.
  const model::Chart chart = chartex_of(chartex_part(
      kValData,
      series("waterfall", layout(R"(<cx:subtotals><cx:idx val="1"/></cx:subtotals><cx:binning><cx:binCount val="4"/></cx:binning>)")) +
          series("waterfall", layout(R"(<cx:subtotals><cx:idx val="0"/><cx:idx val="2"/></cx:subtotals>)")) +
          series("waterfall", layout(R"(<cx:statistics quartileMethod="inclusive"/>)"))));
  // The second series' subtotal list replaces the first one. The bin count, stated only by the
  // first series, stays, and the third series adds the quartile method.
  EXPECT_EQ(chart.subtotal_indices, (std::vector<std::uint64_t>{0, 2}));
  EXPECT_EQ(chart.bin_count, 4u);
  EXPECT_TRUE(chart.quartile_inclusive);
}

TEST(ChartexPart, TitleLegendNamesAndLabels) {
  struct Case {
    std::string chart;
    std::optional<std::string> title, legend;
  };
  // An empty title, or one whose text is empty, reads "Chart Title". The v text wins over the
  // formula. A legend without pos reads "t", and a chart without a legend reads none.
  const std::vector<Case> cases{
      {"", std::nullopt, std::nullopt},
      {R"(<cx:title/><cx:legend/>)", "Chart Title", "t"},
      {R"(<cx:title><cx:tx><cx:txData><cx:v></cx:v></cx:txData></cx:tx></cx:title><cx:legend pos="r"/>)", "Chart Title", "r"},
      {R"(<cx:title><cx:tx><cx:txData><cx:f>A1</cx:f><cx:v>Sales</cx:v></cx:txData></cx:tx></cx:title>)", "Sales",
       std::nullopt},
  };
  for (const Case& c : cases) {
    const model::Chart chart = chartex_of(chartex_part(kValData, series("funnel"), c.chart));
    EXPECT_EQ(chart.title, c.title) << c.chart;
    EXPECT_EQ(chart.legend_position, c.legend) << c.chart;
  }
  const model::Chart chart = chartex_of(chartex_part(
      kValData, series("funnel", R"(<cx:tx><cx:txData><cx:f>A1</cx:f><cx:v>North</cx:v></cx:txData></cx:tx><cx:dataLabels hidden="1"/>)") +
                    series("funnel", "<cx:tx/>") + series("funnel", R"(<cx:dataLabels hidden="0"/>)")));
  ASSERT_EQ(chart.series.size(), 3u);
  EXPECT_EQ(chart.series[0].name, "North");
  // An empty tx gives an empty name.
  EXPECT_EQ(chart.series[1].name, "");
  // hidden="1" gives override 0, no dataLabels gives 2, and hidden="0" gives 1. show_values is
  // true with these three series, and false below where the only series hides its labels.
  EXPECT_EQ(chart.series[0].show_values_override, 0);
  EXPECT_EQ(chart.series[1].show_values_override, 2);
  EXPECT_EQ(chart.series[2].show_values_override, 1);
  EXPECT_TRUE(chart.show_values);
  const model::Chart hidden = chartex_of(chartex_part(kValData, series("funnel", R"(<cx:dataLabels hidden="1"/>)")));
  EXPECT_EQ(hidden.series.at(0).show_values_override, 0);
  EXPECT_FALSE(hidden.show_values);
  // The part's text is kept starting from its root element.
  ASSERT_NE(hidden.part_text, nullptr);
  EXPECT_TRUE(hidden.part_text->starts_with("<cx:chartSpace"));
}

TEST(ChartexPart, PartBudgets) {
  // The data budget: ten data elements of 100,000 points spend it, later ones read empty.
  std::string datas;
  // Each data element holds one pt at idx 99999, which makes a 100,000-point list.
  for (int i = 0; i < 11; ++i)
    datas += data(std::to_string(i), dim("numDim", "val", R"(<cx:lvl><cx:pt idx="99999">1</cx:pt></cx:lvl>)"));
  const auto tree = build_element_tree("<chartData>" + datas + "</chartData>");
  ASSERT_TRUE(tree.ok());
  std::uint64_t budget = limits::kChartexDataPointBudget;
  const chart::ChartexData read = chart::collect_chartex_data(tree.value(), budget);
  // The tenth list, id "9", is still read whole. That brings the budget to zero, so the eleventh
  // finds nothing left.
  EXPECT_EQ(read.at("9").numeric_dimensions.at("val").values.size(), 100'000u);
  EXPECT_TRUE(read.at("10").numeric_dimensions.empty());
  EXPECT_EQ(budget, 0u);

  // The series budget: values are cut to what is left, categories are copied whole.
  const std::string values = dim("numDim", "val", R"(<cx:lvl><cx:pt idx="99999">1</cx:pt></cx:lvl>)");
  const std::string cats = dim("strDim", "cat", R"(<cx:lvl><cx:pt idx="99999">c</cx:pt></cx:lvl>)");
  ChartReadingBudgets reading;
  // Nine series on data 0, one on data 1 (which has categories as well as values), and one more on
  // data 0.
  const auto chart = read_chartex(chartex_part(data("0", values) + data("1", cats + values),
                                               repeat(series("waterfall"), 9) + series("waterfall", R"(<cx:dataId val="1"/>)") +
                                                   series("waterfall")),
                                  reading);
  ASSERT_TRUE(chart.has_value());
  ASSERT_EQ(chart->series.size(), 11u);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(chart->series[i].values.size(), 100'000u);
  EXPECT_EQ(chart->series[9].values.size(), 100'000u);
  EXPECT_EQ(chart->categories.size(), 100'000u);
  EXPECT_TRUE(chart->series[10].values.empty());
  // Trace: ten value lists of 100,000 plus 100,000 categories charge 1,100,000 points. The
  // eleventh series, left without values, still costs one unit of the series budget.
  EXPECT_EQ(reading.points, limits::kChartPointReadingBudget - 1'100'000);
  EXPECT_EQ(reading.series, limits::kChartSeriesReadingBudget - 11);
}

TEST(ChartexPart, ReadingBudgets) {
  const std::string part = chartex_part(
      data("0", dim("strDim", "cat", lvl({"a", "b", "c"}) + lvl({"x", "y"})) + dim("numDim", "val", lvl({"1", "2", "3", "4"}))),
      repeat(series("boxWhisker"), 3));
  testsupport::LogCapture log;
  // Values are cut to what the reading has left, then the categories.
  ChartReadingBudgets points{.points = 6};
  const auto cut = read_chartex(part, points);
  ASSERT_TRUE(cut.has_value());
  ASSERT_EQ(cut->series.size(), 3u);
  EXPECT_EQ(cut->series[0].values.size(), 4u);
  EXPECT_EQ(cut->categories, (Texts{"a", "b"}));
  EXPECT_EQ(cut->category_levels, (std::vector<Texts>{{}}));
  EXPECT_TRUE(cut->series[1].values.empty());
  EXPECT_EQ(points.points, 0u);
  EXPECT_TRUE(points.spent);
  // Once the series budget is spent later series are passed over, but the part is still a chart.
  ChartReadingBudgets series{.series = 1};
  const auto few = read_chartex(part, series);
  ASSERT_TRUE(few.has_value());
  EXPECT_EQ(few->series.size(), 1u);
  // With no series budget, no series is read and nothing is charged from points. The kind still
  // comes from the layouts.
  ChartReadingBudgets none{.series = 0};
  const auto empty = read_chartex(part, none);
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->plot_kind, PlotKind::BoxWhisker);
  EXPECT_TRUE(empty->series.empty());
  EXPECT_EQ(none.points, limits::kChartPointReadingBudget);
  std::size_t warnings = 0;
  // The log is shared by the three reads above, and this warning appears three times in it.
  for (const std::string& message : log.messages()) warnings += message == "pptx: chart data budget spent";
  EXPECT_EQ(warnings, 3u);
}

TEST(ChartexPart, HostilePartStaysBounded) {
  // 64 data elements whose value and category levels each reach 100,000
  // points, and 1,000 series naming them in turn.
  const std::string far_level = R"(<cx:lvl><cx:pt idx="99999">7</cx:pt></cx:lvl>)";
  std::string datas;
  // 64 data elements, each with a val dimension, 17 category levels and 62 size dimensions, and
  // every list holding 100,000 points.
  for (std::size_t i = 0; i < 64; ++i)
    datas += data(std::to_string(i), dim("numDim", "val", far_level) + dim("strDim", "cat", repeat(far_level, 17)) +
                                         repeat(dim("numDim", "size", far_level), 62));
  std::string region;
  // 1,100 series cycling through the 64 data ids.
  for (std::size_t i = 0; i < 1'100; ++i)
    region += series("boxWhisker", "<cx:dataId val=\"" + std::to_string(i % 64) + "\"/>");
  ChartReadingBudgets reading;
  const auto chart = read_chartex(chartex_part(datas, region), reading);
  ASSERT_TRUE(chart.has_value());
  // The series count stops at kMaxChartexSeries.
  EXPECT_EQ(chart->series.size(), limits::kMaxChartexSeries);
  std::uint64_t kept = chart->categories.size();
  for (const auto& level : chart->category_levels) kept += level.size();
  for (const model::ChartSeries& s : chart->series) kept += s.values.size();
  // Categories, their levels and the values kept add up to exactly kChartexSeriesPointBudget, and
  // that is also what the reading was charged.
  EXPECT_EQ(kept, limits::kChartexSeriesPointBudget);
  EXPECT_EQ(limits::kChartPointReadingBudget - reading.points, kept);

  // 100,000 dense points read by 1,000 series: ten of them get values.
  std::string dense = "<cx:lvl>";
  for (int i = 0; i < 100'000; ++i) dense += "<cx:pt idx=\"" + std::to_string(i) + "\">" + std::to_string(i) + "</cx:pt>";
  dense += "</cx:lvl>";
  const model::Chart many = chartex_of(chartex_part(data("0", dim("numDim", "val", dense)), repeat(series("waterfall"), 1'000)));
  std::size_t with_values = 0;
  for (const model::ChartSeries& s : many.series) with_values += !s.values.empty();
  // Each reading series takes all 100,000 values, so ten of them exhaust the series point budget
  // and the rest read empty.
  EXPECT_EQ(with_values, 10u);
  // The values run in index order up to the last point.
  EXPECT_EQ(many.series.front().values.back(), 99'999.0);
}

std::string chartex_frame(std::string_view rel_id) {
  // A small chart-extension graphicFrame whose chart element points at rel_id.
  return R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="4" name="C"/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr>)"
         R"(<p:xfrm><a:off x="0" y="0"/><a:ext cx="12700" cy="12700"/></p:xfrm><a:graphic><a:graphicData uri=")" +
         std::string(kChartexUri) + R"("><cx:chart xmlns:cx="c" r:id=")" + std::string(rel_id) +
         R"("/></a:graphicData></a:graphic></p:graphicFrame>)";
}

// Collects the chart of every chart shape, slide by slide and in shape order.
std::vector<std::shared_ptr<const model::Chart>> charts_of(const model::Presentation& presentation) {
  std::vector<std::shared_ptr<const model::Chart>> charts;
  for (const auto& slide : presentation.slides)
    for (const model::Shape& shape : slide->shapes)
      if (const auto* chart = std::get_if<kind::Chart>(&shape.kind)) charts.push_back(chart->chart);
  return charts;
}

TEST(ChartexPart, FramesShareOneChart) {
  testsupport::DeckBuilder deck;
  // rId2 and rId3 name one part by a relative and an absolute path, and the second slide names it
  // again.
  deck.add_slide(chartex_frame("rId2") + chartex_frame("rId3"),
                 {{"rId2", "chart", "../charts/chartEx1.xml"}, {"rId3", "chart", "/ppt/charts/chartEx1.xml"}});
  deck.add_slide(chartex_frame("rId2"), {{"rId2", "chart", "../charts/chartEx1.xml"}});
  deck.set_part("ppt/charts/chartEx1.xml", chartex_part(kValData, series("waterfall")));
  const auto result = read_presentation(deck.build());
  ASSERT_TRUE(result.ok());
  const auto charts = charts_of(result.value().presentation);
  ASSERT_EQ(charts.size(), 3u);
  EXPECT_EQ(charts[0]->plot_kind, PlotKind::Waterfall);
  // All three frames, across two slides, get one shared chart object.
  EXPECT_EQ(charts[0], charts[1]);
  EXPECT_EQ(charts[0], charts[2]);
}

TEST(ChartexPart, CorpusDecksReadTheirChartExtensionFrames) {
  // The corpus decks are looked up under the shared folder. A deck that is absent skips the test
  // instead of failing it.
  const std::filesystem::path folder = std::filesystem::path(VANTREL_SHARED_DIR) / "corpus" / "open-xml-sdk";
  const std::vector<std::pair<std::string, PlotKind>> decks{{"Of16-01.pptx", PlotKind::Waterfall},
                                                            {"Of16-02.pptx", PlotKind::BoxWhisker}};
  for (const auto& [name, expected] : decks) {
    if (!std::filesystem::exists(folder / name)) GTEST_SKIP() << "no corpus deck " << name;
    std::ifstream in(folder / name, std::ios::binary);
    // The whole deck file is read as bytes and passed to read_presentation.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto result = read_presentation(bytes);
    ASSERT_TRUE(result.ok()) << name;
    const auto charts = charts_of(result.value().presentation);
    // Each deck holds one chart-extension frame, and its chart must have a first series with
    // values.
    ASSERT_EQ(charts.size(), 1u) << name;
    EXPECT_EQ(charts[0]->plot_kind, expected) << name;
    EXPECT_FALSE(charts[0]->series.empty()) << name;
    EXPECT_FALSE(charts[0]->series[0].values.empty()) << name;
  }
}

}  // namespace
}  // namespace vantrel::pptx
