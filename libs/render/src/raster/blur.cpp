#include "blur.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vantrel::render::raster {
namespace {

// Below this deviation three box passes approximate the Gaussian poorly, so
// the exact kernel is applied instead.
constexpr double BOX_BLUR_MIN_DEVIATION = 2.0;
// Side of the square tiles of the transposition.
constexpr std::size_t TRANSPOSE_TILE = 16;

// Rows of `cols` bytes, `rows` of them, packed one after another.
struct Plane {
  std::uint8_t* data;
  std::size_t rows;
  std::size_t cols;
  std::uint8_t* row(std::size_t r) const { return data + r * cols; }
};

// One box pass down the columns: output row y averages the input rows
// y - before .. y + after (rows outside the plane count as zero).
void box_pass(Plane src, Plane dst, std::size_t before, std::size_t after, std::vector<std::int32_t>& acc) {
  const std::size_t cols = src.cols;
  const float scale = 1.0f / static_cast<float>(before + after + 1);
  std::fill(acc.begin(), acc.end(), 0);
  std::int32_t* a = acc.data();
  for (std::size_t r = 0; r < std::min(after, src.rows); ++r) {
    const std::uint8_t* in = src.row(r);
    for (std::size_t i = 0; i < cols; ++i) a[i] += in[i];
  }
  for (std::size_t y = 0; y < src.rows; ++y) {
    if (y + after < src.rows) {
      const std::uint8_t* in = src.row(y + after);
      for (std::size_t i = 0; i < cols; ++i) a[i] += in[i];
    }
    std::uint8_t* out = dst.row(y);
    for (std::size_t i = 0; i < cols; ++i)
      out[i] = static_cast<std::uint8_t>(static_cast<float>(a[i]) * scale + 0.5f);
    if (y >= before) {
      const std::uint8_t* gone = src.row(y - before);
      for (std::size_t i = 0; i < cols; ++i) a[i] -= gone[i];
    }
  }
}

// Three box passes down the columns whose sizes follow the W3C filter
// effects approximation of a Gaussian; the result ends in `b`.
void box_blur_columns(Plane a, Plane b, double sigma, std::vector<std::int32_t>& acc) {
  const auto d = static_cast<std::size_t>(std::floor(sigma * 3.0 * std::sqrt(2.0 * M_PI) / 4.0 + 0.5));
  if (d % 2 == 1) {
    const std::size_t r = d / 2;
    box_pass(a, b, r, r, acc);
    box_pass(b, a, r, r, acc);
    box_pass(a, b, r, r, acc);
  } else {
    const std::size_t r = d / 2;
    box_pass(a, b, r, r - 1, acc);
    box_pass(b, a, r - 1, r, acc);
    box_pass(a, b, r, r, acc);
  }
}

// The exact Gaussian kernel down the columns, from `a` into `b`.
void kernel_blur_columns(Plane a, Plane b, double sigma, std::vector<float>& acc) {
  const auto radius = static_cast<std::ptrdiff_t>(std::ceil(sigma * 3.0));
  std::vector<float> weights;
  double total = 0;
  for (std::ptrdiff_t k = -radius; k <= radius; ++k) {
    const double w = std::exp(-static_cast<double>(k * k) / (2.0 * sigma * sigma));
    weights.push_back(static_cast<float>(w));
    total += w;
  }
  for (float& w : weights) w = static_cast<float>(w / total);
  const auto rows = static_cast<std::ptrdiff_t>(a.rows);
  for (std::ptrdiff_t y = 0; y < rows; ++y) {
    std::fill(acc.begin(), acc.end(), 0.5f);
    float* s = acc.data();
    for (std::ptrdiff_t k = -radius; k <= radius; ++k) {
      const std::ptrdiff_t r = y + k;
      if (r < 0 || r >= rows) continue;
      const float w = weights[static_cast<std::size_t>(k + radius)];
      const std::uint8_t* in = a.row(static_cast<std::size_t>(r));
      for (std::size_t i = 0; i < a.cols; ++i) s[i] += w * static_cast<float>(in[i]);
    }
    std::uint8_t* out = b.row(static_cast<std::size_t>(y));
    for (std::size_t i = 0; i < a.cols; ++i) out[i] = static_cast<std::uint8_t>(std::min(s[i], 255.0f));
  }
}

// Blurs down the columns of `a` (rows x pixels); the result ends in `b`.
void blur_columns(Plane a, Plane b, double sigma) {
  if (sigma >= BOX_BLUR_MIN_DEVIATION) {
    std::vector<std::int32_t> acc(a.cols);
    box_blur_columns(a, b, sigma, acc);
  } else {
    std::vector<float> acc(a.cols);
    kernel_blur_columns(a, b, sigma, acc);
  }
}

// Transposes a rows x cols matrix of pixels; strides are in pixels.
void transpose(const std::uint32_t* src, std::size_t src_stride, std::uint32_t* dst, std::size_t dst_stride,
               std::size_t rows, std::size_t cols) {
  for (std::size_t r0 = 0; r0 < rows; r0 += TRANSPOSE_TILE) {
    const std::size_t r1 = std::min(rows, r0 + TRANSPOSE_TILE);
    for (std::size_t c0 = 0; c0 < cols; c0 += TRANSPOSE_TILE) {
      const std::size_t c1 = std::min(cols, c0 + TRANSPOSE_TILE);
      for (std::size_t r = r0; r < r1; ++r)
        for (std::size_t c = c0; c < c1; ++c) dst[c * dst_stride + r] = src[r * src_stride + c];
    }
  }
}

}  // namespace

void gaussian_blur(PixelRegion region, double std_deviation) {
  if (!(std_deviation > 0) || region.width == 0 || region.height == 0) return;
  const std::size_t w = region.width;
  const std::size_t h = region.height;
  std::vector<std::uint32_t> first(w * h);
  std::vector<std::uint32_t> second(w * h);
  for (std::size_t y = 0; y < h; ++y)
    std::memcpy(first.data() + y * w, region.pixels + y * region.stride, w * sizeof(std::uint32_t));
  auto* a = reinterpret_cast<std::uint8_t*>(first.data());
  auto* b = reinterpret_cast<std::uint8_t*>(second.data());
  // Vertical blur, then the same down the columns of the transposed image.
  blur_columns(Plane{a, h, w * 4}, Plane{b, h, w * 4}, std_deviation);
  transpose(second.data(), w, first.data(), h, h, w);
  blur_columns(Plane{a, w, h * 4}, Plane{b, w, h * 4}, std_deviation);
  transpose(second.data(), h, region.pixels, region.stride, w, h);
}

}  // namespace vantrel::render::raster
