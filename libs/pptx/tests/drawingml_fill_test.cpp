/*
 * Checks the DrawingML fill readers: read_fill on shape-property elements, and read_gradient_fill
 * and read_pattern_fill on their own elements. Picture fills need relationships, so fill_of loads
 * a DeckFixture with two image relationships and reads from its part, while the gradient and
 * pattern readers take only the element. The tests pin which child decides, the defaults for
 * missing pieces, and how positions, angles and rectangles are scaled, clamped and sorted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drawingml_test_util.hpp"
#include "vantrel/pptx/drawingml.hpp"

namespace vantrel::pptx {
namespace {

using model::Fill;
using testing::DeckFixture;
using testing::element_of;

DeckFixture picture_deck() {
  // rId2 and rId3 resolve to images; any other id, such as rId9, has no relationship.
  return DeckFixture({{"rId2", "image", "../media/image1.png"}, {"rId3", "image", "../media/image2.png"}});
}

// A new fixture per call keeps media registered by one case out of the next, so each picture fill
// here is the first image registered.
std::optional<Fill> fill_of(const char* xml) {
  DeckFixture deck = picture_deck();
  return read_fill(deck.ctx(), deck.part(), element_of(xml));
}

model::Color black() { return model::rgb_color(model::OPAQUE_BLACK); }

// Non-fill children are skipped, and the first fill element decides even when it is empty or
// another fill follows. noFill beats the later solidFill, a solidFill with no colour child is
// opaque black, and a blipFill whose embed has no relationship becomes NoFill. With no fill child
// the result is nullopt.
TEST(ReadFillTest, FirstFillChildDecides) {
  const struct {
    const char* xml;
    std::optional<Fill> expected;
  } cases[] = {
      {R"(<p:spPr><a:xfrm/><a:prstGeom/><a:ln/><a:solidFill><a:srgbClr val="00FF00"/></a:solidFill></p:spPr>)",
       model::SolidFill{model::rgb_color(0xFF00FF00)}},
      {R"(<p:spPr><a:noFill/><a:solidFill/></p:spPr>)", model::NoFill{}},
      {R"(<p:spPr><a:solidFill/></p:spPr>)", model::SolidFill{black()}},
      {R"(<p:spPr><a:solidFill><a:extLst/></a:solidFill></p:spPr>)", model::SolidFill{black()}},
      {R"(<p:spPr><a:grpFill/></p:spPr>)", model::GroupFill{}},
      {R"(<p:spPr><a:blipFill><a:blip r:embed="rId9"/></a:blipFill></p:spPr>)", model::NoFill{}},
      {R"(<p:spPr><a:xfrm/><a:effectLst/></p:spPr>)", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(fill_of(c.xml), c.expected) << c.xml;
  DeckFixture deck = picture_deck();
  // read_fill_element takes the fill element itself, and a non-fill element such as ln gives
  // nullopt.
  EXPECT_EQ(read_fill_element(deck.ctx(), deck.part(), element_of("<a:ln/>")), std::nullopt);
}

TEST(ReadFillTest, PictureFillWithoutModeIsTiledOnceFromTheTopLeft) {
  const auto untiled = fill_of(R"(<p:spPr><a:blipFill><a:blip r:embed="rId2"/></a:blipFill></p:spPr>)");
  ASSERT_TRUE(untiled && std::holds_alternative<model::BlipFill>(*untiled));
  EXPECT_EQ(std::get<model::BlipFill>(*untiled).mode, model::BlipFillMode{model::TileMode{}});
  // 101 is the number the fixture's media registry gives its first item; the hyperlink tests
  // expect the same for a sound.
  EXPECT_EQ(std::get<model::BlipFill>(*untiled).image, 101u);

  const auto stretched = fill_of(R"(<p:spPr><a:blipFill><a:blip r:embed="rId2"/><a:stretch/></a:blipFill></p:spPr>)");
  ASSERT_TRUE(stretched && std::holds_alternative<model::BlipFill>(*stretched));
  EXPECT_EQ(std::get<model::BlipFill>(*stretched).mode, model::BlipFillMode{model::StretchMode{}});
}

std::vector<double> positions(const model::GradientFill& fill) {
  std::vector<double> out;
  for (const auto& stop : fill.stops) out.push_back(stop.position);
  return out;
}

// Positions are in 100000ths and clamped to 0..1, and a missing pos is 0. Equal positions keep
// document order, so accent1 stays before accent2 at 0.5.
TEST(ReadGradientFillTest, StopsAreClampedAndStablySorted) {
  const auto fill = read_gradient_fill(element_of(
      R"(<a:gradFill><a:gsLst><a:gs pos="100000"><a:srgbClr val="0000FF"/></a:gs><a:gs pos="0"/>)"
      R"(<a:gs pos="50000"><a:schemeClr val="accent1"/></a:gs><a:gs pos="50000"><a:schemeClr val="accent2"/></a:gs>)"
      R"(<a:gs pos="150000"/><a:gs pos="-10"/><a:gs/><a:gs pos="-0"/></a:gsLst></a:gradFill>)"));
  // EXPECT_EQ on doubles treats -0 and 0 alike, so the signbit check below is what pins the -0
  // stop, last in the input, to the front.
  const std::vector<double> expected = {0, 0, -0.0, 0, 0.5, 0.5, 1, 1};
  ASSERT_EQ(positions(fill), expected);
  EXPECT_TRUE(std::signbit(fill.stops[0].position));  // -0 sorts before +0
  EXPECT_EQ(fill.stops[4].color, model::scheme_color(model::SchemeColor::accent1));
  EXPECT_EQ(fill.stops[5].color, model::scheme_color(model::SchemeColor::accent2));
  EXPECT_EQ(fill.stops[6].color, model::rgb_color(0xFFFF0000));
  // stops[1] is the pos="0" stop, the first +0 in document order, and with no colour child it is
  // opaque black.
  EXPECT_EQ(fill.stops[1].color, black());

  std::string many = "<a:gradFill><a:gsLst>";
  // This builds 300 stops at positions 300 down to 1, each followed by an extLst that does not
  // count toward the limit. The first 256 run down to 45, which becomes the smallest after
  // sorting.
  for (int i = 0; i < 300; ++i) many += "<a:gs pos=\"" + std::to_string(300 - i) + "\"/><a:extLst/>";
  const auto capped = read_gradient_fill(element_of(many + "</a:gsLst></a:gradFill>"));
  ASSERT_EQ(capped.stops.size(), 256u);
  EXPECT_DOUBLE_EQ(capped.stops.front().position, 45 / 100000.0);  // the first 256 stops, then sorted
}

TEST(ReadGradientFillTest, ShadingTileRectFlipAndRotation) {
  // An empty gradFill equals the default: linear at 90 degrees, unscaled, rotating with the shape.
  const auto bare = read_gradient_fill(element_of("<a:gradFill/>"));
  EXPECT_EQ(bare, model::GradientFill{});
  EXPECT_EQ(bare.shading, (model::GradientShading{model::LinearShade{90.0, false}}));
  EXPECT_TRUE(bare.rot_with_shape);

  // Angles are in 60000ths of a degree (5400000 gives 90), and lin without ang is 0. With both
  // path and lin present, the lin result stands. path defaults to circle, and fillToRect values
  // are scaled but not clamped (150000 gives 1.5).
  const struct {
    const char* xml;
    model::GradientShading expected;
  } shadings[] = {
      {R"(<a:gradFill><a:lin/></a:gradFill>)", model::LinearShade{0.0, false}},
      {R"(<a:gradFill><a:lin ang="5400000" scaled="1"/></a:gradFill>)", model::LinearShade{90.0, true}},
      {R"(<a:gradFill><a:path/><a:lin ang="60000"/></a:gradFill>)", model::LinearShade{1.0, false}},
      {R"(<a:gradFill><a:path/></a:gradFill>)", model::PathShade{"circle", {}}},
      {R"(<a:gradFill><a:path path="rect"><a:fillToRect l="150000" t="-50000"/></a:path></a:gradFill>)",
       model::PathShade{"rect", model::RelativeRect{1.5, -0.5, 0, 0}}},
  };
  for (const auto& c : shadings) EXPECT_EQ(read_gradient_fill(element_of(c.xml)).shading, c.expected) << c.xml;

  // tileRect values are clamped to -10..10 (-2000000 would be -20), and missing sides are 0. flip
  // is matched case-sensitively, and rotWithShape="0" turns rotation off.
  const auto tiled = read_gradient_fill(
      element_of(R"(<a:gradFill flip="xy" rotWithShape="0"><a:tileRect l="-2000000" r="50000" b="2000000"/></a:gradFill>)"));
  EXPECT_EQ(tiled.tile_rect, (model::RelativeRect{-10, 0, 0.5, 10}));
  EXPECT_EQ(tiled.flip, model::TileFlip::xy);
  EXPECT_FALSE(tiled.rot_with_shape);
  EXPECT_EQ(read_gradient_fill(element_of(R"(<a:gradFill flip="XY"/>)")).flip, std::nullopt);
}

// An empty pattFill equals the default PatternFill, whose background is white. Only the first
// fgClr is read, so its empty content gives black and the red one after it is ignored.
TEST(ReadPatternFillTest, PresetAndColours) {
  EXPECT_EQ(read_pattern_fill(element_of("<a:pattFill/>")), model::PatternFill{});
  EXPECT_EQ(read_pattern_fill(element_of("<a:pattFill/>")).background, model::rgb_color(model::OPAQUE_WHITE));
  const auto fill = read_pattern_fill(element_of(
      R"(<a:pattFill prst="dkVert"><a:fgClr/><a:fgClr><a:srgbClr val="FF0000"/></a:fgClr>)"
      R"(<a:bgClr><a:schemeClr val="bg1"/></a:bgClr></a:pattFill>)"));
  EXPECT_EQ(fill.preset, "dkVert");
  EXPECT_EQ(fill.foreground, black());
  EXPECT_EQ(fill.background, model::scheme_color(model::SchemeColor::bg1));
}

}  // namespace
}  // namespace vantrel::pptx
