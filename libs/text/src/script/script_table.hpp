// The fixed table of Unicode ranges that gives a character its script.
#pragma once
#include <array>
#include <cstddef>

#include "vantrel/fonts/fallback.hpp"

namespace vantrel::text {

struct ScriptRange {
  char32_t first;
  char32_t last;  // inclusive
  fonts::ScriptTag tag;
};

inline constexpr std::size_t SCRIPT_RANGE_COUNT = 59;

// Sorted by first code point; the ranges do not overlap.
extern const std::array<ScriptRange, SCRIPT_RANGE_COUNT> SCRIPT_RANGES;

}  // namespace vantrel::text
