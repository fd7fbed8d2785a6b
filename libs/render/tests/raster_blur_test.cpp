/*
 * Checks gaussian_blur on 32-bit pixels whose top byte is alpha. A bright block blurred with
 * several deviations must keep its total alpha and widen by the requested sigma. A blur of a
 * sub-region, given by pointer, size and row stride, must leave the pixels outside it alone and
 * keep every colour byte at or below its alpha.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../src/raster/blur.hpp"

namespace vantrel::render::raster {
namespace {

// Blurring a block adds the kernel's variance to the block's own, and keeps
// its total.
TEST(GaussianBlur, AnImpulseSpreadsWithTheRequestedDeviation) {
  for (double sigma : {0.5, 1.5, 2.0, 5.0, 12.0, 20.0}) {
    SCOPED_TRACE(sigma);
    const std::size_t n = 241;
    std::vector<std::uint32_t> big(n * n, 0);  // a bright block, so rounding stays small
    for (std::size_t y = 110; y < 131; ++y)
      for (std::size_t x = 110; x < 131; ++x) big[y * n + x] = 0xFFFFFFFFu;
    gaussian_blur({big.data(), n, n, n}, sigma);
    double total = 0, second_moment = 0, block_variance = 0;
    // The 21 columns 110..130 around 120 give 2(1²+…+10²)/21 = 770/21 ≈ 36.7; subtracting it below
    // leaves only the kernel's variance.
    for (std::size_t x = 110; x < 131; ++x) block_variance += (double(x) - 120) * (double(x) - 120) / 21;
    for (std::size_t y = 0; y < n; ++y)
      for (std::size_t x = 0; x < n; ++x) {
        const double a = big[y * n + x] >> 24;
        total += a;
        second_moment += a * (double(x) - 120) * (double(x) - 120);
      }
    EXPECT_NEAR(total / (21.0 * 21 * 255), 1.0, 0.01);
    // Blurring adds the kernel's variance to the block's.
    const double spread = std::sqrt(second_moment / total - block_variance);
    EXPECT_NEAR(spread, sigma, 0.12 * sigma + 0.1);
  }
}

TEST(GaussianBlur, TouchesOnlyItsRegionAndKeepsPremultipliedPixels) {
  std::vector<std::uint32_t> px(20 * 20, 0x11223344u);
  for (std::size_t y = 5; y < 15; ++y)
    for (std::size_t x = 5; x < 15; ++x) px[y * 20 + x] = (x == 9 && y == 9) ? 0xC0804020u : 0;
  // The fourth field is the row stride, so the 10 x 10 region starts at (5, 5) of the 20-wide
  // buffer.
  gaussian_blur({px.data() + 5 * 20 + 5, 10, 10, 20}, 2.5);
  EXPECT_EQ(px[0], 0x11223344u);
  EXPECT_EQ(px[4 * 20 + 9], 0x11223344u);
  for (std::size_t y = 5; y < 15; ++y)
    for (std::size_t x = 5; x < 15; ++x) {
      const std::uint32_t p = px[y * 20 + x];
      for (int shift : {0, 8, 16}) EXPECT_LE((p >> shift) & 0xFF, p >> 24);
    }
  EXPECT_GT(px[9 * 20 + 11] >> 24, 0u);
}

}  // namespace
}  // namespace vantrel::render::raster
