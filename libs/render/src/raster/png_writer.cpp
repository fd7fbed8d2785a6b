#include "png_writer.hpp"

#include "png_filters.hpp"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <memory>

namespace vantrel::render::raster {
namespace {

constexpr std::array<std::uint8_t, 8> PNG_SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Largest IDAT chunk written; PNG allows 2^31 - 1 bytes, smaller chunks keep
// readers' buffers small.
constexpr std::size_t IDAT_CHUNK_BYTES = 1 << 20;
constexpr std::size_t BYTES_PER_PIXEL = 4;

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void put_chunk(std::vector<std::uint8_t>& out, const char* type, std::span<const std::uint8_t> data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const std::uint32_t crc = libdeflate_crc32(0, out.data() + type_at, data.size() + 4);
  put_u32(out, crc);
}

int fixed_filter_type(PngFilter f) {
  switch (f) {
    case PngFilter::None: return 0;
    case PngFilter::Sub: return 1;
    case PngFilter::Up: return 2;
    case PngFilter::Average: return 3;
    case PngFilter::Paeth: return 4;
    case PngFilter::Adaptive: break;
  }
  return -1;
}

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// Buffers and the compressor of the last encoding, kept per thread so that
// encoding slide after slide neither maps fresh memory nor sets up the
// compressor's tables each time.
struct EncoderState {
  std::vector<std::uint8_t> scanlines, trial, zero_row, deflated;
  std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
  int level = -1;
};
thread_local EncoderState state;

// The image as PNG scanlines in `out`: each row preceded by its filter type byte.
void filter_scanlines(std::span<const std::uint8_t> rgba, std::size_t row_bytes, std::size_t rows, PngFilter filter,
                      std::vector<std::uint8_t>& out) {
  out.resize(rows * (row_bytes + 1));
  state.zero_row.assign(row_bytes, 0);
  state.trial.resize(row_bytes);
  const int fixed = fixed_filter_type(filter);
  for (std::size_t y = 0; y < rows; ++y) {
    const std::uint8_t* row = rgba.data() + y * row_bytes;
    const std::uint8_t* prev = y > 0 ? row - row_bytes : state.zero_row.data();
    std::uint8_t* dst = out.data() + y * (row_bytes + 1);
    if (fixed >= 0) {
      dst[0] = static_cast<std::uint8_t>(fixed);
      filter_row(fixed, row, prev, dst + 1, row_bytes);
      continue;
    }
    std::uint64_t best = UINT64_MAX;
    for (int type = 0; type <= 4; ++type) {
      filter_row(type, row, prev, state.trial.data(), row_bytes);
      const std::uint64_t cost = filtered_cost(state.trial.data(), row_bytes);
      if (cost < best) {
        best = cost;
        dst[0] = static_cast<std::uint8_t>(type);
        std::copy(state.trial.begin(), state.trial.end(), dst + 1);
      }
    }
  }
}

}  // namespace

core::Result<std::vector<std::uint8_t>, std::string> write_png_rgba(std::span<const std::uint8_t> rgba,
                                                                    std::uint32_t width, std::uint32_t height,
                                                                    const PngSettings& settings) {
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
    return core::make_err(std::string("image size out of range"));
  const std::size_t row_bytes = std::size_t{width} * BYTES_PER_PIXEL;
  if (rgba.size() / row_bytes < height) return core::make_err(std::string("pixel buffer too short"));
  std::vector<std::uint8_t>& scanlines = state.scanlines;
  filter_scanlines(rgba, row_bytes, height, settings.filter, scanlines);

  const int level = std::clamp(settings.level, 0, 12);
  if (!state.compressor || state.level != level) {
    state.compressor.reset(libdeflate_alloc_compressor(level));
    state.level = level;
  }
  if (!state.compressor) return core::make_err(std::string("cannot allocate the compressor"));
  std::vector<std::uint8_t>& deflated = state.deflated;
  deflated.resize(libdeflate_zlib_compress_bound(state.compressor.get(), scanlines.size()));
  const std::size_t deflated_size = libdeflate_zlib_compress(state.compressor.get(), scanlines.data(),
                                                             scanlines.size(), deflated.data(), deflated.size());
  if (deflated_size == 0) return core::make_err(std::string("compression failed"));

  std::vector<std::uint8_t> out(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end());
  out.reserve(deflated_size + deflated_size / IDAT_CHUNK_BYTES * 12 + 64);
  std::vector<std::uint8_t> header;
  put_u32(header, width);
  put_u32(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filtering, no interlace
  put_chunk(out, "IHDR", header);
  for (std::size_t at = 0; at < deflated_size; at += IDAT_CHUNK_BYTES)
    put_chunk(out, "IDAT", std::span(deflated.data() + at, std::min(IDAT_CHUNK_BYTES, deflated_size - at)));
  put_chunk(out, "IEND", {});
  return out;
}

}  // namespace vantrel::render::raster
