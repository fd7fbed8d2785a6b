// Chart data caches, numbers, axis format codes and fills.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "chart_test_util.hpp"

namespace vantrel::pptx {
namespace {

using testing::bar_group;
using testing::chart_of;
using testing::chart_part;
using testing::ser;

// The chart's categories for a cat source holding the given XML.
std::vector<std::string> categories_of(std::string_view cat_inner) {
  // The source goes into the only series of a bar group, so the categories come from it alone.
  return chart_of(chart_part(bar_group(ser("<c:cat>" + std::string(cat_inner) + "</c:cat>")))).categories;
}

std::vector<std::optional<double>> values_of(std::string_view val_inner) {
  const model::Chart chart = chart_of(chart_part(bar_group(ser("<c:val>" + std::string(val_inner) + "</c:val>"))));
  // When no series is read, an empty list stands in for the values.
  return chart.series.empty() ? std::vector<std::optional<double>>{} : chart.series[0].values;
}

TEST(ChartData, PointLists) {
  using Texts = std::vector<std::string>;
  // ptCount 5 pads to five entries with blanks. With no ptCount, the highest idx, 7, gives eight
  // entries, and a repeated idx keeps the later point. The point with idx -3 lands at position 0,
  // and an idx 1 point with no v reads blank. A strCache nested in numRef's x supplies "S" in
  // place of the number. A multi-level cache gives its first lvl's points in document order, "a"
  // then "b", whatever their idx. A negative ptCount gives nothing.
  const std::vector<std::pair<std::string, Texts>> cases{
      {R"(<c:strRef><c:strCache><c:ptCount val="5"/><c:pt idx="0"><c:v>A</c:v></c:pt><c:pt idx="3"><c:v>D</c:v></c:pt></c:strCache></c:strRef>)",
       {"A", "", "", "D", ""}},
      {R"(<c:numRef><c:numCache><c:pt idx="7"><c:v>8</c:v></c:pt></c:numCache></c:numRef>)",
       {"", "", "", "", "", "", "", "8"}},
      {R"(<c:strLit><c:pt idx="1"><c:v>a</c:v></c:pt><c:pt idx="1"><c:v>b</c:v></c:pt></c:strLit>)", {"", "b"}},
      {R"(<c:strLit><c:pt><c:v>a</c:v></c:pt><c:pt idx="-3"><c:v>n</c:v></c:pt><c:pt idx="1"/></c:strLit>)", {"n", ""}},
      {R"(<c:numRef><c:numCache><c:pt idx="0"><c:v>1</c:v></c:pt></c:numCache><c:x><c:strCache><c:pt idx="0"><c:v>S</c:v></c:pt></c:strCache></c:x></c:numRef>)",
       {"S"}},
      {R"(<c:multiLvlStrRef><c:multiLvlStrCache><c:lvl><c:pt idx="5"><c:v>a</c:v></c:pt><c:pt idx="0"><c:v>b</c:v></c:pt></c:lvl>)"
       R"(<c:lvl><c:pt idx="0"><c:v>top</c:v></c:pt></c:lvl></c:multiLvlStrCache></c:multiLvlStrRef>)",
       {"a", "b"}},
      {R"(<c:strLit><c:ptCount val="-2"/></c:strLit>)", {}},
  };
  for (const auto& [inner, texts] : cases) EXPECT_EQ(categories_of(inner), texts) << inner;
}

TEST(ChartData, Numbers) {
  auto cache = [](std::vector<std::string> texts) {
    std::string xml = "<c:numLit>";
    for (std::size_t i = 0; i < texts.size(); ++i)
      xml += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + texts[i] + "</c:v></c:pt>";
    return xml + "</c:numLit>";
  };
  // Surrounding spaces, exponents and a bare leading point are accepted. A comma decimal, empty
  // text, NaN, inf and a value overflowing a double each give an empty value.
  EXPECT_EQ(values_of(cache({" 12.5 ", "1e3", "-.5", "1,5", "", "NaN", "inf", "1e999"})),
            (std::vector<std::optional<double>>{12.5, 1000.0, -0.5, std::nullopt, std::nullopt, std::nullopt,
                                                std::nullopt, std::nullopt}));
}

TEST(ChartData, PartPointBudget) {
  // Ten sources of 100,000 points each spend the part's 1,000,000; an eleventh reads empty.
  const std::string big = R"(<c:val><c:numLit><c:ptCount val="4294967295"/></c:numLit></c:val>)";
  std::string series;
  for (int i = 0; i < 10; ++i) series += ser(big);
  series += ser(testing::num_source("val", {"1"}));
  const model::Chart chart = chart_of(chart_part(bar_group(series)));
  ASSERT_EQ(chart.series.size(), 11u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(chart.series[i].values.size(), 100'000u);
  EXPECT_TRUE(chart.series[10].values.empty());
}

TEST(ChartData, AxisFormatCodes) {
  // The cache's formatCode is written only when one is given, and the valAx's numFmt, if any,
  // follows its axPos.
  auto chart_with = [](std::string_view cache_code, std::string_view axis_fmt) {
    const std::string cache = cache_code.empty() ? std::string()
                                                 : "<c:formatCode>" + std::string(cache_code) + "</c:formatCode>";
    return chart_of(chart_part(bar_group(ser("<c:val><c:numRef><c:numCache>" + cache + "</c:numCache></c:numRef></c:val>") +
                                         R"(<c:axId val="1"/>)") +
                               R"(<c:valAx><c:axId val="1"/><c:axPos val="l"/>)" + std::string(axis_fmt) + "</c:valAx>"));
  };
  struct Case {
    std::string cache_code, axis_fmt;
    std::optional<std::string> format;
  };
  // sourceLinked="1" takes the cache code unless it is General or absent, in which case the axis
  // code is used. sourceLinked="true" is not read as linked, so "0%" wins. With no numFmt the
  // cache code is used, and with neither there is no format.
  const std::vector<Case> cases{
      {"0.00", R"(<c:numFmt formatCode="0%" sourceLinked="1"/>)", "0.00"},
      {"General", R"(<c:numFmt formatCode="0%" sourceLinked="1"/>)", "0%"},
      {"", R"(<c:numFmt formatCode="0%" sourceLinked="1"/>)", "0%"},
      {"0.00", R"(<c:numFmt formatCode="0%" sourceLinked="true"/>)", "0%"},
      {"0.00", "", "0.00"},
      {"", "", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(chart_with(c.cache_code, c.axis_fmt).value_axis_format, c.format) << c.cache_code << c.axis_fmt;
}

TEST(ChartData, Fills) {
  auto fill_of = [](std::string_view sp_pr) {
    // The spPr given to chart_part is read back as chart_space_fill, with an empty bar group
    // plotted.
    return chart_of(chart_part(bar_group(""), "", "<c:spPr>" + std::string(sp_pr) + "</c:spPr>")).chart_space_fill;
  };
  // An empty solidFill gives no fill, and the gradFill after it is not consulted. By contrast, ln
  // and blipFill are passed over for the noFill or gradFill that follows.
  EXPECT_FALSE(fill_of("<a:solidFill/><a:gradFill/>"));
  EXPECT_EQ(fill_of("<a:ln/><a:noFill/>"), model::Fill(model::NoFill{}));
  EXPECT_TRUE(std::holds_alternative<model::GradientFill>(*fill_of("<a:blipFill/><a:gradFill/>")));
  EXPECT_TRUE(std::holds_alternative<model::PatternFill>(*fill_of(R"(<a:pattFill prst="dkDnDiag"/>)")));
  // An empty spPr gives no fill.
  EXPECT_FALSE(fill_of(""));
}

}  // namespace
}  // namespace vantrel::pptx
