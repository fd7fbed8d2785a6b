/*
 * Checks read_color on single DrawingML colour elements built with element_of. It covers each
 * colour kind with its default for missing or bad attributes, how transform children are read and
 * capped, and how read_first_color picks the first colour child. Packed values hold alpha in the
 * top byte, then blue, green and red, so "FF0000" reads as 0xFF0000FF.
 */
#include <gtest/gtest.h>

#include <string>

#include "drawingml_test_util.hpp"
#include "vantrel/pptx/drawingml.hpp"

namespace vantrel::pptx {
namespace {

using model::Color;
using model::ColorTransform;
using model::ColorTransformKind;
using model::SchemeColor;
using testing::element_of;

Color rgb(model::PackedColor value) { return model::rgb_color(value); }

// srgbClr accepts "#F00" as red and an eight-digit value whose last pair is alpha (11223380 gives
// 0x80332211). A missing or unparsable value gives opaque black. scrgbClr percentages are clamped
// to 0..100000 and converted rather than scaled: blue 50000 gives 0xBC, not 0x80. HSL hue is in
// 60000ths of a degree and wraps, so 43200000 (720 degrees) is red again, and a missing sat gives
// grey.
TEST(ReadColorTest, KindsAndDefaults) {
  const struct {
    const char* xml;
    Color expected;
  } cases[] = {
      {R"(<a:srgbClr val="FF0000"/>)", rgb(0xFF0000FF)},
      {R"(<a:srgbClr/>)", rgb(0xFF000000)},
      {R"(<a:srgbClr val="#F00"/>)", rgb(0xFF0000FF)},
      {R"(<a:srgbClr val="zzzzzz"/>)", rgb(0xFF000000)},
      {R"(<a:srgbClr val="11223380"/>)", rgb(0x80332211)},
      {R"(<a:scrgbClr r="100000" g="0" b="50000"/>)", rgb(0xFFBC00FF)},
      {R"(<a:scrgbClr r="200000" g="-5" b="x"/>)", rgb(0xFF0000FF)},
      {R"(<a:hslClr hue="0" sat="100000" lum="50000"/>)", rgb(0xFF0000FF)},
      {R"(<a:hslClr hue="0" lum="50000"/>)", rgb(0xFF808080)},
      {R"(<a:hslClr hue="43200000" sat="100000" lum="50000"/>)", rgb(0xFF0000FF)},
      {R"(<a:schemeClr val="accent2"/>)", Color{SchemeColor::accent2, {}}},
      {R"(<a:schemeClr val="phClr"/>)", Color{SchemeColor::phClr, {}}},
      {R"(<a:schemeClr val="Accent2"/>)", Color{SchemeColor::tx1, {}}},
      {R"(<a:schemeClr/>)", Color{SchemeColor::tx1, {}}},
      {R"(<a:prstClr/>)", Color{model::PresetColor{"black"}, {}}},
      {R"(<a:prstClr val="notAColour"/>)", Color{model::PresetColor{"notAColour"}, {}}},
      {R"(<a:sysClr val="window"/>)", Color{model::SystemColor{"window", 0xFFFFFFFF}, {}}},
      {R"(<a:sysClr/>)", Color{model::SystemColor{"windowText", 0xFF000000}, {}}},
      {R"(<a:sysClr val="window" lastClr="00FF00"/>)", Color{model::SystemColor{"window", 0xFF00FF00}, {}}},
      {R"(<a:sysClr val="window" lastClr="nope"/>)", Color{model::SystemColor{"window", 0xFFFFFFFF}, {}}},
  };
  // Scheme names are case-sensitive and fall back to tx1. prstClr keeps unknown names and defaults
  // to black. sysClr defaults to windowText, and a bad lastClr leaves the default for the name
  // (white for window).
  for (const auto& c : cases) {
    EXPECT_EQ(read_color(element_of(c.xml)), c.expected) << c.xml;
  }
  // Elements that are not colours give nullopt, and colour element names are matched
  // case-sensitively.
  EXPECT_EQ(read_color(element_of(R"(<a:solidFill/>)")), std::nullopt);
  EXPECT_EQ(read_color(element_of(R"(<a:SRGBCLR val="FF0000"/>)")), std::nullopt);
}

// Transforms keep document order, the text node is skipped, and the parent's x: prefix is not
// checked. Values lose their fraction (12.9 gives 12) and are clamped to the 32-bit signed range
// (1e10, -1e12). A missing val gives 0, and <a:gamma/> adds no entry while <a:inv/> does.
TEST(ReadColorTest, TransformValuesAndOrder) {
  const auto color = read_color(element_of(
      R"(<x:schemeClr val="accent1"><a:lumMod val="75000"/> text <a:hueOff val="-60000"/>)"
      R"(<a:alpha val="1e10"/><a:tint/><a:shade val="12.9"/><a:satMod val="-1e12"/><a:gamma/><a:inv/></x:schemeClr>)"));
  ASSERT_TRUE(color);
  const std::vector<ColorTransform> expected = {
      {ColorTransformKind::lumMod, 75000},       {ColorTransformKind::hueOff, -60000},
      {ColorTransformKind::alpha, 2147483647},   {ColorTransformKind::tint, 0},
      {ColorTransformKind::shade, 12},           {ColorTransformKind::satMod, -2147483647 - 1},
      {ColorTransformKind::inv, 0},
  };
  EXPECT_EQ(color->transforms, expected);
}

// The limit counts child elements, not text: 40 lumMod elements separated by spaces yield 32.
TEST(ReadColorTest, OnlyTheFirst32ChildElementsAreLookedAt) {
  std::string forty = "<a:srgbClr val=\"000000\">";
  for (int i = 0; i < 40; ++i) forty += "<a:lumMod val=\"1\"/> ";
  EXPECT_EQ(read_color(element_of(forty + "</a:srgbClr>"))->transforms.size(), 32u);

  std::string mixed = "<a:srgbClr>";
  for (const char* name : {"hue", "sat", "lum", "red", "redOff"}) mixed += std::string("<a:") + name + " val=\"1\"/>";
  for (int i = 0; i < 40; ++i) mixed += "<a:alphaOff val=\"1\"/>";
  // hue, sat, lum, red and redOff use five of the 32 slots without adding transforms, leaving room
  // for 27 alphaOff entries.
  EXPECT_EQ(read_color(element_of(mixed + "</a:srgbClr>"))->transforms.size(), 27u);
}

// Text and extLst children are passed over and the first colour element wins, so the later srgbClr
// is ignored. With no colour child the result is nullopt.
TEST(ReadColorTest, FirstColorSkipsNonColours) {
  EXPECT_EQ(read_first_color(element_of(R"(<a:fgClr>x<a:extLst/><a:prstClr val="red"/><a:srgbClr/></a:fgClr>)")),
            (Color{model::PresetColor{"red"}, {}}));
  EXPECT_EQ(read_first_color(element_of(R"(<a:fgClr><a:extLst/></a:fgClr>)")), std::nullopt);
}

}  // namespace
}  // namespace vantrel::pptx
