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
// bilinear enlargement, which together keep the Gaussian's spread. Below it
// the box passes cost the same at any deviation, and their 16-bit sums stay
// in range.
constexpr double DOWNSAMPLE_MIN_DEVIATION = 64.0;
// The reduction stops once the deviation in reduced pixels is below twice this.
constexpr double DOWNSAMPLED_DEVIATION = 32.0;
// Bytes processed together by the column passes; the fixed count lets the
// compiler turn each block into vector instructions.
constexpr std::size_t BLOCK = 16;
// Pixels per block; plane rows are padded to a multiple of it.
constexpr std::size_t BLOCK_PIXELS = BLOCK / 4;
// Side of the square tiles of the transposition.
constexpr std::size_t TRANSPOSE_TILE = 8;
// Fixed-point scale of the exact kernel's weights (they sum to it).
constexpr int KERNEL_SHIFT = 15;

// Rows of `cols` bytes (a multiple of BLOCK), `rows` of them, packed one
// after another.
struct Plane {
  std::uint8_t* data;
  std::size_t rows;
  std::size_t cols;
  std::uint8_t* row(std::size_t r) const { return data + r * cols; }
};

// Division of a box sum by the box size as a multiply and shift: with
// multiplier ceil(65536 / size) and boxes under 128 rows the result is the
// rounded mean, never above 255, and a constant column stays constant.
struct BoxScale {
  std::uint16_t half;
  std::uint16_t multiplier;
};

void add_block(std::uint16_t* __restrict acc, const std::uint8_t* __restrict in) {
  for (std::size_t i = 0; i < BLOCK; ++i) acc[i] = static_cast<std::uint16_t>(acc[i] + in[i]);
}

// One output row of a box pass over one block: the entering row added, the
// mean written, the leaving row taken away.
void box_block(std::uint16_t* __restrict acc, const std::uint8_t* __restrict in, const std::uint8_t* __restrict gone,
               std::uint8_t* __restrict out, BoxScale s) {
  for (std::size_t i = 0; i < BLOCK; ++i) {
    const auto sum = static_cast<std::uint16_t>(acc[i] + in[i]);
    out[i] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(sum + s.half)) *
                                        s.multiplier) >>
                                       16);
    acc[i] = static_cast<std::uint16_t>(sum - gone[i]);
  }
}

// Working buffers, kept per thread so that repeated blurs do not map fresh
// memory each time; they grow to the largest region blurred.
struct Scratch {
  std::vector<std::uint32_t> first, second, small;
  std::vector<std::uint16_t> box_sums;
  std::vector<std::uint32_t> kernel_sums;
  std::vector<std::uint8_t> zero_row;
  std::vector<float> wide;
};
thread_local Scratch scratch;

// One box pass down the columns: output row y averages the input rows
// y - before .. y + after (rows outside the plane count as zero).
void box_pass(Plane src, Plane dst, std::size_t before, std::size_t after) {
  const std::size_t cols = src.cols;
  const std::size_t size = before + after + 1;
  const BoxScale scale{static_cast<std::uint16_t>(size / 2), static_cast<std::uint16_t>((65536 + size - 1) / size)};
  std::vector<std::uint16_t>& acc = scratch.box_sums;
  acc.assign(cols, 0);
  const std::uint8_t* zero = scratch.zero_row.data();
  for (std::size_t r = 0; r < std::min(after, src.rows); ++r)
    for (std::size_t i = 0; i < cols; i += BLOCK) add_block(acc.data() + i, src.row(r) + i);
  for (std::size_t y = 0; y < src.rows; ++y) {
    const std::uint8_t* in = y + after < src.rows ? src.row(y + after) : zero;
    const std::uint8_t* gone = y >= before ? src.row(y - before) : zero;
    std::uint8_t* out = dst.row(y);
    for (std::size_t i = 0; i < cols; i += BLOCK) box_block(acc.data() + i, in + i, gone + i, out + i, scale);
  }
}

// Three box passes down the columns whose sizes follow the W3C filter
// effects approximation of a Gaussian; the result ends in `b`.
void box_blur_columns(Plane a, Plane b, double sigma) {
  const auto d = static_cast<std::size_t>(std::floor(sigma * 3.0 * std::sqrt(2.0 * M_PI) / 4.0 + 0.5));
  const std::size_t r = d / 2;
  if (d % 2 == 1) {
    box_pass(a, b, r, r);
    box_pass(b, a, r, r);
    box_pass(a, b, r, r);
  } else {
    box_pass(a, b, r, r - 1);
    box_pass(b, a, r - 1, r);
    box_pass(a, b, r, r);
  }
}

void kernel_tap_block(std::uint32_t* __restrict acc, const std::uint8_t* __restrict in, std::uint16_t weight) {
  for (std::size_t i = 0; i < BLOCK; ++i) acc[i] += static_cast<std::uint32_t>(in[i]) * weight;
}

void kernel_out_block(const std::uint32_t* __restrict acc, std::uint8_t* __restrict out) {
  for (std::size_t i = 0; i < BLOCK; ++i)
    out[i] = static_cast<std::uint8_t>((acc[i] + (1u << (KERNEL_SHIFT - 1))) >> KERNEL_SHIFT);
}

// The exact Gaussian kernel down the columns, from `a` into `b`, with
// fixed-point weights that sum to exactly 1.
void kernel_blur_columns(Plane a, Plane b, double sigma) {
  const auto radius = static_cast<std::ptrdiff_t>(std::ceil(sigma * 3.0));
  std::vector<double> exact;
  double total = 0;
  for (std::ptrdiff_t k = -radius; k <= radius; ++k) {
    exact.push_back(std::exp(-static_cast<double>(k * k) / (2.0 * sigma * sigma)));
    total += exact.back();
  }
  std::vector<std::uint16_t> weights;
  int sum = 0;
  for (double w : exact) {
    weights.push_back(static_cast<std::uint16_t>(std::lround(w / total * (1 << KERNEL_SHIFT))));
    sum += weights.back();
  }
  weights[static_cast<std::size_t>(radius)] =
      static_cast<std::uint16_t>(weights[static_cast<std::size_t>(radius)] + (1 << KERNEL_SHIFT) - sum);
  std::vector<std::uint32_t>& acc = scratch.kernel_sums;
  acc.resize(a.cols);
  const auto rows = static_cast<std::ptrdiff_t>(a.rows);
  for (std::ptrdiff_t y = 0; y < rows; ++y) {
    std::fill(acc.begin(), acc.end(), 0);
    for (std::ptrdiff_t k = std::max(-radius, -y); k <= radius && y + k < rows; ++k) {
      const std::uint16_t w = weights[static_cast<std::size_t>(k + radius)];
      const std::uint8_t* in = a.row(static_cast<std::size_t>(y + k));
      for (std::size_t i = 0; i < a.cols; i += BLOCK) kernel_tap_block(acc.data() + i, in + i, w);
    }
    std::uint8_t* out = b.row(static_cast<std::size_t>(y));
    for (std::size_t i = 0; i < a.cols; i += BLOCK) kernel_out_block(acc.data() + i, out + i);
  }
}

// Blurs down the columns of `a`; the result ends in `b`.
void blur_columns(Plane a, Plane b, double sigma) {
  if (scratch.zero_row.size() < a.cols) scratch.zero_row.assign(a.cols, 0);
  if (sigma >= BOX_BLUR_MIN_DEVIATION)
    box_blur_columns(a, b, sigma);
  else
    kernel_blur_columns(a, b, sigma);
}

// Transposes one full tile; the fixed size lets the compiler unroll it.
void transpose_tile(const std::uint32_t* src, std::size_t src_stride, std::uint32_t* dst, std::size_t dst_stride) {
  for (std::size_t c = 0; c < TRANSPOSE_TILE; ++c)
    for (std::size_t r = 0; r < TRANSPOSE_TILE; ++r) dst[c * dst_stride + r] = src[r * src_stride + c];
}

// Transposes a rows x cols matrix of pixels; strides are in pixels.
void transpose(const std::uint32_t* src, std::size_t src_stride, std::uint32_t* dst, std::size_t dst_stride,
               std::size_t rows, std::size_t cols) {
  for (std::size_t r0 = 0; r0 < rows; r0 += TRANSPOSE_TILE) {
    const std::size_t r1 = std::min(rows, r0 + TRANSPOSE_TILE);
    for (std::size_t c0 = 0; c0 < cols; c0 += TRANSPOSE_TILE) {
      const std::size_t c1 = std::min(cols, c0 + TRANSPOSE_TILE);
      if (r1 - r0 == TRANSPOSE_TILE && c1 - c0 == TRANSPOSE_TILE) {
        transpose_tile(src + r0 * src_stride + c0, src_stride, dst + c0 * dst_stride + r0, dst_stride);
        continue;
      }
      for (std::size_t r = r0; r < r1; ++r)
        for (std::size_t c = c0; c < c1; ++c) dst[c * dst_stride + r] = src[r * src_stride + c];
    }
  }
}

std::size_t padded(std::size_t pixels) { return (pixels + BLOCK_PIXELS - 1) / BLOCK_PIXELS * BLOCK_PIXELS; }

// Blurs w x h pixels from `src` into `dst` (which may be the same pixels):
// down the columns, then down the columns of the transposed image.
void blur_pixels(const std::uint32_t* src, std::size_t src_stride, std::uint32_t* dst, std::size_t dst_stride,
                 std::size_t w, std::size_t h, double sigma) {
  const std::size_t wp = padded(w);
  const std::size_t hp = padded(h);
  std::vector<std::uint32_t>& first = scratch.first;
  std::vector<std::uint32_t>& second = scratch.second;
  first.resize(std::max(h * wp, w * hp));
  second.resize(first.size());
  for (std::size_t y = 0; y < h; ++y) {
    std::memcpy(first.data() + y * wp, src + y * src_stride, w * 4);
    std::fill_n(first.data() + y * wp + w, wp - w, 0);
  }
  auto* a = reinterpret_cast<std::uint8_t*>(first.data());
  auto* b = reinterpret_cast<std::uint8_t*>(second.data());
  blur_columns(Plane{a, h, wp * 4}, Plane{b, h, wp * 4}, sigma);
  transpose(second.data(), wp, first.data(), hp, h, w);
  for (std::size_t x = 0; x < w; ++x) std::fill_n(first.data() + x * hp + h, hp - h, 0);
  blur_columns(Plane{a, w, hp * 4}, Plane{b, w, hp * 4}, sigma);
  transpose(second.data(), hp, dst, dst_stride, w, h);
}

// Each k x k block averaged into one pixel (blocks cut by the edge count
// their missing pixels as transparent, so the total is kept).
void reduce(PixelRegion px, std::size_t k, std::size_t sw, std::size_t sh, std::vector<std::uint32_t>& out) {
  const std::size_t w = px.width;
  const std::size_t h = px.height;
  out.resize(sw * sh);
  std::vector<std::uint32_t> column_sums(w * 4);
  std::vector<std::uint32_t> acc(sw * 4);
  const float scale = 1.0f / static_cast<float>(k * k);
  for (std::size_t sy = 0; sy < sh; ++sy) {
    std::fill(column_sums.begin(), column_sums.end(), 0);
    for (std::size_t y = sy * k; y < std::min(h, sy * k + k); ++y) {
      const auto* row = reinterpret_cast<const std::uint8_t*>(px.pixels + y * px.stride);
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
void enlarge(const std::vector<std::uint32_t>& small, std::size_t sw, std::size_t sh, std::size_t k, PixelRegion px) {
  const std::size_t w = px.width;
  const std::size_t h = px.height;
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
    auto* dst = reinterpret_cast<std::uint8_t*>(px.pixels + y * px.stride);
    for (std::size_t i = 0; i < w * 4; ++i) dst[i] = static_cast<std::uint8_t>(r0[i] + t * (r1[i] - r0[i]) + 0.5f);
  }
}

}  // namespace

void gaussian_blur(PixelRegion region, double std_deviation) {
  if (!(std_deviation > 0) || region.width == 0 || region.height == 0) return;
  const std::size_t w = region.width;
  const std::size_t h = region.height;
  std::size_t k = 1;
  while (std_deviation >= DOWNSAMPLE_MIN_DEVIATION && std_deviation / static_cast<double>(2 * k) >= DOWNSAMPLED_DEVIATION)
    k *= 2;
  if (k == 1) {
    blur_pixels(region.pixels, region.stride, region.pixels, region.stride, w, h, std_deviation);
    return;
  }
  const std::size_t sw = (w + k - 1) / k;
  const std::size_t sh = (h + k - 1) / k;
  std::vector<std::uint32_t>& small = scratch.small;
  reduce(region, k, sw, sh, small);
  // The block average and the bilinear enlargement spread by themselves
  // (variances (k^2 - 1) / 12 and k^2 / 6); the blur adds the rest.
  const double kk = static_cast<double>(k * k);
  const double variance = std_deviation * std_deviation - (kk - 1) / 12 - kk / 6;
  blur_pixels(small.data(), sw, small.data(), sw, sw, sh, std::sqrt(std::max(variance, 0.0)) / static_cast<double>(k));
  enlarge(small, sw, sh, k, region);
}

}  // namespace vantrel::render::raster
