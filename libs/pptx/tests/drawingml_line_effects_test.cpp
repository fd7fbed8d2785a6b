/*
 * Checks read_line on <a:ln> elements and read_effect_list and read_shadow on effect elements.
 * line_of gives each read an empty DeckFixture, because read_line takes a context and part for its
 * fill. The tests pin unit conversions (EMUs to points, 60000ths of a degree, 100000ths to
 * fractions), clamping and fallbacks for unknown values. They also pin the limits on repeated
 * children and which of several competing children wins.
 */
#include <gtest/gtest.h>

#include <string>

#include "drawingml_test_util.hpp"
#include "vantrel/pptx/drawingml.hpp"

namespace vantrel::pptx {
namespace {

using testing::DeckFixture;
using testing::element_of;

model::Line line_of(const std::string& xml) {
  DeckFixture deck({});
  return read_line(deck.ctx(), deck.part(), element_of(xml));
}

TEST(ReadLineTest, Attributes) {
  // Width goes from EMUs to points with the fraction of an EMU dropped (12700.9 gives 1.0);
  // negatives become 0, large values stop at 2000, and non-numbers stay unset. An unknown cap
  // reads as Flat and an unknown compound as Single, but an unknown alignment such as "inset"
  // stays unset.
  const struct {
    const char* xml;
    std::optional<double> width;
    std::optional<model::LineCap> cap;
    std::optional<model::CompoundLine> compound;
    std::optional<model::PenAlignment> alignment;
  } cases[] = {
      {R"(<a:ln/>)", {}, {}, {}, {}},
      {R"(<a:ln w="12700" cap="rnd" cmpd="dbl" algn="ctr"/>)", 1.0, model::LineCap::Round, model::CompoundLine::Double,
       model::PenAlignment::Center},
      {R"(<a:ln w="12700.9" cap="sq" cmpd="thickThin" algn="in"/>)", 1.0, model::LineCap::Square,
       model::CompoundLine::ThickThin, model::PenAlignment::Inset},
      {R"(<a:ln w="-5" cap="flat" cmpd="sng" algn="inset"/>)", 0.0, model::LineCap::Flat, model::CompoundLine::Single, {}},
      {R"(<a:ln w="1e12" cap="square" cmpd="thinThick"/>)", 2000.0, model::LineCap::Flat, model::CompoundLine::ThinThick,
       {}},
      {R"(<a:ln w="wide" cmpd="tri"/>)", {}, {}, model::CompoundLine::Triple, {}},
      {R"(<a:ln cmpd="quad"/>)", {}, {}, model::CompoundLine::Single, {}},
  };
  for (const auto& c : cases) {
    const auto line = line_of(c.xml);
    EXPECT_EQ(line.width, c.width) << c.xml;
    EXPECT_EQ(line.cap, c.cap) << c.xml;
    EXPECT_EQ(line.compound, c.compound) << c.xml;
    EXPECT_EQ(line.alignment, c.alignment) << c.xml;
  }
}

TEST(ReadLineTest, FillDashAndEnds) {
  // The first fill child decides, and a line with no fill child has no fill.
  EXPECT_EQ(line_of(R"(<a:ln><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:noFill/></a:ln>)").fill,
            model::Fill{model::SolidFill{model::rgb_color(0xFF0000FF)}});
  EXPECT_EQ(line_of("<a:ln/>").fill, std::nullopt);

  // prstDash without val is solid, and of competing dash elements the later one wins, whichever
  // kind it is.
  EXPECT_EQ(line_of("<a:ln><a:prstDash/></a:ln>").dash, model::LineDash{model::PresetDash{"solid"}});
  EXPECT_EQ(line_of(R"(<a:ln><a:custDash/><a:prstDash val="sysDot"/></a:ln>)").dash,
            model::LineDash{model::PresetDash{"sysDot"}});
  // Dash and space lengths are in 100000ths, each 1.0 when missing or unparsable: d=300000 with no
  // sp gives {3.0, 1.0}.
  const auto custom = line_of(R"(<a:ln><a:prstDash/><a:custDash><a:ds d="300000"/><a:ds sp="50000" d="x"/></a:custDash></a:ln>)");
  EXPECT_EQ(custom.dash, (model::LineDash{model::CustomDash{{{3.0, 1.0}, {1.0, 0.5}}}}));

  std::string many = "<a:ln><a:custDash>";
  // 70 dash stops with extLst between them keep only the first 64; the extLst elements do not
  // count.
  for (int i = 0; i < 70; ++i) many += R"(<a:ds d="100000" sp="100000"/><a:extLst/>)";
  const auto capped = line_of(many + "</a:custDash></a:ln>");
  EXPECT_EQ(std::get<model::CustomDash>(*capped.dash).stops.size(), 64u);

  // headEnd with no attributes reads as none, med, med, and the second tailEnd replaces the first.
  const auto ends = line_of(R"(<a:ln><a:headEnd/><a:tailEnd type="arrow"/><a:tailEnd type="oval" w="sm" len="lg"/></a:ln>)");
  EXPECT_EQ(ends.head_end, (model::LineEnd{"none", "med", "med"}));
  EXPECT_EQ(ends.tail_end, (model::LineEnd{"oval", "sm", "lg"}));
}

TEST(ReadLineTest, JoinAndMiterLimit) {
  // lim takes a plain integer or a percentage, trimmed of spaces, where 1% is 1000 (800% gives
  // 800000) and digits past thousandths are dropped (1.0004% gives 1000). A leading + is allowed.
  // Negatives, plain decimals, non-numbers and values above 2147483647 leave the limit unset,
  // while the join is still Miter.
  const struct {
    const char* lim;
    std::optional<std::uint32_t> expected;
  } limits[] = {
      {"800000", 800000}, {"800%", 800000}, {" 800 % ", 800000}, {"+5", 5}, {"-5", {}}, {"3000000000", {}},
      {"1.5", {}}, {"2147483.647%", 2147483647}, {"2147484%", {}}, {"2147483647", 2147483647},
      {"2147483648", {}}, {"+", {}}, {"", {}}, {"1.0004%", 1000}, {"-1%", {}}, {"inf%", {}}, {"%", {}},
  };
  for (const auto& c : limits) {
    const auto line = line_of(std::string(R"(<a:ln><a:miter lim=")") + c.lim + R"("/></a:ln>)");
    EXPECT_EQ(line.join, model::LineJoin::Miter) << c.lim;
    EXPECT_EQ(line.miter_limit, c.expected) << c.lim;
  }
  const auto plain = line_of("<a:ln><a:miter/></a:ln>");
  EXPECT_EQ(plain.join, model::LineJoin::Miter);
  EXPECT_EQ(plain.miter_limit, std::nullopt);
  // The last join element sets the join, but a miter limit read earlier is kept.
  const auto rounded = line_of(R"(<a:ln><a:miter lim="800000"/><a:round/></a:ln>)");
  EXPECT_EQ(rounded.join, model::LineJoin::Round);
  EXPECT_EQ(rounded.miter_limit, 800000u);
  EXPECT_EQ(line_of("<a:ln><a:round/><a:bevel/></a:ln>").join, model::LineJoin::Bevel);
}

TEST(ReadEffectListTest, EffectsAndDefaults) {
  // Unsupported effects such as blur and grayscl are ignored, leaving a default list.
  EXPECT_EQ(read_effect_list(element_of("<a:effectLst/>")), model::EffectList{});
  EXPECT_EQ(read_effect_list(element_of("<a:effectLst><a:blur rad=\"5\"/><a:grayscl/></a:effectLst>")),
            model::EffectList{});

  // EMU sizes become points (50800 gives 4, 38100 gives 3), and dir 5400000 gives 90 degrees. In
  // the inner shadow the negative blur leaves the default while the negative distance is kept as
  // -1, and alignment is empty, unlike the outer default. softEdge 63500 gives 5 points.
  const auto list = read_effect_list(element_of(
      R"(<a:effectLst><a:outerShdw blurRad="50800" dist="38100" dir="5400000"><a:srgbClr val="00FF00"/></a:outerShdw>)"
      R"(<a:innerShdw blurRad="-100" dist="-12700"/><a:glow/><a:softEdge rad="63500"/><a:reflection/></a:effectLst>)"));
  model::Shadow outer;
  outer.color = model::rgb_color(0xFF00FF00);
  outer.blur_radius = 4;
  outer.distance = 3;
  outer.direction = 90;
  EXPECT_EQ(list.outer_shadow, outer);
  model::Shadow inner;
  inner.alignment = "";
  inner.distance = -1;
  inner.inner = true;
  EXPECT_EQ(list.inner_shadow, inner);
  EXPECT_EQ(list.glow, model::Glow{});
  EXPECT_EQ(list.soft_edge, 5.0);
  EXPECT_EQ(list.reflection, model::Reflection{});
  EXPECT_EQ(list.bevel_preset, std::nullopt);
  EXPECT_EQ(list.scene3d_xml, std::nullopt);

  // sx and sy are in 100000ths, with 1.0 when unparsable. kx and ky are in 60000ths of a degree,
  // so 600000 gives 10.
  const auto shadow = read_shadow(
      element_of(R"(<a:outerShdw algn="ctr" sx="50000" sy="x" kx="600000" ky="-60000" rotWithShape="0"/>)"), false);
  EXPECT_EQ(shadow.alignment, "ctr");
  EXPECT_EQ(shadow.scale_x, 0.5);
  EXPECT_EQ(shadow.scale_y, 1.0);
  EXPECT_EQ(shadow.skew_x, 10.0);
  EXPECT_EQ(shadow.skew_y, -1.0);
  EXPECT_FALSE(shadow.rot_with_shape);
}

TEST(ReadEffectListTest, LaterEffectsReplaceEarlierOnes) {
  // prstShdw fills the outer shadow with alignment "b" whatever its algn says, and converts dist
  // (12700 gives 1 point); a later outerShdw replaces it in turn.
  const auto preset = read_effect_list(element_of(
      R"(<a:effectLst><a:outerShdw algn="ctr"/><a:prstShdw prst="shdw1" algn="tl" dist="12700"/></a:effectLst>)"));
  EXPECT_EQ(preset.outer_shadow->alignment, "b");
  EXPECT_EQ(preset.outer_shadow->distance, 1.0);
  const auto outer =
      read_effect_list(element_of(R"(<a:effectLst><a:prstShdw/><a:outerShdw algn="ctr"/></a:effectLst>)"));
  EXPECT_EQ(outer.outer_shadow->alignment, "ctr");

  // Reflection alphas and positions are in 100000ths (endA 300 gives 0.003), and lengths are in
  // EMUs, with a negative distance kept.
  const auto reflection = read_effect_list(element_of(
      R"(<a:effectLst><a:reflection blurRad="12700" stA="50000" endA="300" endPos="35000" dist="-25400"/></a:effectLst>)"));
  EXPECT_EQ(reflection.reflection, (model::Reflection{1.0, 0.5, 0.003, 0.35, -2.0}));

  // The overlay blend defaults to over; given a solidFill and a gradFill, the overlay holds the
  // gradient, the later of the two.
  const auto overlay = read_effect_list(element_of(
      R"(<a:effectLst><a:fillOverlay><a:solidFill/><a:gradFill/></a:fillOverlay></a:effectLst>)"));
  ASSERT_TRUE(overlay.fill_overlay);
  EXPECT_EQ(overlay.fill_overlay->blend, "over");
  EXPECT_TRUE(std::holds_alternative<model::GradientFill>(overlay.fill_overlay->fill));
  // A second fillOverlay replaces the first, and since its blipFill and noFill give nothing, the
  // list ends with no overlay.
  const auto dropped = read_effect_list(element_of(
      R"(<a:effectLst><a:fillOverlay blend="mult"><a:solidFill><a:srgbClr/></a:solidFill></a:fillOverlay>)"
      R"(<a:fillOverlay><a:blipFill/><a:noFill/></a:fillOverlay></a:effectLst>)"));
  EXPECT_EQ(dropped.fill_overlay, std::nullopt);
}

}  // namespace
}  // namespace vantrel::pptx
