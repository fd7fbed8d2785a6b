// PNG scanline filters (types 0 to 4) over 4-byte pixels, written without
// branches in their inner loops so that the compiler vectorises them.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vantrel::render::raster {

// Filters the `n` bytes of `row` with filter `type` (0 copies, 1 sub, 2 up,
// 3 average, 4 Paeth) into `out`. `prev` is the row above, zeros for the
// first row. The three buffers must not overlap.
void filter_row(int type, const std::uint8_t* row, const std::uint8_t* prev, std::uint8_t* out, std::size_t n);

// The sum of the filtered bytes read as signed values, the usual measure of
// how well a filter suits a row.
std::uint64_t filtered_cost(const std::uint8_t* data, std::size_t n);

}  // namespace vantrel::render::raster
