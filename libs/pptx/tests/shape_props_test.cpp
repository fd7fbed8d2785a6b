/*
 * Checks how spPr and p:style contents become model fields. Each case reads a single sp through
 * ShapeDeck and inspects the one shape it yields. The cases cover preset adjust values, transform
 * conversion from EMU, defaults for custom path formulas, capture of 3-D markup and style
 * reference indices.
 */
#include <gtest/gtest.h>

#include <string>

#include "shape_tree_test_util.hpp"

namespace vantrel::pptx {
namespace {

using testing::ShapeDeck;
using testing::sp;

// Builds an sp with file id 2 around the given XML, reads it as the whole tree and returns its
// only shape; at() throws if none was read.
model::Shape shape_with(ShapeDeck& deck, std::string_view rest) { return deck.tree(sp(R"(id="2")", rest)).at(0); }

TEST(ShapeProperties, PresetAdjustValues) {
  ShapeDeck deck;
  using Adjusts = std::vector<double>;
  // "adj" fills slot 0 and "adj+3" slot 2 with zeros before it, and "val5e4" parses as 50000. A
  // list holding adj0, adj17, an infinite value or a non-val formula yields no values at all.
  const std::pair<std::string_view, Adjusts> cases[] = {
      {R"(<a:prstGeom prst="roundRect"/>)", {}},
      {R"(<a:prstGeom prst="roundRect"><a:avLst><a:gd name="adj" fmla=" val 25000"/></a:avLst></a:prstGeom>)", {25000}},
      {R"(<a:prstGeom prst="rect"><a:avLst><a:gd name="adj+3" fmla="val5e4"/></a:avLst></a:prstGeom>)", {0, 0, 50000}},
      {R"(<a:prstGeom prst="roundRect"><a:avLst><a:gd name="adj0" fmla="val 1"/><a:gd name="adj17" fmla="val 1"/>)"
       R"(<a:gd name="adj" fmla="val inf"/><a:gd name="adj" fmla="cos 1"/></a:avLst></a:prstGeom>)", {}},
  };
  for (const auto& [xml, expected] : cases)
    EXPECT_EQ(std::get<model::PresetGeometry>(shape_with(deck, "<p:spPr>" + std::string(xml) + "</p:spPr>").geometry)
                  .adjust_values,
              expected)
        << xml;
  // Sixteen unnamed guides before a valid adj make seventeen entries, and such a list is dropped
  // entirely.
  std::string seventeen = R"(<a:prstGeom prst="rect"><a:avLst>)";
  for (int i = 0; i < 16; ++i) seventeen += R"(<a:gd name="x" fmla="val 1"/>)";
  seventeen += R"(<a:gd name="adj" fmla="val 1"/></a:avLst></a:prstGeom>)";
  EXPECT_TRUE(std::get<model::PresetGeometry>(shape_with(deck, "<p:spPr>" + seventeen + "</p:spPr>").geometry)
                  .adjust_values.empty());
  // A prstGeom without prst falls back to rect.
  EXPECT_EQ(std::get<model::PresetGeometry>(shape_with(deck, R"(<p:spPr><a:prstGeom/></p:spPr>)").geometry).name, "rect");
}

// At 12700 EMU per point, x reads as 1, the missing y as 0, negative cx as 0 and cy 25400 as 2.
// rot -5400000, at 60000 per degree, becomes -90.
TEST(ShapeProperties, TransformCustomGeometryAnd3d) {
  ShapeDeck deck;
  const auto shape = shape_with(
      deck, R"(<p:spPr><a:xfrm rot="-5400000" flipH="1"><a:off x="12700"/><a:ext cx="-5" cy="25400"/></a:xfrm>)"
            R"(<a:custGeom><a:pathLst><a:path><a:lnTo><a:pt x="w" y="h"/></a:lnTo></a:path></a:pathLst></a:custGeom>)"
            R"(<a:scene3d><a:camera/></a:scene3d><a:sp3d><a:bevelT/></a:sp3d></p:spPr>)");
  EXPECT_EQ(shape.transform, (model::Transform2D{1, 0, 0, 2, -90, true, false}));
  // The path's w and h evaluate against the shape's EMU extent after clamping: cx gives 0 and cy
  // 25400.
  EXPECT_EQ(std::get<model::CustomGeometry>(shape.geometry).paths.at(0).path_data, "L 0 25400 ");
  ASSERT_TRUE(shape.effects);
  // A bevelT without prst reads as the circle preset.
  EXPECT_EQ(shape.effects->bevel_preset, "circle");
  // Both 3-D elements are re-serialised, each declaring the DrawingML namespace itself.
  const std::string ns = R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")";
  EXPECT_EQ(shape.effects->scene3d_xml, "<a:scene3d" + ns + "><a:camera/></a:scene3d><a:sp3d" + ns + "><a:bevelT/></a:sp3d>");
  const auto no_xfrm = shape_with(
      deck, R"(<p:spPr><a:custGeom><a:pathLst><a:path><a:lnTo><a:pt x="w" y="h"/></a:lnTo></a:path></a:pathLst></a:custGeom></p:spPr>)");
  // Without an xfrm, w and h each evaluate to 21600.
  EXPECT_EQ(std::get<model::CustomGeometry>(no_xfrm.geometry).paths.at(0).path_data, "L 21600 21600 ");
}

// An lnRef idx of 5000 comes back as 1003, and the unknown child before schemeClr is skipped. A
// fillRef with no colour gets accent1. A missing effectRef and an idx-less fontRef leave their
// defaults.
TEST(ShapeProperties, StyleReferences) {
  ShapeDeck deck;
  const auto style = shape_with(deck, R"(<p:style><a:lnRef idx="5000"><a:foo/><a:schemeClr val="accent2"/></a:lnRef>)"
                                      R"(<a:fillRef idx="2"/><a:fontRef/></p:style>)")
                         .style;
  ASSERT_TRUE(style);
  EXPECT_EQ(style->line_ref.idx, 1003u);
  EXPECT_EQ(style->line_ref.color, model::scheme_color(model::SchemeColor::accent2));
  EXPECT_EQ(style->fill_ref, (model::StyleRef{2, model::scheme_color(model::SchemeColor::accent1)}));
  EXPECT_EQ(style->effect_ref, model::StyleRef{});
  EXPECT_EQ(style->font_ref, model::FontRef{});
}

}  // namespace
}  // namespace vantrel::pptx
