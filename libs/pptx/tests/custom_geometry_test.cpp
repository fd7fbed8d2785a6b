#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "drawingml_test_util.hpp"
#include "vantrel/pptx/limits.hpp"
#include "read/shapes/shape_tree_readers.hpp"

namespace vantrel::pptx {
namespace {

using testing::element_of;

std::vector<model::GeometryPath> paths_of(std::string_view inner, double width = 200, double height = 100) {
  core::WorkBudget budget{limits::kGuideEvaluationBudget};
  return shapes::read_custom_geometry_paths(element_of("<a:custGeom>" + std::string(inner) + "</a:custGeom>"), width,
                                            height, budget)
      .value();
}

// The path data of one path whose guide list is `guides`, drawing lnTo (g, 0) for guide g.
std::string value_of(std::string_view formula) {
  const auto paths = paths_of(R"(<a:gdLst><a:gd name="g" fmla=")" + std::string(formula) +
                              R"("/></a:gdLst><a:pathLst><a:path><a:lnTo><a:pt x="g" y="0"/></a:lnTo></a:path></a:pathLst>)");
  return paths.at(0).path_data;
}

TEST(CustomGeometry, PathDataByteForByte) {
  const auto paths = paths_of(
      R"(<a:pathLst><a:path w="100" h="100" fill="lightenLess" stroke="0"><a:moveTo><a:pt x="0" y="0"/></a:moveTo>)"
      R"(<a:lnTo><a:pt x="100" y="0"/></a:lnTo><a:lnTo><a:pt x="50" y="86.60254"/></a:lnTo><a:close/>)"
      R"(<a:quadBezTo><a:pt x="1.0005" y="-0.0004"/><a:pt x="12.5" y="5"/></a:quadBezTo>)"
      R"(<a:quadBezTo><a:pt/><a:pt/><a:pt/></a:quadBezTo><a:cubicBezTo><a:pt/><a:pt/></a:cubicBezTo><a:moveTo/>)"
      R"(<a:cubicBezTo><a:pt x="1" y="2"/><a:pt x="3" y="4"/><a:pt x="hc" y="vc"/></a:cubicBezTo></a:path>)"
      R"(<a:path/></a:pathLst>)");
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0].path_data, "M 0 0 L 100 0 L 50 86.603 Z Q 1.001 0 12.5 5 C 1 2 3 4 50 50 ");
  EXPECT_EQ(paths[0].fill_mode, model::PathFillMode::lightenLess);
  EXPECT_FALSE(paths[0].stroke);
  EXPECT_EQ(paths[0].width, 100.0);
  EXPECT_EQ(paths[1].path_data, "");
  EXPECT_EQ(paths[1].width, 200.0);  // the caller's space
  EXPECT_EQ(paths[1].fill_mode, model::PathFillMode::norm);
  EXPECT_TRUE(paths[1].stroke);
}

TEST(CustomGeometry, ArcsBecomeCubics) {
  // A quarter circle of radius 100 from (200, 100) ends at (100, 200).
  auto paths = paths_of(
      R"(<a:pathLst><a:path w="400" h="400"><a:moveTo><a:pt x="200" y="100"/></a:moveTo>)"
      R"(<a:arcTo wR="100" hR="100" stAng="0" swAng="5400000"/></a:path></a:pathLst>)");
  EXPECT_EQ(paths.at(0).path_data, "M 200 100 C 200 155.228 155.228 200 100 200 ");
  // A full turn is exactly four curves back to the start; a zero radius writes nothing.
  paths = paths_of(
      R"(<a:pathLst><a:path w="400" h="400"><a:moveTo><a:pt x="10" y="20"/></a:moveTo><a:lnTo><a:pt x="30" y="20"/></a:lnTo>)"
      R"(<a:close/><a:arcTo wR="20" hR="10" stAng="0" swAng="21600000"/><a:arcTo wR="0" hR="10" swAng="1"/></a:path></a:pathLst>)");
  EXPECT_EQ(paths.at(0).path_data,
            "M 10 20 L 30 20 Z C 10 25.523 1.046 30 -10 30 C -21.046 30 -30 25.523 -30 20 "
            "C -30 14.477 -21.046 10 -10 10 C 1.046 10 10 14.477 10 20 ");
}

TEST(CustomGeometry, GuideFormulas) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"*/ w 1 2", "100"},       {"*/ w 1", "0"},           {"+- 10 5", "15"},      {"val", "0"},
      {"Val 5", "0"},            {"  val \t 7  ", "7"},     {"val 1 2 3 4", "1"},   {"?: 0 5 6", "6"},
      {"pin 10 5 20", "10"},     {"pin 0 30 20", "20"},     {"pin 0 5 20", "5"},    {"sqrt -4", "0"},
      {"at2 1 1", "2700000"},    {"cos 100 5400000", "0"},  {"tan 1 5400000", "1000000000000000"},
      {"val 1e20", "1000000000000000"},                     {"val nope", "0"},      {"+/ 1 2 0", "0"},
      {"mod 3 4 0", "5"},        {"max -1 -2", "-1"},       {"abs -3", "3"},        {"val ssd2", "50"},
      {"val 3cd4", "16200000"},  {"cat2 10 1 0", "10"},    {"sat2 10 0 1", "10"},
  };
  for (const auto& [formula, expected] : cases)
    EXPECT_EQ(value_of(formula), "L " + std::string(expected) + " 0 ") << formula;
}

TEST(CustomGeometry, GuideOrderSpacesAndLimits) {
  // avLst is read before gdLst; a later guide is 0 when referred to early; w may be redefined.
  auto paths = paths_of(
      R"(<a:avLst><a:gd name="a" fmla="val later"/></a:avLst><a:gdLst><a:gd name="later" fmla="val 9"/>)"
      R"(<a:gd name="w" fmla="val 7"/><a:gd fmla="val 3"/></a:gdLst><a:pathLst><a:path w="100">)"
      R"(<a:lnTo><a:pt x="a" y="later"/></a:lnTo><a:lnTo><a:pt x="w" y="h"/></a:lnTo></a:path></a:pathLst>)");
  EXPECT_EQ(paths.at(0).path_data, "L 0 9 L 7 0 ");
  EXPECT_EQ(paths[0].width, 100.0);
  EXPECT_EQ(paths[0].height, 0.0);

  std::string many;
  for (int i = 0; i < 1'200; ++i) many += "<a:path/>";
  EXPECT_EQ(paths_of("<a:pathLst>" + many + "</a:pathLst>").size(), 1'000u);
  std::string commands;
  for (int i = 0; i < 100'001; ++i) commands += R"(<a:close/>)";
  const auto long_path = paths_of("<a:pathLst><a:path>" + commands + "</a:path></a:pathLst>");
  EXPECT_EQ(long_path.at(0).path_data.size(), 2u * 100'000u);
  EXPECT_TRUE(paths_of("<a:avLst/>").empty());
}

TEST(CustomGeometry, GuidesKeepTheirValuesBeyondThePathRange) {
  // w^4 lies far beyond the range of path numbers at EMU sizes; its fourth
  // root comes back to w, so the outline does not depend on the unit.
  const std::string geometry =
      R"(<a:gdLst><a:gd name="w2" fmla="*/ w w 1"/><a:gd name="w4" fmla="*/ w2 w2 1"/><a:gd name="r2" fmla="sqrt w4"/>)"
      R"(<a:gd name="r" fmla="sqrt r2"/><a:gd name="big" fmla="*/ w4 w4 1"/><a:gd name="inf" fmla="*/ 1e15 1e15 1e-300"/>)"
      R"(</a:gdLst><a:pathLst><a:path><a:lnTo><a:pt x="r" y="big"/></a:lnTo><a:lnTo><a:pt x="inf" y="0"/></a:lnTo>)"
      R"(</a:path></a:pathLst>)";
  for (const double side : {200.0, 2'540'000.0}) {
    const std::string w = std::to_string(static_cast<long>(side));
    // Where a value leaves the evaluator it is clamped; an overflow gives 0.
    EXPECT_EQ(paths_of(geometry, side, side).at(0).path_data, "L " + w + " 1000000000000000 L 0 0 ") << side;
  }
}

TEST(CustomGeometry, PathsOfOneSizeShareOneEvaluationPaidUpFront) {
  // Two formulas; three paths in two spaces (the shape's, and 100 x 100 twice).
  const std::string geometry =
      R"(<a:avLst><a:gd name="a" fmla="*/ w 1 2"/></a:avLst><a:gdLst><a:gd name="g" fmla="+- a h 0"/></a:gdLst>)"
      R"(<a:pathLst><a:path><a:lnTo><a:pt x="a" y="g"/></a:lnTo></a:path><a:path w="100" h="100">)"
      R"(<a:lnTo><a:pt x="a" y="g"/></a:lnTo></a:path><a:path w="100" h="100"><a:lnTo><a:pt x="g" y="a"/></a:lnTo>)"
      R"(</a:path></a:pathLst>)";
  const XmlElement element = element_of("<a:custGeom>" + geometry + "</a:custGeom>");
  core::WorkBudget budget{5};
  const auto paths = shapes::read_custom_geometry_paths(element, 200, 40, budget);
  ASSERT_TRUE(paths);
  EXPECT_EQ(budget.remaining, 1u);
  std::vector<std::string> data;
  for (const model::GeometryPath& path : *paths) data.push_back(path.path_data);
  EXPECT_EQ(data, (std::vector<std::string>{"L 100 140 ", "L 50 150 ", "L 150 50 "}));
  // A budget that cannot pay for both spaces evaluates nothing and is left as it was.
  core::WorkBudget short_budget{3};
  EXPECT_FALSE(shapes::read_custom_geometry_paths(element, 200, 40, short_budget));
  EXPECT_EQ(short_budget.remaining, 3u);
}

}  // namespace
}  // namespace vantrel::pptx
