/*
 * Reads slides built from XML fragments through slide_with and checks the AnimationEffect list
 * that the timing reader produces. The tests cover how effect targets map to shape ids, how preset
 * classes, names and subtypes are looked up, which numbers are taken from an effect node, how
 * interactive sequences give triggers, and the limits on nesting depth and effect count.
 * effects_of is the shared entry point: it turns a shape list and a timing fragment into a whole
 * slide, so every case goes through the full slide reading path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation_test_util.hpp"

namespace vantrel::pptx {
namespace {

using model::AnimationEffect;
using model::EffectNodeType;
using model::PresetClass;
using testing::effect;
using testing::plain_shape;
using testing::slide_with;
using testing::timing;

// Only the slide's timing is kept; a test that also needs shape ids calls slide_with directly, as
// TargetsResolveThroughTheSlideIds does.
std::vector<AnimationEffect> effects_of(std::string_view shapes, std::string_view timing_xml) {
  return slide_with(shapes, timing_xml)->timing;
}

TEST(AnimationTiming, TargetsResolveThroughTheSlideIds) {
  // A build list with no timing node list yields no effects at all.
  EXPECT_TRUE(effects_of(plain_shape(4), R"(<p:timing><p:bldLst><p:bldP spid="4" grpId="0" build="p"/></p:bldLst></p:timing>)")
                  .empty());
  // Two shapes share id 4, and the second effect targets id 9, which no shape has. The assertions
  // expect that effect to be dropped, leaving two, and the effect on 4 to land on the first shape,
  // which keeps that id.
  const auto slide = slide_with(plain_shape(4) + plain_shape(4) + plain_shape(7),
                                timing(effect(R"(presetClass="entr" presetID="10")", 4) +
                                       effect(R"(presetClass="entr" presetID="10")", 9) +
                                       effect(R"(presetClass="exit" presetID="10")", 7)));
  ASSERT_EQ(slide->shapes.size(), 3u);
  ASSERT_NE(slide->shapes[1].id, 4u);  // the duplicate was given a new id
  ASSERT_EQ(slide->timing.size(), 2u);
  EXPECT_EQ(slide->timing[0].target_shape_id, slide->shapes[0].id);
  // The same presetID 10 is named "fade" in the entr class and "fadeOut" in the exit class, so the
  // name depends on both attributes.
  EXPECT_EQ(slide->timing[0].effect_name, "fade");
  EXPECT_EQ(slide->timing[1].target_shape_id, slide->shapes[2].id);
  EXPECT_EQ(slide->timing[1].effect_name, "fadeOut");
}

// One row per preset: the effect node's attributes, behaviour XML placed inside it, and the class,
// name and subtype the reader must report.
struct PresetCase {
  std::string attributes;
  std::string behaviours;
  PresetClass preset_class;
  std::string effect_name;
  std::string subtype_name;
};

TEST(AnimationTiming, PresetNamesAndSubtypes) {
  // Worked rows: class "verb" is reported as entr. presetID 99 falls back to "fade" with an empty
  // subtype despite its presetSubtype. presetID 42 with no presetSubtype still reports "u", and
  // exit 47 reports "d". A spin's subtype comes from the sign of animRot's by, not from
  // presetSubtype.
  const std::vector<PresetCase> cases = {
      {R"(presetClass="verb" presetID="2" presetSubtype="8")", "", PresetClass::entr, "fly", "l"},
      {R"(presetClass="entr" presetID="6" presetSubtype="32")", "", PresetClass::entr, "shape", "circleOut"},
      {R"(presetClass="entr" presetID="47" presetSubtype="8")", "", PresetClass::entr, "float", "d"},
      {R"(presetClass="exit" presetID="47")", "", PresetClass::exit, "floatOut", "d"},
      {R"(presetClass="entr" presetID="99" presetSubtype="8")", "", PresetClass::entr, "fade", ""},
      {R"(presetClass="entr" presetID="42")", "", PresetClass::entr, "float", "u"},
      {R"(presetClass="path" presetID="1" presetSubtype="4")", "", PresetClass::path, "shapes", ""},
      {R"(presetClass="mediacall" presetID="9")", "", PresetClass::mediacall, "play", ""},
      {R"(presetClass="emph" presetID="8")", R"(<p:animRot by="-21600000"/>)", PresetClass::emph, "spin",
       "counterClockwise"},
      {R"(presetClass="emph" presetID="8")", R"(<p:animRot by="21600000"/>)", PresetClass::emph, "spin", ""},
  };
  for (const PresetCase& c : cases) {
    // Tags failures with the row's attributes, since all rows share one test body.
    SCOPED_TRACE(c.attributes);
    const auto effects = effects_of(plain_shape(4), timing(effect(c.attributes, 4, c.behaviours)));
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].preset_class, c.preset_class);
    EXPECT_EQ(effects[0].effect_name, c.effect_name);
    EXPECT_EQ(effects[0].subtype_name, c.subtype_name);
  }
  // by="-21600000" gives an amount of -360, the by value divided by 60,000 with its sign kept.
  const auto spin = effects_of(plain_shape(4), timing(effect(R"(presetClass="emph" presetID="8")", 4,
                                                             R"(<p:animRot by="-21600000"/>)")));
  EXPECT_EQ(spin[0].amount, -360.0);
}

TEST(AnimationTiming, NumbersOfTheEffectNode) {
  // Two anim children carry durations 500 and " 750 ". 750 is both the later and the longer, and
  // its space-padded text is still read as a number.
  const std::string behaviours =
      R"(<p:anim><p:cBhvr><p:cTn dur="500"/></p:cBhvr></p:anim><p:anim><p:cBhvr><p:cTn dur=" 750 "/></p:cBhvr></p:anim>)"
      R"(<p:animMotion path="M 0 0 L 1 1"/><p:animScale><p:by x="150000" y="1"/></p:animScale>)"
      R"(<p:animClr><p:to><a:srgbClr val="FF0000"/></p:to></p:animClr>)";
  // accel 50000 becomes 0.5 and decel 150000 becomes 1.5, each divided by 100,000. bounceEnd
  // 150000 is reported as 1.0, so it is held to at most 1. repeatCount 2500, that is 2.5 repeats,
  // is reported as 3.
  const auto effects = effects_of(
      plain_shape(4),
      timing(effect(R"(presetClass="entr" presetID="10" nodeType="afterEffect" fill="remove" accel="50000" )"
                    R"(decel="150000" bounceEnd="150000" repeatCount="2500")",
                    4, behaviours, -1, "<p:stCondLst><p:cond delay=\" 250\"/></p:stCondLst>")));
  ASSERT_EQ(effects.size(), 1u);
  const AnimationEffect& e = effects[0];
  EXPECT_EQ(e.node_type, EffectNodeType::AfterEffect);
  EXPECT_EQ(e.duration_ms, 750u);
  EXPECT_EQ(e.delay_ms, 250u);
  EXPECT_TRUE(e.remove_on_end);
  EXPECT_EQ(e.accelerate, 0.5);
  EXPECT_EQ(e.decelerate, 1.5);
  EXPECT_EQ(e.bounce_end, 1.0);
  EXPECT_EQ(e.repeat_count, 3u);
  EXPECT_EQ(e.motion_path, "M 0 0 L 1 1");
  // The amount of 1.5 comes from animScale's by x of 150000 divided by 100,000; this node has no
  // animRot.
  EXPECT_EQ(e.amount, 1.5);
  // Only the presence of a to colour is checked, not its value.
  ASSERT_TRUE(e.to_color.has_value());
  EXPECT_FALSE(e.auto_reverse);

  // Each row pairs repeatCount text with the count it must give. "0", "x" and " 2000" all give 1,
  // so the leading space is rejected here even though delay accepts it. 20000000, which is 20,000
  // repeats, is held to 10,000, and "indefinite" gives the largest uint32_t.
  const std::vector<std::pair<std::string, std::uint32_t>> repeats = {
      {"0", 1}, {"20000000", 10000}, {" 2000", 1}, {"indefinite", 4294967295u}, {"x", 1}};
  for (const auto& [text, count] : repeats) {
    const auto r = effects_of(plain_shape(4), timing(effect(R"(presetClass="entr" repeatCount=")" + text + "\"", 4)));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].repeat_count, count) << text;
  }
  // A par whose cTn has presetClass but no presetID, around a set with no cTn of its own. The
  // delay is still read with its leading space, autoRev="1" sets auto_reverse, and with no dur
  // anywhere the duration is 0.
  const auto delayed = effects_of(
      plain_shape(4),
      "<p:timing><p:tnLst><p:par><p:cTn presetClass=\"entr\" autoRev=\"1\"><p:stCondLst><p:cond delay=\" 250\"/>"
      "</p:stCondLst><p:childTnLst><p:set><p:cBhvr><p:tgtEl><p:spTgt spid=\"4\"/></p:tgtEl></p:cBhvr></p:set>"
      "</p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>");
  ASSERT_EQ(delayed.size(), 1u);
  EXPECT_EQ(delayed[0].delay_ms, 250u);
  EXPECT_TRUE(delayed[0].auto_reverse);
  EXPECT_EQ(delayed[0].duration_ms, 0u);
}

// The condition goes before childTnLst, so an empty condition makes a sequence with no trigger.
std::string interactive_seq(std::string_view condition, std::string_view effects) {
  return "<p:seq><p:cTn nodeType=\"interactiveSeq\">" + std::string(condition) + "<p:childTnLst>" +
         std::string(effects) + "</p:childTnLst></p:cTn></p:seq>";
}

TEST(AnimationTiming, InteractiveSequencesTriggerTheirEffects) {
  // Start condition: a click on shape 5.
  const std::string on_five =
      R"(<p:stCondLst><p:cond evt="onClick"><p:tgtEl><p:spTgt spid="5"/></p:tgtEl></p:cond></p:stCondLst>)";
  const std::string inner = interactive_seq("", effect(R"(presetClass="entr")", 4));
  const std::string nested_effect =
      "<p:par><p:cTn presetClass=\"emph\"><p:childTnLst>" + effect(R"(presetClass="exit")", 4) +
      "</p:childTnLst><p:tgtEl><p:spTgt spid=\"4\"/></p:tgtEl></p:cTn></p:par>";
  // Expected order: the outer sequence's effect, the inner untriggered sequence's effect, the emph
  // par, then the top-level path effect.
  const auto effects = effects_of(plain_shape(4) + plain_shape(5),
                                  timing(interactive_seq(on_five, effect(R"(presetClass="entr")", 4) + inner) +
                                         nested_effect + effect(R"(presetClass="path")", 4)));
  ASSERT_EQ(effects.size(), 4u);
  EXPECT_EQ(effects[0].trigger_shape_id, 5u);
  // An effect in a sequence nested inside a triggered one does not inherit shape 5; only its own
  // sequence's condition counts.
  EXPECT_FALSE(effects[1].trigger_shape_id.has_value());
  EXPECT_EQ(effects[2].preset_class, PresetClass::emph);  // the exit node inside it is not read
  EXPECT_FALSE(effects[3].trigger_shape_id.has_value());
}

TEST(AnimationTiming, WalkStopsAtItsDepthAndCount) {
  std::string deep = effect(R"(presetClass="entr")", 4);
  // With 58 extra pars around one effect the walk passes its depth limit, while 57 stay within it,
  // so the limit lies exactly between the two.
  for (int i = 0; i < 58; ++i) deep = "<p:par>" + deep + "</p:par>";
  EXPECT_TRUE(effects_of(plain_shape(4), timing(deep)).empty());
  std::string shallow = effect(R"(presetClass="entr")", 4);
  for (int i = 0; i < 57; ++i) shallow = "<p:par>" + shallow + "</p:par>";
  EXPECT_EQ(effects_of(plain_shape(4), timing(shallow)).size(), 1u);

  // Groups of 3,000 effect nodes side by side: the count is looked at before
  // each group, so the fourth group is read whole and the fifth not at all;
  // effect nodes each in a par of their own stop just above the count.
  const std::string in_par = effect(R"(presetClass="entr")", 4);
  // in_par starts with "<p:par>" (7 characters) and ends with "</p:par>" (8). Cutting both leaves
  // the bare effect node, so one group can hold 3,000 of them as siblings.
  const std::string bare = in_par.substr(7, in_par.size() - 7 - 8);
  std::string group;
  std::string pars;
  for (int i = 0; i < 3000; ++i) group += bare;
  for (int i = 0; i < 12000; ++i) pars += in_par;
  // 10,001 effects read means the walk goes on while the total is at most 10,000. Before the
  // fourth group the total is 9,000, under the limit; before the fifth it is 12,000, over it.
  EXPECT_EQ(effects_of(plain_shape(4), timing(pars)).size(), 10001u);
  std::string groups;
  for (int g = 0; g < 5; ++g) groups += "<p:par><p:cTn><p:childTnLst>" + group + "</p:childTnLst></p:cTn></p:par>";
  EXPECT_EQ(effects_of(plain_shape(4), timing(groups)).size(), 12000u);
}

}  // namespace
}  // namespace vantrel::pptx
