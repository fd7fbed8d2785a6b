/*
 * Checks pictures, media clips and content parts against the relationships that shape_deck sets
 * up. The tests cover the order in which images and models are registered relative to shape ids.
 * They also cover how unresolvable references turn into plain shapes, fallbacks or log messages.
 * Finally they check how mc:AlternateContent chooses between Choice and Fallback branches. Log
 * output is caught with LogCapture and matched by exact message text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "shape_tree_test_util.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::pptx {
namespace {

using testing::ShapeDeck;
namespace kind = model::shape_kind;

// Builds a pic with file id 10 and name P, placing nv_pr inside nvPr and blip_fill after nvPicPr;
// an empty blip_fill gives the picture no image.
std::string pic(std::string_view nv_pr, std::string_view blip_fill) {
  return R"(<p:pic><p:nvPicPr><p:cNvPr id="10" name="P"/><p:cNvPicPr/><p:nvPr>)" + std::string(nv_pr) +
         "</p:nvPr></p:nvPicPr>" + std::string(blip_fill) + "</p:pic>";
}

// rId2 leads to ppt/media/image1.png, a part the deck stores.
constexpr std::string_view kImage = R"(<p:blipFill><a:blip r:embed="rId2"/></p:blipFill>)";

// Both pictures embed rId2, and the second reuses the first's media id 1001 instead of registering
// the part again. Because file id 10 is already taken, the second shape draws 1002 from the
// counter.
TEST(ShapeTreePictures, ImagesShareOneMediaIdAndTakeIdsInOrder) {
  ShapeDeck deck;
  const auto shapes = deck.tree(pic("", kImage) + pic("", kImage));
  ASSERT_EQ(shapes.size(), 2u);
  const auto& first = std::get<kind::Picture>(shapes[0].kind);
  const auto& second = std::get<kind::Picture>(shapes[1].kind);
  // The first shape keeps file id 10; the second takes 1001 before its image is registered as 1002.
  EXPECT_EQ(shapes[0].id, 10u);
  EXPECT_EQ(first.blip.image, std::optional<std::uint32_t>(1001));
  EXPECT_EQ(shapes[1].id, 1002u);
  EXPECT_EQ(second.blip.image, first.blip.image);
}

TEST(ShapeTreePictures, ClipsBecomeMediaWithPosterTrimsAndBookmarks) {
  ShapeDeck deck;
  std::string bookmarks;
  // 1200 bookmarks, more than the 1000 kept below.
  for (int i = 0; i < 1'200; ++i) bookmarks += R"(<p14:bmk name="b" time="5"/>)";
  // The four pictures are: a linked video with a poster blip, an embedded sound, a sound whose
  // p14:media rId8 points at a missing part and carries trim, fade and bookmarks, and a picture
  // holding only p14:media.
  const auto shapes = deck.tree(
      pic(R"(<a:videoFile r:link="rId4"/>)", kImage) + pic(R"(<a:audioFile r:embed="rId5"/>)", "") +
      pic(R"(<a:audioFile r:embed="rId5"/><p:extLst><p:ext><p14:media r:embed="rId8"><p14:trim st="2500.7" end="-3"/>)"
          R"(<p14:fade in="1e12" out="x"/><p14:bmkLst>)" + bookmarks + "</p14:bmkLst></p14:media></p:ext></p:extLst>",
          "") +
      pic(R"(<p:extLst><p:ext><p14:media r:embed="rId5"/></p:ext></p:extLst>)", ""));
  ASSERT_EQ(shapes.size(), 4u);
  const auto& video = std::get<kind::Media>(shapes[0].kind).media;
  EXPECT_TRUE(video.video);
  // Without trim or volume data, volume defaults to 1.0 and trim_start to 0, and the kImage blip
  // becomes the poster.
  EXPECT_EQ(video.volume, 1.0);
  ASSERT_TRUE(video.poster);
  EXPECT_EQ(video.trim_start, 0u);
  const auto& audio = std::get<kind::Media>(shapes[1].kind).media;
  EXPECT_FALSE(audio.video);
  EXPECT_FALSE(audio.poster);
  const auto& fallback = std::get<kind::Media>(shapes[2].kind).media;
  EXPECT_EQ(fallback.media, audio.media);  // the media element's reference does not resolve
  // A trim start of 2500.7 truncates to 2500, and an end of -3 clamps to 0. A fade-in of 1e12
  // saturates at the uint32 maximum, and the non-numeric fade-out reads as 0.
  EXPECT_EQ(fallback.trim_start, 2500u);
  EXPECT_EQ(fallback.trim_end, 0u);
  EXPECT_EQ(fallback.fade_in, 4294967295u);
  EXPECT_EQ(fallback.fade_out, 0u);
  EXPECT_EQ(fallback.bookmarks.size(), 1'000u);
  EXPECT_EQ(fallback.bookmarks[0], (model::MediaBookmark{"b", 5}));
  // A picture carrying only p14:media is taken as video, even though rId5 is an audio
  // relationship.
  EXPECT_TRUE(std::get<kind::Media>(shapes[3].kind).media.video);
}

// rId8's image part is missing, so the picture keeps no Picture kind, and the warning names the
// shape and its slide part.
TEST(ShapeTreePictures, UnreadableImageLeavesAPlainShape) {
  ShapeDeck deck;
  testsupport::LogCapture log;
  const auto shapes = deck.tree(pic("", R"(<p:blipFill><a:blip r:embed="rId8"/></p:blipFill>)"));
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<kind::Plain>(shapes[0].kind));
  EXPECT_TRUE(log.contains("pptx: picture P in ppt/slides/slide1.xml has no readable image"));
}

// Of four content parts, only the rId6 model with a stored part is imported. The ink part, the
// rId9 model whose part is gone and the one without r:id each log "not imported", and the gone
// model also logs the missing-part line.
TEST(ShapeTreeContentParts, OnlyThreeDModelsAreImported) {
  ShapeDeck deck;
  testsupport::LogCapture log;
  const auto shapes = deck.tree(
      R"(<p:contentPart r:id="rId6"><p:nvContentPartPr><p:cNvPr id="1"/></p:nvContentPartPr>)"
      R"(<p:xfrm><a:off x="12700" y="12700"/><a:ext cx="0" cy="0"/></p:xfrm></p:contentPart>)"
      R"(<p:contentPart r:id="rId7"/><p:contentPart r:id="rId9"/><p:contentPart/>)");
  ASSERT_EQ(shapes.size(), 1u);
  // The model is registered (1001) before the shape takes its id (1002).
  EXPECT_EQ(std::get<kind::ContentPart>(shapes[0].kind), (kind::ContentPart{1001, std::nullopt}));
  EXPECT_EQ(shapes[0].id, 1002u);
  // Offset 12700 EMU is 1 point; a zero extent is still accepted.
  EXPECT_EQ(shapes[0].transform->x, 1.0);
  EXPECT_TRUE(log.contains("pptx: 3-D model part missing in ppt/slides/slide1.xml"));
  EXPECT_EQ(std::count(log.messages().begin(), log.messages().end(),
                       "pptx: content part in ppt/slides/slide1.xml not imported"),
            3);
}

// Three blocks give two shapes. The grpSp around the first content part does not appear, and the
// model is the first shape. The second block's first Choice fails, so its Fallback supplies a
// picture on rId3, the same part as the model's fallback image. The empty third block adds
// nothing.
TEST(ShapeTreeContentParts, AlternateContentWithFallbacks) {
  ShapeDeck deck;
  const std::string fallback_pic =
      R"(<mc:Fallback><p:sp><p:spPr><a:blipFill><a:blip r:embed="rId8"/></a:blipFill></p:spPr></p:sp>)" +
      pic("", R"(<p:blipFill><a:blip r:embed="rId3"/></p:blipFill>)") +
      "</mc:Fallback>";
  const auto shapes = deck.tree(
      R"(<mc:AlternateContent><mc:Choice><p:grpSp><p:contentPart r:id="rId6"/></p:grpSp></mc:Choice>)" +
      fallback_pic + "</mc:AlternateContent>" +
      R"(<mc:AlternateContent><mc:Choice><p:contentPart r:id="rId7"/></mc:Choice>)"
      R"(<mc:Choice><p:contentPart r:id="rId6"/></mc:Choice>)" +
      fallback_pic + "</mc:AlternateContent>" + R"(<mc:AlternateContent><mc:Choice/></mc:AlternateContent>)");
  ASSERT_EQ(shapes.size(), 2u);
  const auto& model = std::get<kind::ContentPart>(shapes[0].kind);
  ASSERT_TRUE(model.fallback_image);  // the first blip that resolves
  // A failing first content part goes to the fallback picture, not the later Choice.
  EXPECT_EQ(std::get<kind::Picture>(shapes[1].kind).blip.image, model.fallback_image);
}

}  // namespace
}  // namespace vantrel::pptx
