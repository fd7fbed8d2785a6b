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

// Finite (x, y) pairs of a series that enter one trendline fit.
inline constexpr std::size_t MAX_TRENDLINE_FIT_PAIRS = 10'000;
// Equations of the linear systems that trendline fitting solves.
inline constexpr std::size_t MAX_LINEAR_SYSTEM_EQUATIONS = 8;
// Highest order of a polynomial trendline; a higher order is fitted as this one.
inline constexpr unsigned MAX_TRENDLINE_POLYNOMIAL_ORDER = 6;
// Longest moving-average window; a longer period averages this many points.
inline constexpr unsigned MAX_MOVING_AVERAGE_PERIOD = 255;
// Trendlines of one series that are fitted and drawn.
inline constexpr std::size_t MAX_SERIES_TRENDLINES = 8;
// Point indices of a series read for the trendline values that widen its value axis.
inline constexpr std::size_t MAX_TRENDLINE_AXIS_INDICES = 10'000;
// Samples of a trendline curve that is not a straight line (48 intervals).
inline constexpr std::size_t TRENDLINE_CURVE_SAMPLES = 49;
// Points of a moving-average curve that are sampled.
inline constexpr std::size_t MAX_MOVING_AVERAGE_POINTS = 10'000;
// x units a trendline may be extended forward or backward.
inline constexpr double MAX_TRENDLINE_EXTENSION = 24;
// Category levels that build a category tree; further levels are ignored.
inline constexpr std::size_t MAX_CATEGORY_TREE_LEVELS = 16;

// Bins a histogram is divided into, whatever its bin size or count asks for.
inline constexpr std::uint64_t MAX_HISTOGRAM_BINS = 1'000;

}  // namespace vantrel::model
