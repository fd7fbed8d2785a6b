// The slide's timing tree to a flat list of animation effects: the effect
// nodes are collected with the interactive sequence that triggers them, each
// is read from its own subtree and the build list, and per-paragraph copies
// of one text build are merged at the end.
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "read/reader_steps.hpp"
#include "read/timing/paragraph_builds.hpp"
#include "read/timing/timing_values.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx {
namespace {

using model::PresetClass;

// One effect node found by walk_time_nodes, with the trigger of its nearest enclosing interactive
// sequence. node points into the parsed timing tree, which must outlive the refs.
struct TimeNodeRef {
  bool triggered = false;
  std::uint32_t trigger_spid = 0;  // as written in the file; meaningful only when triggered
  const XmlElement* node = nullptr;
};

// One paragraph build of the build list, keyed by target id as written and group.
using ParagraphBuild = std::pair<std::uint32_t, std::string>;
using ParagraphBuilds = std::set<ParagraphBuild, std::less<>>;

// One row of the preset table: a class and preset id map to the effect name and a display name.
struct AnimationPreset {
  PresetClass preset_class;
  std::uint32_t preset_id;
  std::string_view name;
  std::string_view display_name;
};

// Short names that keep the preset table rows compact.
constexpr PresetClass kEntr = PresetClass::entr;
constexpr PresetClass kEmph = PresetClass::emph;
constexpr PresetClass kExit = PresetClass::exit;
constexpr PresetClass kPath = PresetClass::path;
constexpr PresetClass kMedia = PresetClass::mediacall;

// Searched by class and preset id together; the first matching row wins, and the same id names
// different effects in different classes.
constexpr std::array<AnimationPreset, 107> ANIMATION_PRESETS{{
    {kEntr, 1, "appear", "Appear"}, {kEntr, 10, "fade", "Fade"}, {kEntr, 2, "fly", "Fly In"},
    {kEntr, 42, "float", "Float In"}, {kEntr, 16, "split", "Split"}, {kEntr, 22, "wipe", "Wipe"},
    {kEntr, 6, "shape", "Shape"}, {kEntr, 21, "wheel", "Wheel"}, {kEntr, 14, "randomBars", "Random Bars"},
    {kEntr, 31, "grow", "Grow & Turn"}, {kEntr, 53, "zoom", "Zoom"}, {kEntr, 45, "swivel", "Swivel"},
    {kEntr, 26, "bounce", "Bounce"}, {kEntr, 3, "blinds", "Blinds"}, {kEntr, 4, "box", "Box"},
    {kEntr, 5, "checkerboard", "Checkerboard"}, {kEntr, 6, "circle", "Circle"}, {kEntr, 8, "diamond", "Diamond"},
    {kEntr, 9, "dissolve", "Dissolve In"}, {kEntr, 12, "peek", "Peek In"}, {kEntr, 18, "strips", "Strips"},
    {kEntr, 55, "expand", "Expand"}, {kEntr, 37, "rise", "Rise Up"}, {kEntr, 49, "spinner", "Spinner"},
    {kEmph, 26, "pulse", "Pulse"}, {kEmph, 27, "colorPulse", "Color Pulse"}, {kEmph, 32, "teeter", "Teeter"},
    {kEmph, 8, "spin", "Spin"}, {kEmph, 6, "growShrink", "Grow/Shrink"}, {kEmph, 25, "desaturate", "Desaturate"},
    {kEmph, 24, "darken", "Darken"}, {kEmph, 30, "lighten", "Lighten"}, {kEmph, 9, "transparency", "Transparency"},
    {kEmph, 19, "objectColor", "Object Color"}, {kEmph, 21, "complementaryColor", "Complementary Color"},
    {kEmph, 7, "lineColor", "Line Color"}, {kEmph, 1, "fillColor", "Fill Color"},
    {kEmph, 3, "fontColor", "Font Color"}, {kEmph, 18, "underline", "Underline"},
    {kEmph, 10, "boldFlash", "Bold Flash"}, {kEmph, 34, "wave", "Wave"},
    {kExit, 1, "disappear", "Disappear"}, {kExit, 10, "fadeOut", "Fade"}, {kExit, 2, "flyOut", "Fly Out"},
    {kExit, 42, "floatOut", "Float Out"}, {kExit, 16, "splitOut", "Split"}, {kExit, 22, "wipeOut", "Wipe"},
    {kExit, 6, "shapeOut", "Shape"}, {kExit, 21, "wheelOut", "Wheel"}, {kExit, 14, "randomBarsOut", "Random Bars"},
    {kExit, 31, "shrinkTurn", "Shrink & Turn"}, {kExit, 53, "zoomOut", "Zoom"}, {kExit, 45, "swivelOut", "Swivel"},
    {kExit, 26, "bounceOut", "Bounce"}, {kExit, 9, "dissolveOut", "Dissolve Out"},
    {kExit, 3, "blindsOut", "Blinds"}, {kExit, 4, "boxOut", "Box"}, {kExit, 5, "checkerboardOut", "Checkerboard"},
    {kExit, 8, "diamondOut", "Diamond"}, {kExit, 12, "peekOut", "Peek Out"}, {kExit, 18, "stripsOut", "Strips"},
    {kExit, 37, "sinkDown", "Sink Down"}, {kExit, 49, "spinnerOut", "Spinner"}, {kExit, 55, "contract", "Contract"},
    {kPath, 64, "lines", "Lines"}, {kPath, 37, "arcs", "Arcs"}, {kPath, 43, "turns", "Turns"},
    {kPath, 1, "shapes", "Shapes"}, {kPath, 61, "loops", "Loops"},
    {kPath, 49, "diagonalDownRight", "Diagonal Down Right"}, {kPath, 56, "diagonalUpRight", "Diagonal Up Right"},
    {kPath, 38, "zigzag", "Zigzag"}, {kPath, 40, "sineWave", "Sine Wave"}, {kPath, 47, "pathWave", "Wave"},
    {kPath, 60, "decayingWave", "Decaying Wave"}, {kPath, 45, "heartbeat", "Heartbeat"},
    {kPath, 59, "sCurve1", "S Curve 1"}, {kPath, 39, "sCurve2", "S Curve 2"},
    {kPath, 62, "stairsDown", "Stairs Down"}, {kPath, 54, "bounceRight", "Bounce Right"},
    {kPath, 41, "bounceLeft", "Bounce Left"}, {kPath, 46, "spiralRight", "Spiral Right"},
    {kPath, 55, "spiralLeft", "Spiral Left"}, {kPath, 53, "spring", "Spring"}, {kPath, 52, "funnel", "Funnel"},
    {kPath, 30, "swoosh", "Swoosh"}, {kPath, 16, "star4", "4 Point Star"}, {kPath, 5, "star5", "5 Point Star"},
    {kPath, 11, "star6", "6 Point Star"}, {kPath, 17, "star8", "8 Point Star"}, {kPath, 9, "heart", "Heart"},
    {kPath, 6, "crescentMoon", "Crescent Moon"}, {kPath, 18, "teardrop", "Teardrop"},
    {kPath, 12, "football", "Football"}, {kPath, 32, "plusPath", "Plus"},
    {kPath, 2, "rightTriangle", "Right Triangle"}, {kPath, 20, "curvedSquare", "Curved Square"},
    {kPath, 26, "figure8Horizontal", "Horizontal Figure 8"}, {kPath, 22, "figure8Vertical", "Vertical Figure 8"},
    {kPath, 24, "loopDeLoop", "Loop de Loop"}, {kPath, 31, "bean", "Bean"}, {kPath, 27, "peanut", "Peanut"},
    {kPath, 29, "neutron", "Neutron"}, {kPath, 0, "customPath", "Custom Path"},
    {kMedia, 1, "play", "Play"}, {kMedia, 2, "pause", "Pause"}, {kMedia, 3, "stop", "Stop"},
}};

// One direction or variant word and the preset subtype value it corresponds to within one effect's
// list.
struct SubtypeWord {
  std::string_view word;
  std::uint32_t value;
};

// The subtype words that apply to one effect name.
struct AnimationSubtypes {
  std::string_view name;
  std::span<const SubtypeWord> words;
};

constexpr SubtypeWord kFlyWords[] = {{"b", 4}, {"lb", 12}, {"l", 8}, {"lt", 9}, {"t", 1}, {"rt", 3}, {"r", 2}, {"rb", 6}};
constexpr SubtypeWord kSideWords[] = {{"b", 4}, {"l", 8}, {"t", 1}, {"r", 2}};
constexpr SubtypeWord kStripWords[] = {{"lu", 9}, {"ru", 3}, {"ld", 12}, {"rd", 6}};
constexpr SubtypeWord kSplitWords[] = {{"horzIn", 21}, {"horzOut", 42}, {"vertIn", 26}, {"vertOut", 37}};
constexpr SubtypeWord kInOutWords[] = {{"in", 16}, {"out", 32}};
constexpr SubtypeWord kBarWords[] = {{"horz", 10}, {"vert", 5}};
constexpr SubtypeWord kCheckerWords[] = {{"across", 10}, {"down", 5}};
constexpr SubtypeWord kWheelWords[] = {{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"8", 8}};
constexpr SubtypeWord kFloatWords[] = {{"u", 0}, {"d", 4}};
// Several words share a value, so the reverse lookup in name_preset returns the first listed:
// subtype 16 on a shape effect gives circleIn.
constexpr SubtypeWord kShapeWords[] = {{"circleIn", 16},  {"circleOut", 32},  {"boxIn", 16},  {"boxOut", 32},
                                       {"diamondIn", 16}, {"diamondOut", 32}, {"plusIn", 16}, {"plusOut", 32}};
constexpr SubtypeWord kShapeOutWords[] = {{"circleIn", 16}, {"circleOut", 32}};
constexpr SubtypeWord kLineWords[] = {{"down", 4}, {"up", 1}, {"right", 2}, {"left", 8}};

// Searched by effect name; only the first entry with that name is consulted.
constexpr std::array<AnimationSubtypes, 34> ANIMATION_SUBTYPES{{
    {"fly", kFlyWords},           {"flyOut", kFlyWords},          {"peek", kSideWords},
    {"wipe", kSideWords},         {"wipeOut", kSideWords},        {"strips", kStripWords},
    {"split", kSplitWords},       {"splitOut", kSplitWords},      {"zoom", kInOutWords},
    {"zoomOut", kInOutWords},     {"box", kInOutWords},           {"circle", kInOutWords},
    {"diamond", kInOutWords},     {"randomBars", kBarWords},      {"randomBarsOut", kBarWords},
    {"blinds", kBarWords},        {"swivel", kBarWords},          {"swivelOut", kBarWords},
    {"blindsOut", kBarWords},     {"boxOut", kInOutWords},        {"checkerboardOut", kCheckerWords},
    {"diamondOut", kInOutWords},  {"peekOut", kSideWords},        {"stripsOut", kStripWords},
    {"checkerboard", kCheckerWords}, {"wheel", kWheelWords},      {"wheelOut", kWheelWords},
    {"float", kFloatWords},       {"floatOut", kFloatWords},      {"shape", kShapeWords},
    {"shapeOut", kShapeOutWords}, {"lines", kLineWords},          {"arcs", kLineWords},
    {"turns", kLineWords},
}};

// The preset id that names a float with its direction whatever the subtype.
constexpr std::uint32_t kFloatPresetId = 47;
// The largest std::uint32_t value, used as the repeat count for indefinite.
constexpr std::uint32_t kIndefiniteRepeat = 4'294'967'295U;
// Example: an accel of 50000 becomes 0.5.
constexpr double kFractionScale = 100'000.0;
// Example: a rotation by of 21600000 becomes 360; negative values keep their sign.
constexpr double kAngleScale = 60'000.0;
// Example: a repeatCount of 3000 becomes 3 repeats.
constexpr double kRepeatScale = 1'000.0;

// None from read_spid becomes 0.
std::uint32_t clamped_id(const XmlElement& e, std::string_view name) { return read_spid(e, name).value_or(0); }

// Fallback names for a preset id that is not in the table; the final return covers values outside
// the enumerators.
std::string_view class_default(PresetClass preset_class) {
  switch (preset_class) {
    case PresetClass::entr: return "fade";
    case PresetClass::emph: return "pulse";
    case PresetClass::exit: return "fadeOut";
    case PresetClass::path: return "customPath";
    case PresetClass::mediacall: return "play";
  }
  return "fade";
}

// Expects an effect whose effect_name is still empty, as read_animation_effect provides; a name
// already set would survive a table miss. The subtype word is looked up under the name just
// chosen, and an unmatched subtype leaves subtype_name as it was.
void name_preset(model::AnimationEffect& effect) {
  for (const AnimationPreset& preset : ANIMATION_PRESETS) {
    if (preset.preset_class == effect.preset_class && preset.preset_id == effect.preset_id) {
      effect.effect_name = preset.name;
      break;
    }
  }
  if (effect.effect_name.empty()) {
    // Id 47 is not listed under entr or exit, so those classes get float or floatOut with the d
    // subtype and skip the subtype lookup; an emph 47 takes the class default instead.
    if (effect.preset_id == kFloatPresetId &&
        (effect.preset_class == PresetClass::entr || effect.preset_class == PresetClass::exit)) {
      effect.effect_name = effect.preset_class == PresetClass::entr ? "float" : "floatOut";
      effect.subtype_name = "d";
      return;
    }
    // Example: emph with id 99 becomes pulse; pulse has no subtype entry, so subtype_name is
    // unchanged.
    effect.effect_name = class_default(effect.preset_class);
  }
  // Example: entr id 2 is fly, and subtype 8 on fly gives the word l.
  for (const AnimationSubtypes& entry : ANIMATION_SUBTYPES) {
    if (entry.name != effect.effect_name) continue;
    for (const SubtypeWord& word : entry.words) {
      if (word.value == effect.preset_subtype) {
        effect.subtype_name = word.word;
        break;
      }
    }
    // Stops after the first entry with the name, whether or not a word matched.
    break;
  }
}

// A missing or unrecognised presetClass reads as entr.
PresetClass read_preset_class(const XmlElement& n) {
  const auto value = attr(n, "presetClass");
  if (value == "emph") return PresetClass::emph;
  if (value == "exit") return PresetClass::exit;
  if (value == "path") return PresetClass::path;
  if (value == "mediacall") return PresetClass::mediacall;
  return PresetClass::entr;
}

// A missing or unrecognised nodeType, withEffect included, reads as WithEffect.
model::EffectNodeType read_node_type(const XmlElement& n) {
  const auto value = attr(n, "nodeType");
  if (value == "clickEffect") return model::EffectNodeType::ClickEffect;
  if (value == "afterEffect") return model::EffectNodeType::AfterEffect;
  return model::EffectNodeType::WithEffect;
}

// Absent, unparseable or non-finite text gives 1. Otherwise the value is divided by the repeat
// scale, rounded half away from zero and clamped between 1 and kMaxRepeatCount: 2500 gives 3, 400
// gives 1.
std::uint32_t read_repeat_count(const XmlElement& n) {
  const auto text = attr(n, "repeatCount");
  if (!text) return 1;
  if (*text == "indefinite") return kIndefiniteRepeat;
  const auto value = core::parse_f64(*text);
  if (!value || !std::isfinite(*value)) return 1;
  const double repeats = std::fmin(std::fmax(std::round(*value / kRepeatScale), 1.0), limits::kMaxRepeatCount);
  return core::saturating_cast<std::uint32_t>(repeats);
}

// True when the node itself sets autoRev. Otherwise colorPulse is false, and any other effect is
// true only when it has at least one cBhvr below it and every one of them has a cTn child with
// autoRev set; a single behaviour without it gives false.
bool read_auto_reverse(const XmlElement& n, const std::string& effect_name) {
  if (attr_bool(n, "autoRev").value_or(false)) return true;
  if (effect_name == "colorPulse") return false;
  std::vector<const XmlElement*> behaviours;
  collect_descendants(n, "cBhvr", 0, behaviours);
  if (behaviours.empty()) return false;
  for (const XmlElement* behaviour : behaviours) {
    const XmlElement* node = child(*behaviour, "cTn");
    if (!node || !attr_bool(*node, "autoRev").value_or(false)) return false;
  }
  return true;
}

void read_amount(const XmlElement& n, model::AnimationEffect& effect) {
  // A rotation takes precedence: when animRot is present animScale is not looked at, even if
  // animRot has no usable by.
  if (const XmlElement* rotate = first_descendant(n, "animRot")) {
    const auto by = read_trimmed_f64(*rotate, "by");
    if (!by) return;
    effect.amount = *by / kAngleScale;
    // A spin with a by of -10800000 gets amount -180 and the subtype counterClockwise, replacing
    // the word name_preset chose.
    if (effect.effect_name == "spin" && *effect.amount < 0.0) effect.subtype_name = "counterClockwise";
    return;
  }
  if (const XmlElement* scale = first_descendant(n, "animScale"))
    if (const XmlElement* by = child(*scale, "by"))
      if (const auto x = attr_f64(*by, "x")) effect.amount = *x / kFractionScale;
}

// The longest duration below the element, passing over instant sets (0 and 1 ms).
std::optional<std::uint32_t> walk_time_durations(const XmlElement& e, std::uint32_t depth) {
  // Past the depth limit a subtree contributes nothing. The dur of e itself is not read, only
  // those of cTn elements below it. Example: cTn descendants with 500, 1 and 2000 ms give 2000;
  // with none above 1 ms the result is none.
  if (depth > limits::kMaxTimeNodeDepth) return std::nullopt;
  std::optional<std::uint32_t> longest;
  const auto raise = [&](std::uint32_t value) { longest = std::max(longest.value_or(0), value); };
  for (const XmlNode& node : e.children) {
    const auto* c = std::get_if<XmlElement>(&node);
    if (!c) continue;
    if (local_name(c->name) == "cTn")
      if (const auto dur = read_duration_ms(*c, "dur"); dur && *dur > 1) raise(*dur);
    if (const auto below = walk_time_durations(*c, depth + 1)) raise(*below);
  }
  return longest;
}

// The trigger of an interactive sequence's subtree: its clicked shape, or
// nothing at all, even below an outer interactive sequence.
std::pair<bool, std::uint32_t> sequence_trigger(const XmlElement& seq, std::pair<bool, std::uint32_t> inherited) {
  const XmlElement* node = child(seq, "cTn");
  // A seq whose cTn is not an interactive sequence leaves the caller's trigger in place, so its
  // subtree inherits it.
  if (!node || attr(*node, "nodeType") != "interactiveSeq") return inherited;
  if (const XmlElement* target = child_path(*node, {"stCondLst", "cond", "tgtEl", "spTgt"}))
    if (const auto spid = read_spid(*target, "spid")) return {true, *spid};
  return {false, 0};
}

void walk_time_nodes(const XmlElement& e, bool triggered, std::uint32_t trigger_spid, std::vector<TimeNodeRef>& out,
                     std::uint32_t depth) {
  // Both limits are checked once, when a call begins, before its children are scanned.
  if (depth > limits::kMaxTimeNodeDepth || out.size() > limits::kMaxEffectNodes) return;
  for (const XmlNode& node : e.children) {
    const auto* c = std::get_if<XmlElement>(&node);
    if (!c) continue;
    const std::string_view name = local_name(c->name);
    // A cTn with presetClass is one effect; it is recorded and not descended into, so preset nodes
    // nested inside it are not collected separately.
    if (name == "cTn" && attr(*c, "presetClass")) {
      out.push_back({triggered, trigger_spid, c});
      continue;
    }
    // Each child gets its own copy, so a seq's trigger reaches only that seq's subtree and its
    // siblings keep the caller's trigger.
    std::pair<bool, std::uint32_t> values{triggered, trigger_spid};
    if (name == "seq") values = sequence_trigger(*c, values);
    walk_time_nodes(*c, values.first, values.second, out, depth + 1);
  }
}

ParagraphBuilds collect_paragraph_builds(const XmlElement& build_list) {
  ParagraphBuilds builds;
  for (const XmlElement& build : children_named(build_list, "bldP")) {
    // Only paragraph builds count; a build value other than p, or none, is skipped.
    if (attr(build, "build") != "p") continue;
    const auto spid = read_spid(build, "spid");
    if (!spid) continue;
    // A missing grpId reads as 0, the same default read_animation_effect uses, so an effect and a
    // build entry that both omit it match. Keys use the spid as written in the file, and repeated
    // entries collapse in the set.
    builds.emplace(*spid, std::string(attr(build, "grpId").value_or("0")));
  }
  return builds;
}

// Maps a spid as written in the file to the id recorded for it in state.id_map; a shape absent
// from the map gives none.
std::optional<std::uint32_t> kept_id(const ShapeReadState& state, std::uint32_t spid) {
  const auto found = state.id_map.find(spid);
  if (found == state.id_map.end()) return std::nullopt;
  return found->second;
}

// Only the first spTgt below the node is used. The effect is dropped when there is none, when its
// spid cannot be read, or when that shape is not in the id map.
std::optional<EffectCandidate> read_animation_effect(const TimeNodeRef& ref, const ShapeReadState& state,
                                                     const ParagraphBuilds& builds) {
  const XmlElement& n = *ref.node;
  const XmlElement* target = first_descendant(n, "spTgt");
  if (!target) return std::nullopt;
  const auto spid = read_spid(*target, "spid");
  if (!spid) return std::nullopt;
  const auto target_id = kept_id(state, *spid);
  if (!target_id) return std::nullopt;

  EffectCandidate candidate;
  model::AnimationEffect& effect = candidate.effect;
  effect.preset_class = read_preset_class(n);
  effect.preset_id = clamped_id(n, "presetID");
  effect.preset_subtype = clamped_id(n, "presetSubtype");
  effect.target_shape_id = *target_id;
  // Without txEl and pRg the paragraph stays unset, which also makes in_build false below.
  if (const XmlElement* range = child_path(*target, {"txEl", "pRg"})) effect.paragraph = read_spid(*range, "st");
  // Runs before read_auto_reverse and read_amount, which both read effect_name, and before
  // read_amount may replace subtype_name.
  name_preset(effect);
  effect.node_type = read_node_type(n);
  // None from the duration walk becomes 0.
  effect.duration_ms = walk_time_durations(n, 0).value_or(0);
  if (const XmlElement* cond = child_path(n, {"stCondLst", "cond"}))
    effect.delay_ms = read_duration_ms(*cond, "delay").value_or(0);
  // A trigger shape missing from the id map leaves trigger_shape_id unset while the effect itself
  // is kept.
  if (ref.triggered) effect.trigger_shape_id = kept_id(state, ref.trigger_spid);
  effect.auto_reverse = read_auto_reverse(n, effect.effect_name);
  effect.remove_on_end = attr(n, "fill") == "remove";
  // accel and decel are scaled but not clamped; bounceEnd below is scaled and clamped to the range
  // 0 to 1.
  effect.accelerate = read_trimmed_f64(n, "accel").value_or(0.0) / kFractionScale;
  effect.decelerate = read_trimmed_f64(n, "decel").value_or(0.0) / kFractionScale;
  effect.bounce_end = std::fmin(std::fmax(read_trimmed_f64(n, "bounceEnd").value_or(0.0) / kFractionScale, 0.0), 1.0);
  effect.repeat_count = read_repeat_count(n);
  if (const XmlElement* motion = first_descendant(n, "animMotion"))
    if (const auto path = attr(*motion, "path")) effect.motion_path = std::string(*path);
  read_amount(n, effect);
  if (const XmlElement* colour = first_descendant(n, "animClr"))
    if (const XmlElement* to = child(*colour, "to")) effect.to_color = read_first_color(*to);

  candidate.group_id = std::string(attr(n, "grpId").value_or("0"));
  candidate.spid = *spid;
  // The build list is keyed by the file's spid, not the mapped id, so the raw spid is kept in the
  // candidate; in_build needs both a paragraph range and a build entry with the same spid and
  // group.
  candidate.in_build = effect.paragraph.has_value() && builds.contains(ParagraphBuild{*spid, candidate.group_id});
  return candidate;
}

}  // namespace

std::vector<model::AnimationEffect> read_timing(ShapeReadState& state, const XmlElement& timing,
                                                const std::vector<model::Shape>& shapes) {
  const XmlElement* time_nodes = child(timing, "tnLst");
  // Without tnLst there are no effects, even when a bldLst is present.
  if (!time_nodes) return {};
  std::vector<TimeNodeRef> refs;
  // The walk starts untriggered at depth 0.
  walk_time_nodes(*time_nodes, false, 0, refs, 0);
  ParagraphBuilds builds;
  if (const XmlElement* build_list = child(timing, "bldLst")) builds = collect_paragraph_builds(*build_list);
  std::vector<EffectCandidate> candidates;
  candidates.reserve(refs.size());
  // Candidates stay in the document order of their effect nodes; refs the reader rejects are
  // skipped.
  for (const TimeNodeRef& ref : refs)
    if (auto candidate = read_animation_effect(ref, state, builds)) candidates.push_back(std::move(*candidate));
  // Candidates are moved into the merge step together with the slide's shapes.
  return merge_paragraph_builds(std::move(candidates), shapes);
}

}  // namespace vantrel::pptx
