/*
 * Checks when per-paragraph effect nodes on one text shape are merged into a single by-paragraph
 * effect, and how paragraph_build_targets assigns paragraphs to build steps. effects_of turns a
 * list of Node rows into entr fade effects on shape 4, one per paragraph index. It pairs them with
 * a build list that declares build="p" for the named groups. The merge cases then vary node types,
 * nesting, blank paragraphs, durations, groups and delays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation_test_util.hpp"
#include "read/timing/paragraph_builds.hpp"

namespace vantrel::pptx {
namespace {

using testing::effect;
using testing::plain_shape;
using testing::slide_with;
using testing::text_shape;
using testing::timing;

// One effect node to generate: its nodeType, its paragraph index, its group id (the default "0"
// matches build_list's default), and optional behaviour and start-condition XML.
struct Node {
  std::string node_type;  // clickEffect, afterEffect or withEffect
  int paragraph;
  std::string group = "0";
  std::string behaviours = "";
  std::string conditions = "";
};

// Emits one bldP per group id, all for the same spid and all with build="p".
std::string build_list(std::initializer_list<std::string_view> groups, int spid = 4) {
  std::string x = "<p:bldLst>";
  for (std::string_view g : groups)
    x += "<p:bldP spid=\"" + std::to_string(spid) + "\" grpId=\"" + std::string(g) + "\" build=\"p\"/>";
  return x + "</p:bldLst>";
}

std::vector<model::AnimationEffect> effects_of(const std::string& shape, const std::vector<Node>& nodes,
                                               const std::string& builds = build_list({"0"})) {
  std::string effects;
  for (const Node& n : nodes)
    effects += effect(R"(presetClass="entr" presetID="10" grpId=")" + n.group + "\" nodeType=\"" + n.node_type + "\"",
                      4, n.behaviours, n.paragraph, n.conditions);
  return slide_with(shape, timing(effects, builds))->timing;
}

struct MergeCase {
  std::string name;
  std::string shape;
  std::vector<Node> nodes;
  std::size_t effects;
};

TEST(BuildParagraphs, RunsMergeOnlyWhenTheyMatchTheBuildSteps) {
  const std::string three = text_shape(4, {"A", "B", "C"});
  const std::string nested = text_shape(4, {"A", "1:sub", "B"});
  const std::string with_empty = text_shape(4, {"A", " ", "B"});
  const std::string slow = R"(<p:anim><p:cBhvr><p:cTn dur="900"/></p:cBhvr></p:anim>)";
  // A run merges into 1 effect only when its node types fit one build: all clicks, all afters, or
  // a with followed by afters. A stray type, a differing duration or an extra node for paragraph 5
  // leaves every node separate. The nested paragraph needs its own with node to merge; with no
  // node the run splits into 2, and clicking it makes 3. A blank paragraph needs no node.
  const std::vector<MergeCase> cases = {
      {"clicks", three, {{"clickEffect", 0}, {"clickEffect", 1}, {"clickEffect", 2}}, 1},
      {"after in a click build", three, {{"clickEffect", 0}, {"afterEffect", 1}, {"clickEffect", 2}}, 3},
      {"after build", three, {{"afterEffect", 0}, {"afterEffect", 1}, {"afterEffect", 2}}, 1},
      {"with build", three, {{"withEffect", 0}, {"afterEffect", 1}, {"afterEffect", 2}}, 1},
      {"click in an after build", three, {{"afterEffect", 0}, {"clickEffect", 1}, {"afterEffect", 2}}, 3},
      {"second level with its node", nested, {{"clickEffect", 0}, {"withEffect", 1}, {"clickEffect", 2}}, 1},
      {"second level without", nested, {{"clickEffect", 0}, {"clickEffect", 2}}, 2},
      {"second level clicked", nested, {{"clickEffect", 0}, {"clickEffect", 1}, {"clickEffect", 2}}, 3},
      {"empty paragraph", with_empty, {{"clickEffect", 0}, {"clickEffect", 2}}, 1},
      {"durations differ", three, {{"clickEffect", 0}, {"clickEffect", 1, "0", slow}, {"clickEffect", 2}}, 3},
      {"more nodes than steps", three,
       {{"clickEffect", 0}, {"clickEffect", 1}, {"clickEffect", 2}, {"clickEffect", 5}}, 4},
      {"all paragraphs empty", text_shape(4, {"", " "}), {{"clickEffect", 0}}, 1},
      {"no text", plain_shape(4), {{"clickEffect", 0}, {"clickEffect", 1}}, 2},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto effects = effects_of(c.shape, c.nodes);
    ASSERT_EQ(effects.size(), c.effects);
    // A merged result is recognised as one effect made from several nodes; it has by_paragraph set
    // and no single paragraph. In every other case, each effect keeps the paragraph of the node at
    // its position.
    if (c.effects == 1 && c.nodes.size() > 1) {
      EXPECT_TRUE(effects[0].by_paragraph);
      EXPECT_FALSE(effects[0].paragraph.has_value());
    } else {
      for (std::size_t i = 0; i < effects.size(); ++i) {
        EXPECT_FALSE(effects[i].by_paragraph);
        EXPECT_EQ(effects[i].paragraph, static_cast<std::uint32_t>(c.nodes[i].paragraph));
      }
    }
  }
}

TEST(BuildParagraphs, GroupsAndDelaysFormTheirOwnRuns) {
  const std::string three = text_shape(4, {"A", "B", "C"});
  // Groups 0 and 7 each have their own bldP and three click nodes, so they merge into one effect
  // per group.
  const auto two_groups = effects_of(three,
                                     {{"clickEffect", 0}, {"clickEffect", 1}, {"clickEffect", 2}, {"clickEffect", 0, "7"},
                                      {"clickEffect", 1, "7"}, {"clickEffect", 2, "7"}},
                                     build_list({"0", "7"}));
  ASSERT_EQ(two_groups.size(), 2u);
  EXPECT_TRUE(two_groups[0].by_paragraph && two_groups[1].by_paragraph);
  // Without its paragraph build a group is read paragraph by paragraph.
  EXPECT_EQ(effects_of(three, {{"clickEffect", 0}, {"clickEffect", 1}, {"clickEffect", 2}}, build_list({"7"})).size(),
            3u);
  const std::string delayed = "<p:stCondLst><p:cond delay=\"500\"/></p:stCondLst>";
  // A delay on the middle node alone breaks the run, so all three effects stay separate.
  EXPECT_EQ(effects_of(three, {{"clickEffect", 0}, {"clickEffect", 1, "0", "", delayed}, {"clickEffect", 2}}).size(), 3u);
}

TEST(BuildParagraphs, StepsStopAtTheLimit) {
  // One blank paragraph followed by 1,001 paragraphs with text.
  model::TextBody body;
  model::Paragraph paragraph;
  paragraph.runs.push_back(model::TextRun{{}, {}, "x"});
  body.paragraphs.assign(1'001, paragraph);
  body.paragraphs.insert(body.paragraphs.begin(), model::Paragraph{});
  const std::vector<BuildTarget> targets = paragraph_build_targets(body);
  ASSERT_EQ(targets.size(), 1'002u);
  // The leading blank paragraph comes before any step. Text paragraphs start steps 1 to 1,000, and
  // the 1,001st joins step 1,000 as InStep, so steps stop at 1,000.
  EXPECT_EQ(targets[0], BuildTarget(build_target::BeforeFirstStep{}));
  EXPECT_EQ(targets[1], BuildTarget(build_target::StepStart{1}));
  EXPECT_EQ(targets[1'000], BuildTarget(build_target::StepStart{1'000}));
  EXPECT_EQ(targets[1'001], BuildTarget(build_target::InStep{1'000}));

  model::TextBody empty;
  empty.paragraphs.assign(2, model::Paragraph{});
  // Blank paragraphs alone never reach a step.
  EXPECT_EQ(paragraph_build_targets(empty),
            (std::vector<BuildTarget>{build_target::BeforeFirstStep{}, build_target::BeforeFirstStep{}}));
}

}  // namespace
}  // namespace vantrel::pptx
