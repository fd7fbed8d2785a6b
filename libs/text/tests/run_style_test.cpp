/*
 * Checks how resolve_run_style turns a run's properties, the slide theme and a font database into
 * a RunStyle, and how fallback_face_for_run orders extra faces for a character class and script.
 * Every test goes through the fixture, which builds a one-slide presentation with a custom theme,
 * takes the first slide's style context and opens the fixture fonts. Its resolve helper passes
 * these along with a font scale and an optional colour override. Most tests are case tables, each
 * row resolved afresh and compared field by field, so a new rule is usually one more row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "vantrel/fonts/font_db.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/testsupport/model_builder.hpp"
#include "vantrel/text/run_style.hpp"

namespace vantrel::text {
namespace {

// Distinct packed colours, so each expectation shows where a colour came from: TX1 is what the
// theme text colour resolves to, and OVERRIDE is what the caller forces.
constexpr model::PackedColor TX1 = model::pack_rgba(0x11, 0x22, 0x33, 0xFF);
constexpr model::PackedColor RED = model::pack_rgba(0xFF, 0, 0, 0xFF);
constexpr model::PackedColor GREEN = model::pack_rgba(0, 0xFF, 0, 0xFF);
constexpr model::PackedColor BLUE = model::pack_rgba(0, 0, 0xFF, 0xFF);
constexpr model::PackedColor OVERRIDE = model::pack_rgba(0x40, 0x50, 0x60, 0xFF);

// A slide context whose theme has distinct east-Asian and complex-script
// fonts, a per-script entry, and tx1 mapped to a colour that is not black.
class RunStyleTest : public ::testing::Test {
 protected:
  RunStyleTest() {
    testsupport::SlideSetup setup;
    // Slot 0 holds TX1 and the master map sends tx1 to dk1; every expectation that scheme tx1
    // comes out as TX1 relies on these two agreeing.
    setup.theme.color_scheme.colors[0] = TX1;
    setup.master_color_map = testsupport::color_map({{"bg1", "lt1"}, {"tx1", "dk1"}, {"bg2", "lt2"}, {"tx2", "dk2"}});
    model::FontScheme& fonts = setup.theme.font_scheme;
    fonts.major.latin = "Fixture Weight";
    fonts.minor.latin = "Fixture Weight";
    fonts.major.east_asian = "Major EA";
    fonts.major.complex_script = "Major CS";
    fonts.minor.east_asian = "Minor EA";
    fonts.minor.complex_script = "Minor CS";
    // Two Hebr entries differing only in case, the first one empty: the fallback tests expect the
    // empty entry to be skipped and the match to ignore case.
    fonts.minor.script_fonts = {{"Hebr", ""}, {"HEBR", "Fixture Semibold"}};
    // The major collection has its own Hebr font, so a run on the major font gets Fixture Italic
    // instead of the minor collection's Fixture Semibold.
    fonts.major.script_fonts = {{"Hebr", "Fixture Italic"}};
    presentation_ = testsupport::build_presentation(std::move(setup));
    context_ = testsupport::first_slide_context(presentation_);
    // Faces come only from the fixture text directory, so the family names in these tests refer to
    // those files and not to system fonts.
    db_ = fonts::new_font_db({std::filesystem::path(VANTREL_FONT_FIXTURES) / "text"});
  }

  // Defaults mean an unscaled size and no override; routing every test through here keeps the
  // context and database the same for all cases.
  RunStyle resolve(const model::RunProperties& run, double scale = 1.0,
                   std::optional<model::PackedColor> color_override = std::nullopt) {
    return resolve_run_style(*db_, context_, run, scale, color_override);
  }

  model::Presentation presentation_;
  model::StyleContext context_;
  std::unique_ptr<fonts::FontDb> db_;
};

model::RunProperties latin(std::string typeface) {
  model::RunProperties run;
  run.latin = std::move(typeface);
  return run;
}

TEST_F(RunStyleTest, SizeIsScaledAndClamped) {
  struct Case {
    std::optional<double> sz;
    double scale;
    double size;
  };
  // Traced rows: no size gives 18 at scale 1 and 9 at scale 0.5, so the default size is scaled
  // too; 1 × 0.1 = 0.1 is raised to the 0.5 floor; 5000 is capped at 4000; a NaN scale also ends
  // at 0.5 instead of propagating.
  const Case cases[] = {{std::nullopt, 1.0, 18.0}, {std::nullopt, 0.5, 9.0}, {1.0, 0.1, 0.5},
                        {24.0, 1.0, 24.0},         {5000.0, 1.0, 4000.0},  {12.0, std::nan(""), 0.5}};
  for (const Case& c : cases) {
    model::RunProperties run;
    run.size = c.sz;
    EXPECT_DOUBLE_EQ(resolve(run, c.scale).size, c.size) << c.sz.value_or(-1) << " at " << c.scale;
  }
}

TEST_F(RunStyleTest, FaceAndSyntheticStyles) {
  struct Case {
    const char* family;
    bool bold;
    bool italic;
    std::string_view style_name;
    bool synthetic_bold;
    bool synthetic_italic;
  };
  // A bold request keeps the style name Bold even when only a lighter face exists, and
  // synthetic_bold marks that gap. Italic is synthesised the same way when the family has no
  // italic face. Semibold's bold-italic request gets its bold face plus synthetic italic.
  const Case cases[] = {
      {"Fixture Weight", false, false, "Regular", false, false},
      {"Fixture Weight", true, false, "Bold", true, false},  // only a weight-400 face
      {"Fixture Semibold", true, false, "Bold", false, false},  // the bold face weighs 550
      {"Fixture Italic", false, true, "Italic", false, false},
      {"Fixture Weight", false, true, "Italic", false, true},
      {"Fixture Semibold", true, true, "Bold Italic", false, true},
  };
  for (const Case& c : cases) {
    model::RunProperties run = latin(c.family);
    run.bold = c.bold;
    run.italic = c.italic;
    const RunStyle style = resolve(run);
    SCOPED_TRACE(std::string(c.family) + " " + std::string(c.style_name));
    ASSERT_TRUE(style.face);
    EXPECT_EQ(style.face->family, c.family);
    EXPECT_EQ(style.style_name, c.style_name);
    EXPECT_EQ(style.synthetic_bold, c.synthetic_bold);
    EXPECT_EQ(style.synthetic_italic, c.synthetic_italic);
  }
}

TEST_F(RunStyleTest, UnsetLatinTypefaceUsesTheMinorFont) {
  // An empty run falls back to the theme's minor Latin font, and major_font stays false because no
  // +mj reference was made.
  const RunStyle style = resolve({});
  EXPECT_EQ(style.face->family, "Fixture Weight");
  EXPECT_FALSE(style.major_font);
}

TEST_F(RunStyleTest, FillColourOpacityAndOverride) {
  model::GradientFill gradient;
  gradient.stops = {{0.0, model::rgb_color(BLUE)}, {1.0, model::scheme_color(model::SchemeColor::tx1)}};
  struct Case {
    const char* name;
    std::optional<model::Fill> fill;
    std::optional<model::PackedColor> color_override;
    model::PackedColor color;
    double opacity;
  };
  // No fill keeps opacity 0 even when an override supplies the colour. A gradient reports its
  // first stop's colour, and a gradient without stops gives opaque black. Pattern and group fills
  // fall back to the theme text colour, like an unset fill.
  const Case cases[] = {
      {"unset", std::nullopt, std::nullopt, TX1, 1.0},
      {"unset, override", std::nullopt, OVERRIDE, OVERRIDE, 1.0},
      {"no fill", model::NoFill{}, std::nullopt, 0, 0.0},
      {"no fill, override", model::NoFill{}, OVERRIDE, OVERRIDE, 0.0},
      {"solid", testsupport::solid_rgb(RED), std::nullopt, RED, 1.0},
      {"solid, override", testsupport::solid_rgb(RED), OVERRIDE, OVERRIDE, 1.0},
      {"gradient", gradient, std::nullopt, BLUE, 1.0},
      {"gradient, override", gradient, OVERRIDE, OVERRIDE, 1.0},
      {"gradient without stops", model::GradientFill{}, std::nullopt, model::OPAQUE_BLACK, 1.0},
      {"pattern", model::PatternFill{}, std::nullopt, TX1, 1.0},
      {"group", model::GroupFill{}, std::nullopt, TX1, 1.0},
  };
  for (const Case& c : cases) {
    model::RunProperties run;
    run.fill = c.fill;
    const RunStyle style = resolve(run, 1.0, c.color_override);
    EXPECT_EQ(style.color, c.color) << c.name;
    EXPECT_EQ(style.opacity, c.opacity) << c.name;
    // The gradient field is set only for gradient fills, including the one without stops.
    EXPECT_EQ(style.gradient.has_value(), c.fill && std::holds_alternative<model::GradientFill>(*c.fill)) << c.name;
  }
}

TEST_F(RunStyleTest, GradientStopsHoldResolvedColours) {
  model::GradientFill gradient;
  gradient.stops = {{0.25, model::rgb_color(BLUE)}, {0.75, model::scheme_color(model::SchemeColor::tx1)}};
  model::RunProperties run;
  run.fill = gradient;
  // The tx1 stop comes back as a plain RGB colour and the positions are unchanged, so whoever
  // draws the gradient needs no style context.
  const RunStyle style = resolve(run);
  ASSERT_TRUE(style.gradient);
  ASSERT_EQ(style.gradient->stops.size(), 2u);
  EXPECT_EQ(style.gradient->stops[0], (model::GradientStop{0.25, model::rgb_color(BLUE)}));
  EXPECT_EQ(style.gradient->stops[1], (model::GradientStop{0.75, model::rgb_color(TX1)}));
}

TEST_F(RunStyleTest, UnderlineCodeAndColour) {
  struct Case {
    std::optional<std::string> u;
    std::optional<model::Color> u_fill;
    std::optional<model::PackedColor> color_override;
    UnderlineStyle underline;
    model::PackedColor underline_color;  // checked when underlined
  };
  // Unset and "none" both mean no underline, and then the colour is not checked. With no underline
  // fill, the line takes the text colour: red here, or the override when one is given. An explicit
  // underline fill wins over the override, as the dash row shows.
  const Case cases[] = {
      {std::nullopt, model::rgb_color(GREEN), std::nullopt, NO_UNDERLINE, 0},
      {"none", model::rgb_color(GREEN), std::nullopt, NO_UNDERLINE, 0},
      {"sng", std::nullopt, std::nullopt, 0x0002, RED},
      {"sng", std::nullopt, OVERRIDE, 0x0002, OVERRIDE},
      {"dash", model::rgb_color(GREEN), OVERRIDE, 0x0100, GREEN},
      {"wavyHeavy", model::scheme_color(model::SchemeColor::tx1), std::nullopt, 0x0106, TX1},
  };
  for (const Case& c : cases) {
    model::RunProperties run;
    run.fill = testsupport::solid_rgb(RED);
    run.underline = c.u;
    run.underline_color = c.u_fill;
    const RunStyle style = resolve(run, 1.0, c.color_override);
    SCOPED_TRACE(c.u.value_or("(unset)"));
    EXPECT_EQ(style.underline, c.underline);
    if (is_underlined(c.underline)) {
      EXPECT_EQ(style.underline_color, c.underline_color);
    }
  }
}

TEST_F(RunStyleTest, KerningFromTheSmallestKernedSize) {
  struct Case {
    std::optional<double> kern;
    double sz;
    double scale;
    bool kerning;
  };
  // The threshold is compared with the unscaled size. Kern 12 at size 12 turns kerning on even at
  // scale 0.5, where the drawn size is 6, while size 11 stays off. Zero and negative thresholds
  // disable it. 12.0000005 against 12 still counts, so the comparison allows a small tolerance.
  const Case cases[] = {{12.0, 12.0, 1.0, true},  {12.0, 11.0, 1.0, false}, {0.0, 12.0, 1.0, false},
                        {0.0, 0.5, 1.0, false},   {std::nullopt, 12.0, 1.0, false},
                        {12.0, 12.0, 0.5, true},  {12.0, 11.0, 0.5, false}, {12.0000005, 12.0, 1.0, true},
                        {-1.0, 12.0, 1.0, false}};
  for (const Case& c : cases) {
    model::RunProperties run;
    run.kerning = c.kern;
    run.size = c.sz;
    EXPECT_EQ(resolve(run, c.scale).kerning, c.kerning) << c.kern.value_or(-99) << " " << c.sz << " " << c.scale;
  }
}

TEST_F(RunStyleTest, ThemeTypefacesFollowTheLatinFont) {
  struct Case {
    std::optional<std::string> latin;
    std::optional<std::string> ea;
    std::optional<std::string> cs;
    bool major_font;
    std::optional<std::string> ea_typeface;
    std::optional<std::string> cs_typeface;
  };
  // +mj-lt and the shorter +mj select the major font, but +m does not. An explicit east-Asian
  // typeface overrides the theme. +mn-cs resolves through the minor collection even in a major
  // run. Typefaces that are empty or only white space, U+3000 included, resolve to none.
  const Case cases[] = {
      {"+mj-lt", std::nullopt, std::nullopt, true, "Major EA", "Major CS"},
      {std::nullopt, std::nullopt, std::nullopt, false, "Minor EA", "Minor CS"},
      {"+mn-lt", std::nullopt, std::nullopt, false, "Minor EA", "Minor CS"},
      {"+mj", std::nullopt, std::nullopt, true, "Major EA", "Major CS"},
      {"+m", std::nullopt, std::nullopt, false, "Minor EA", "Minor CS"},
      {"+mj-lt", "MS Mincho", "+mn-cs", true, "MS Mincho", "Minor CS"},
      {"Arial", " \u3000", "", false, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    model::RunProperties run;
    run.latin = c.latin;
    run.east_asian = c.ea;
    run.complex_script = c.cs;
    const RunStyle style = resolve(run);
    SCOPED_TRACE(c.latin.value_or("(unset)"));
    EXPECT_EQ(style.major_font, c.major_font);
    EXPECT_EQ(style.ea_typeface, c.ea_typeface);
    EXPECT_EQ(style.cs_typeface, c.cs_typeface);
  }
}

TEST_F(RunStyleTest, SymbolTypefaceAndLanguage) {
  model::RunProperties run;
  EXPECT_FALSE(resolve(run).sym_typeface);
  EXPECT_FALSE(resolve(run).language);
  run.symbol = "Wingdings";
  run.language = "en-US";
  EXPECT_EQ(resolve(run).sym_typeface, "Wingdings");
  EXPECT_EQ(resolve(run).language, "en-US");
  // Theme references are expanded for the symbol typeface too, and a blank symbol is treated as
  // unset.
  run.symbol = "+mn-ea";
  EXPECT_EQ(resolve(run).sym_typeface, "Minor EA");
  run.symbol = "  ";
  EXPECT_FALSE(resolve(run).sym_typeface);
}

TEST_F(RunStyleTest, ShadowGlowAndOutline) {
  model::RunProperties run;
  model::Shadow inner;
  inner.inner = true;
  inner.distance = 4.0;
  // An inner shadow is ignored for text, and a glow of radius 0 counts as no glow.
  run.inner_shadow = inner;
  run.glow = model::Glow{model::rgb_color(GREEN), 0.0};
  RunStyle style = resolve(run);
  EXPECT_FALSE(style.shadow);
  EXPECT_FALSE(style.glow);
  EXPECT_FALSE(style.outline);

  model::Shadow outer;
  outer.color = model::rgb_color(BLUE);
  outer.blur_radius = 4.0;
  outer.distance = 10.0;
  outer.direction = 90.0;
  run.outer_shadow = outer;
  run.glow = model::Glow{model::rgb_color(GREEN), 6.0};
  // At scale 0.5 the blur of 4 becomes 2, the 10-unit distance becomes 5 and the glow radius of 6
  // becomes 3. Direction 90 puts the whole offset on +y, so dx is checked with a tolerance because
  // it comes out only approximately zero.
  style = resolve(run, 0.5);
  ASSERT_TRUE(style.shadow);
  EXPECT_DOUBLE_EQ(style.shadow->blur, 2.0);
  EXPECT_NEAR(style.shadow->dx, 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(style.shadow->dy, 5.0);
  EXPECT_EQ(style.shadow->color, BLUE);
  ASSERT_TRUE(style.glow);
  EXPECT_EQ(*style.glow, (TextGlow{GREEN, 3.0}));

  // A negative blur is clamped to 0, and direction 180 at scale 1 puts the full distance of 10 on
  // -x.
  outer.blur_radius = -3.0;
  outer.direction = 180.0;
  run.outer_shadow = outer;
  style = resolve(run);
  EXPECT_EQ(style.shadow->blur, 0.0);
  EXPECT_DOUBLE_EQ(style.shadow->dx, -10.0);

  struct OutlineCase {
    const char* name;
    model::Line line;
    std::optional<TextOutline> outline;
  };
  model::Line solid_line;
  solid_line.fill = testsupport::solid_rgb(RED);
  model::Line wide_line = solid_line;
  wide_line.width = 2.0;  // not scaled by the font scale
  model::Line no_fill_line;
  no_fill_line.fill = model::NoFill{};
  model::Line unfilled_line;
  unfilled_line.width = 3.0;
  // Without a width the outline is 0.75, and no width is multiplied by the 0.5 scale. A line whose
  // fill is none or unset draws no outline, even when it has a width.
  const OutlineCase outlines[] = {{"default width", solid_line, TextOutline{RED, 0.75}},
                                  {"width 2", wide_line, TextOutline{RED, 2.0}},
                                  {"no fill", no_fill_line, std::nullopt},
                                  {"fill unset", unfilled_line, std::nullopt}};
  for (const OutlineCase& c : outlines) {
    run.line = c.line;
    EXPECT_EQ(resolve(run, 0.5).outline, c.outline) << c.name;
  }
}

TEST_F(RunStyleTest, FlagsAndShifts) {
  model::RunProperties run;
  RunStyle style = resolve(run);
  EXPECT_EQ(style.strike, StrikeKind::None);
  EXPECT_EQ(style.caps, model::TextCaps::none);
  EXPECT_EQ(style.baseline, 0.0);
  EXPECT_EQ(style.spacing, 0.0);
  EXPECT_FALSE(style.highlight);
  EXPECT_FALSE(style.has_hyperlink);

  run.strike = model::TextStrike::noStrike;
  EXPECT_EQ(resolve(run).strike, StrikeKind::None);
  run.strike = model::TextStrike::dblStrike;
  run.caps = model::TextCaps::small;
  run.baseline = 0.3;
  run.spacing = 2.0;
  run.highlight = model::scheme_color(model::SchemeColor::tx1);
  run.hyperlink_click = model::HyperlinkAction{};
  run.hyperlink_hover = model::HyperlinkAction{};
  // Baseline is a fraction of the size, so it stays 0.3, while spacing 2 is scaled to 1; highlight
  // resolves its scheme colour the way a fill does.
  style = resolve(run, 0.5);
  EXPECT_EQ(style.strike, StrikeKind::Double);
  EXPECT_EQ(style.caps, model::TextCaps::small);
  EXPECT_DOUBLE_EQ(style.baseline, 0.3);  // a fraction of the size: not scaled
  EXPECT_DOUBLE_EQ(style.spacing, 1.0);
  EXPECT_EQ(style.highlight, TX1);
  EXPECT_TRUE(style.has_hyperlink);
  // Only the click action sets has_hyperlink: with just the hover action left, it is false.
  run.hyperlink_click.reset();
  EXPECT_FALSE(resolve(run).has_hyperlink);
}

// Labels each face as family plus style, so fallback lists compare as plain strings.
std::vector<std::string> families(const std::vector<fonts::FaceHandle>& faces) {
  std::vector<std::string> names;
  for (const fonts::FaceHandle& face : faces) names.push_back(face->family + " " + face->style);
  return names;
}

TEST_F(RunStyleTest, FallbackFacesInOrderAndOnce) {
  model::RunProperties run = latin("Fixture Weight");
  run.east_asian = "Fixture Weight";
  run.complex_script = "Fixture Italic";
  const RunStyle style = resolve(run);
  using Names = std::vector<std::string>;
  struct Case {
    std::uint8_t char_class;
    std::optional<std::string_view> script;
    Names faces;
  };
  // Class 0 gets only the run's face, and classes 2 and 7 put the complex-script face first. A
  // script tag adds the theme's script font before the run's face, after the class face when there
  // is one. A tag with no matching entry adds nothing.
  const Case cases[] = {
      {0, std::nullopt, Names{"Fixture Weight Regular"}},
      // The east-Asian typeface resolves to the run's own face: listed once.
      {1, std::nullopt, Names{"Fixture Weight Regular"}},
      {2, std::nullopt, Names{"Fixture Italic Regular", "Fixture Weight Regular"}},
      {7, std::nullopt, Names{"Fixture Italic Regular", "Fixture Weight Regular"}},
      // The minor collection's first non-empty entry, matched ignoring case.
      {0, "hebr", Names{"Fixture Semibold Regular", "Fixture Weight Regular"}},
      {2, "Hebr", Names{"Fixture Italic Regular", "Fixture Semibold Regular", "Fixture Weight Regular"}},
      {0, "Arab", Names{"Fixture Weight Regular"}},
      {0, "\xFF\xFE", Names{"Fixture Weight Regular"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(families(fallback_face_for_run(*db_, context_, style, c.char_class, c.script)), c.faces)
        << int(c.char_class) << " " << c.script.value_or("-");
  }
}

TEST_F(RunStyleTest, FallbackSkipsMissingFamiliesAndUsesTheMajorScriptFonts) {
  model::RunProperties run = latin("+mj-lt");
  run.east_asian = "No Such Family";
  const RunStyle style = resolve(run);
  ASSERT_TRUE(style.major_font);
  // The east-Asian family is not in the database, so it is left out of the list instead of failing
  // it. Because the run uses +mj-lt, the major collection's Hebr entry supplies Fixture Italic,
  // matched despite the upper-case tag, and the run's face follows.
  EXPECT_EQ(families(fallback_face_for_run(*db_, context_, style, 1, "HEBR")),
            (std::vector<std::string>{"Fixture Italic Regular", "Fixture Weight Regular"}));
}

}  // namespace
}  // namespace vantrel::text
