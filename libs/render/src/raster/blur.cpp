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
// From this deviation on, the image is blurred at a reduced size: a box
// average down by a power of two, the blur at the smaller deviation, and a
// bilinear enlargement, which together keep the Gaussian's spread.
constexpr double DOWNSAMPLE_MIN_DEVIATION = 8.0;
// The deviation, in reduced pixels, that the reduction aims to keep.
constexpr double DOWNSAMPLED_DEVIATION = 4.0;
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

// Working buffers, kept per thread so that repeated blurs do not map fresh
// memory each time; they grow to the largest region blurred.
struct Scratch {
  std::vector<std::uint32_t> image, second, small;
  std::vector<float> wide;
};
thread_local Scratch scratch;

// Blurs a packed image of w x h pixels in place.
void blur_packed(std::vector<std::uint32_t>& first, std::size_t w, std::size_t h, double sigma) {
  std::vector<std::uint32_t>& second = scratch.second;
  second.resize(w * h);
  auto* a = reinterpret_cast<std::uint8_t*>(first.data());
  auto* b = reinterpret_cast<std::uint8_t*>(second.data());
  // Vertical blur, then the same down the columns of the transposed image.
  blur_columns(Plane{a, h, w * 4}, Plane{b, h, w * 4}, sigma);
  transpose(second.data(), w, first.data(), h, h, w);
  blur_columns(Plane{a, w, h * 4}, Plane{b, w, h * 4}, sigma);
  transpose(second.data(), h, first.data(), w, w, h);
}

// Each k x k block averaged into one pixel (blocks cut by the edge count
// their missing pixels as transparent, so the total is kept).
void reduce(const std::vector<std::uint32_t>& px, std::size_t w, std::size_t h, std::size_t k, std::size_t sw,
            std::size_t sh, std::vector<std::uint32_t>& out) {
  out.resize(sw * sh);
  std::vector<std::uint32_t> column_sums(w * 4);
  std::vector<std::uint32_t> acc(sw * 4);
  const float scale = 1.0f / static_cast<float>(k * k);
  for (std::size_t sy = 0; sy < sh; ++sy) {
    std::fill(column_sums.begin(), column_sums.end(), 0);
    for (std::size_t y = sy * k; y < std::min(h, sy * k + k); ++y) {
      const auto* row = reinterpret_cast<const std::uint8_t*>(px.data() + y * w);
      for (std::size_t i = 0; i < w * 4; ++i) column_sums[i] += row[i];
    }
    std::fill(acc.begin(), acc.end(), 0);
    for (std::size_t x = 0; x < w; ++x)
      for (std::size_t c = 0; c < 4; ++c) acc[(x / k) * 4 + c] += column_sums[x * 4 + c];
    auto* dst = reinterpret_cast<std::uint8_t*>(out.data() + sy * sw);
    for (std::size_t i = 0; i < sw * 4; ++i)
      dst[i] = static_cast<std::uint8_t>(std::min(static_cast<float>(acc[i]) * scale + 0.5f, 255.0f));
  }
}

// Sample positions of a bilinear enlargement by k: for each of n output
// pixels, the lower source index (of `size`) and the weight of the upper one.
void enlarge_taps(std::size_t n, std::size_t k, std::size_t size, std::vector<std::size_t>& index,
                  std::vector<float>& weight) {
  index.resize(n);
  weight.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double f = std::clamp((static_cast<double>(i) + 0.5) / static_cast<double>(k) - 0.5, 0.0,
                                static_cast<double>(size - 1));
    index[i] = std::min(static_cast<std::size_t>(f), size > 1 ? size - 2 : 0);
    weight[i] = size > 1 ? static_cast<float>(f - static_cast<double>(index[i])) : 0.0f;
  }
}

// The bilinear enlargement of the reduced image back to w x h.
void enlarge(const std::vector<std::uint32_t>& small, std::size_t sw, std::size_t sh, std::size_t k,
             std::vector<std::uint32_t>& px, std::size_t w, std::size_t h) {
  std::vector<std::size_t> xi, yi;
  std::vector<float> xw, yw;
  enlarge_taps(w, k, sw, xi, xw);
  enlarge_taps(h, k, sh, yi, yw);
  // Rows first: every reduced row widened to w pixels, as floats.
  std::vector<float>& wide = scratch.wide;
  wide.resize(sh * w * 4);
  for (std::size_t sy = 0; sy < sh; ++sy) {
    const auto* src = reinterpret_cast<const std::uint8_t*>(small.data() + sy * sw);
    float* dst = wide.data() + sy * w * 4;
    for (std::size_t x = 0; x < w; ++x) {
      const std::size_t i0 = xi[x] * 4;
      const std::size_t i1 = std::min(xi[x] + 1, sw - 1) * 4;
      for (std::size_t c = 0; c < 4; ++c)
        dst[x * 4 + c] = static_cast<float>(src[i0 + c]) +
                         xw[x] * (static_cast<float>(src[i1 + c]) - static_cast<float>(src[i0 + c]));
    }
  }
  for (std::size_t y = 0; y < h; ++y) {
    const float* r0 = wide.data() + yi[y] * w * 4;
    const float* r1 = wide.data() + std::min(yi[y] + 1, sh - 1) * w * 4;
    const float t = yw[y];
    auto* dst = reinterpret_cast<std::uint8_t*>(px.data() + y * w);
    for (std::size_t i = 0; i < w * 4; ++i) dst[i] = static_cast<std::uint8_t>(r0[i] + t * (r1[i] - r0[i]) + 0.5f);
  }
}

}  // namespace

void gaussian_blur(PixelRegion region, double std_deviation) {
  if (!(std_deviation > 0) || region.width == 0 || region.height == 0) return;
  const std::size_t w = region.width;
  const std::size_t h = region.height;
  std::vector<std::uint32_t>& px = scratch.image;
  px.resize(w * h);
  for (std::size_t y = 0; y < h; ++y)
    std::memcpy(px.data() + y * w, region.pixels + y * region.stride, w * sizeof(std::uint32_t));
  std::size_t k = 1;
  while (std_deviation >= DOWNSAMPLE_MIN_DEVIATION && std_deviation / static_cast<double>(2 * k) >= DOWNSAMPLED_DEVIATION)
    k *= 2;
  if (k == 1) {
    blur_packed(px, w, h, std_deviation);
  } else {
    const std::size_t sw = (w + k - 1) / k;
    const std::size_t sh = (h + k - 1) / k;
    std::vector<std::uint32_t>& small = scratch.small;
    reduce(px, w, h, k, sw, sh, small);
    // The block average and the bilinear enlargement spread by themselves
    // (variances (k^2 - 1) / 12 and k^2 / 6); the blur adds the rest.
    const double kk = static_cast<double>(k * k);
    const double variance = std_deviation * std_deviation - (kk - 1) / 12 - kk / 6;
    blur_packed(small, sw, sh, std::sqrt(std::max(variance, 0.0)) / static_cast<double>(k));
    enlarge(small, sw, sh, k, px, w, h);
  }
  for (std::size_t y = 0; y < h; ++y)
    std::memcpy(region.pixels + y * region.stride, px.data() + y * w, w * sizeof(std::uint32_t));
}

}  // namespace vantrel::render::raster
