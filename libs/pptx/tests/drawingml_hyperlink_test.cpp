/*
 * Checks read_hyperlink_action, which turns an hlinkClick or hlinkHover element into an action
 * kind plus tooltip, flags and an optional sound. link_deck gives a fixture whose relationships
 * cover a slide, external and internal targets, a sound and an empty external target. Its context
 * also maps slide2's part to slide id 257 and custom show "2" to a name. A link dropped for its
 * action registers no sound from its children.
 */
#include <gtest/gtest.h>

#include <string>

#include "drawingml_test_util.hpp"
#include "vantrel/pptx/drawingml.hpp"

namespace vantrel::pptx {
namespace {

namespace link = model::hyperlink;
using model::HyperlinkKind;
using testing::DeckFixture;
using testing::element_of;

DeckFixture link_deck() {
  DeckFixture deck({
      {"rId2", "slide", "slide2.xml"},
      {"rId3", "hyperlink", "https://example.com/a?b=c", true},
      {"rId4", "image", "../media/image1.png"},
      {"rId5", "audio", "../media/sound1.wav"},
      {"rId6", "hyperlink", "", true},
      {"rId7", "hyperlink", "calc.exe", true},
  });
  // The slide target is resolved from the fixture part, and the id is looked up under the resolved
  // name ppt/slides/slide2.xml.
  deck.ctx().slide_ids_by_part["ppt/slides/slide2.xml"] = 257;
  deck.ctx().custom_show_names["2"] = "Short version";
  return deck;
}

// Each call builds a new fixture, so media and context changes from one case never reach another.
std::optional<HyperlinkKind> kind_of(const std::string& attributes) {
  DeckFixture deck = link_deck();
  const auto action = read_hyperlink_action(deck.ctx(), deck.part(), element_of("<a:hlinkClick " + attributes + "/>"));
  if (!action) return std::nullopt;
  return action->action;
}

// jump values are case-sensitive, and hlinksldjump needs a relationship to a slide with a known
// id. Without an action, r:id gives a slide, an external URL or a resolved internal part name, and
// hlinkfile reads its target the same way. An empty or unknown target drops the link.
TEST(ReadHyperlinkActionTest, Kinds) {
  const struct {
    const char* attributes;
    std::optional<HyperlinkKind> expected;
  } cases[] = {
      {R"(action="ppaction://hlinkshowjump?jump=nextslide")", link::NextSlide{}},
      {R"(action="ppaction://hlinkshowjump?jump=Nextslide")", std::nullopt},
      {R"(action="ppaction://hlinkshowjump?jump=endshow")", link::EndShow{}},
      {R"(action="ppaction://hlinkshowjump?jump=lastslideviewed")", link::LastSlideViewed{}},
      {R"(action="ppaction://hlinkshowjump?jump=previousslide")", link::PreviousSlide{}},
      {R"(action="ppaction://hlinkshowjump?jump=firstslide")", link::FirstSlide{}},
      {R"(action="ppaction://hlinkshowjump?jump=lastslide")", link::LastSlide{}},
      {R"(action="ppaction://hlinksldjump" r:id="rId2")", link::Slide{257}},
      {R"(action="ppaction://hlinksldjump" r:id="rId4")", std::nullopt},
      {R"(action="ppaction://hlinksldjump")", std::nullopt},
      {R"(r:id="rId3")", link::Target{"https://example.com/a?b=c"}},
      {R"(r:id="rId2")", link::Slide{257}},
      {R"(r:id="rId4")", link::Target{"ppt/media/image1.png"}},
      {R"(action="ppaction://hlinkfile" r:id="rId3")", link::Target{"https://example.com/a?b=c"}},
      {R"(r:id="rId6")", std::nullopt},
      {R"(r:id="rId99")", std::nullopt},
      {"", std::nullopt},
      {R"(action="ppaction://customshow?id=2&return=true")", link::CustomShow{"Short version", true}},
      {R"(action="ppaction://customshow?id=9&return=false")", link::CustomShow{"9", false}},
      {R"(action="ppaction://customshow?return=0&id=2")", link::CustomShow{"Short version", false}},
      {R"(action="ppaction://customshow?")", link::CustomShow{"0", true}},
      {R"(action="ppaction://program")", link::Program{""}},
      {R"(action="ppaction://program" r:id="rId7")", link::Program{"calc.exe"}},
      {R"(action="ppaction://media")", link::Media{}},
      {R"(action="ppaction://noop")", std::nullopt},
      {R"(action="ppaction://macro?name=Run" r:id="rId3")", std::nullopt},
      {R"(action="ppaction://ole?verb=0")", std::nullopt},
  };
  // customshow reads id and return in either order and shows the id text when no name is known.
  // return=0 or false gives false, and an empty query defaults to id 0 with return true. program
  // takes its target from r:id or is empty; noop, macro and ole give nullopt.
  for (const auto& c : cases) EXPECT_EQ(kind_of(c.attributes), c.expected) << c.attributes;
}

TEST(ReadHyperlinkActionTest, TooltipFlagsAndSound) {
  DeckFixture deck = link_deck();
  // highlightClick="1" counts as true but endSnd="yes" does not. Only the first snd is used,
  // registering sound1.wav as the fixture's single media item, numbered 101.
  const auto action = read_hyperlink_action(
      deck.ctx(), deck.part(),
      element_of(R"(<a:hlinkClick r:id="rId3" tooltip="Go there" highlightClick="1" endSnd="yes">)"
                 R"(<a:snd r:embed="rId5"/><a:snd r:embed="rId4"/></a:hlinkClick>)"));
  ASSERT_TRUE(action);
  EXPECT_EQ(action->tooltip, "Go there");
  EXPECT_TRUE(action->highlight_click);
  EXPECT_FALSE(action->end_sound);
  EXPECT_EQ(action->sound, 101u);
  ASSERT_EQ(deck.ctx().media.items.size(), 1u);
  EXPECT_EQ(deck.ctx().media.items[0].file_name, "sound1.wav");

  // hlinkHover is read the same way; without those attributes the tooltip is empty, highlight is
  // off and there is no sound.
  const auto plain = read_hyperlink_action(deck.ctx(), deck.part(), element_of(R"(<a:hlinkHover r:id="rId3"/>)"));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->tooltip, "");
  EXPECT_EQ(plain->sound, std::nullopt);
  EXPECT_FALSE(plain->highlight_click);
}

TEST(ReadHyperlinkActionTest, DroppedLinkReadsNothingElse) {
  DeckFixture deck = link_deck();
  // The unknown action x drops the link before its snd child is read, so nothing is added to
  // media.
  EXPECT_FALSE(read_hyperlink_action(deck.ctx(), deck.part(),
                                     element_of(R"(<a:hlinkClick action="x"><a:snd r:embed="rId5"/></a:hlinkClick>)")));
  EXPECT_TRUE(deck.ctx().media.items.empty());
}

}  // namespace
}  // namespace vantrel::pptx
