// The guide values of one custom-geometry path: the built-in guides of its
// coordinate space, then the avLst and gdLst formulas evaluated in order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx::shapes {

// Hashes guide names so that a string_view looks them up without a copy.
struct GuideNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

using GuideValues = std::unordered_map<std::string, double, GuideNameHash, std::equal_to<>>;

// The built-in guides (w, h, l, t, r, b, hc, vc, ss, ls, wdN, hdN, ssdN and
// the angle constants) of a W x H space.
GuideValues builtin_guides(double width, double height);
// The gd children of an avLst or gdLst that eval_guide_list evaluates; 0 for null.
std::uint64_t guide_list_length(const XmlElement* list);
// Evaluates the gd children of an avLst or gdLst into the map; nothing for null.
void eval_guide_list(GuideValues& values, const XmlElement* list);
// One operand: a guide's value as computed, else the text as a number
// clamped to the guide range, else 0.
double guide_value(const GuideValues& values, std::string_view operand);
// A value clamped to the guide range, as it leaves the evaluator for a path;
// non-finite values give 0.
double clamp_guide(double value);

}  // namespace vantrel::pptx::shapes
