// The slide's transition element to one transition record: the effect
// element mapped onto the closed catalogue of kinds, speeds turned into
// milliseconds, the advance settings and the start sound.
#include <array>
#include <string>
#include <string_view>

#include "read/reader_steps.hpp"
#include "read/timing/timing_values.hpp"
#include "vantrel/pptx/drawingml.hpp"

namespace vantrel::pptx {
namespace {

// One catalogue kind: the name stored in transition records, a display name, a group, and the
// default duration that can raise the slow speed.
struct TransitionKindInfo {
  std::string_view name;
  std::string_view display_name;
  std::string_view group;
  std::uint32_t default_ms;
  // The option words, comma-separated; cut's list begins with the empty word.
  std::string_view options;
};

// Only the first entry with a given name is found by lookup. A kind whose options list is empty
// has its option cleared in read_transition_effect.
constexpr std::array<TransitionKindInfo, 49> TRANSITION_KINDS{{
    {"none", "None", "Subtle", 0, ""},
    {"morph", "Morph", "Subtle", 2000, "objects,words,characters"},
    {"fade", "Fade", "Subtle", 700, "smoothly,throughBlack"},
    {"push", "Push", "Subtle", 1000, "u,d,l,r"},
    {"wipe", "Wipe", "Subtle", 1000, "r,l,u,d,ru,lu,rd,ld"},
    {"split", "Split", "Subtle", 1500, "vertOut,vertIn,horzOut,horzIn"},
    {"reveal", "Reveal", "Subtle", 2000, "smoothlyLeft,smoothlyRight,blackLeft,blackRight"},
    {"cut", "Cut", "Subtle", 0, ",throughBlack"},
    {"randomBar", "Random Bars", "Subtle", 1000, "vert,horz"},
    {"shape", "Shape", "Subtle", 2000, "circle,diamond,plus,in,out"},
    {"uncover", "Uncover", "Subtle", 1000, "l,r,u,d,lu,ru,ld,rd"},
    {"cover", "Cover", "Subtle", 1000, "l,r,u,d,lu,ru,ld,rd"},
    {"flash", "Flash", "Subtle", 1000, ""},
    {"fallOver", "Fall Over", "Exciting", 2000, "l,r"},
    {"drape", "Drape", "Exciting", 2000, "l,r"},
    {"curtains", "Curtains", "Exciting", 2000, ""},
    {"wind", "Wind", "Exciting", 2000, "l,r"},
    {"prestige", "Prestige", "Exciting", 2000, ""},
    {"fracture", "Fracture", "Exciting", 2000, ""},
    {"crush", "Crush", "Exciting", 2000, ""},
    {"peelOff", "Peel Off", "Exciting", 1500, "l,r"},
    {"pageCurlDouble", "Page Curl", "Exciting", 1500, "l,r,singleL,singleR"},
    {"airplane", "Airplane", "Exciting", 2000, "l,r"},
    {"origami", "Origami", "Exciting", 2000, "l,r"},
    {"dissolve", "Dissolve", "Exciting", 1200, ""},
    {"checker", "Checkerboard", "Exciting", 1500, "horz,vert"},
    {"blinds", "Blinds", "Exciting", 1600, "vert,horz"},
    {"clock", "Clock", "Exciting", 2000, "clockwise,counterClockwise,wedge"},
    {"ripple", "Ripple", "Exciting", 1400, "center,lu,ru,ld,rd"},
    {"honeycomb", "Honeycomb", "Exciting", 3000, ""},
    {"glitter", "Glitter", "Exciting", 2500, "l,r,u,d,hexL,hexR,hexU,hexD"},
    {"vortex", "Vortex", "Exciting", 3000, "l,r,u,d"},
    {"shred", "Shred", "Exciting", 2000, "stripsIn,stripsOut,particlesIn,particlesOut"},
    {"switch", "Switch", "Exciting", 1250, "l,r"},
    {"flip", "Flip", "Exciting", 1250, "l,r"},
    {"gallery", "Gallery", "Exciting", 1500, "l,r"},
    {"cube", "Cube", "Exciting", 1250, "l,r,u,d"},
    {"doors", "Doors", "Exciting", 1400, "vert,horz"},
    {"box", "Box", "Exciting", 1250, "l,r,u,d"},
    {"comb", "Comb", "Exciting", 1000, "horz,vert"},
    {"zoom", "Zoom", "Exciting", 1000, "in,out,rotate"},
    {"random", "Random", "Exciting", 2000, ""},
    {"pan", "Pan", "Dynamic Content", 1000, "u,d,l,r"},
    {"ferris", "Ferris Wheel", "Dynamic Content", 2000, "l,r"},
    {"conveyor", "Conveyor", "Dynamic Content", 2000, "l,r"},
    {"rotate", "Rotate", "Dynamic Content", 2000, "l,r,u,d"},
    {"window", "Window", "Dynamic Content", 1250, "vert,horz"},
    {"orbit", "Orbit", "Dynamic Content", 2000, "l,r,u,d"},
    {"flythrough", "Fly Through", "Dynamic Content", 1000, "in,out,inBounce,outBounce"},
}};

// Default duration of the slow speed of unknown kinds, and its floor.
constexpr std::uint32_t kSlowMs = 1000;
// Medium and fast speeds are the same for every kind.
constexpr std::uint32_t kMediumMs = 750;
constexpr std::uint32_t kFastMs = 500;

// A linear scan; names outside the catalogue, such as unrecognised elements kept by their raw
// name, give null.
const TransitionKindInfo* transition_kind_info(std::string_view name) {
  for (const TransitionKindInfo& info : TRANSITION_KINDS)
    if (info.name == name) return &info;
  return nullptr;
}

// The direction is taken as written and is not checked against the kind's option words.
std::string transition_dir(const XmlElement& e, std::string_view fallback) {
  return std::string(attr(e, "dir").value_or(fallback));
}

// An absent or unreadable boolean counts as false.
bool flag(const XmlElement& e, std::string_view name) { return attr_bool(e, name).value_or(false); }
// An absent attribute never equals any value.
bool attr_is(const XmlElement& e, std::string_view name, std::string_view value) { return attr(e, name) == value; }

// Only a to z change, so "l" becomes "L" for "hexL".
std::string ascii_upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// prst defaults to fallOver, and an unknown preset gives none so the caller keeps the raw XML.
// pageCurlDouble takes a single-side option; the others get a side that invX flips, for example
// wind gives "r" and "l" with invX, and fallOver gives "l".
std::optional<model::TransitionEffect> read_preset_transition(const XmlElement& e) {
  const std::string_view preset = attr(e, "prst").value_or("fallOver");
  const bool inverted = flag(e, "invX");
  if (preset == "pageCurlDouble") return model::TransitionEffect{"pageCurlDouble", inverted ? "singleR" : "singleL"};
  if (!transition_kind_info(preset)) return std::nullopt;
  const bool right_first = preset == "airplane" || preset == "origami" || preset == "wind";
  return model::TransitionEffect{std::string(preset), (right_first != inverted) ? "r" : "l"};
}

// Maps an effect element's local name to a catalogue kind and option. Several names land on a
// different kind: strips becomes wipe, pull becomes uncover, zoom becomes shape, and warp becomes
// zoom. Unknown names give none.
std::optional<model::TransitionEffect> read_known_effect(const XmlElement& e) {
  using model::TransitionEffect;
  const std::string_view name = local_name(e.name);
  const auto with_dir = [&](std::string_view kind, std::string_view fallback) {
    return TransitionEffect{std::string(kind), transition_dir(e, fallback)};
  };
  const auto fixed = [](std::string_view kind, std::string_view option) {
    return TransitionEffect{std::string(kind), std::string(option)};
  };
  // Without thruBlk the option is the empty word that begins cut's option list.
  if (name == "cut") return fixed("cut", flag(e, "thruBlk") ? "throughBlack" : "");
  if (name == "fade") return fixed("fade", flag(e, "thruBlk") ? "throughBlack" : "smoothly");
  if (name == "push") return with_dir("push", "l");
  if (name == "wipe") return with_dir("wipe", "l");
  if (name == "strips") return with_dir("wipe", "lu");
  if (name == "cover") return with_dir("cover", "l");
  if (name == "pull") return with_dir("uncover", "l");
  // orient (default horz) plus In or Out: orient="vert" dir="in" gives "vertIn", and a missing dir
  // gives Out.
  if (name == "split") {
    std::string option(attr(e, "orient").value_or("horz"));
    option += attr_is(e, "dir", "in") ? "In" : "Out";
    return TransitionEffect{"split", std::move(option)};
  }
  for (std::string_view horz_kind : {"randomBar", "checker", "blinds", "comb", "doors", "window"})
    if (name == horz_kind) return with_dir(name, "horz");
  for (std::string_view shape_kind : {"circle", "diamond", "plus"})
    if (name == shape_kind) return fixed("shape", name);
  // Any dir other than "in", including none, gives "out".
  if (name == "zoom") return fixed("shape", attr_is(e, "dir", "in") ? "in" : "out");
  if (name == "warp") return fixed("zoom", attr_is(e, "dir", "in") ? "in" : "out");
  if (name == "newsflash") return fixed("zoom", "rotate");
  if (name == "wheel") return fixed("clock", "clockwise");
  if (name == "wheelReverse") return fixed("clock", "counterClockwise");
  if (name == "wedge") return fixed("clock", "wedge");
  for (std::string_view bare_kind : {"dissolve", "random", "flash", "honeycomb"})
    if (name == bare_kind) return fixed(name, "");
  if (name == "vortex") return with_dir("vortex", "l");
  if (name == "switch") return with_dir("switch", "r");
  if (name == "flip") return with_dir("flip", "r");
  if (name == "ripple") return with_dir("ripple", "center");
  for (std::string_view left_kind : {"gallery", "ferris", "conveyor", "pan"})
    if (name == left_kind) return with_dir(name, "l");
  // With the hexagon pattern the upper-cased direction is appended, so dir="u" gives "hexU".
  if (name == "glitter") {
    if (attr_is(e, "pattern", "hexagon")) return fixed("glitter", "hex" + ascii_upper(transition_dir(e, "l")));
    return with_dir("glitter", "l");
  }
  if (name == "shred") {
    // The crush or rectangle pattern selects particles; for example pattern="crush" with no dir
    // gives "particlesIn".
    const bool particles = attr_is(e, "pattern", "crush") || attr_is(e, "pattern", "rectangle");
    std::string option = particles ? "particles" : "strips";
    option += attr_is(e, "dir", "out") ? "Out" : "In";
    return TransitionEffect{"shred", std::move(option)};
  }
  if (name == "reveal") {
    // For example thruBlk="1" dir="r" gives "blackRight"; any other dir gives Left.
    std::string option = flag(e, "thruBlk") ? "black" : "smoothly";
    option += attr_is(e, "dir", "r") ? "Right" : "Left";
    return TransitionEffect{"reveal", std::move(option)};
  }
  if (name == "prism") {
    const bool inverted = flag(e, "isInverted");
    // isContent picks rotate or orbit and otherwise cube or box; isInverted picks the second of
    // each pair.
    const std::string_view kind = flag(e, "isContent") ? (inverted ? "orbit" : "rotate") : (inverted ? "box" : "cube");
    return with_dir(kind, "l");
  }
  if (name == "flythrough") {
    std::string option = attr_is(e, "dir", "out") ? "out" : "in";
    if (flag(e, "hasBounce")) option += "Bounce";
    return TransitionEffect{"flythrough", std::move(option)};
  }
  if (name == "morph") {
    const std::string_view by = attr(e, "option").value_or("");
    // Any option other than byWord or byChar, including a missing one, gives objects.
    return fixed("morph", by == "byWord" ? "words" : by == "byChar" ? "characters" : "objects");
  }
  if (name == "prstTrans") return read_preset_transition(e);
  return std::nullopt;
}

// Kinds whose catalogue option list is empty lose their option, so prst="curtains" reads as
// curtains with "" rather than "l".
std::optional<model::TransitionEffect> read_transition_effect(const XmlElement& e) {
  auto effect = read_known_effect(e);
  if (!effect) return std::nullopt;
  if (const TransitionKindInfo* info = transition_kind_info(effect->kind); info && info->options.empty())
    effect->option.clear();
  return effect;
}

// The first element child other than sndAc and extLst; text nodes are skipped, and null means the
// transition has no effect element.
const XmlElement* effect_element(const XmlElement& t) {
  for (const XmlNode& node : t.children) {
    const auto* e = std::get_if<XmlElement>(&node);
    if (!e) continue;
    const std::string_view name = local_name(e->name);
    if (name != "sndAc" && name != "extLst") return e;
  }
  return nullptr;
}

}  // namespace

std::optional<model::Transition> read_transition(ReadContext& ctx, const PartContext& part, const XmlElement& t) {
  model::Transition transition;
  const XmlElement* effect_node = effect_element(t);
  // advClick defaults to true when it is absent or unreadable.
  transition.advance_on_click = attr_bool(t, "advClick").value_or(true);
  transition.advance_after_ms = read_duration_ms(t, "advTm");
  if (!effect_node) {
    transition.effect = {"none", ""};
  } else if (auto effect = read_transition_effect(*effect_node)) {
    transition.effect = std::move(*effect);
  } else {
    // An unrecognised effect keeps its raw local name as its kind, which is outside the catalogue,
    // and the whole transition element is serialized into raw_xml with the part's root namespaces.
    transition.effect = {std::string(local_name(effect_node->name)), ""};
    transition.raw_xml = serialize_fragment(t, part.root_namespaces);
  }
  const TransitionKindInfo* info = transition_kind_info(transition.effect.kind);
  // Slow is the larger of 1000 and the kind's default: fade (700) gives 1000, honeycomb gives
  // 3000, and unknown kinds give 1000.
  const std::uint32_t slow_ms = info ? std::max(kSlowMs, info->default_ms) : kSlowMs;
  // An explicit dur wins over spd; a dur of "indefinite" or an unreadable dur falls back to the
  // speed.
  if (const auto dur = read_duration_ms(t, "dur")) {
    transition.duration_ms = *dur;
  } else {
    const auto speed = attr(t, "spd");
    // A missing spd, or any other word, gives the fast 500 ms.
    transition.duration_ms = speed == "slow" ? slow_ms : speed == "med" ? kMediumMs : kFastMs;
  }
  if (const XmlElement* start = child_path(t, {"sndAc", "stSnd"})) {
    if (const XmlElement* sound = child(*start, "snd")) {
      transition.sound = read_blip_reference(ctx, part, *sound);
      const auto loop = attr(*start, "loop");
      // Only the exact words "true" and "1" loop; the value is not trimmed.
      transition.loop_sound = loop == "true" || loop == "1";
    }
  }
  transition.stop_previous_sound = child_path(t, {"sndAc", "endSnd"}) != nullptr;
  // A transition with nothing beyond the defaults (no effect, advance on click, no timer and no
  // sounds) gives none, even when it has an explicit duration.
  if (transition.effect.kind == "none" && transition.advance_on_click && !transition.advance_after_ms &&
      !transition.stop_previous_sound && !transition.sound)
    return std::nullopt;
  return transition;
}

}  // namespace vantrel::pptx
