#include "png_writer.hpp"

#include "deflate_blocks.hpp"
#include "encoder_jobs.hpp"
#include "huge_pages.hpp"
#include "png_filters.hpp"
#include "raster/unpremultiply.hpp"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace vantrel::render::raster {
namespace {

constexpr std::array<std::uint8_t, 8> PNG_SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Largest IDAT chunk written; PNG allows 2^31 - 1 bytes, smaller chunks keep
// readers' buffers small.
constexpr std::size_t IDAT_CHUNK_BYTES = 1 << 20;
constexpr std::size_t BYTES_PER_PIXEL = 4;
// Fewer rows equal to the row above than this stay with the compressor: a
// block of their own would cost more than it saves.
constexpr std::size_t MIN_REPEATED_ROWS = 8;
// Filtered bytes compressed by one compressor call at most: the filtered
// rows and the compressor's output stay about this size however large the
// image, at the cost of the matches a band cannot take from the one before.
constexpr std::size_t MAX_COMPRESSED_BAND_BYTES = std::size_t{1} << 20;
constexpr std::uint32_t ADLER_MODULUS = 65521;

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

// The filter that turns a row equal to the one above into zeros, or 0 when
// the settings' filter does not.
std::uint8_t zero_row_filter(PngFilter f) {
  switch (f) {
    case PngFilter::Paeth: return 4;
    case PngFilter::Up:
    case PngFilter::Adaptive: return 2;
    default: return 0;
  }
}

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// Memory that is written before it is read, so it is never cleared. A
// buffer that is written whole takes huge pages; the compressor's output
// buffer, sized for the worst case and mostly left untouched, does not.
struct ByteBuffer {
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t capacity = 0;
  bool written_whole = false;
  std::uint8_t* at_least(std::size_t n) {
    if (n > capacity) {
      data.reset();
      data.reset(new std::uint8_t[n]);
      capacity = n;
      if (written_whole) advise_huge_pages(data.get(), n);
    }
    return data.get();
  }
};

// Buffers and the compressor of the last encoding, kept per thread so that
// encoding image after image neither maps fresh memory nor sets up the
// compressor's tables each time.
struct EncoderState {
  ByteBuffer scanlines{nullptr, 0, true};
  ByteBuffer deflated;
  std::vector<std::uint8_t> trial, zero_row, current_row, previous_row, stream;
  std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
  int level = -1;
};
thread_local EncoderState state;

// A band of rows: either rows each equal to the row above, written as zero
// rows, or rows for the compressor.
struct Band {
  std::size_t first = 0;
  std::size_t rows = 0;
  bool repeated = false;
};

// Gives straight rows of the image, un-premultiplied into buffers of its own
// when the image is premultiplied.
struct RowSource {
  std::span<const std::uint8_t> rgba;
  std::size_t row_bytes = 0;
  bool premultiplied = false;

  const std::uint8_t* row(std::size_t y, std::vector<std::uint8_t>& buffer) const {
    const std::uint8_t* src = rgba.data() + y * row_bytes;
    if (!premultiplied) return src;
    buffer.resize(row_bytes);
    unpremultiply_rgba(std::span(src, row_bytes), buffer.data());
    return buffer.data();
  }
};

// Rows first..first+rows as PNG scanlines in `out`: each row preceded by its
// filter type byte.
void filter_scanlines(const RowSource& source, std::size_t first, std::size_t rows, PngFilter filter,
                      std::uint8_t* out) {
  const std::size_t row_bytes = source.row_bytes;
  state.zero_row.assign(row_bytes, 0);
  state.trial.resize(row_bytes);
  const int fixed = fixed_filter_type(filter);
  const std::uint8_t* prev = first > 0 ? source.row(first - 1, state.previous_row) : state.zero_row.data();
  for (std::size_t y = first; y < first + rows; ++y) {
    const std::uint8_t* row = source.row(y, state.current_row);
    std::uint8_t* dst = out + (y - first) * (row_bytes + 1);
    if (fixed >= 0) {
      dst[0] = static_cast<std::uint8_t>(fixed);
      filter_row(fixed, row, prev, dst + 1, row_bytes);
    } else {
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
    // The row just filtered is the one above the next; un-premultiplied
    // rows live in the current buffer, which becomes the previous one.
    if (source.premultiplied) {
      std::swap(state.current_row, state.previous_row);
      prev = state.previous_row.data();
    } else {
      prev = row;
    }
  }
}

// Rows first..first+rows for the compressor, as bands of at most
// MAX_COMPRESSED_BAND_BYTES filtered bytes (one row at least).
void push_compressed_rows(std::vector<Band>& bands, std::size_t first, std::size_t rows, std::size_t row_bytes) {
  const std::size_t band_rows = std::max<std::size_t>(1, MAX_COMPRESSED_BAND_BYTES / (row_bytes + 1));
  for (std::size_t done = 0; done < rows; done += band_rows)
    bands.push_back({first + done, std::min(band_rows, rows - done), false});
}

// The image's rows as bands; a single band of compressed rows when the
// filter cannot make zero rows.
std::vector<Band> row_bands(const RowSource& source, std::size_t height, PngFilter filter) {
  std::vector<Band> bands;
  if (zero_row_filter(filter) == 0) return {Band{0, height, false}};
  const std::size_t row_bytes = source.row_bytes;
  const std::uint8_t* data = source.rgba.data();
  std::size_t y = 0;
  std::size_t open = 0;  // first row of the compressed band being gathered
  while (y < height) {
    std::size_t end = y;
    if (y > 0)
      while (end < height && std::memcmp(data + end * row_bytes, data + (end - 1) * row_bytes, row_bytes) == 0) ++end;
    if (end - y >= MIN_REPEATED_ROWS) {
      push_compressed_rows(bands, open, y - open, row_bytes);
      bands.push_back({y, end - y, true});
      open = y = end;
    } else {
      y = std::max(end, y + 1);
    }
  }
  push_compressed_rows(bands, open, height - open, row_bytes);
  return bands;
}

std::uint32_t adler_of_zero_rows(std::uint32_t adler, std::uint8_t filter_type, std::size_t row_bytes,
                                 std::size_t rows) {
  std::uint64_t s1 = adler & 0xFFFFu;
  std::uint64_t s2 = adler >> 16;
  for (std::size_t y = 0; y < rows; ++y) {
    s1 = (s1 + filter_type) % ADLER_MODULUS;
    s2 = (s2 + s1 + (row_bytes % ADLER_MODULUS) * s1) % ADLER_MODULUS;
  }
  return static_cast<std::uint32_t>((s2 << 16) | s1);
}

// A zlib header: deflate with a 32 KiB window, and the compression level
// as a hint for readers in libdeflate's grading.
std::array<std::uint8_t, 2> zlib_header(int level) {
  const unsigned compression_level = level < 2 ? 0 : level < 6 ? 1 : level < 8 ? 2 : 3;
  const unsigned cmf = 0x78;
  unsigned flg = compression_level << 6;
  flg += 31 - (cmf * 256 + flg) % 31;
  return {static_cast<std::uint8_t>(cmf), static_cast<std::uint8_t>(flg)};
}

// The zlib stream of the whole image from one compressor call.
bool whole_stream(const RowSource& source, std::size_t height, PngFilter filter, std::vector<std::uint8_t>& out) {
  const std::size_t size = height * (source.row_bytes + 1);
  std::uint8_t* scanlines = state.scanlines.at_least(size);
  filter_scanlines(source, 0, height, filter, scanlines);
  const std::size_t bound = libdeflate_zlib_compress_bound(state.compressor.get(), size);
  std::uint8_t* deflated = state.deflated.at_least(bound);
  const std::size_t n = libdeflate_zlib_compress(state.compressor.get(), scanlines, size, deflated, bound);
  if (n == 0) return false;
  out.assign(deflated, deflated + n);
  return true;
}

// The compressor of the calling thread at the level; null when it cannot be
// allocated.
libdeflate_compressor* thread_compressor(int level) {
  if (!state.compressor || state.level != level) {
    state.compressor.reset(libdeflate_alloc_compressor(level));
    state.level = level;
  }
  return state.compressor.get();
}

// The adler-32 of two pieces of data joined, from the adler-32 of each and
// the length of the second.
std::uint32_t adler_join(std::uint32_t first, std::uint32_t second, std::size_t second_size) {
  const std::uint64_t s1a = first & 0xFFFFu;
  const std::uint64_t s2a = first >> 16;
  const std::uint64_t s1b = second & 0xFFFFu;
  const std::uint64_t s2b = second >> 16;
  const std::uint64_t length = second_size % ADLER_MODULUS;
  const std::uint64_t s1 = (s1a + s1b + ADLER_MODULUS - 1) % ADLER_MODULUS;
  const std::uint64_t s2 = (s2a + s2b + length * ((s1a + ADLER_MODULUS - 1) % ADLER_MODULUS)) % ADLER_MODULUS;
  return static_cast<std::uint32_t>((s2 << 16) | s1);
}

// One band of rows through the filter and the compressor, on any thread:
// its raw deflate stream, where the stream's final block lies (for any band
// but the last, whose block is made not final when the bands are joined),
// and the adler-32 of its scanlines alone.
struct CompressedBand {
  bool ok = false;
  std::vector<std::uint8_t> stream;
  std::optional<FinalBlock> final_block;
  std::uint32_t adler = 1;
  std::size_t size = 0;
};

CompressedBand compress_band(const RowSource& source, const Band& band, PngFilter filter, int level, bool last) {
  CompressedBand out;
  libdeflate_compressor* compressor = thread_compressor(level);
  if (compressor == nullptr) return out;
  out.size = band.rows * (source.row_bytes + 1);
  std::uint8_t* scanlines = state.scanlines.at_least(out.size);
  filter_scanlines(source, band.first, band.rows, filter, scanlines);
  out.adler = libdeflate_adler32(1, scanlines, out.size);
  const std::size_t bound = libdeflate_deflate_compress_bound(compressor, out.size);
  std::uint8_t* deflated = state.deflated.at_least(bound);
  const std::size_t n = libdeflate_deflate_compress(compressor, scanlines, out.size, deflated, bound);
  if (n == 0) return out;
  out.stream.assign(deflated, deflated + n);
  if (!last) {
    out.final_block = find_final_block(out.stream);
    if (!out.final_block) return out;
  }
  out.ok = true;
  return out;
}

// The zlib stream with repeated-row bands as zero-row blocks and the other
// bands compressed each on its own, on up to `threads` threads; false when
// a band cannot be compressed or joined. The bytes do not depend on the
// thread count.
bool banded_stream(const RowSource& source, const std::vector<Band>& bands, PngFilter filter, int level,
                   std::size_t threads, std::vector<std::uint8_t>& out) {
  std::vector<std::size_t> compressed_bands;
  for (std::size_t i = 0; i < bands.size(); ++i)
    if (!bands[i].repeated) compressed_bands.push_back(i);
  std::vector<CompressedBand> compressed(bands.size());
  run_encoder_jobs(compressed_bands.size(), threads, [&](std::size_t job) {
    const std::size_t i = compressed_bands[job];
    compressed[i] = compress_band(source, bands[i], filter, level, i + 1 == bands.size());
  });

  const std::size_t row_bytes = source.row_bytes;
  const std::uint8_t zero_filter = zero_row_filter(filter);
  out.clear();
  const std::array<std::uint8_t, 2> header = zlib_header(level);
  out.insert(out.end(), header.begin(), header.end());
  BitWriter writer{out};
  std::uint32_t adler = 1;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const Band& band = bands[i];
    const bool last = i + 1 == bands.size();
    if (band.repeated) {
      put_zero_rows_block(writer, zero_filter, row_bytes, band.rows, last);
      adler = adler_of_zero_rows(adler, zero_filter, row_bytes, band.rows);
      continue;
    }
    const CompressedBand& result = compressed[i];
    if (!result.ok) return false;
    adler = adler_join(adler, result.adler, result.size);
    // The last band's stream ends the whole, final block and padding
    // included.
    if (last) {
      put_stream(writer, result.stream, result.stream.size() * 8, std::nullopt);
    } else {
      put_stream(writer, result.stream, result.final_block->end_bit, result.final_block->header_bit);
    }
  }
  writer.flush();
  put_u32(out, adler);
  return true;
}

}  // namespace

core::Result<std::vector<std::uint8_t>, std::string> write_png_rgba(std::span<const std::uint8_t> rgba,
                                                                    std::uint32_t width, std::uint32_t height,
                                                                    const PngSettings& settings) {
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
    return core::make_err(std::string("image size out of range"));
  const std::size_t row_bytes = std::size_t{width} * BYTES_PER_PIXEL;
  if (rgba.size() / row_bytes < height) return core::make_err(std::string("pixel buffer too short"));

  const int level = std::clamp(settings.level, 0, 12);
  if (thread_compressor(level) == nullptr) return core::make_err(std::string("cannot allocate the compressor"));

  const RowSource source{rgba, row_bytes, settings.premultiplied};
  const std::vector<Band> bands = row_bands(source, height, settings.filter);
  std::vector<std::uint8_t>& stream = state.stream;
  const bool banded = bands.size() > 1 && banded_stream(source, bands, settings.filter, level, settings.threads, stream);
  if (!banded && !whole_stream(source, height, settings.filter, stream))
    return core::make_err(std::string("compression failed"));

  std::vector<std::uint8_t> out(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end());
  out.reserve(stream.size() + stream.size() / IDAT_CHUNK_BYTES * 12 + 64);
  std::vector<std::uint8_t> header;
  put_u32(header, width);
  put_u32(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filtering, no interlace
  put_chunk(out, "IHDR", header);
  for (std::size_t at = 0; at < stream.size(); at += IDAT_CHUNK_BYTES)
    put_chunk(out, "IDAT", std::span(stream.data() + at, std::min(IDAT_CHUNK_BYTES, stream.size() - at)));
  put_chunk(out, "IEND", {});
  return out;
}

}  // namespace vantrel::render::raster
