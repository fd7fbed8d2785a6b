// Limits of the conversion driver.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ordune {

// Largest input file in bytes (256 MiB).
inline constexpr std::uint64_t MAX_INPUT_BYTES = 268'435'456;
// Most slides a presentation may have.
inline constexpr std::size_t MAX_SLIDES = 2000;
// The longer slide side in pixels.
inline constexpr double LONGER_SIDE_PIXELS = 1920.0;

}  // namespace ordune
