/*
 * Tests read_transition, which maps a slide's p:transition element to an optional
 * model::Transition. Most cases go through transition_of on a bare reader. One test instead loads
 * a whole deck, so the embedded start sound is resolved into the presentation's media list. The
 * tests cover effect kind and option names, durations from spd and dur, advance timing, and when
 * the reader keeps no record at all. They also cover how unknown effects keep their raw XML.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "read/reader_steps.hpp"
#include "read_presentation_test_util.hpp"

namespace vantrel::pptx {
namespace {

using testing::BareReader;
using testing::reader_namespaces;
using testing::xml_of;

// Both the slide root and the transition element carry the reader namespaces, so a prefixed
// attribute such as p14:dur resolves. Relationship ids only resolve if the bare part defines them.
std::optional<model::Transition> transition_of(std::string_view attributes, std::string_view children) {
  BareReader reader("<p:sld " + reader_namespaces() + "/>");
  const XmlElement t = xml_of("<p:transition " + reader_namespaces() + " " + std::string(attributes) + ">" +
                              std::string(children) + "</p:transition>");
  return read_transition(reader.ctx(), reader.part(), t);
}

// Holds one table row: the input attributes and children, and the expected effect kind, option and
// duration in milliseconds.
struct TransitionCase {
  std::string attributes;
  std::string children;
  std::string kind;
  std::string option;
  std::uint32_t duration_ms;
};

// Speed words give durations of 500 for fast or none, 750 for med and 1000 for slow. Vortex's slow
// is 3000 instead, and the unknown "slowly" falls back to 500.
TEST(TransitionReader, EffectKindsOptionsAndDurations) {
  // dur overrides spd. The p14:dur of -5 clamps to 0 and 1e12 clamps to 86,400,000, while
  // "indefinite" falls back to spd. Leading sndAc and extLst children are skipped. Split's dir is
  // case-sensitive, so "In" reads as out. Only the hexagon glitter pattern adds "hex". Prism flags
  // choose among orbit, box, rotate and cube. invX mirrors wind and drape, and changes
  // pageCurlDouble's option to singleR.
  const std::vector<TransitionCase> cases = {
      {R"(advClick="0")", "", "none", "", 500},
      {R"(spd="slow")", "<p:fade/>", "fade", "smoothly", 1000},
      {R"(spd="slow")", "<p:vortex/>", "vortex", "l", 3000},
      {R"(spd="med")", "<p:vortex/>", "vortex", "l", 750},
      {R"(spd="fast")", "<p:cut thruBlk=\"1\"/>", "cut", "throughBlack", 500},
      {R"(spd="slowly")", "<p:cut/>", "cut", "", 500},
      {R"(spd="slow" dur="2000")", "<p:fade thruBlk=\"true\"/>", "fade", "throughBlack", 2000},
      {R"(p14:dur="-5" xmlns:p14="urn:p14")", "<p:push/>", "push", "l", 0},
      {R"(dur="1e12")", "<p:push/>", "push", "l", 86'400'000},
      {R"(dur="indefinite" spd="med")", "<p:push/>", "push", "l", 750},
      {"", "<p:sndAc/><p:vortex dir=\"r\"/>", "vortex", "r", 500},
      {"", R"(<p:split orient="vert" dir="in"/>)", "split", "vertIn", 500},
      {"", R"(<p:split orient="vert" dir="In"/>)", "split", "vertOut", 500},
      {"", R"(<p:split/>)", "split", "horzOut", 500},
      {"", R"(<p:glitter pattern="hexagon" dir="u"/>)", "glitter", "hexU", 500},
      {"", R"(<p:glitter pattern="diamond" dir="u"/>)", "glitter", "u", 500},
      {"", R"(<p:prism isContent="1" isInverted="1"/>)", "orbit", "l", 500},
      {"", R"(<p:prism isInverted="1" dir="u"/>)", "box", "u", 500},
      {"", R"(<p:prism isContent="on"/>)", "rotate", "l", 500},
      {"", R"(<p:prism/>)", "cube", "l", 500},
      {"", R"(<p:prstTrans prst="wind"/>)", "wind", "r", 500},
      {"", R"(<p:prstTrans prst="wind" invX="1"/>)", "wind", "l", 500},
      {"", R"(<p:prstTrans/>)", "fallOver", "l", 500},
      {"", R"(<p:prstTrans prst="drape" invX="1"/>)", "drape", "r", 500},
      {"", R"(<p:prstTrans prst="curtains" invX="1"/>)", "curtains", "", 500},
      {"", R"(<p:prstTrans prst="pageCurlDouble" invX="1"/>)", "pageCurlDouble", "singleR", 500},
      {"", R"(<p:push dir="x"/>)", "push", "x", 500},
      {"", R"(<p:strips/>)", "wipe", "lu", 500},
      {"", R"(<p:pull dir="ru"/>)", "uncover", "ru", 500},
      {"", R"(<p:zoom dir="in"/>)", "shape", "in", 500},
      {"", R"(<p:warp dir="in"/>)", "zoom", "in", 500},
      {"", R"(<p:newsflash/>)", "zoom", "rotate", 500},
      {"", R"(<p:wheel spokes="3"/>)", "clock", "clockwise", 500},
      {"", R"(<p:wheelReverse/>)", "clock", "counterClockwise", 500},
      {"", R"(<p:diamond/>)", "shape", "diamond", 500},
      {"", R"(<p:blinds/>)", "blinds", "horz", 500},
      {"", R"(<p:switch/>)", "switch", "r", 500},
      {"", R"(<p:ripple/>)", "ripple", "center", 500},
      {"", R"(<p:honeycomb dir="l"/>)", "honeycomb", "", 500},
      {"", R"(<p:shred pattern="rectangle" dir="out"/>)", "shred", "particlesOut", 500},
      {"", R"(<p:shred/>)", "shred", "stripsIn", 500},
      {"", R"(<p:reveal thruBlk="1" dir="r"/>)", "reveal", "blackRight", 500},
      {"", R"(<p:flythrough dir="out" hasBounce="1"/>)", "flythrough", "outBounce", 500},
      {"", R"(<p:morph option="byChar"/>)", "morph", "characters", 500},
      {"", R"(<p:extLst/><p:ferris dir="r"/>)", "ferris", "r", 500},
  };
  // SCOPED_TRACE tags each failure with its input XML. No known effect in the table keeps raw XML.
  for (const TransitionCase& c : cases) {
    SCOPED_TRACE(c.attributes + " " + c.children);
    const auto t = transition_of(c.attributes, c.children);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->effect, (model::TransitionEffect{c.kind, c.option}));
    EXPECT_EQ(t->duration_ms, c.duration_ms);
    EXPECT_FALSE(t->raw_xml.has_value());
  }
}

// A record appears only when the transition does something: shows an effect, stops sound, advances
// on a timer or plays a resolved sound.
TEST(TransitionReader, RecordOnlyWhenSomethingHappens) {
  EXPECT_FALSE(transition_of("", "").has_value());
  // Speed, a duration and an unparseable advClick alone yield no record.
  EXPECT_FALSE(transition_of(R"(spd="slow" dur="300" advClick="perhaps")", "").has_value());
  // A start sound with no snd child, even looping, yields no record.
  EXPECT_FALSE(transition_of("", R"(<p:sndAc><p:stSnd loop="1"/></p:sndAc>)").has_value());

  const auto stop = transition_of("", "<p:sndAc><p:endSnd/></p:sndAc>");
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->effect.kind, "none");
  EXPECT_TRUE(stop->stop_previous_sound);
  EXPECT_FALSE(stop->sound.has_value());
  EXPECT_FALSE(stop->loop_sound);

  // advTm is trimmed before parsing, so " 3000 " gives 3000.
  const auto advance = transition_of(R"(advTm=" 3000 ")", "");
  ASSERT_TRUE(advance.has_value());
  EXPECT_EQ(advance->advance_after_ms, 3000u);
  EXPECT_FALSE(transition_of(R"(advTm="indefinite")", "").has_value());
  // A negative advTm of -7 clamps to 0 and still produces a record.
  EXPECT_EQ(transition_of(R"(advTm="-7" advClick="false")", "")->advance_after_ms, 0u);
}

// An unknown element keeps only its local name, with no prefix, as the kind. spd still applies,
// giving 1000, and its raw XML carries the presentation namespace.
TEST(TransitionReader, UnknownEffectsKeepTheirNameAndXml) {
  const auto unknown = transition_of(R"(spd="slow")", R"(<p159:morphy xmlns:p159="urn:p159" a="1"/>)");
  ASSERT_TRUE(unknown.has_value());
  EXPECT_EQ(unknown->effect, (model::TransitionEffect{"morphy", ""}));
  EXPECT_EQ(unknown->duration_ms, 1000u);
  ASSERT_TRUE(unknown->raw_xml.has_value());
  EXPECT_NE(unknown->raw_xml->find("morphy"), std::string::npos);
  EXPECT_NE(unknown->raw_xml->find(testsupport::kNsP), std::string::npos);

  // An unrecognised prst falls back to the kind "prstTrans" with raw XML kept, unlike the known
  // presets in the table.
  const auto preset = transition_of("", R"(<p:prstTrans prst="sparkle"/>)");
  ASSERT_TRUE(preset.has_value());
  EXPECT_EQ(preset->effect, (model::TransitionEffect{"prstTrans", ""}));
  EXPECT_TRUE(preset->raw_xml.has_value());
}

// The stSnd embed resolves through the slide's rId2 audio relationship into a deck media entry.
// The transition's sound holds that entry's id, and loop="true" sets loop_sound.
TEST(TransitionReader, StartSoundBecomesMediaOfTheDeck) {
  testsupport::DeckBuilder deck;
  deck.add_slide("");
  const std::string transition =
      R"(<p:transition><p:fade/><p:sndAc><p:stSnd loop="true"><p:snd r:embed="rId2" name="chime"/></p:stSnd></p:sndAc></p:transition>)";
  deck.set_part("ppt/slides/slide1.xml", "<p:sld " + reader_namespaces() +
                                             "><p:cSld><p:spTree/></p:cSld>" + transition + "</p:sld>");
  deck.set_part("ppt/slides/_rels/slide1.xml.rels",
                testsupport::relationships_xml(std::vector<testsupport::DeckRelationship>{
                    {"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"}, {"rId2", "audio", "../media/chime.wav"}}));
  deck.set_part("ppt/media/chime.wav", "RIFF");
  const model::Presentation p = testing::load_deck(deck).presentation;
  ASSERT_EQ(p.slides.size(), 1u);
  const auto& t = p.slides[0]->transition;
  ASSERT_TRUE(t.has_value());
  ASSERT_TRUE(t->sound.has_value());
  EXPECT_TRUE(t->loop_sound);
  ASSERT_EQ(p.media.size(), 1u);
  EXPECT_EQ(p.media[0].id, *t->sound);
  EXPECT_EQ(p.media[0].file_name, "chime.wav");

  // The loop value "on" is valid boolean grammar, but the bare part has no rId9 relationship.
  const auto on = transition_of("", R"(<p:sndAc><p:stSnd loop="on"><p:snd r:embed="rId9"/></p:stSnd></p:sndAc>)");
  ASSERT_FALSE(on.has_value());  // the sound does not resolve, and a loop alone keeps no record
}

}  // namespace
}  // namespace vantrel::pptx
