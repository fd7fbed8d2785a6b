// The chart series reader: names, fills and lines, labels and their format,
// trendlines, data points, categories and x values, and error bars.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "chart_test_util.hpp"

namespace vantrel::pptx {
namespace {

using model::PlotKind;
using testing::bar_group;
using testing::chart_of;
using testing::chart_part;
using testing::num_source;
using testing::ser;

// Checks that the group yields exactly one series and returns it, or a default series when there
// is none, so callers still compare fields rather than read past an empty vector.
model::ChartSeries only_series(const std::string& group) {
  const model::Chart chart = chart_of(chart_part(group));
  EXPECT_EQ(chart.series.size(), 1u) << group;
  return chart.series.empty() ? model::ChartSeries{} : chart.series.front();
}

TEST(ChartSeries, OnlyValues) {
  // The middle value "x" does not parse, so it stays as nullopt in its place instead of being
  // dropped.
  const model::Chart chart = chart_of(chart_part(bar_group(ser(num_source("val", {"1", "x", "3"})))));
  ASSERT_EQ(chart.series.size(), 1u);
  const model::ChartSeries& s = chart.series[0];
  EXPECT_EQ(s.name, "");
  EXPECT_FALSE(s.fill || s.line || s.error_bars || s.marker_symbol);
  EXPECT_EQ(s.values, (std::vector<std::optional<double>>{1.0, std::nullopt, 3.0}));
  EXPECT_TRUE(s.x_values.empty());
  EXPECT_TRUE(chart.categories.empty());
  // A series with no data labels reports override 2.
  EXPECT_EQ(s.show_values_override, 2);
}

TEST(ChartSeries, NameFillLineSmoothMarker) {
  EXPECT_EQ(only_series(bar_group(ser("<c:tx><c:v>Literal</c:v></c:tx>"))).name, "Literal");
  // A string cache whose only point is at index 1 gives an empty name.
  EXPECT_EQ(only_series(bar_group(ser(R"(<c:tx><c:strRef><c:strCache><c:pt idx="1"><c:v>B</c:v></c:pt></c:strCache></c:strRef></c:tx>)"))).name, "");
  // A width of 12700 EMU is one point, and a noFill line is kept as NoFill.
  const model::ChartSeries lined = only_series(bar_group(ser(
      R"(<c:spPr><a:solidFill><a:srgbClr val="00FF00"/></a:solidFill><a:ln w="12700"><a:noFill/></a:ln></c:spPr>)")));
  ASSERT_TRUE(lined.fill && lined.line);
  EXPECT_TRUE(std::holds_alternative<model::SolidFill>(*lined.fill));
  EXPECT_EQ(lined.line->width, 1.0);
  EXPECT_EQ(lined.line->fill, model::Fill(model::NoFill{}));
  // Without w the width stays unset while the line's fill is still read.
  const model::ChartSeries unset = only_series(bar_group(ser(R"(<c:spPr><a:ln><a:noFill/></a:ln></c:spPr>)")));
  ASSERT_TRUE(unset.line);
  EXPECT_FALSE(unset.line->width);
  EXPECT_TRUE(unset.line->fill);
  // A bare smooth element reads false; only val 1 turns smoothing on.
  EXPECT_FALSE(only_series(bar_group(ser("<c:smooth/>"))).smooth);
  EXPECT_TRUE(only_series(bar_group(ser(R"(<c:smooth val="1"/>)"))).smooth);
}

TEST(ChartSeries, MarkerSymbolAndFill) {
  struct Case {
    std::string marker;
    std::optional<std::string> symbol;
    std::optional<model::Fill> fill;
  };
  // Opaque D9D9D9 packed as RGBA, matching the marker case whose spPr fills with that colour.
  const model::Fill grey = model::SolidFill{model::Color{model::RgbColor{model::pack_rgba(0xD9, 0xD9, 0xD9, 0xFF)}, {}}};
  // The marker's fill comes from its own spPr, and the line inside that spPr does not change it; a
  // marker with only a size names no symbol.
  const std::vector<Case> cases{
      {R"(<c:marker><c:symbol val="circle"/></c:marker>)", "circle", std::nullopt},
      // "none" is kept apart from a marker that names no symbol.
      {R"(<c:marker><c:symbol val="none"/></c:marker>)", "none", std::nullopt},
      {R"(<c:marker><c:size val="5"/></c:marker>)", std::nullopt, std::nullopt},
      {R"(<c:marker><c:symbol val="circle"/><c:spPr><a:solidFill><a:srgbClr val="D9D9D9"/></a:solidFill>)"
       R"(<a:ln><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln></c:spPr></c:marker>)",
       "circle", grey},
      {R"(<c:marker><c:spPr><a:noFill/></c:spPr></c:marker>)", std::nullopt, model::Fill(model::NoFill{})},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const model::ChartSeries series = only_series("<c:scatterChart>" + ser(c.marker) + "</c:scatterChart>");
    EXPECT_EQ(series.marker_symbol, c.symbol) << c.marker;
    EXPECT_EQ(series.marker_fill, c.fill) << c.marker;
  }
}

TEST(ChartSeries, ShowValues) {
  const std::string off = R"(<c:dLbls><c:showVal val="0"/></c:dLbls>)";
  const std::string on = R"(<c:dLbls><c:showVal val="1"/></c:dLbls>)";
  // The series override is 0 when the series turns values off, or when it is silent and the group
  // turns them off; 2 when the series is silent and the group is on or silent; 1 when the series
  // turns them on, including a showVal with no val.
  const std::vector<std::pair<std::string, std::uint8_t>> cases{
      {bar_group(on + ser(off)), 0}, {bar_group(off + ser()), 0}, {bar_group(ser()), 2},
      {bar_group(on + ser()), 2},    {bar_group(ser(on)), 1},    {bar_group(ser("<c:dLbls><c:showVal/></c:dLbls>")), 1},
  };
  for (const auto& [group, show] : cases) EXPECT_EQ(only_series(group).show_values_override, show) << group;
  // The chart-level show_values follows the group's dLbls.
  EXPECT_TRUE(chart_of(chart_part(bar_group(on + ser()))).show_values);
  EXPECT_FALSE(chart_of(chart_part(bar_group(off + ser()))).show_values);
}

// Builds one trendline of the given type, with any extra child elements placed after the type.
std::string trendline(std::string_view type, std::string_view extra = "") {
  return R"(<c:trendline><c:trendlineType val=")" + std::string(type) + "\"/>" + std::string(extra) + "</c:trendline>";
}

TEST(ChartSeries, Trendlines) {
  std::string seventeen;
  for (int i = 0; i < 17; ++i) seventeen += trendline("linear");
  // Seventeen linear trendlines are cut to 16.
  EXPECT_EQ(only_series(bar_group(ser(seventeen))).trendlines.size(), 16u);
  // An unknown "cubic" line ahead of the seventeen leaves 15 kept.
  EXPECT_EQ(only_series(bar_group(ser(trendline("cubic") + seventeen))).trendlines.size(), 15u);
  // A moving-average period of 1 is raised to 2 and 1000 is capped at 255; a polynomial order of 9
  // is capped at 6, and its period is not kept; a forward of 2e12 is dropped while backward 5
  // stays; the name's surrounding spaces are trimmed.
  const model::ChartSeries s = only_series(bar_group(ser(
      trendline("movingAvg", R"(<c:period val="1"/><c:name>  Avg  </c:name>)") +
      trendline("movingAvg", R"(<c:period val="1000"/>)") + trendline("movingAvg") +
      trendline("poly", R"(<c:order val="9"/><c:period val="5"/>)") +
      trendline("linear", R"(<c:forward val="2e12"/><c:backward val="5"/><c:dispEq val="1"/>)"))));
  ASSERT_EQ(s.trendlines.size(), 5u);
  EXPECT_EQ(s.trendlines[0].period, 2u);
  EXPECT_EQ(s.trendlines[0].name, "Avg");
  EXPECT_EQ(s.trendlines[1].period, 255u);
  EXPECT_FALSE(s.trendlines[2].period);
  EXPECT_EQ(s.trendlines[3].order, 6u);
  EXPECT_FALSE(s.trendlines[3].period);
  EXPECT_FALSE(s.trendlines[4].forward);
  EXPECT_EQ(s.trendlines[4].backward, 5.0);
  EXPECT_TRUE(s.trendlines[4].display_equation);
}

TEST(ChartSeries, LabelFormat) {
  // A numeric cache whose formatCode is 0.00, which a series can take as its label format.
  const std::string cache = R"(<c:val><c:numRef><c:numCache><c:formatCode>0.00</c:formatCode></c:numCache></c:numRef></c:val>)";
  const std::string group_fmt = R"(<c:dLbls><c:numFmt formatCode="0.0%" sourceLinked="0"/></c:dLbls>)";
  // The group's unlinked "0.0%" beats the series' linked "#"; a series with no dLbls takes the
  // cache's code; a series' own "#" with sourceLinked "true" is kept; an empty unlinked code
  // clears the group's format; a plain series has no format.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
      {bar_group(group_fmt + ser(R"(<c:dLbls><c:numFmt formatCode="#" sourceLinked="1"/></c:dLbls>)" + cache)), "0.0%"},
      {bar_group(ser(cache)), "0.00"},
      {bar_group(ser(R"(<c:dLbls><c:numFmt formatCode="#" sourceLinked="true"/></c:dLbls>)" + cache)), "#"},
      {bar_group(group_fmt + ser(R"(<c:dLbls><c:numFmt formatCode="" sourceLinked="0"/></c:dLbls>)" + cache)), std::nullopt},
      {bar_group(ser()), std::nullopt},
  };
  for (const auto& [group, format] : cases) EXPECT_EQ(only_series(group).label_format, format) << group;
}

TEST(ChartSeries, DataPoints) {
  // Four points: index 3 with a fill, index -4 with no fill, index 5 with no shape properties, and
  // one with no index.
  const model::ChartSeries s = only_series(bar_group(ser(
      R"(<c:dPt><c:idx val="3"/><c:spPr><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></c:spPr></c:dPt>)"
      R"(<c:dPt><c:idx val="-4"/><c:spPr><a:noFill/></c:spPr></c:dPt>)"
      R"(<c:dPt><c:idx val="5"/></c:dPt><c:dPt><c:spPr><a:noFill/></c:spPr></c:dPt>)")));
  // Two of the four are kept, and the second carries index 0; the point at index 5 with no shape
  // properties is not among them.
  ASSERT_EQ(s.data_points.size(), 2u);
  EXPECT_EQ(s.data_points[0].point_index, 3u);
  EXPECT_EQ(s.data_points[1].point_index, 0u);
}

TEST(ChartSeries, CategoriesAndXValues) {
  // Category strings " 2.5 " and "x", used to see how a scatter group turns categories into x
  // values.
  const std::string cat = R"(<c:cat><c:strRef><c:strCache><c:pt idx="0"><c:v> 2.5 </c:v></c:pt><c:pt idx="1"><c:v>x</c:v></c:pt></c:strCache></c:strRef></c:cat>)";
  const model::Chart scatter = chart_of(chart_part("<c:scatterChart>" + ser(cat) + "</c:scatterChart>"));
  ASSERT_EQ(scatter.series.size(), 1u);
  // In a scatter group, " 2.5 " parses to 2.5 despite its spaces and "x" stays nullopt, while the
  // chart's categories keep the raw strings.
  EXPECT_EQ(scatter.series[0].x_values, (std::vector<std::optional<double>>{2.5, std::nullopt}));
  EXPECT_EQ(scatter.categories, (std::vector<std::string>{" 2.5 ", "x"}));
  // A bar group takes no x values from the same categories.
  EXPECT_TRUE(only_series(bar_group(ser(cat))).x_values.empty());
  const std::string other = R"(<c:cat><c:strLit><c:pt idx="0"><c:v>Q</c:v></c:pt></c:strLit></c:cat>)";
  // The chart's categories come from the first series that has them: the second series' "Q", not
  // the third's.
  EXPECT_EQ(chart_of(chart_part(bar_group(ser() + ser(other) + ser(cat)))).categories, (std::vector<std::string>{"Q"}));
}

TEST(ChartSeries, ErrorBars) {
  const std::string x_bars = R"(<c:errBars><c:errDir val="x"/><c:val val="7"/></c:errBars>)";
  // y-direction bars whose value "nope" does not parse, with no end caps, type plus, and explicit
  // plus values 1 and 2.
  const std::string y_bars = R"(<c:errBars><c:errDir val="y"/><c:val val="nope"/><c:noEndCap val="1"/>)"
                             R"(<c:errBarType val="plus"/>)" + testing::num_source("plus", {"1", "2"}) + "</c:errBars>";
  // A scatter group keeps the y bars: the unparsed value falls back to 1.0 and the value type
  // defaults to fixedVal.
  const model::Chart scatter = chart_of(chart_part("<c:scatterChart>" + ser(x_bars + y_bars) + "</c:scatterChart>"));
  ASSERT_TRUE(scatter.series.at(0).error_bars);
  const model::ErrorBars& bars = *scatter.series[0].error_bars;
  EXPECT_EQ(bars.value, 1.0);
  EXPECT_FALSE(bars.end_caps);
  EXPECT_EQ(bars.bar_type, "plus");
  EXPECT_EQ(bars.value_type, "fixedVal");
  EXPECT_EQ(bars.plus_values, (std::vector<std::optional<double>>{1.0, 2.0}));
  // A line group keeps the first bars, the x ones, so it reads value 7 with end caps.
  const model::Chart line = chart_of(chart_part("<c:lineChart>" + ser(x_bars + y_bars) + "</c:lineChart>"));
  ASSERT_TRUE(line.series.at(0).error_bars);
  EXPECT_EQ(line.series[0].error_bars->value, 7.0);
  EXPECT_TRUE(line.series[0].error_bars->end_caps);
  // A scatter series with only x-direction bars has no error bars.
  EXPECT_FALSE(chart_of(chart_part("<c:scatterChart>" + ser(x_bars) + "</c:scatterChart>")).series.at(0).error_bars);
}

}  // namespace
}  // namespace vantrel::pptx
