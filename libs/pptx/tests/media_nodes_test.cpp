/*
 * Reads the volume, mute, show-when-stopped, looping and full-screen settings from the p:video and
 * p:audio timing nodes that target a media shape. `video_shape` builds a picture linked through
 * rId2, `media_node` and `media_timing` build the timing tree, and `media_after` builds a slide
 * and returns the MediaObject of its video shape. The tests check how attribute values are parsed
 * and clamped, that audio nodes are applied after video nodes, that targets which are not media
 * change nothing, and where the node count stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "animation_test_util.hpp"

namespace vantrel::pptx {
namespace {

using testing::plain_shape;
using testing::slide_with;

// The videoFile's r:link is rId2, which every slide in this file maps to an external file link.
std::string video_shape(int id) {
  return R"(<p:pic><p:nvPicPr><p:cNvPr id=")" + std::to_string(id) +
         R"(" name="V"/><p:cNvPicPr/><p:nvPr><a:videoFile r:link="rId2"/></p:nvPr></p:nvPicPr><p:spPr/></p:pic>)";
}

// `repeat` becomes the inner cTn's repeatCount only when non-empty. `element_attributes` goes on
// the outer video or audio element, where fullScrn is read.
std::string media_node(std::string_view element, std::string_view attributes, int spid,
                       std::string_view repeat = "", std::string_view element_attributes = "") {
  std::string time_node = "<p:cTn";
  if (!repeat.empty()) time_node += " repeatCount=\"" + std::string(repeat) + "\"";
  return "<p:" + std::string(element) + " " + std::string(element_attributes) + "><p:cMediaNode " +
         std::string(attributes) + ">" + time_node + "/><p:tgtEl><p:spTgt spid=\"" + std::to_string(spid) +
         "\"/></p:tgtEl></p:cMediaNode></p:" + std::string(element) + ">";
}

std::string media_timing(std::string_view nodes) {
  return "<p:timing><p:tnLst><p:par><p:cTn><p:childTnLst>" + std::string(nodes) +
         "</p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>";
}

// `shapes_before` plain shapes, with ids 100 and up, go in front of the video (id 4), so the shape
// at that index is always the video. On a kind mismatch a failure is recorded and a default
// MediaObject is returned, so the checks continue.
model::MediaObject media_after(std::string_view nodes, int shapes_before = 0) {
  std::string shapes;
  for (int i = 0; i < shapes_before; ++i) shapes += plain_shape(100 + i);
  const auto slide = slide_with(shapes + video_shape(4) + plain_shape(5), media_timing(nodes),
                                {{"rId2", "video", "file:///clip.mp4", true}});
  const model::Shape& shape = slide->shapes.at(static_cast<std::size_t>(shapes_before));
  const auto* media = std::get_if<model::shape_kind::Media>(&shape.kind);
  EXPECT_NE(media, nullptr);
  return media ? media->media : model::MediaObject{};
}

struct VolumeCase {
  std::string attributes;
  double volume;
  bool hide_when_stopped;
};

// vol is read in units of 1/100000 and clamped to 0..1 (150000 becomes 1.0, -3 becomes 0.0).
// Surrounding spaces are accepted, an unparsable value keeps 1.0, and mute forces 0.
// showWhenStopped values "0", "off" and "false" hide the media; any other value leaves it shown.
TEST(MediaNodes, VolumeMuteAndShowWhenStopped) {
  const std::vector<VolumeCase> cases = {
      {R"(vol="50000")", 0.5, false},          {R"(vol=" 150000 ")", 1.0, false},
      {R"(vol="-3")", 0.0, false},             {R"(vol="loud")", 1.0, false},
      {R"(vol="50000" mute="1")", 0.0, false}, {R"(showWhenStopped="0")", 1.0, true},
      {R"(showWhenStopped="off")", 1.0, true}, {R"(showWhenStopped="false")", 1.0, true},
      {R"(showWhenStopped="maybe")", 1.0, false},
  };
  for (const VolumeCase& c : cases) {
    SCOPED_TRACE(c.attributes);
    const model::MediaObject media = media_after(media_node("video", c.attributes, 4));
    EXPECT_EQ(media.volume, c.volume);
    EXPECT_EQ(media.hide_when_stopped, c.hide_when_stopped);
    EXPECT_FALSE(media.looping);
    EXPECT_FALSE(media.full_screen);
  }
}

TEST(MediaNodes, LoopingFullScreenAndOrder) {
  // Only the exact text "indefinite" loops; a leading space or a count does not.
  EXPECT_TRUE(media_after(media_node("video", "", 4, "indefinite")).looping);
  EXPECT_FALSE(media_after(media_node("video", "", 4, " indefinite")).looping);
  EXPECT_FALSE(media_after(media_node("video", "", 4, "3000")).looping);
  EXPECT_TRUE(media_after(media_node("audio", "", 4, "", R"(fullScrn="1")")).full_screen);
  // Every video node comes before every audio node: the audio's volume is the last word.
  EXPECT_EQ(media_after(media_node("audio", R"(vol="20000")", 4) + media_node("video", R"(vol="70000")", 4)).volume,
            0.2);
}

// The nodes target shape 5, a plain shape, and 9, which does not exist. The video must come out
// equal to a default MediaObject that carries only its media reference.
TEST(MediaNodes, TargetsThatAreNoMediaChangeNothing) {
  const auto slide = slide_with(video_shape(4) + plain_shape(5),
                                media_timing(media_node("video", R"(vol="0" mute="1")", 5) +
                                             media_node("video", R"(vol="0")", 9)),
                                {{"rId2", "video", "file:///clip.mp4", true}});
  const model::MediaObject& media = std::get<model::shape_kind::Media>(slide->shapes[0].kind).media;
  model::MediaObject untouched;
  untouched.media = media.media;
  EXPECT_EQ(media, untouched);
}

// With 10000 video nodes ahead of it, the audio node is not read and the video volume 0.5 stays.
// Dropping one video node makes the audio the 10000th node, and its 0.1 applies, so the limit is
// 10000 nodes.
TEST(MediaNodes, ReadsAtMostTheMediaNodeLimit) {
  std::string nodes;
  for (int i = 0; i < 10'000; ++i) nodes += media_node("video", R"(vol="50000")", 4);
  EXPECT_EQ(media_after(nodes + media_node("audio", R"(vol="10000")", 4)).volume, 0.5);
  EXPECT_EQ(media_after(nodes.substr(media_node("video", R"(vol="50000")", 4).size()) +
                        media_node("audio", R"(vol="10000")", 4))
                .volume,
            0.1);
}

}  // namespace
}  // namespace vantrel::pptx
