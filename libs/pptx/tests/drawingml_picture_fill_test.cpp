/*
 * Tests read_blip_fill, which reads a p:blipFill into a model::BlipFill. It takes the picture from
 * its a:blip, colour effects from the blip's children, an artistic effect from an image layer in
 * the extension list, the source crop and the stretch or tile mode. Every helper call builds its
 * own deck, so the picture's id is 101 and a second resolved image is 102. A fill whose blip is
 * missing or does not resolve yields no BlipFill at all.
 */
#include <gtest/gtest.h>

#include "drawingml_test_util.hpp"
#include "vantrel/pptx/drawingml.hpp"

namespace vantrel::pptx {
namespace {

using model::BlipFill;
using testing::DeckFixture;
using testing::element_of;

DeckFixture picture_deck() {
  return DeckFixture({{"rId2", "image", "../media/image1.png"}, {"rId3", "image", "../media/image2.png"}});
}

// Builds a fresh deck per call, so ids never carry over between calls.
std::optional<BlipFill> blip_fill_of(const std::string& xml) {
  DeckFixture deck = picture_deck();
  return read_blip_fill(deck.ctx(), deck.part(), element_of(xml));
}

// A blipFill whose blip holds the given effects and whose fill holds `rest`.
std::optional<BlipFill> with_effects(const std::string& effects, const std::string& rest = "") {
  // The blip always embeds rId2, so the picture itself always resolves and only the effects and
  // the rest vary.
  return blip_fill_of(R"(<p:blipFill><a:blip r:embed="rId2">)" + effects + "</a:blip>" + rest + "</p:blipFill>");
}

TEST(ReadBlipFillTest, FindsThePictureAndDefaults) {
  // The srcRect before the blips is skipped while looking for the picture.
  const auto fill = blip_fill_of(R"(<p:blipFill><a:srcRect/><a:blip r:embed="rId3"/><a:blip r:embed="rId2"/></p:blipFill>)");
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->image, 101u);
  // With no attributes, rot_with_shape is true, the mode is a plain stretch and the crop is empty.
  EXPECT_TRUE(fill->rot_with_shape);
  EXPECT_EQ(fill->mode, model::BlipFillMode{model::StretchMode{}});
  EXPECT_EQ(fill->source_rect, model::RelativeRect{});
  EXPECT_EQ(fill->alpha_mod_fix, std::nullopt);

  // No blip, an unresolved rId7, or a rotWithShape with no picture each give no fill.
  EXPECT_FALSE(blip_fill_of(R"(<p:blipFill><a:stretch/></p:blipFill>)"));
  EXPECT_FALSE(blip_fill_of(R"(<p:blipFill><a:blip r:embed="rId7"/></p:blipFill>)"));
  EXPECT_FALSE(blip_fill_of(R"(<p:blipFill rotWithShape="0"/>)"));
  EXPECT_FALSE(blip_fill_of(R"(<p:blipFill rotWithShape="0"><a:blip r:embed="rId2"/></p:blipFill>)")->rot_with_shape);
  EXPECT_TRUE(blip_fill_of(R"(<p:blipFill rotWithShape="1"><a:blip r:embed="rId2"/></p:blipFill>)")->rot_with_shape);
}

TEST(ReadBlipFillTest, ColourEffects) {
  // amt is in thousandths of a percent: 50000 gives 0.5, a missing amt gives 1.0 and 150000 is
  // clamped to 1.0. Of two alphaModFix children the later one, 0.3, is kept.
  EXPECT_EQ(with_effects("<a:alphaModFix/>")->alpha_mod_fix, 1.0);
  EXPECT_EQ(with_effects(R"(<a:alphaModFix amt="50000"/>)")->alpha_mod_fix, 0.5);
  EXPECT_EQ(with_effects(R"(<a:alphaModFix amt="150000"/>)")->alpha_mod_fix, 1.0);
  EXPECT_EQ(with_effects(R"(<a:alphaModFix amt="20000"/><a:alphaModFix amt="30000"/>)")->alpha_mod_fix, 0.3);

  // bright 70000 gives 0.7, and contrast -150000 is clamped to -1.0.
  const auto lum = with_effects(R"(<a:lum bright="70000" contrast="-150000"/>)");
  EXPECT_DOUBLE_EQ(lum->brightness, 0.7);
  EXPECT_DOUBLE_EQ(lum->contrast, -1.0);
  EXPECT_EQ(with_effects("<a:biLevel/>")->bi_level, 0.5);

  // blur and tint are accepted alongside the flags, but only the two flags are checked.
  const auto flags = with_effects("<a:alphaInv/><a:grayscl/><a:blur/><a:tint/>");
  EXPECT_TRUE(flags->alpha_inverse);
  EXPECT_TRUE(flags->grayscale);

  // A duotone needs exactly two colours; one or three give none.
  EXPECT_EQ(with_effects(R"(<a:duotone><a:srgbClr/></a:duotone>)")->duotone, std::nullopt);
  EXPECT_EQ(with_effects(R"(<a:duotone><a:srgbClr/><a:srgbClr/><a:srgbClr/></a:duotone>)")->duotone, std::nullopt);
  const auto duotone = with_effects(R"(<a:duotone><a:srgbClr val="FF0000"/><a:schemeClr val="bg2"/></a:duotone>)");
  ASSERT_TRUE(duotone->duotone);
  // A six-digit sRGB value gains an opaque alpha byte, so FF0000 becomes 0xFF0000FF.
  EXPECT_EQ((*duotone->duotone)[0], model::rgb_color(0xFF0000FF));
  EXPECT_EQ((*duotone->duotone)[1], model::scheme_color(model::SchemeColor::bg2));

  const auto change = with_effects(
      R"(<a:clrChange><a:clrFrom><a:srgbClr val="FFFFFF"><a:alpha val="0"/></a:srgbClr></a:clrFrom></a:clrChange>)");
  // The clrFrom colour is stored packed; a scheme colour there gives no value.
  EXPECT_EQ(change->color_change_from, 0xFFFFFFFFu);
  EXPECT_EQ(with_effects(R"(<a:clrChange><a:clrFrom><a:schemeClr val="bg1"/></a:clrFrom></a:clrChange>)")
                ->color_change_from,
            std::nullopt);
}

TEST(ReadBlipFillTest, ArtisticEffect) {
  const std::string layer = R"(<a:extLst><a:ext><a14:imgProps><a14:imgLayer r:embed="rId3"><a14:imgEffect>)"
                            R"(<a14:backgroundRemoval/><a14:artisticPencilSketch/></a14:imgEffect>)"
                            R"(</a14:imgLayer></a14:imgProps></a:ext></a:extLst>)";
  // The layer's rId3 resolves after the blip's rId2, so it gets 102. backgroundRemoval is passed
  // over and the artistic element's name is kept.
  EXPECT_EQ(with_effects(layer)->artistic, (model::ArtisticEffect{"artisticPencilSketch", 102}));

  const std::string unresolved = R"(<a:extLst><a14:imgLayer r:embed="rId8"><a14:imgEffect>)"
                                 R"(<a14:artisticBlur/></a14:imgEffect></a14:imgLayer></a:extLst>)";
  // rId8 has no relationship, so the artistic effect is dropped while the fill itself survives.
  EXPECT_EQ(with_effects(unresolved)->artistic, std::nullopt);
}

TEST(ReadBlipFillTest, CropAndMode) {
  // Crop values are in thousandths of a percent and clamped to -10..1. For example, l 20000 gives
  // 0.2, t 5000000 (50) gives 1, r -30000 gives -0.3 and b -2000000 (-20) gives -10. The rect's
  // order is l, t, r, b.
  EXPECT_EQ(with_effects("", R"(<a:srcRect l="20000" r="-30000" t="5000000" b="-2000000"/>)")->source_rect,
            (model::RelativeRect{0.2, 1, -0.3, -10}));

  model::TileMode tile;
  tile.offset_x = 10;
  tile.offset_y = -1;
  tile.scale_x = 0.5;
  tile.scale_y = 3;
  tile.flip = "xy";
  tile.align = "ctr";
  // Offsets are EMU at 12700 per point, so 127000 gives 10 and -12700 gives -1. Scales are
  // thousandths of a percent, so 50000 gives 0.5. With both stretch and tile present, the tile is
  // taken.
  const auto tiled =
      with_effects("", R"(<a:stretch/><a:tile tx="127000" ty="-12700" sx="50000" sy="300000" flip="xy" algn="ctr"/>)");
  EXPECT_EQ(tiled->mode, model::BlipFillMode{tile});
  // An empty tile gives the default TileMode.
  EXPECT_EQ(with_effects("", "<a:tile/>")->mode, model::BlipFillMode{model::TileMode{}});
  // The fillRect inside stretch uses the same units and clamp: l -2000000 becomes -10 and t 10000
  // becomes 0.1.
  EXPECT_EQ((with_effects("", R"(<a:stretch><a:fillRect l="-2000000" t="10000"/></a:stretch>)")->mode),
            (model::BlipFillMode{model::StretchMode{model::RelativeRect{-10, 0.1, 0, 0}}}));
}

}  // namespace
}  // namespace vantrel::pptx
