// Limits of outline stroking and path offsetting: each bounds the work one
// input-driven path can cause.
#pragma once

namespace vantrel::render {

// Dash periods drawn along one stroked path; a longer path stretches its pattern.
inline constexpr double MAX_DASH_PERIODS = 20000.0;
// Largest coordinate magnitude (points) a segment may have to be offset.
inline constexpr double MAX_OFFSET_COORDINATE = 10'000'000.0;

}  // namespace vantrel::render
