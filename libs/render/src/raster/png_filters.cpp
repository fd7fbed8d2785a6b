#include "png_filters.hpp"

#include <algorithm>
#include <cstdlib>

namespace vantrel::render::raster {
namespace {

constexpr std::size_t BYTES_PER_PIXEL = 4;

// The first pixel has no left or upper-left neighbour: they count as zero,
// so sub copies it, average halves the byte above and Paeth predicts the
// byte above.
void sub_row(const std::uint8_t* __restrict row, std::uint8_t* __restrict out, std::size_t n) {
  std::copy(row, row + std::min(n, BYTES_PER_PIXEL), out);
  for (std::size_t i = BYTES_PER_PIXEL; i < n; ++i)
    out[i] = static_cast<std::uint8_t>(row[i] - row[i - BYTES_PER_PIXEL]);
}

void up_row(const std::uint8_t* __restrict row, const std::uint8_t* __restrict prev, std::uint8_t* __restrict out,
            std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - prev[i]);
}

void average_row(const std::uint8_t* __restrict row, const std::uint8_t* __restrict prev,
                 std::uint8_t* __restrict out, std::size_t n) {
  for (std::size_t i = 0; i < std::min(n, BYTES_PER_PIXEL); ++i)
    out[i] = static_cast<std::uint8_t>(row[i] - (prev[i] >> 1));
  for (std::size_t i = BYTES_PER_PIXEL; i < n; ++i)
    out[i] = static_cast<std::uint8_t>(row[i] - ((row[i - BYTES_PER_PIXEL] + prev[i]) >> 1));
}

std::int16_t abs16(std::int16_t v) { return static_cast<std::int16_t>(v < 0 ? -v : v); }

// The Paeth predictor with its distances in the equivalent form
// |b - c|, |a - c|, |a + b - 2c|, ties going to a, then b. Every value fits
// 16 bits, which lets the vectoriser work on eight bytes at a time.
void paeth_row(const std::uint8_t* __restrict row, const std::uint8_t* __restrict prev,
               std::uint8_t* __restrict out, std::size_t n) {
  for (std::size_t i = 0; i < std::min(n, BYTES_PER_PIXEL); ++i) out[i] = static_cast<std::uint8_t>(row[i] - prev[i]);
  for (std::size_t i = BYTES_PER_PIXEL; i < n; ++i) {
    const std::int16_t a = row[i - BYTES_PER_PIXEL];
    const std::int16_t b = prev[i];
    const std::int16_t c = prev[i - BYTES_PER_PIXEL];
    const std::int16_t pa = abs16(static_cast<std::int16_t>(b - c));
    const std::int16_t pb = abs16(static_cast<std::int16_t>(a - c));
    const std::int16_t pc = abs16(static_cast<std::int16_t>(a + b - 2 * c));
    const std::int16_t predicted = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
    out[i] = static_cast<std::uint8_t>(row[i] - predicted);
  }
}

}  // namespace

void filter_row(int type, const std::uint8_t* row, const std::uint8_t* prev, std::uint8_t* out, std::size_t n) {
  switch (type) {
    case 1: sub_row(row, out, n); break;
    case 2: up_row(row, prev, out, n); break;
    case 3: average_row(row, prev, out, n); break;
    case 4: paeth_row(row, prev, out, n); break;
    default: std::copy(row, row + n, out); break;
  }
}

std::uint64_t filtered_cost(const std::uint8_t* data, std::size_t n) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(data[i])));
  return sum;
}

}  // namespace vantrel::render::raster
