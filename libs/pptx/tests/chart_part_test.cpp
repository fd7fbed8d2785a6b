// The chart part reader: what gives no chart, style, title, legend, the
// kind table, group settings, the combination rule, the series caps and the
// text size and colour searches.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chart_test_util.hpp"
#include "vantrel/testsupport/xml_indent.hpp"

namespace vantrel::pptx {
namespace {

using model::PlotKind;
using testing::bar_group;
using testing::chart_of;
using testing::chart_part;
using testing::read_chart;
using testing::ser;

// Appends text n times into a buffer reserved up front; n = 0 gives an empty string.
std::string repeat(const std::string& text, std::size_t n) {
  std::string out;
  out.reserve(text.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += text;
  return out;
}

// None of these gives a chart: text that is not XML, a root named chartSpaceX, a plot area with no
// c:chart around it, an empty c:chart, axes and a series with no chart-type group, and an unknown
// group element.
TEST(ChartPart, PartsThatGiveNoChart) {
  const std::vector<std::string> parts{
      "not xml <",
      R"(<c:chartSpaceX xmlns:c="c"><c:chart><c:plotArea><c:barChart/></c:plotArea></c:chart></c:chartSpaceX>)",
      R"(<c:chartSpace xmlns:c="c"><c:plotArea><c:barChart/></c:plotArea></c:chartSpace>)",
      R"(<c:chartSpace xmlns:c="c"><c:chart/></c:chartSpace>)",
      chart_part("<c:valAx><c:axId val=\"1\"/></c:valAx><c:catAx><c:axId val=\"2\"/></c:catAx>" + ser()),
      chart_part("<c:fancyChart>" + ser() + "</c:fancyChart>"),
  };
  for (const std::string& part : parts) EXPECT_FALSE(read_chart(part).has_value()) << part;
  // A well-formed bar group with one series reads, as a baseline for the failures above.
  const auto chart = read_chart(chart_part(bar_group(ser())));
  ASSERT_TRUE(chart.has_value());
  EXPECT_EQ(chart->series.size(), 1u);
  // A chart's own choice inside markup-compatibility alternates stands as its group.
  const auto alternate = read_chart(
      R"(<c:chartSpace xmlns:c="c" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"><c:chart><c:plotArea>)"
      R"(<mc:AlternateContent><mc:Fallback><c:pieChart/></mc:Fallback></mc:AlternateContent></c:plotArea></c:chart></c:chartSpace>)");
  ASSERT_TRUE(alternate.has_value());
  // The pie chart inside mc:Fallback becomes the chart's kind.
  EXPECT_EQ(alternate->plot_kind, PlotKind::Pie);
}

TEST(ChartPart, Style) {
  // Only "+7" reads as 7; a decimal, a leading space, a negative value, a missing element and a
  // value past 32 bits all leave the style at 2.
  const std::vector<std::pair<std::string, std::uint32_t>> cases{
      {R"(<c:style val="+7"/>)", 7}, {R"(<c:style val="7.0"/>)", 2}, {R"(<c:style val=" 7"/>)", 2},
      {R"(<c:style val="-1"/>)", 2}, {"", 2},                         {R"(<c:style val="4294967296"/>)", 2},
  };
  // The third argument of chart_part places the element in the chart space, outside c:chart.
  for (const auto& [space, style] : cases)
    EXPECT_EQ(chart_of(chart_part(bar_group(ser()), "", space)).style, style) << space;
}

TEST(ChartPart, Titles) {
  // A series named by a literal value, used below to see when its name becomes the title.
  const std::string named = ser(R"(<c:tx><c:v>Sales</c:v></c:tx>)");
  struct Case {
    std::string plot, chart;
    std::optional<std::string> title;
  };
  // An empty title gives "Chart Title" unless autoTitleDeleted is 1; rich paragraphs join with a
  // newline, so "A" and an empty paragraph give "A\n"; with no title element and autoTitleDeleted
  // 0, exactly one named series lends its name, while two series, an unnamed one, a valueless flag
  // or a missing flag give none.
  const std::vector<Case> cases{
      {bar_group(ser()), "<c:title/>", "Chart Title"},
      {bar_group(ser()), R"(<c:title/><c:autoTitleDeleted val="1"/>)", std::nullopt},
      {bar_group(ser()), R"(<c:title><c:tx><c:rich><a:p><a:r><a:t>A</a:t></a:r></a:p><a:p/></c:rich></c:tx></c:title>)",
       "A\n"},
      {bar_group(named), R"(<c:autoTitleDeleted val="0"/>)", "Sales"},
      {bar_group(named + named), R"(<c:autoTitleDeleted val="0"/>)", std::nullopt},
      {bar_group(ser()), R"(<c:autoTitleDeleted val="0"/>)", std::nullopt},
      {bar_group(named), R"(<c:autoTitleDeleted/>)", std::nullopt},
      {bar_group(named), "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(chart_of(chart_part(c.plot, c.chart)).title, c.title) << c.chart;
}

// Chart-writing libraries indent their parts: the white space between the
// elements of a rich text is not part of the title.
TEST(ChartPart, IndentedRichTextsReadAsCompactOnes) {
  // Mixes a run, a field, a line break and a second run, then an empty paragraph, so the expected
  // text has "\n" from the break and another from the paragraph join.
  const std::string rich =
      R"(<c:tx><c:rich><a:bodyPr/><a:lstStyle/><a:p><a:pPr><a:defRPr sz="1400"/></a:pPr>)"
      R"(<a:r><a:rPr lang="en-US"/><a:t>Sales </a:t></a:r><a:fld id="{1}" type="x"><a:t>2024</a:t></a:fld>)"
      R"(<a:br><a:rPr lang="en-US"/></a:br><a:r><a:t>by region</a:t></a:r></a:p><a:p><a:endParaRPr/></a:p>)"
      R"(</c:rich></c:tx>)";
  const std::string title = "<c:title>" + rich + "</c:title>";
  // The same title goes on the chart and on both axes; the axes are tied to the group through
  // matching axId values.
  const std::string part = chart_part(
      bar_group(ser() + R"(<c:axId val="1"/><c:axId val="2"/>)") +
          R"(<c:catAx><c:axId val="1"/><c:axPos val="b"/>)" + title +
          R"(</c:catAx><c:valAx><c:axId val="2"/><c:axPos val="l"/>)" + title + "</c:valAx>",
      title);
  // The compact part and its indented form must give the same three titles.
  for (const std::string& xml : {part, testsupport::indent_xml(part)}) {
    const model::Chart chart = chart_of(xml);
    EXPECT_EQ(chart.title, "Sales 2024\nby region\n");
    EXPECT_EQ(chart.category_axis_title, chart.title);
    EXPECT_EQ(chart.value_axis_title, chart.title);
  }
}

TEST(ChartPart, Legend) {
  // An empty legend defaults to "r", an empty legendPos is kept as the empty string, and no legend
  // at all gives nullopt.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
      {"<c:legend/>", "r"},
      {R"(<c:legend><c:legendPos val=""/></c:legend>)", ""},
      {R"(<c:legend><c:legendPos val="t"/><c:overlay val="1"/></c:legend>)", "t"},
      {"", std::nullopt},
  };
  for (const auto& [legend, position] : cases)
    EXPECT_EQ(chart_of(chart_part(bar_group(ser()), legend)).legend_position, position) << legend;
  // Overlay is true only where c:overlay val is 1; a bare legend leaves it false.
  EXPECT_TRUE(chart_of(chart_part(bar_group(ser()), cases[2].first)).legend_overlay);
  EXPECT_FALSE(chart_of(chart_part(bar_group(ser()), "<c:legend/>")).legend_overlay);
}

TEST(ChartPart, KindTable) {
  // A series marker whose symbol is none, which turns a marked line group into a plain line.
  const std::string no_marker = ser(R"(<c:marker><c:symbol val="none"/></c:marker>)");
  // barDir "bar" gives Bar kinds and a missing barDir gives Column kinds; grouping "standard" or
  // none is clustered; 3D groups share the 2D kinds; a line group with marker 1 gives LineMarkers
  // unless its single series marks none; marker "yes" gives Line; stacked groupings win over
  // markers; radarStyle "filled" picks RadarFilled and "marker" picks Radar.
  const std::vector<std::pair<std::string, PlotKind>> cases{
      {R"(<c:barChart><c:barDir val="bar"/><c:grouping val="percentStacked"/></c:barChart>)", PlotKind::BarPercentStacked},
      {R"(<c:barChart><c:barDir val="bar"/><c:grouping val="stacked"/></c:barChart>)", PlotKind::BarStacked},
      {R"(<c:bar3DChart><c:barDir val="bar"/><c:grouping val="standard"/></c:bar3DChart>)", PlotKind::BarClustered},
      {R"(<c:barChart><c:barDir val="col"/></c:barChart>)", PlotKind::ColumnClustered},
      {R"(<c:barChart><c:grouping val="stacked"/></c:barChart>)", PlotKind::ColumnStacked},
      {R"(<c:lineChart><c:marker val="1"/>)" + ser() + "</c:lineChart>", PlotKind::LineMarkers},
      {R"(<c:lineChart><c:marker val="1"/>)" + ser() + no_marker + "</c:lineChart>", PlotKind::Line},
      {R"(<c:lineChart><c:marker val="1"/><c:grouping val="stacked"/></c:lineChart>)", PlotKind::LineStacked},
      {R"(<c:lineChart><c:marker val="yes"/></c:lineChart>)", PlotKind::Line},
      {R"(<c:areaChart><c:grouping val="percentStacked"/></c:areaChart>)", PlotKind::AreaPercentStacked},
      {R"(<c:area3DChart><c:grouping val="stacked"/></c:area3DChart>)", PlotKind::AreaStacked},
      {R"(<c:lineChart><c:marker val="1"/><c:grouping val="percentStacked"/></c:lineChart>)",
       PlotKind::LinePercentStacked},
      {R"(<c:area3DChart/>)", PlotKind::Area},
      {R"(<c:ofPieChart/>)", PlotKind::Pie},
      {R"(<c:doughnutChart/>)", PlotKind::Doughnut},
      {R"(<c:scatterChart/>)", PlotKind::Scatter},
      {R"(<c:bubbleChart/>)", PlotKind::Bubble},
      {R"(<c:radarChart><c:radarStyle val="filled"/></c:radarChart>)", PlotKind::RadarFilled},
      {R"(<c:radarChart><c:radarStyle val="marker"/></c:radarChart>)", PlotKind::Radar},
      {R"(<c:stockChart/>)", PlotKind::Stock},
      {R"(<c:surface3DChart/>)", PlotKind::Surface},
  };
  for (const auto& [group, kind] : cases) EXPECT_EQ(chart_of(chart_part(group)).plot_kind, kind) << group;
}

TEST(ChartPart, GroupSettings) {
  // A bar group with no settings shows the defaults: gap 1.5, overlap 0, varied colours on, no
  // major gridlines.
  const model::Chart plain = chart_of(chart_part(bar_group("")));
  EXPECT_EQ(plain.gap_width, 1.5);
  EXPECT_EQ(plain.overlap, 0.0);
  EXPECT_TRUE(plain.vary_colors);
  EXPECT_FALSE(plain.major_gridlines);
  // Percent values become fractions with caps: gap 600 gives 5.0, overlap 150 gives 1.0, and hole
  // size 95 gives 0.9.
  const model::Chart set = chart_of(chart_part(bar_group(R"(<c:gapWidth val="600"/><c:overlap val="150"/>)") +
                                               R"(<c:doughnutChart><c:holeSize val="95"/></c:doughnutChart>)"));
  EXPECT_EQ(set.gap_width, 5.0);
  EXPECT_EQ(set.overlap, 1.0);
  EXPECT_DOUBLE_EQ(set.doughnut_hole_size, 0.9);
  // A negative gap width is raised to 0.
  EXPECT_EQ(chart_of(chart_part(bar_group(R"(<c:gapWidth val="-20"/>)"))).gap_width, 0.0);
  // A line group sets no gap width, so the default chart's value stays.
  EXPECT_EQ(chart_of(chart_part(R"(<c:lineChart/>)")).gap_width, model::default_chart().gap_width);
  // With varyColors 1 in the first group and 0 in the second, the chart keeps false.
  const model::Chart vary = chart_of(
      chart_part(bar_group(R"(<c:varyColors val="1"/>)") + bar_group(R"(<c:varyColors val="0"/>)")));
  EXPECT_FALSE(vary.vary_colors);
  EXPECT_TRUE(chart_of(chart_part("<c:stockChart><c:upDownBars/></c:stockChart>")).up_down_bars);
}

TEST(ChartPart, SingleKindOrCombination) {
  // Two value axes, id 1 on the left and id 2 on the right.
  const std::string axes =
      R"(<c:valAx><c:axId val="1"/><c:axPos val="l"/></c:valAx><c:valAx><c:axId val="2"/><c:axPos val="r"/></c:valAx>)";
  // A bar group on axis 1 and a line group on axis 2 make a Combo, whose series carry their own
  // kinds and flag the right-axis series as secondary.
  const model::Chart combo = chart_of(chart_part(
      bar_group(ser() + R"(<c:axId val="1"/>)") + "<c:lineChart>" + ser() + R"(<c:axId val="2"/></c:lineChart>)" + axes));
  EXPECT_EQ(combo.plot_kind, PlotKind::Combo);
  ASSERT_EQ(combo.series.size(), 2u);
  EXPECT_EQ(combo.series[0].plot_kind, PlotKind::ColumnClustered);
  EXPECT_FALSE(combo.series[0].secondary_axis);
  EXPECT_EQ(combo.series[1].plot_kind, PlotKind::Line);
  EXPECT_TRUE(combo.series[1].secondary_axis);
  // Two groups of the same kind stay a single kind: each series reads AsChart and none is flagged
  // secondary, even the one on the right axis.
  const model::Chart same = chart_of(
      chart_part(bar_group(ser() + R"(<c:axId val="1"/>)") + bar_group(ser() + R"(<c:axId val="2"/>)") + axes));
  EXPECT_EQ(same.plot_kind, PlotKind::ColumnClustered);
  for (const model::ChartSeries& s : same.series) {
    EXPECT_EQ(s.plot_kind, PlotKind::AsChart);
    EXPECT_FALSE(s.secondary_axis);
  }
}

TEST(ChartPart, SeriesCaps) {
  // 1,004 series in two groups come in and 1,003 are kept.
  const model::Chart groups = chart_of(chart_part(bar_group(repeat(ser(), 1'001)) + bar_group(repeat(ser(), 3))));
  EXPECT_EQ(groups.series.size(), 1'003u);
  // Eleven groups of 1,000 series give 11,000, and the chart keeps 10,000.
  const model::Chart eleven = chart_of(chart_part(repeat(bar_group(repeat(ser(), 1'000)), 11)));
  EXPECT_EQ(eleven.series.size(), 10'000u);
}

TEST(ChartPart, TextSizeAndColour) {
  // Wraps a defRPr size, given in hundredths of a point, in a value axis's text properties.
  auto with_sz = [](std::string_view sz) {
    return R"(<c:valAx><c:axId val="1"/><c:txPr><a:p><a:pPr><a:defRPr sz=")" + std::string(sz) +
           R"("/></a:pPr></a:p></c:txPr></c:valAx>)";
  };
  // 1200 gives 12 points, 50 is raised to 1, 90000 is capped at 400, and zero or a negative size
  // gives no size.
  const std::vector<std::pair<std::string, std::optional<double>>> cases{
      {"1200", 12.0}, {"50", 1.0}, {"90000", 400.0}, {"0", std::nullopt}, {"-5", std::nullopt}};
  for (const auto& [sz, size] : cases) EXPECT_EQ(chart_of(chart_part(bar_group("") + with_sz(sz))).text_size, size) << sz;
  // A size of 0 is passed over and the chart space's text properties still count.
  const model::Chart fallback = chart_of(
      chart_part(bar_group("") + with_sz("0"), "", R"(<c:txPr><a:p><a:pPr><a:defRPr sz="900"/></a:pPr></a:p></c:txPr>)"));
  EXPECT_EQ(fallback.text_size, 9.0);

  // Puts defRPr under levels - 1 nested a:x elements inside txPr, so levels is its depth below
  // txPr.
  auto nested = [](std::size_t levels) {
    std::string open, close;
    for (std::size_t i = 1; i < levels; ++i) {
      open += "<a:x>";
      close += "</a:x>";
    }
    return R"(<c:txPr>)" + open +
           R"(<a:defRPr sz="1400"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:defRPr>)" + close +
           "</c:txPr>";
  };
  // Depth 9 is still searched and finds both the size and the colour.
  const model::Chart nine = chart_of(chart_part(bar_group(""), "", nested(9)));
  EXPECT_EQ(nine.text_size, 14.0);
  EXPECT_TRUE(nine.text_color.has_value());
  // At depth 10 neither is found, so the search stops above that depth.
  const model::Chart ten = chart_of(chart_part(bar_group(""), "", nested(10)));
  EXPECT_FALSE(ten.text_size.has_value());
  EXPECT_FALSE(ten.text_color.has_value());

  // The title's own defRPr sets title_size: 2000 hundredths give 20 points.
  const model::Chart title = chart_of(chart_part(
      bar_group(""), R"(<c:title><c:tx><c:rich><a:p><a:pPr><a:defRPr sz="2000"/></a:pPr></a:p></c:rich></c:tx></c:title>)"));
  EXPECT_EQ(title.title_size, 20.0);
}

TEST(ChartPart, LanguageAndPartText) {
  const std::string xml = chart_part(bar_group(""), "", R"(<c:lang val="de-DE"/>)");
  // The chart space's c:lang value becomes the chart's language.
  const model::Chart chart = chart_of(xml);
  EXPECT_EQ(chart.language, "de-DE");
  ASSERT_NE(chart.part_text, nullptr);
  // part_text holds the part exactly as given.
  EXPECT_EQ(*chart.part_text, xml);
}

}  // namespace
}  // namespace vantrel::pptx
