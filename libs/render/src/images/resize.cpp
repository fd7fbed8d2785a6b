#include "images/resize.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "vantrel/core/numbers.hpp"

namespace vantrel::render {
namespace {

// Filter weights are fixed point with this many fraction bits; their sum is exactly 1.
constexpr int WEIGHT_BITS = 22;
constexpr std::int64_t WEIGHT_ONE = std::int64_t{1} << WEIGHT_BITS;

using Taps = ResizeTaps;
using Kernel = ResizeKernel;

Kernel make_kernel(std::uint32_t source, std::uint32_t target) {
  Kernel k;
  k.taps.reserve(target);
  const double ratio = static_cast<double>(source) / target;
  const double scale = std::max(ratio, 1.0);
  const double support = scale;  // the triangle reaches 1 on either side, widened by the reduction
  std::vector<double> w;
  for (std::uint32_t x = 0; x < target; ++x) {
    const double center = (x + 0.5) * ratio;
    const auto left = static_cast<std::int64_t>(std::clamp(std::floor(center - support), 0.0, source - 1.0));
    const auto right = static_cast<std::int64_t>(
        std::clamp(std::ceil(center + support), static_cast<double>(left + 1), static_cast<double>(source)));
    w.clear();
    double sum = 0;
    for (std::int64_t i = left; i < right; ++i) {
      const double t = std::abs((static_cast<double>(i) + 0.5 - center) / scale);
      const double v = std::max(0.0, 1.0 - t);
      w.push_back(v);
      sum += v;
    }
    Taps taps{static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(right - left), k.weights.size()};
    // The sample under the centre lies within the support, so the sum is positive.
    std::int64_t total = 0;
    std::size_t largest = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
      const auto q = static_cast<std::int32_t>(std::lround(w[i] / sum * WEIGHT_ONE));
      k.weights.push_back(q);
      total += q;
      if (q > k.weights[taps.offset + largest]) largest = i;
    }
    k.weights[taps.offset + largest] += static_cast<std::int32_t>(WEIGHT_ONE - total);
    for (std::size_t i = 0; i < w.size(); ++i)
      k.float_weights.push_back(static_cast<float>(k.weights[taps.offset + i]) / static_cast<float>(WEIGHT_ONE));
    k.taps.push_back(taps);
  }
  return k;
}

std::uint8_t to_byte(std::int64_t fixed) {
  return static_cast<std::uint8_t>(std::clamp<std::int64_t>((fixed + WEIGHT_ONE / 2) >> WEIGHT_BITS, 0, 255));
}

// Colour sums weighted by alpha back to straight colour.
void store_weighted(std::uint8_t* o, std::int64_t r, std::int64_t g, std::int64_t b, std::int64_t a) {
  if (a <= 0) {
    o[0] = o[1] = o[2] = o[3] = 0;
    return;
  }
  o[0] = static_cast<std::uint8_t>(std::clamp<std::int64_t>((r + a / 2) / a, 0, 255));
  o[1] = static_cast<std::uint8_t>(std::clamp<std::int64_t>((g + a / 2) / a, 0, 255));
  o[2] = static_cast<std::uint8_t>(std::clamp<std::int64_t>((b + a / 2) / a, 0, 255));
  o[3] = to_byte(a);
}

// Pictures with transparency: every row of `in` (rows x in_width pixels) to
// out_width pixels, colour weighted by alpha.
// Whether two rows of `bytes` bytes hold the same pixels. Pictures whose data
// holds less than their size (flat areas, repeated rows) are resized at the
// cost of their distinct rows.
bool same_row(const std::uint8_t* a, const std::uint8_t* b, std::size_t bytes) {
  return std::memcmp(a, b, bytes) == 0;
}

void horizontal_pass(std::span<const std::uint8_t> in, std::size_t in_width, std::size_t rows,
                     const Kernel& k, std::span<std::uint8_t> out) {
  const std::size_t out_width = k.taps.size();
  for (std::size_t y = 0; y < rows; ++y) {
    const std::uint8_t* row = in.data() + y * in_width * 4;
    std::uint8_t* out_row = out.data() + y * out_width * 4;
    if (y > 0 && same_row(row, row - in_width * 4, in_width * 4)) {
      std::memcpy(out_row, out_row - out_width * 4, out_width * 4);
      continue;
    }
    for (std::size_t x = 0; x < out_width; ++x) {
      const Taps& t = k.taps[x];
      const std::int32_t* w = k.weights.data() + t.offset;
      const std::uint8_t* p = row + std::size_t{t.first} * 4;
      std::uint8_t* o = out_row + x * 4;
      std::int64_t r = 0, g = 0, b = 0, a = 0;
      for (std::uint32_t i = 0; i < t.count; ++i, p += 4) {
        const std::int64_t wa = std::int64_t{w[i]} * p[3];
        r += wa * p[0];
        g += wa * p[1];
        b += wa * p[2];
        a += wa;
      }
      store_weighted(o, r, g, b, a);
    }
  }
}

// Every column of `in` (width pixels a row) to k.taps.size() rows, one output
// row at a time so that source rows are read whole.
void vertical_pass(std::span<const std::uint8_t> in, std::size_t width, const Kernel& k,
                   std::span<std::uint8_t> out) {
  const std::size_t row_bytes = width * 4;
  std::vector<std::int64_t> acc(row_bytes);
  for (std::size_t y = 0; y < k.taps.size(); ++y) {
    const Taps& t = k.taps[y];
    const std::int32_t* w = k.weights.data() + t.offset;
    std::fill(acc.begin(), acc.end(), 0);
    for (std::uint32_t i = 0; i < t.count;) {
      const std::uint8_t* row = in.data() + (std::size_t{t.first} + i) * row_bytes;
      // A run of equal rows is summed once with the sum of its weights.
      std::int64_t wi = w[i];
      for (++i; i < t.count && same_row(row, in.data() + (std::size_t{t.first} + i) * row_bytes, row_bytes); ++i)
        wi += w[i];
      for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t* p = row + x * 4;
        const std::int64_t wa = wi * p[3];
        acc[x * 4] += wa * p[0];
        acc[x * 4 + 1] += wa * p[1];
        acc[x * 4 + 2] += wa * p[2];
        acc[x * 4 + 3] += wa;
      }
    }
    std::uint8_t* o = out.data() + y * row_bytes;
    for (std::size_t x = 0; x < width; ++x)
      store_weighted(o + x * 4, acc[x * 4], acc[x * 4 + 1], acc[x * 4 + 2], acc[x * 4 + 3]);
  }
}

// Opaque pictures (most photographs) take a faster way: rows first, where
// whole source rows are summed in fixed-size blocks the compiler turns into
// vector code, then columns of the much smaller result; colour only, in float.
constexpr std::size_t BLOCK = 16;

// acc[j] += w x row[j]. The buffers never overlap; saying so lets the
// compiler vectorize the blocks (a byte pointer may otherwise alias anything).
void accumulate_row(float* __restrict acc, const std::uint8_t* __restrict row, float w, std::size_t n) {
  const std::size_t blocked = n / BLOCK * BLOCK;
  std::size_t j = 0;
  for (; j < blocked; j += BLOCK)
    for (std::size_t b = 0; b < BLOCK; ++b) acc[j + b] += w * static_cast<float>(row[j + b]);
  for (; j < n; ++j) acc[j] += w * static_cast<float>(row[j]);
}

// A weighted sum of bytes rounded back to a byte. The sums stay within
// 0..255 up to float error, far inside the 32-bit range; the clamp catches
// that error; converting first keeps it free of branches.
std::uint8_t float_to_byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(static_cast<std::int32_t>(v + 0.5f), 0, 255));
}

// out[j] = acc[j] as a byte, in blocks like accumulate_row.
void store_row(const float* __restrict acc, std::uint8_t* __restrict out, std::size_t n) {
  const std::size_t blocked = n / BLOCK * BLOCK;
  std::size_t j = 0;
  for (; j < blocked; j += BLOCK)
    for (std::size_t b = 0; b < BLOCK; ++b) out[j + b] = float_to_byte(acc[j + b]);
  for (; j < n; ++j) out[j] = float_to_byte(acc[j]);
}

void opaque_rows(std::span<const std::uint8_t> in, std::size_t row_bytes, const Kernel& k,
                 std::span<std::uint8_t> out) {
  std::vector<float> acc(row_bytes);
  for (std::size_t y = 0; y < k.taps.size(); ++y) {
    const Taps& t = k.taps[y];
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (std::uint32_t i = 0; i < t.count;) {
      const std::uint8_t* row = in.data() + (std::size_t{t.first} + i) * row_bytes;
      // A run of equal rows is summed once with the sum of its weights,
      // which may round a channel one level apart from summing row by row.
      float w = k.float_weights[t.offset + i];
      for (++i; i < t.count && same_row(row, in.data() + (std::size_t{t.first} + i) * row_bytes, row_bytes); ++i)
        w += k.float_weights[t.offset + i];
      accumulate_row(acc.data(), row, w, row_bytes);
    }
    store_row(acc.data(), out.data() + y * row_bytes, row_bytes);
  }
}

void opaque_columns(std::span<const std::uint8_t> in, std::size_t in_width, std::size_t rows, const Kernel& k,
                    std::span<std::uint8_t> out) {
  const std::size_t out_width = k.taps.size();
  for (std::size_t y = 0; y < rows; ++y) {
    const std::uint8_t* row = in.data() + y * in_width * 4;
    std::uint8_t* o = out.data() + y * out_width * 4;
    for (std::size_t x = 0; x < out_width; ++x, o += 4) {
      const Taps& t = k.taps[x];
      const float* w = k.float_weights.data() + t.offset;
      const std::uint8_t* p = row + std::size_t{t.first} * 4;
      float r = 0, g = 0, b = 0;
      for (std::uint32_t i = 0; i < t.count; ++i, p += 4) {
        r += w[i] * static_cast<float>(p[0]);
        g += w[i] * static_cast<float>(p[1]);
        b += w[i] * static_cast<float>(p[2]);
      }
      o[0] = float_to_byte(r);
      o[1] = float_to_byte(g);
      o[2] = float_to_byte(b);
      o[3] = 255;
    }
  }
}

// Source bytes turned to floats at a time in accumulate_rows: enough to
// spread the loop's overhead, few enough to stay in the first-level cache.
constexpr std::size_t CHUNK = 256;

// Adds weights[r] x row (n bytes) into each open output row sums[r]; rows
// from `fresh` on have had nothing added yet and are set instead, which
// spares clearing them first. The bytes become floats once for all rows.
// Built twice, the AVX2 copy chosen at load time where the processor has
// it: wider vectors, the same sums in the same order.
[[gnu::target_clones("avx2", "default")]] void accumulate_rows(float* const* sums, const float* weights,
                                                               std::size_t open, std::size_t fresh,
                                                               const std::uint8_t* __restrict row, std::size_t n) {
  const std::size_t chunked = n / CHUNK * CHUNK;
  float v[CHUNK];
  for (std::size_t j = 0; j < chunked; j += CHUNK) {
    for (std::size_t b = 0; b < CHUNK; ++b) v[b] = static_cast<float>(row[j + b]);
    for (std::size_t r = 0; r < open; ++r) {
      float* __restrict acc = sums[r] + j;
      const float w = weights[r];
      if (r < fresh) {
        for (std::size_t b = 0; b < CHUNK; ++b) acc[b] += w * v[b];
      } else {
        for (std::size_t b = 0; b < CHUNK; ++b) acc[b] = w * v[b];
      }
    }
  }
  for (std::size_t r = 0; r < open; ++r)
    for (std::size_t j = chunked; j < n; ++j)
      sums[r][j] = (r < fresh ? sums[r][j] : 0.0f) + weights[r] * static_cast<float>(row[j]);
}

// One output row from the column sums of its source rows (three floats a
// pixel), filtered across. Each tap reads four floats, the fourth being the
// next pixel's red (or the row's padding) and unused, so that the compiler
// makes each tap one vector operation. Built twice like accumulate_rows.
[[gnu::target_clones("avx2", "default")]] void columns_from_sums(const float* sums, const Kernel& k,
                                                                 std::uint8_t* o) {
  for (std::size_t x = 0; x < k.taps.size(); ++x, o += 4) {
    const Taps& t = k.taps[x];
    const float* w = k.float_weights.data() + t.offset;
    const float* p = sums + std::size_t{t.first} * ROW_CHANNELS;
    float sum[4] = {};
    for (std::uint32_t i = 0; i < t.count; ++i, p += ROW_CHANNELS)
      for (std::size_t c = 0; c < 4; ++c) sum[c] += w[i] * p[c];
    for (std::size_t c = 0; c < 4; ++c) o[c] = float_to_byte(sum[c]);
    o[3] = 255;
  }
}

bool is_opaque(const DecodedImage& image) {
  for (std::size_t i = 3; i < image.pixels.size(); i += 4)
    if (image.pixels[i] != 255) return false;
  return true;
}

}  // namespace

std::uint32_t scaled_side(std::uint32_t side, double factor) {
  return std::max<std::uint32_t>(1, core::saturating_cast<std::uint32_t>(std::round(side * factor)));
}

DecodedImage resize_triangle(const DecodedImage& image, std::uint32_t width, std::uint32_t height) {
  const bool opaque = is_opaque(image);
  DecodedImage out;
  out.width = width;
  out.height = height;
  if (opaque) {
    std::vector<std::uint8_t> middle(std::size_t{image.width} * height * 4);
    opaque_rows(image.pixels, std::size_t{image.width} * 4, make_kernel(image.height, height), middle);
    out.pixels.resize(std::size_t{width} * height * 4);
    opaque_columns(middle, image.width, height, make_kernel(image.width, width), out.pixels);
    return out;
  }
  std::vector<std::uint8_t> middle(std::size_t{width} * image.height * 4);
  horizontal_pass(image.pixels, image.width, image.height, make_kernel(image.width, width), middle);
  out.pixels.resize(std::size_t{width} * height * 4);
  vertical_pass(middle, width, make_kernel(image.height, height), out.pixels);
  return out;
}

ResizeKernel resize_kernel(std::uint32_t source, std::uint32_t target) { return make_kernel(source, target); }

DecodedImage resize_tiled(const TiledImage& image, std::uint32_t width, std::uint32_t height) {
  return resize_tiled(image, make_kernel(image.width, width), make_kernel(image.height, height));
}

DecodedImage resize_tiled(const TiledImage& image, const ResizeKernel& kx, const ResizeKernel& ky) {
  const auto width = static_cast<std::uint32_t>(kx.taps.size());
  const auto height = static_cast<std::uint32_t>(ky.taps.size());
  // An opaque picture has every tile written: it is held whole anyway.
  if (tiled_opaque(image)) return resize_triangle(untile(image), width, height);
  const std::size_t out_row_bytes = std::size_t{width} * 4;

  // Across: only the source rows of tile rows that hold a tile, and in them
  // only the output columns whose taps reach one. The same sums as
  // horizontal_pass, less the transparent pixels that add nothing.
  struct MiddleRow {
    std::size_t offset = 0;             // where column `base` is held
    std::uint32_t base = 0;
    std::uint32_t first = 0, past = 0;  // output columns that may be non-zero
  };
  std::vector<std::int32_t> middle_index(image.height, -1);
  std::vector<MiddleRow> rows;
  std::vector<std::uint8_t> middle;
  for (std::uint32_t ty = 0; ty < image.tiles_down; ++ty) {
    const auto band = image.tiles.begin() + std::ptrdiff_t{ty} * image.tiles_across;
    if (std::all_of(band, band + image.tiles_across, [](const auto& tile) { return tile.empty(); })) continue;
    const std::uint32_t band_end = std::min(image.height, (ty + 1) * TILE_SIDE);
    // The output columns whose taps reach the band's tiles: taps move right
    // with the column, so they form one range.
    std::uint32_t lo = image.tiles_across, hi = 0;
    for (std::uint32_t tx = 0; tx < image.tiles_across; ++tx) {
      if (band[tx].empty()) continue;
      lo = std::min(lo, tx);
      hi = tx + 1;
    }
    const std::uint32_t source_from = lo * TILE_SIDE;
    const std::uint32_t source_to = std::min(image.width, hi * TILE_SIDE);
    const auto column_from = static_cast<std::uint32_t>(
        std::partition_point(kx.taps.begin(), kx.taps.end(),
                             [&](const Taps& t) { return t.first + t.count <= source_from; }) -
        kx.taps.begin());
    const auto column_to = static_cast<std::uint32_t>(
        std::partition_point(kx.taps.begin(), kx.taps.end(), [&](const Taps& t) { return t.first < source_to; }) -
        kx.taps.begin());
    if (column_to <= column_from) continue;
    const std::size_t band_row_bytes = std::size_t{column_to - column_from} * 4;
    for (std::uint32_t y = ty * TILE_SIDE; y < band_end; ++y) {
      MiddleRow row{middle.size(), column_from, width, 0};
      middle.resize(middle.size() + band_row_bytes);
      std::uint8_t* out = middle.data() + row.offset;
      const std::size_t line = std::size_t{y % TILE_SIDE} * TILE_SIDE;
      for (std::uint32_t x = column_from; x < column_to; ++x) {
        const Taps& t = kx.taps[x];
        const std::int32_t* w = kx.weights.data() + t.offset;
        const std::uint32_t end = t.first + t.count;
        std::int64_t r = 0, g = 0, b = 0, a = 0;
        for (std::uint32_t tx = t.first / TILE_SIDE; tx * TILE_SIDE < end; ++tx) {
          const auto& tile = band[tx];
          if (tile.empty()) continue;
          const std::uint32_t from = std::max(t.first, tx * TILE_SIDE);
          const std::uint32_t to = std::min(end, (tx + 1) * TILE_SIDE);
          const std::uint8_t* p = tile.data() + (line + from % TILE_SIDE) * 4;
          for (std::uint32_t s = from; s < to; ++s, p += 4) {
            const std::int64_t wa = std::int64_t{w[s - t.first]} * p[3];
            r += wa * p[0];
            g += wa * p[1];
            b += wa * p[2];
            a += wa;
          }
        }
        if (a <= 0) continue;
        store_weighted(out + std::size_t{x - column_from} * 4, r, g, b, a);
        row.first = std::min(row.first, x);
        row.past = x + 1;
      }
      if (row.past == 0) {
        middle.resize(row.offset);
        continue;
      }
      middle_index[y] = static_cast<std::int32_t>(rows.size());
      rows.push_back(row);
    }
  }

  // Down: each output row from the kept rows its taps reach, over the
  // columns they may fill; the same sums as vertical_pass.
  DecodedImage out;
  out.width = width;
  out.height = height;
  out.pixels.assign(out_row_bytes * height, 0);
  std::vector<std::int64_t> acc(out_row_bytes);
  for (std::uint32_t y = 0; y < height; ++y) {
    const Taps& t = ky.taps[y];
    const std::int32_t* w = ky.weights.data() + t.offset;
    std::uint32_t first = width, past = 0;
    for (std::uint32_t i = 0; i < t.count; ++i) {
      const std::int32_t index = middle_index[t.first + i];
      if (index < 0) continue;
      first = std::min(first, rows[static_cast<std::size_t>(index)].first);
      past = std::max(past, rows[static_cast<std::size_t>(index)].past);
    }
    if (past <= first) continue;
    std::fill(acc.begin() + std::ptrdiff_t{first} * 4, acc.begin() + std::ptrdiff_t{past} * 4, 0);
    for (std::uint32_t i = 0; i < t.count; ++i) {
      const std::int32_t index = middle_index[t.first + i];
      if (index < 0) continue;
      const MiddleRow& row = rows[static_cast<std::size_t>(index)];
      const std::int64_t wi = w[i];
      for (std::uint32_t x = row.first; x < row.past; ++x) {
        const std::uint8_t* p = middle.data() + row.offset + std::size_t{x - row.base} * 4;
        const std::int64_t wa = wi * p[3];
        acc[x * 4] += wa * p[0];
        acc[x * 4 + 1] += wa * p[1];
        acc[x * 4 + 2] += wa * p[2];
        acc[x * 4 + 3] += wa;
      }
    }
    std::uint8_t* o = out.pixels.data() + y * out_row_bytes;
    for (std::uint32_t x = first; x < past; ++x)
      store_weighted(o + std::size_t{x} * 4, acc[x * 4], acc[x * 4 + 1], acc[x * 4 + 2], acc[x * 4 + 3]);
  }
  return out;
}

RowResizer start_row_resize(std::uint32_t in_width, std::uint32_t in_height, std::uint32_t width,
                            std::uint32_t height) {
  RowResizer r;
  r.in_width = in_width;
  r.rows = make_kernel(in_height, height);
  r.columns = make_kernel(in_width, width);
  // The most output rows a source row reaches at once; the tap ranges only
  // move forward, so two pointers find it.
  std::size_t lowest = 0, past = 0;
  for (std::uint32_t s = 0; s < in_height; ++s) {
    while (past < height && r.rows.taps[past].first <= s) ++past;
    while (lowest < past && r.rows.taps[lowest].first + r.rows.taps[lowest].count <= s) ++lowest;
    r.ring = std::max(r.ring, past - lowest);
  }
  r.row_floats = std::size_t{in_width} * ROW_CHANNELS + 1;
  r.sums.resize(r.ring * r.row_floats);
  r.open_sums.resize(r.ring);
  r.open_weights.resize(r.ring);
  r.out.width = width;
  r.out.height = height;
  r.out.pixels.resize(std::size_t{width} * height * 4);
  return r;
}

void add_row(RowResizer& r, const std::uint8_t* rgb) {
  const std::size_t row_floats = r.row_floats;
  const std::uint32_t s = r.next_source++;
  const auto& taps = r.rows.taps;
  const auto open_row = [&](std::uint32_t y) { return r.sums.data() + y % r.ring * row_floats; };
  const std::size_t fresh = r.next_open - r.next_done;
  while (r.next_open < taps.size() && taps[r.next_open].first <= s) ++r.next_open;
  const std::size_t open = r.next_open - r.next_done;
  for (std::size_t i = 0; i < open; ++i) {
    const Taps& t = taps[r.next_done + i];
    r.open_sums[i] = open_row(r.next_done + i);
    r.open_weights[i] = r.rows.float_weights[t.offset + (s - t.first)];
  }
  accumulate_rows(r.open_sums.data(), r.open_weights.data(), open, fresh, rgb, row_floats - 1);
  const std::size_t out_row_bytes = r.columns.taps.size() * 4;
  while (r.next_done < r.next_open && taps[r.next_done].first + taps[r.next_done].count == s + 1) {
    columns_from_sums(open_row(r.next_done), r.columns, r.out.pixels.data() + r.next_done * out_row_bytes);
    ++r.next_done;
  }
}

bool row_resize_done(const RowResizer& r) { return r.next_done == r.rows.taps.size(); }

}  // namespace vantrel::render
