/*
 * Tests the DrawingML text readers: read_run_properties for a:rPr, read_paragraph_properties for
 * a:pPr and read_list_style for a:lstStyle. Numeric attributes are converted from their file units
 * and clamped, and unparsable values come back unset. A later repeated child such as latin, buFont
 * or lnSpc replaces the earlier one and can clear it. Paragraph reads return a
 * ParagraphPropertiesRead, with the level and defRPr kept apart from the properties. Each helper
 * builds its own deck, where rId2 is an image and rId3 an external hyperlink.
 */
#include <gtest/gtest.h>

#include <string>

#include "drawingml_test_util.hpp"
#include "vantrel/pptx/drawingml.hpp"

namespace vantrel::pptx {
namespace {

using model::RunProperties;
using testing::DeckFixture;
using testing::element_of;

DeckFixture text_deck() {
  return DeckFixture({{"rId2", "image", "../media/image1.png"}, {"rId3", "hyperlink", "https://example.com", true}});
}

// A fresh deck per call, so ids never carry over between reads.
RunProperties run_of(const std::string& xml) {
  DeckFixture deck = text_deck();
  return read_run_properties(deck.ctx(), deck.part(), element_of(xml));
}

TEST(ReadRunPropertiesTest, Attributes) {
  EXPECT_EQ(run_of("<a:rPr/>"), RunProperties{});
  // sz, spc and kern are hundredths of a point and baseline is thousandths of a percent, so 1800
  // gives 18, -100 gives -1 and 30000 gives 0.3. Size is clamped to 1..4000, spacing to
  // -4000..4000, kerning to 0..4000 and baseline to at most 10. Exponent forms such as 1e9 parse,
  // while x, an empty value and nan give none.
  const struct {
    const char* attributes;
    std::optional<double> size;
    std::optional<double> baseline;
    std::optional<double> spacing;
    std::optional<double> kerning;
  } numbers[] = {
      {R"(sz="1800" baseline="30000" spc="-100" kern="1200")", 18, 0.3, -1, 12},
      {R"(sz="50" baseline="-25000" spc="-1e9" kern="-100")", 1, -0.25, -4000, 0},
      {R"(sz="500000" baseline="2000000" spc="1e9" kern="1e9")", 4000, 10, 4000, 4000},
      {R"(sz="1050" baseline="x" spc="" kern="nan")", 10.5, {}, {}, {}},
      {R"(sz="big")", {}, {}, {}, {}},
  };
  for (const auto& c : numbers) {
    const auto run = run_of(std::string("<a:rPr ") + c.attributes + "/>");
    EXPECT_EQ(run.size, c.size) << c.attributes;
    EXPECT_EQ(run.baseline, c.baseline) << c.attributes;
    EXPECT_EQ(run.spacing, c.spacing) << c.attributes;
    EXPECT_EQ(run.kerning, c.kerning) << c.attributes;
  }

  // Booleans accept 1, 0 and true here, and u stays the raw string.
  const auto flags = run_of(R"(<a:rPr lang="de-DE" b="1" i="0" u="dbl" strike="noStrike" cap="all" noProof="true"/>)");
  EXPECT_EQ(flags.language, "de-DE");
  EXPECT_EQ(flags.bold, true);
  EXPECT_EQ(flags.italic, false);
  EXPECT_EQ(flags.underline, "dbl");
  EXPECT_EQ(flags.strike, model::TextStrike::noStrike);
  EXPECT_EQ(flags.caps, model::TextCaps::all);
  EXPECT_EQ(flags.no_proof, true);
  // b="yes" is rejected. cap is case-sensitive, and an unknown value such as ALL gives
  // TextCaps::none rather than no value.
  const auto others = run_of(R"(<a:rPr b="yes" strike="dblStrike" cap="ALL"/>)");
  EXPECT_EQ(others.bold, std::nullopt);
  EXPECT_EQ(others.strike, model::TextStrike::dblStrike);
  EXPECT_EQ(others.caps, model::TextCaps::none);
  EXPECT_EQ(run_of(R"(<a:rPr strike="sngStrike" cap="small"/>)").caps, model::TextCaps::small);
}

TEST(ReadRunPropertiesTest, Children) {
  // 300 characters, to show that typefaces are cut to 256.
  const std::string long_face(300, 'f');
  const auto run = run_of(
      R"(<a:rPr><a:ln w="12700"/><a:solidFill><a:srgbClr/></a:solidFill><a:gradFill/>)"
      R"(<a:latin typeface="+mn-lt"/><a:ea typeface=""/><a:cs typeface=")" + long_face + R"("/><a:sym/>)"
      R"(<a:highlight><a:srgbClr val="FFFF00"/></a:highlight><a:uFill><a:solidFill><a:schemeClr val="tx2"/></a:solidFill></a:uFill>)"
      R"(<a:hlinkClick r:id="rId3"/><a:hlinkMouseOver action="ppaction://media"/><a:rtl/></a:rPr>)");
  // w is EMU, so 12700 gives one point. The gradient is what remains in fill after the solidFill
  // with a valueless srgbClr.
  EXPECT_EQ(run.line->width, 1.0);
  EXPECT_TRUE(std::holds_alternative<model::GradientFill>(*run.fill));
  EXPECT_EQ(run.latin, "+mn-lt");
  // An empty ea typeface and a sym without one give none, while +mn-lt is kept as written.
  EXPECT_EQ(run.east_asian, std::nullopt);
  EXPECT_EQ(run.complex_script, std::string(256, 'f'));
  EXPECT_EQ(run.symbol, std::nullopt);
  // highlight gets an opaque alpha byte appended, as other sRGB colours do.
  EXPECT_EQ(run.highlight, model::rgb_color(0xFF00FFFF));
  EXPECT_EQ(run.underline_color, model::scheme_color(model::SchemeColor::tx2));
  EXPECT_EQ(run.hyperlink_click->action, model::HyperlinkKind{model::hyperlink::Target{"https://example.com"}});
  EXPECT_EQ(run.hyperlink_hover->action, model::HyperlinkKind{model::hyperlink::Media{}});

  // A gradient inside uFill gives no underline colour; the solid fill above does.
  EXPECT_EQ(run_of(R"(<a:rPr><a:uFill><a:gradFill/></a:uFill></a:rPr>)").underline_color, std::nullopt);
  // The later latin has no typeface and clears the earlier Arial. Likewise, the later hlinkClick
  // with only action x clears the click.
  EXPECT_EQ(run_of(R"(<a:rPr><a:latin typeface="Arial"/><a:latin/></a:rPr>)").latin, std::nullopt);
  EXPECT_EQ(run_of(R"(<a:rPr><a:hlinkClick r:id="rId3"/><a:hlinkClick action="x"/></a:rPr>)").hyperlink_click,
            std::nullopt);

  const auto effects = run_of(
      R"(<a:rPr><a:effectLst><a:glow/><a:softEdge rad="12700"/><a:innerShdw/></a:effectLst>)"
      R"(<a:effectLst><a:outerShdw/><a:fillOverlay><a:gradFill/></a:fillOverlay></a:effectLst></a:rPr>)");
  // Only the second effectLst counts: its outer shadow is kept and everything from the first list
  // is gone.
  EXPECT_TRUE(effects.outer_shadow);
  EXPECT_EQ(effects.inner_shadow, std::nullopt);
  EXPECT_EQ(effects.glow, std::nullopt);
  EXPECT_EQ(effects.soft_edge, std::nullopt);
  EXPECT_EQ(effects.reflection, std::nullopt);
}

// A fresh deck per call, as run_of uses.
ParagraphPropertiesRead paragraph_of(const std::string& xml) {
  DeckFixture deck = text_deck();
  return read_paragraph_properties(deck.ctx(), deck.part(), element_of(xml));
}

TEST(ReadParagraphPropertiesTest, Attributes) {
  const auto read = paragraph_of(
      R"(<a:pPr algn="thaiDist" marL="342900" marR="-12700" indent="x" defTabSz="914400" rtl="1")"
      R"( eaLnBrk="0" latinLnBrk="on" hangingPunct="maybe" fontAlgn="base" lvl="12"/>)");
  // marL, marR and defTabSz are EMU, so 342900 gives 27 and 914400 gives 72. thaiDist is read as
  // just, on counts as true, and lvl 12 is clamped to 8.
  const auto& props = read.properties;
  EXPECT_EQ(props.align, model::TextAlign::just);
  EXPECT_EQ(props.margin_left, 27.0);
  EXPECT_EQ(props.margin_right, -1.0);
  EXPECT_EQ(props.indent, std::nullopt);
  EXPECT_EQ(props.default_tab_size, 72.0);
  EXPECT_EQ(props.rtl, true);
  EXPECT_EQ(props.east_asian_line_break, false);
  EXPECT_EQ(props.latin_line_break, true);
  EXPECT_EQ(props.hanging_punctuation, std::nullopt);
  EXPECT_EQ(props.font_align, "base");
  EXPECT_EQ(read.level, 8);
  EXPECT_EQ(read.default_run, std::nullopt);
  // lvl is clamped to 0..8, an unknown algn such as left gives none, and an absent lvl stays
  // unset.
  EXPECT_EQ(paragraph_of(R"(<a:pPr lvl="-3" algn="left"/>)").level, 0);
  EXPECT_EQ(paragraph_of(R"(<a:pPr algn="left"/>)").properties.align, std::nullopt);
  EXPECT_EQ(paragraph_of("<a:pPr/>").level, std::nullopt);
}

TEST(ReadParagraphPropertiesTest, Spacing) {
  // Percent values are thousandths of a percent clamped to 0..100, so 90000 gives 0.9 and 20000000
  // gives 100; a missing val gives 1.0. Points are hundredths clamped to at most 10000, and a
  // missing val gives 0. Within one lnSpc the last child wins, and a second, empty lnSpc clears
  // the first.
  const struct {
    const char* child;
    std::optional<model::TextSpacing> expected;
  } cases[] = {
      {R"(<a:lnSpc><a:spcPts val="1800"/><a:spcPct val="90000"/></a:lnSpc>)", model::SpacingPercent{0.9}},
      {R"(<a:lnSpc><a:spcPct/></a:lnSpc>)", model::SpacingPercent{1.0}},
      {R"(<a:lnSpc><a:spcPct val="20000000"/></a:lnSpc>)", model::SpacingPercent{100.0}},
      {R"(<a:lnSpc><a:spcPct val="-5"/></a:lnSpc>)", model::SpacingPercent{0.0}},
      {R"(<a:lnSpc><a:spcPts val="1800"/></a:lnSpc>)", model::SpacingPoints{18.0}},
      {R"(<a:lnSpc><a:spcPts/></a:lnSpc>)", model::SpacingPoints{0.0}},
      {R"(<a:lnSpc><a:spcPts val="1e12"/></a:lnSpc>)", model::SpacingPoints{10000.0}},
      {R"(<a:lnSpc><a:spcPts val="1800"/></a:lnSpc><a:lnSpc/>)", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(paragraph_of(std::string("<a:pPr>") + c.child + "</a:pPr>").properties.line_spacing, c.expected)
        << c.child;
  }
  const auto both = paragraph_of(
      R"(<a:pPr><a:spcBef><a:spcPts val="600"/></a:spcBef><a:spcAft><a:spcPct val="50000"/></a:spcAft></a:pPr>)");
  // spcBef and spcAft take the same two forms as lnSpc.
  EXPECT_EQ(both.properties.space_before, (model::TextSpacing{model::SpacingPoints{6.0}}));
  EXPECT_EQ(both.properties.space_after, (model::TextSpacing{model::SpacingPercent{0.5}}));
}

TEST(ReadParagraphPropertiesTest, Bullets) {
  // buChar defaults to a bullet sign and is cut to four characters, with € counted as one. startAt
  // defaults to 1 and is clamped to 1..32767. A buBlip that does not resolve leaves the earlier
  // buNone in place, and an empty buBlip gives no bullet.
  const struct {
    const char* child;
    std::optional<model::Bullet> expected;
  } cases[] = {
      {"<a:buNone/>", model::NoBullet{}},
      {"<a:buChar/>", model::CharBullet{"\u2022"}},
      {R"(<a:buChar char=""/>)", model::CharBullet{""}},
      {R"(<a:buChar char="ab€def"/>)", model::CharBullet{"ab€d"}},
      {"<a:buAutoNum/>", model::AutoNumber{"arabicPeriod", 1}},
      {R"(<a:buAutoNum type="romanUcParenR" startAt="0"/>)", model::AutoNumber{"romanUcParenR", 1}},
      {R"(<a:buAutoNum startAt="100000"/>)", model::AutoNumber{"arabicPeriod", 32767}},
      {R"(<a:buBlip><a:blip r:embed="rId2"/></a:buBlip>)", model::PictureBullet{101}},
      {R"(<a:buNone/><a:buBlip><a:blip r:embed="rId9"/></a:buBlip>)", model::NoBullet{}},
      {R"(<a:buBlip/>)", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(paragraph_of(std::string("<a:pPr>") + c.child + "</a:pPr>").properties.bullet, c.expected) << c.child;
  }

  const auto styled = paragraph_of(
      R"(<a:pPr><a:buFont typeface="Wingdings"/><a:buClr><a:extLst/><a:schemeClr val="accent3"/></a:buClr>)"
      R"(<a:buSzPct val="10000"/><a:buFontTx/><a:buClrTx/><a:buSzTx/></a:pPr>)");
  EXPECT_EQ(styled.properties.bullet_font, "Wingdings");
  // The colour is found past the extLst that precedes it.
  EXPECT_EQ(styled.properties.bullet_color, model::scheme_color(model::SchemeColor::accent3));
  // val is thousandths of a percent clamped to 0.25..4, so 10000 (0.1) becomes 0.25.
  EXPECT_EQ(styled.properties.bullet_size, 0.25);
  EXPECT_TRUE(styled.properties.bullet_font_follows_text);
  EXPECT_TRUE(styled.properties.bullet_color_follows_text);
  EXPECT_TRUE(styled.properties.bullet_size_follows_text);

  const auto cleared = paragraph_of(
      R"(<a:pPr><a:buFont typeface="A"/><a:buFont/><a:buClr><a:srgbClr/></a:buClr><a:buClr/>)"
      R"(<a:buSzPct val="1000000"/></a:pPr>)");
  // A later buFont without a typeface and an empty buClr clear the earlier values. 1000000 (10) is
  // clamped to 4.
  EXPECT_EQ(cleared.properties.bullet_font, std::nullopt);
  EXPECT_EQ(cleared.properties.bullet_color, std::nullopt);
  EXPECT_EQ(cleared.properties.bullet_size, 4.0);
  // A buSzPct without val clears the earlier 50000.
  EXPECT_EQ(paragraph_of(R"(<a:pPr><a:buSzPct val="50000"/><a:buSzPct/></a:pPr>)").properties.bullet_size,
            std::nullopt);
}

TEST(ReadParagraphPropertiesTest, TabStopsAndDefaultRun) {
  // No tabLst leaves tab stops unset, while an empty one gives an empty list.
  EXPECT_EQ(paragraph_of("<a:pPr/>").properties.tab_stops, std::nullopt);
  EXPECT_EQ(paragraph_of("<a:pPr><a:tabLst/></a:pPr>").properties.tab_stops, std::vector<model::TabStop>{});
  const auto tabs = paragraph_of(R"(<a:pPr><a:tabLst><a:tab/><a:tab pos="914400" algn="dec"/></a:tabLst></a:pPr>)");
  // pos is EMU, so 914400 gives 72, and a missing algn defaults to l.
  EXPECT_EQ(tabs.properties.tab_stops, (std::vector<model::TabStop>{{0.0, "l"}, {72.0, "dec"}}));

  std::string many = "<a:pPr><a:tabLst>";
  for (int i = 0; i < 70; ++i) many += "<a:tab pos=\"12700\"/><a:extLst/>";
  // 70 tabs with extLst between them are capped at 64.
  EXPECT_EQ(paragraph_of(many + "</a:tabLst></a:pPr>").properties.tab_stops->size(), 64u);

  // The later defRPr replaces the earlier one whole, so its sz is gone. It lands in default_run,
  // not in properties.default_run.
  const auto with_run = paragraph_of(R"(<a:pPr><a:defRPr sz="1000"/><a:defRPr b="1"/></a:pPr>)");
  ASSERT_TRUE(with_run.default_run);
  EXPECT_EQ(with_run.default_run->size, std::nullopt);
  EXPECT_EQ(with_run.default_run->bold, true);
  EXPECT_EQ(with_run.properties.default_run, RunProperties{});
}

TEST(ReadListStyleTest, Levels) {
  DeckFixture deck = text_deck();
  // lvlNpPr fills levels[N-1], and the list only reaches the highest level present, so lvl2pPr
  // gives two entries and its lvl attribute is ignored. lvl0pPr, lvl10pPr and defPPr fill no
  // level.
  const auto list = read_list_style(deck.ctx(), deck.part(),
                                    element_of(R"(<a:lstStyle><a:lvl2pPr algn="r" lvl="5"><a:defRPr sz="2000"/></a:lvl2pPr>)"
                                               R"(<a:lvl0pPr algn="ctr"/><a:lvl10pPr/><a:defPPr algn="l"/></a:lstStyle>)"));
  ASSERT_EQ(list.levels.size(), 2u);
  EXPECT_EQ(list.levels[0], std::nullopt);
  ASSERT_TRUE(list.levels[1]);
  EXPECT_EQ(list.levels[1]->align, model::TextAlign::r);
  EXPECT_EQ(list.levels[1]->default_run.size, 20.0);

  // lvl+09pPr is read as level 9 and replaces lvl9pPr, while lvl+pPr and lvl1xpPr are skipped. An
  // empty lvl1pPr gives default properties, unlike a level that is never given.
  const auto later = read_list_style(deck.ctx(), deck.part(),
                                     element_of(R"(<a:lstStyle><a:lvl9pPr algn="l"/><a:lvl+09pPr algn="ctr"/>)"
                                                R"(<a:lvl1pPr/><a:lvl+pPr/><a:lvl1xpPr/></a:lstStyle>)"));
  ASSERT_EQ(later.levels.size(), 9u);
  EXPECT_EQ(later.levels[8]->align, model::TextAlign::ctr);
  EXPECT_EQ(later.levels[0], model::ParagraphProperties{});
  EXPECT_EQ(later.levels[4], std::nullopt);
}

}  // namespace
}  // namespace vantrel::pptx
