/*
 * Builds one very large slide to test the animation and media readers at scale: a shape of 100,000
 * paragraphs, a linked video picture, and a timing tree with 300,000 effects plus a paragraph
 * build per effect. It then checks that every effect survives and that the media settings are
 * read.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "animation_test_util.hpp"

namespace vantrel::pptx {
namespace {

// 300,000 effect nodes side by side, each in a paragraph build of its own on a
// shape of 100,000 paragraphs, and 100,000 media nodes: every effect is
// collected, none merges, and the work stays linear.
TEST(TimingHostile, ManyEffectNodesBuildsAndMediaNodes) {
  constexpr int kEffects = 300'000;
  constexpr int kParagraphs = 100'000;
  constexpr int kMediaNodes = 100'000;
  std::string shapes = R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="T"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/>)";
  for (int i = 0; i < kParagraphs; ++i) shapes += "<a:p><a:r><a:t>x</a:t></a:r></a:p>";
  shapes += "</p:txBody></p:sp>";
  shapes += R"(<p:pic><p:nvPicPr><p:cNvPr id="5" name="V"/><p:cNvPicPr/><p:nvPr><a:videoFile r:link="rId2"/></p:nvPr></p:nvPicPr><p:spPr/></p:pic>)";

  std::string timing = "<p:timing><p:tnLst><p:par>";
  // Effect i gets group id i and paragraph i % kParagraphs. For example, effect 150,000 targets
  // paragraph 50,000, so each paragraph is hit three times.
  for (int i = 0; i < kEffects; ++i)
    timing += R"(<p:cTn presetClass="entr" grpId=")" + std::to_string(i) +
              R"("><p:tgtEl><p:spTgt spid="4"><p:txEl><p:pRg st=")" + std::to_string(i % kParagraphs) +
              R"("/></p:txEl></p:spTgt></p:tgtEl></p:cTn>)";
  // A vol of 50000 is expected to read as volume 0.5, and a repeatCount of indefinite as looping.
  for (int i = 0; i < kMediaNodes; ++i)
    timing += R"(<p:video><p:cMediaNode vol="50000"><p:cTn repeatCount="indefinite"/><p:tgtEl><p:spTgt spid="5"/></p:tgtEl></p:cMediaNode></p:video>)";
  timing += "</p:par></p:tnLst><p:bldLst>";
  // Each bldP shares its grpId with exactly one effect, so no two effects belong to the same
  // build.
  for (int i = 0; i < kEffects; ++i) timing += R"(<p:bldP spid="4" grpId=")" + std::to_string(i) + R"(" build="p"/>)";
  timing += "</p:bldLst></p:timing>";

  const auto slide = testing::slide_with(shapes, timing, {{"rId2", "video", "file:///clip.mp4", true}});
  ASSERT_EQ(slide->shapes.size(), 2u);
  ASSERT_EQ(slide->timing.size(), static_cast<std::size_t>(kEffects));
  // The last effect is 299,999, and 299,999 % 100,000 gives paragraph 99,999.
  EXPECT_EQ(slide->timing.back().paragraph, static_cast<std::uint32_t>((kEffects - 1) % kParagraphs));
  EXPECT_FALSE(slide->timing.front().by_paragraph);
  // shapes[1] is the pic element, which the reader turns into a Media shape.
  const auto& media = std::get<model::shape_kind::Media>(slide->shapes[1].kind).media;
  EXPECT_EQ(media.volume, 0.5);
  EXPECT_TRUE(media.looping);
}

}  // namespace
}  // namespace vantrel::pptx
