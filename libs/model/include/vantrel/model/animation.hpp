// Slide transitions and animation effects, read and kept; the conversion
// draws still slides and reads none of them back.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "vantrel/model/color.hpp"

namespace vantrel::model {

// The defaulted equality compares kind and option as plain strings, so case matters.
struct TransitionEffect {
  std::string kind;
  std::string option;
  friend bool operator==(const TransitionEffect&, const TransitionEffect&) = default;
};

// The defaulted equality compares every field, raw_xml and the sound settings included. Two
// transitions with the same effect can therefore still differ.
struct Transition {
  TransitionEffect effect;
  std::optional<std::string> raw_xml;  // only for an effect the reader does not know
  std::uint32_t duration_ms = 0;
  bool advance_on_click = true;
  std::optional<std::uint32_t> advance_after_ms;
  std::optional<std::uint32_t> sound;  // media id
  bool loop_sound = false;
  bool stop_previous_sound = false;
  friend bool operator==(const Transition&, const Transition&) = default;
};

// The enumerator values are fixed explicitly, so reordering the lists does not change the numbers
// behind them.
enum class PresetClass : std::uint8_t { entr = 0, emph = 1, exit = 2, path = 3, mediacall = 4 };
enum class EffectNodeType : std::uint8_t { ClickEffect = 0, WithEffect = 1, AfterEffect = 2 };

struct AnimationEffect {
  std::uint32_t target_shape_id = 0;
  PresetClass preset_class = PresetClass::entr;
  std::uint32_t preset_id = 0;
  std::uint32_t preset_subtype = 0;
  std::string effect_name;
  std::string subtype_name;
  EffectNodeType node_type = EffectNodeType::WithEffect;
  std::uint32_t duration_ms = 0;
  std::uint32_t delay_ms = 0;
  // Defaults to 1, so a default effect plays once.
  std::uint32_t repeat_count = 1;
  bool remove_on_end = false;
  bool auto_reverse = false;
  double accelerate = 0.0;
  double decelerate = 0.0;
  double bounce_end = 0.0;
  std::optional<std::uint32_t> paragraph;
  std::optional<std::uint32_t> trigger_shape_id;
  std::optional<std::string> motion_path;
  std::optional<double> amount;
  std::optional<Color> to_color;
  bool by_paragraph = false;
  // The defaulted equality compares the double fields with ==, so an effect holding a NaN never
  // equals itself.
  friend bool operator==(const AnimationEffect&, const AnimationEffect&) = default;
};

}  // namespace vantrel::model
