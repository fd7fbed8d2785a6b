// Limits of the document model: one constant per limit.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vantrel::model {

// Group levels below a top-level shape list that shape searches and visits descend.
inline constexpr unsigned MAX_SHAPE_TREE_DEPTH = 64;
// Highest list level of a list style (levels 0..8, lvl1pPr..lvl9pPr).
inline constexpr std::uint8_t MAX_LIST_LEVEL = 8;

// Bytes of a number-format code; a longer code is read as "General".
inline constexpr std::size_t MAX_NUMBER_FORMAT_CODE_BYTES = 1024;
// Values a stacked value-axis extent reads (series times point indices).
inline constexpr std::size_t MAX_STACKED_EXTENT_VALUES = 10'000'000;
// Multiples of the first candidate major unit tried before the last one is taken.
inline constexpr unsigned MAX_MAJOR_UNIT_TRIES = 30;
// Ticks a set major unit may give; a finer set unit is ignored and one is chosen.
inline constexpr double MAX_SET_MAJOR_UNIT_TICKS = 1000;
// Major ticks an automatic axis scale may aim at, whatever the caller asks.
inline constexpr unsigned MAX_AXIS_TICK_BUDGET = 50;
// Magnitude that axis ends and set axis values are clamped to.
inline constexpr double MAX_AXIS_VALUE_MAGNITUDE = 1e100;

}  // namespace vantrel::model
