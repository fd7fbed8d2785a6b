// Limits of the metafile library: one constant per bound on input-driven work.
#pragma once
#include <cstdint>

namespace vantrel::metafile {

// Pixels (width x height) of one device-independent bitmap decoded from a metafile record.
inline constexpr std::uint64_t MAX_DIB_PIXELS = 40'000'000;

}  // namespace vantrel::metafile
