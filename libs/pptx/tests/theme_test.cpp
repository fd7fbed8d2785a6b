/*
 * Checks how read_theme turns theme XML into a model::Theme, using model::default_theme() as the
 * baseline for every part the XML leaves out. Each test parses a literal theme through theme_of
 * and asserts on one area: the name, the colour slots, the font collections, the format scheme
 * lists, the effect styles and the XML kept aside. The expectations pin down the reader's
 * precedence and size rules. Examples are "the first child decides", a cap of 256 script fonts,
 * and a cap of 16 that counts every fill list child.
 */
#include <gtest/gtest.h>

#include "read/theme/theme_reader.hpp"
#include "read_presentation_test_util.hpp"
#include "vantrel/model/theme.hpp"

namespace vantrel::pptx {
namespace {

using testing::BareReader;
using testing::xml_of;

// Alpha is fixed at 255, so expected values compare equal to the opaque colours the reader packs
// from six-digit hex.
constexpr model::PackedColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return model::pack_rgba(r, g, b, 255);
}

// The BareReader's root declares the a and r prefixes, while the theme XML is parsed on its own by
// xml_of. Kept fragments carry xmlns:a="urn:a" from that root, as the scene3d and KeptThemeXml
// expectations show.
model::Theme theme_of(std::string_view xml) {
  BareReader reader("<a:theme xmlns:a=\"urn:a\" xmlns:r=\"urn:r\"/>");
  return read_theme(reader.ctx(), reader.part(), xml_of(xml));
}

// An objectDefaults child on its own is not kept. Once the name is reset, the theme equals the
// defaults, so nothing else was taken from this XML.
TEST(ThemeReader, NameAndMissingThemeElements) {
  const model::Theme defaults = model::default_theme();
  model::Theme named = theme_of("<a:theme name=\"Mine\"><a:objectDefaults/></a:theme>");
  EXPECT_EQ(named.name, "Mine");
  EXPECT_FALSE(named.kept_xml.has_value());
  named.name = defaults.name;
  EXPECT_EQ(named, defaults);

  // A missing name attribute yields "Theme", but an empty one stays empty, so absence and
  // emptiness are told apart.
  EXPECT_EQ(theme_of("<a:theme/>").name, "Theme");
  EXPECT_EQ(theme_of("<a:theme name=\"\"/>").name, "");
}

TEST(ThemeReader, ColorSchemeSlots) {
  const model::Theme defaults = model::default_theme();
  const model::Theme theme = theme_of(
      "<a:theme><a:themeElements><a:clrScheme name=\"Cs\">"
      "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"112233\"><a:lumMod val=\"50000\"/></a:sysClr></a:dk1>"
      "<a:lt1><a:prstClr val=\"notAColour\"/></a:lt1>"
      "<a:dk2><a:prstClr val=\"red\"/></a:dk2>"
      "<a:accent1><a:extLst/><a:srgbClr val=\"0A0B0C\"/></a:accent1>"
      "<a:accent2><a:schemeClr val=\"accent1\"/><a:srgbClr val=\"FFFFFF\"/></a:accent2>"
      "<a:accent3><a:srgbClr val=\"010203\"><a:alpha val=\"10000\"/></a:srgbClr></a:accent3>"
      "</a:clrScheme></a:themeElements></a:theme>");
  // Indices follow the scheme order dk1, lt1, dk2, lt2, accent1 and onward, so accent1 is index 4
  // and index 11 is a slot this XML never sets.
  const auto& colors = theme.color_scheme.colors;
  EXPECT_EQ(theme.color_scheme.name, "Cs");
  // The lumMod child of 50000 would halve the luminance, yet the expected value is lastClr 112233
  // exactly as written.
  EXPECT_EQ(colors[0], rgb(0x11, 0x22, 0x33)) << "sysClr takes lastClr untransformed";
  EXPECT_EQ(colors[1], model::OPAQUE_BLACK) << "unknown preset name";
  EXPECT_EQ(colors[2], rgb(255, 0, 0));
  // The extLst child comes before srgbClr and is not taken as the colour child, so 0A0B0C wins.
  EXPECT_EQ(colors[4], rgb(0x0A, 0x0B, 0x0C)) << "first colour child decides";
  // For accent2 the first colour child is schemeClr, so the later srgbClr FFFFFF is never used and
  // the default stays.
  EXPECT_EQ(colors[5], defaults.color_scheme.colors[5]) << "schemeClr keeps the default";
  EXPECT_EQ(colors[6], rgb(1, 2, 3)) << "transforms are ignored";
  EXPECT_EQ(colors[11], defaults.color_scheme.colors[11]) << "missing slot keeps the default";
}

TEST(ThemeReader, FontScheme) {
  std::string fonts;
  // Each pass adds one font with a script and one without, which makes 600 font elements before
  // the trailing Jpan entry.
  for (int i = 0; i < 300; ++i) fonts += "<a:font script=\"S" + std::to_string(i) + "\" typeface=\"F\"/><a:font typeface=\"x\"/>";
  const model::Theme theme = theme_of(
      "<a:theme><a:themeElements><a:fontScheme name=\"Fs\">"
      "<a:minorFont><a:latin/><a:latin typeface=\"Second\"/><a:ea typeface=\"E\"/>" + fonts +
      "<a:font script=\"Jpan\"/></a:minorFont></a:fontScheme></a:themeElements></a:theme>");
  EXPECT_EQ(theme.font_scheme.name, "Fs");
  EXPECT_EQ(theme.font_scheme.major, model::FontCollection{}) << "no majorFont gives an empty collection";
  const model::FontCollection& minor = theme.font_scheme.minor;
  // The first latin has no typeface, so latin ends up empty even though a later latin names
  // "Second".
  EXPECT_EQ(minor.latin, "") << "the first latin decides";
  EXPECT_EQ(minor.east_asian, "E");
  EXPECT_EQ(minor.complex_script, "");
  // Size 256 with S255 last means fonts without a script attribute neither count toward the cap
  // nor get stored. Had they counted, only S0 to S127 would fit. The Jpan entry falls beyond the
  // cap.
  ASSERT_EQ(minor.script_fonts.size(), 256u);
  EXPECT_EQ(minor.script_fonts.back().script, "S255");
}

TEST(ThemeReader, FormatSchemeListsAndFillUp) {
  const model::FormatScheme defaults = model::theme_with_default_format_scheme();
  std::string fills;
  for (int i = 0; i < 16; ++i) fills += "<a:solidFill><a:srgbClr val=\"000001\"/></a:solidFill>";
  const model::Theme theme = theme_of(
      "<a:theme><a:themeElements><a:fmtScheme name=\"Fm\">"
      "<a:fillStyleLst><a:notAFill/>" + fills + "</a:fillStyleLst>"
      "<a:lnStyleLst><a:ln w=\"12700\"/></a:lnStyleLst>"
      "<a:bgFillStyleLst/>"
      "</a:fmtScheme></a:themeElements></a:theme>");
  const model::FormatScheme& scheme = theme.format_scheme;
  EXPECT_EQ(scheme.name, "Fm");
  // The list has 17 children: notAFill plus 16 solid fills. The cap of 16 applies to children, so
  // notAFill takes one place and only 15 fills are read.
  EXPECT_EQ(scheme.fill_styles.size(), 15u) << "a non-fill child counts toward the 16";
  // One ln is read into position 0, and the remaining positions, up to min(3, default count), are
  // copied from the defaults at the same index. With three default line styles the result is read
  // ln, default 1, default 2.
  ASSERT_EQ(scheme.line_styles.size(), std::min<std::size_t>(3, std::max<std::size_t>(1, defaults.line_styles.size())));
  for (std::size_t i = 1; i < scheme.line_styles.size(); ++i) EXPECT_EQ(scheme.line_styles[i], defaults.line_styles[i]);
  // An empty bgFillStyleLst yields the first up to three default background fills rather than an
  // empty list.
  const std::size_t bg_count = std::min<std::size_t>(3, defaults.background_fill_styles.size());
  ASSERT_EQ(scheme.background_fill_styles.size(), bg_count);
  for (std::size_t i = 0; i < bg_count; ++i) EXPECT_EQ(scheme.background_fill_styles[i], defaults.background_fill_styles[i]);
  // With no effectStyleLst at all, the three entries are empty EffectLists, not the default
  // effects.
  ASSERT_EQ(scheme.effect_styles.size(), 3u) << "missing effect list filled with empty styles";
  for (const model::EffectList& effects : scheme.effect_styles) EXPECT_EQ(effects, model::EffectList{});
}

TEST(ThemeReader, EffectStylesKeepBevelAnd3d) {
  const model::Theme theme = theme_of(
      "<a:theme><a:themeElements><a:fmtScheme><a:effectStyleLst>"
      "<a:effectStyle><a:effectLst><a:softEdge rad=\"12700\"/></a:effectLst>"
      "<a:scene3d><a:camera prst=\"orthographicFront\"/></a:scene3d><a:sp3d><a:bevelT w=\"1\"/></a:sp3d></a:effectStyle>"
      "<a:effectStyle><a:sp3d><a:bevelT prst=\"angle\"/></a:sp3d></a:effectStyle>"
      "<a:effectStyle/>"
      "</a:effectStyleLst></a:fmtScheme></a:themeElements></a:theme>");
  const auto& styles = theme.format_scheme.effect_styles;
  ASSERT_EQ(styles.size(), 3u);
  // A rad of 12700 EMU is one point, and the expected soft_edge is 1.0, so soft edges are held in
  // points.
  EXPECT_EQ(styles[0].soft_edge, 1.0);
  // A bevelT with a width but no prst is expected to give "circle", while an explicit prst such as
  // "angle" is kept.
  EXPECT_EQ(styles[0].bevel_preset, "circle");
  ASSERT_TRUE(styles[0].scene3d_xml.has_value());
  // scene3d and sp3d are kept together as one serialized string, re-declaring xmlns:a from the
  // reader's root.
  EXPECT_NE(styles[0].scene3d_xml->find("<a:scene3d xmlns:a=\"urn:a\">"), std::string::npos);
  EXPECT_NE(styles[0].scene3d_xml->find("<a:sp3d"), std::string::npos);
  EXPECT_EQ(styles[1].bevel_preset, "angle");
  EXPECT_FALSE(styles[2].bevel_preset.has_value());
  EXPECT_FALSE(styles[2].scene3d_xml.has_value());
}

TEST(ThemeReader, KeptThemeXml) {
  const model::Theme theme = theme_of(
      "<a:theme><a:themeElements/>"
      "<a:objectDefaults><a:spDef><a:x r:embed=\"rId1\"/></a:spDef></a:objectDefaults>"
      "<a:extraClrSchemeLst/><a:objectDefaults><a:lnDef/></a:objectDefaults></a:theme>");
  // Of the siblings after themeElements, only the first objectDefaults is absent. The others are
  // each serialized with their own xmlns:a and joined with no separator.
  EXPECT_EQ(theme.kept_xml,
            "<a:extraClrSchemeLst xmlns:a=\"urn:a\"/><a:objectDefaults xmlns:a=\"urn:a\"><a:lnDef/></a:objectDefaults>");
  // With only themeElements present, kept_xml is nullopt rather than an empty string.
  EXPECT_FALSE(theme_of("<a:theme><a:themeElements/></a:theme>").kept_xml.has_value());
}

}  // namespace
}  // namespace vantrel::pptx
