// Decoding DIB headers and scanlines into RGBA8: uncompressed and bit-field
// rows, and for BMP files run-length data and the OS/2 core header.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "vantrel/core/byte_reader.hpp"
#include "vantrel/metafile/dib.hpp"

namespace vantrel::metafile {
namespace {

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;
constexpr std::uint32_t BI_BITFIELDS = 3;
// The BITMAPINFOHEADER's size, the smallest accepted; bit-field masks follow it.
constexpr std::uint32_t INFO_HEADER_SIZE = 40;
constexpr std::size_t MASK_BYTES = 12;
// The OS/2 core header: u16 width and height, planes, bit count; its colour
// table entries are three bytes.
constexpr std::uint32_t CORE_HEADER_SIZE = 12;
constexpr std::size_t CORE_COLOR_ENTRY_BYTES = 3;
// The escape codes that follow a zero count in run-length data.
constexpr std::uint8_t RLE_END_OF_LINE = 0;
constexpr std::uint8_t RLE_END_OF_BITMAP = 1;
constexpr std::uint8_t RLE_DELTA = 2;

// A channel mask split into its shift and its maximum value.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint64_t max = 0;

  explicit Channel(std::uint32_t m) : mask(m) {
    if (m != 0) {
      shift = std::countr_zero(m);
      max = m >> shift;
    }
  }

  std::uint8_t scale(std::uint32_t value) const {
    if (max == 0) return 0;
    const std::uint64_t v = (value & mask) >> shift;
    return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
  }
};

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

std::vector<Rgb> read_color_table(std::span<const std::uint8_t> header, const DibInfo& info) {
  std::vector<Rgb> table;
  core::ByteReader reader(header);
  if (!reader.seek(info.color_table_offset)) return table;
  table.reserve(info.color_table_entries);
  for (std::size_t i = 0; i < info.color_table_entries; ++i) {
    auto entry = reader.bytes(info.color_entry_bytes);
    if (!entry) break;
    table.push_back(Rgb{(*entry)[2], (*entry)[1], (*entry)[0]});
  }
  return table;
}

void put(std::uint8_t* out, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  out[0] = r;
  out[1] = g;
  out[2] = b;
  out[3] = a;
}

// Writes one output row from one stored row of exactly `stride` bytes.
void decode_row(std::span<const std::uint8_t> row, const DibInfo& info,
                const std::vector<Rgb>& table, const Channel (&masks)[3], bool keep_alpha,
                std::span<std::uint8_t> out) {
  const std::uint64_t width = info.width;
  switch (info.bit_count) {
    case 1:
    case 4:
    case 8: {
      const unsigned bits = info.bit_count;
      const unsigned per_byte = 8 / bits;
      const unsigned value_mask = (1u << bits) - 1;
      for (std::uint64_t x = 0; x < width; ++x) {
        const std::uint8_t byte = row[x / per_byte];
        const unsigned shift = 8 - bits * (1 + static_cast<unsigned>(x % per_byte));
        const std::size_t index = (byte >> shift) & value_mask;
        const Rgb c = index < table.size() ? table[index] : Rgb{};
        put(&out[x * 4], c.r, c.g, c.b, 255);
      }
      break;
    }
    case 16:
      for (std::uint64_t x = 0; x < width; ++x) {
        const std::uint32_t v = row[x * 2] | (static_cast<std::uint32_t>(row[x * 2 + 1]) << 8);
        put(&out[x * 4], masks[0].scale(v), masks[1].scale(v), masks[2].scale(v), 255);
      }
      break;
    case 24:
      for (std::uint64_t x = 0; x < width; ++x)
        put(&out[x * 4], row[x * 3 + 2], row[x * 3 + 1], row[x * 3], 255);
      break;
    default:
      for (std::uint64_t x = 0; x < width; ++x) {
        const std::uint32_t v = row[x * 4] | (static_cast<std::uint32_t>(row[x * 4 + 1]) << 8) |
                                (static_cast<std::uint32_t>(row[x * 4 + 2]) << 16) |
                                (static_cast<std::uint32_t>(row[x * 4 + 3]) << 24);
        put(&out[x * 4], masks[0].scale(v), masks[1].scale(v), masks[2].scale(v),
            keep_alpha ? static_cast<std::uint8_t>(v >> 24) : 255);
      }
      break;
  }
}

// The k-th colour index packed in `bytes`: a byte each, or a nibble each
// (high one first) for RLE4.
std::size_t packed_index(std::span<const std::uint8_t> bytes, std::size_t k, bool four) {
  const std::uint8_t byte = bytes[four ? k / 2 : k];
  if (!four) return byte;
  return k % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

// Plays run-length data onto zeroed pixels, the bottom row first. Every
// code moves the position forwards, so each pixel is written at most once;
// pixels past a row's end are dropped, and the data ends at the end-of-bitmap
// code, past the top row or where it is cut short.
void decode_run_lengths(std::span<const std::uint8_t> bits, const DibInfo& info, const std::vector<Rgb>& table,
                        std::span<std::uint8_t> out) {
  const bool four = info.compression == DibCompression::Rle4;
  std::uint64_t x = 0, y = 0;
  // Writes `count` pixels of the row from `x` on, the k-th of index index_of(k).
  const auto put_pixels = [&](std::size_t count, const auto& index_of) {
    for (std::size_t k = 0; k < count && x < info.width; ++k, ++x) {
      const std::size_t index = index_of(k);
      const Rgb c = index < table.size() ? table[index] : Rgb{};
      put(&out[((info.height - 1 - y) * info.width + x) * 4], c.r, c.g, c.b, 255);
    }
  };
  core::ByteReader reader(bits);
  while (y < info.height) {
    const auto count = reader.u8();
    const auto code = reader.u8();
    if (!count || !code) return;
    if (*count > 0) {
      // An encoded run: one index repeated (RLE8), or the byte's two nibbles in turn (RLE4).
      const std::uint8_t value[1] = {*code};
      put_pixels(*count, [&](std::size_t k) { return packed_index(value, four ? k % 2 : 0, four); });
    } else if (*code == RLE_END_OF_LINE) {
      x = 0;
      ++y;
    } else if (*code == RLE_END_OF_BITMAP) {
      return;
    } else if (*code == RLE_DELTA) {
      const auto dx = reader.u8();
      const auto dy = reader.u8();
      if (!dx || !dy) return;
      x += *dx;
      y += *dy;
    } else {
      // Absolute data: `code` indices, padded to a whole number of 16-bit words.
      const std::size_t length = four ? (std::size_t{*code} + 1) / 2 : *code;
      const std::size_t present = std::min(length, reader.remaining());
      const auto data = reader.bytes(present);
      if (!data) return;
      put_pixels(std::min<std::size_t>(*code, four ? present * 2 : present),
                 [&](std::size_t k) { return packed_index(*data, k, four); });
      if (present < length) return;
      if (length % 2 == 1) reader.skip(1);
    }
  }
}

std::optional<DibInfo> probe_core_header(const core::ByteReader& reader) {
  const auto width = reader.u16le_at(4);
  const auto height = reader.u16le_at(6);
  const auto bit_count = reader.u16le_at(10);
  if (!width || !height || !bit_count || *width == 0 || *height == 0) return std::nullopt;
  switch (*bit_count) {
    case 1: case 4: case 8: case 24: break;
    default: return std::nullopt;
  }
  DibInfo info;
  info.width = *width;
  info.height = *height;
  info.bit_count = *bit_count;
  info.color_table_offset = CORE_HEADER_SIZE;
  info.color_table_entries = *bit_count <= 8 ? std::size_t{1} << *bit_count : 0;
  info.color_entry_bytes = CORE_COLOR_ENTRY_BYTES;
  return info;
}

}  // namespace

std::optional<DibInfo> probe_dib(std::span<const std::uint8_t> header, DibLayouts layouts) {
  const core::ByteReader reader(header);
  const auto size = reader.u32le_at(0);
  const bool bmp = layouts == DibLayouts::BmpFile;
  if (bmp && size == CORE_HEADER_SIZE) return probe_core_header(reader);
  const auto width = reader.u32le_at(4);
  const auto height = reader.u32le_at(8);
  const auto bit_count = reader.u16le_at(14);
  const auto compression = reader.u32le_at(16);
  const auto colors_used = reader.u32le_at(32);
  if (!size || !width || !height || !bit_count || !compression || !colors_used) return std::nullopt;
  const auto signed_width = static_cast<std::int32_t>(*width);
  const auto signed_height = static_cast<std::int32_t>(*height);
  if (*size < INFO_HEADER_SIZE || signed_width <= 0 || signed_height == 0) return std::nullopt;
  switch (*bit_count) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return std::nullopt;
  }

  DibInfo info;
  info.width = static_cast<std::uint64_t>(signed_width);
  info.height = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(signed_height)));
  info.bit_count = *bit_count;
  info.top_down = signed_height < 0;
  info.color_table_offset = *size;
  if (*compression == BI_RGB) {
    if (*bit_count == 16) {
      info.red_mask = 0x7C00;
      info.green_mask = 0x3E0;
      info.blue_mask = 0x1F;
    } else {
      info.red_mask = 0xFF0000;
      info.green_mask = 0xFF00;
      info.blue_mask = 0xFF;
    }
  } else if (*compression == BI_BITFIELDS) {
    const auto red = reader.u32le_at(INFO_HEADER_SIZE);
    const auto green = reader.u32le_at(INFO_HEADER_SIZE + 4);
    const auto blue = reader.u32le_at(INFO_HEADER_SIZE + 8);
    if (!red || !green || !blue) return std::nullopt;
    info.red_mask = *red;
    info.green_mask = *green;
    info.blue_mask = *blue;
    if (*size == INFO_HEADER_SIZE) info.color_table_offset += MASK_BYTES;
  } else if (bmp && !info.top_down && ((*compression == BI_RLE8 && *bit_count == 8) ||
                                       (*compression == BI_RLE4 && *bit_count == 4))) {
    // Run-length data is stored bottom row first only.
    info.compression = *compression == BI_RLE8 ? DibCompression::Rle8 : DibCompression::Rle4;
  } else {
    return std::nullopt;
  }

  if (*bit_count <= 8) {
    const std::uint32_t full = 1u << *bit_count;
    info.color_table_entries = (*colors_used != 0 && *colors_used < full) ? *colors_used : full;
  } else {
    info.color_table_entries = std::min<std::uint32_t>(*colors_used, 256);
  }
  return info;
}

std::optional<DibBitmap> decode_dib(std::span<const std::uint8_t> header,
                                    std::span<const std::uint8_t> bits, bool keep_alpha,
                                    std::uint64_t max_pixels, DibLayouts layouts) {
  const auto info = probe_dib(header, layouts);
  if (!info) return std::nullopt;
  // Width and height are below 2^31 each, so their product fits.
  const std::uint64_t pixels = info->width * info->height;
  if (pixels < 1 || pixels > max_pixels) return std::nullopt;
  const bool run_lengths = info->compression != DibCompression::None;
  const std::uint64_t stride = (info->bit_count * info->width + 31) / 32 * 4;
  if (!run_lengths && (stride > bits.size() || info->height > bits.size() / stride)) return std::nullopt;
  if (info->color_table_offset > header.size() ||
      (header.size() - info->color_table_offset) / info->color_entry_bytes < info->color_table_entries)
    return std::nullopt;

  const auto table = read_color_table(header, *info);
  const Channel masks[3] = {Channel(info->red_mask), Channel(info->green_mask),
                            Channel(info->blue_mask)};
  DibBitmap out;
  out.width = info->width;
  out.height = info->height;
  out.bottom_up = !info->top_down;
  out.pixels.assign(pixels * 4, 0);
  const std::span<std::uint8_t> dest(out.pixels);
  if (run_lengths) {
    decode_run_lengths(bits, *info, table, dest);
    return out;
  }
  const std::size_t row_bytes = info->width * 4;
  for (std::uint64_t i = 0; i < info->height; ++i) {
    const std::uint64_t source_row = info->top_down ? i : info->height - 1 - i;
    decode_row(bits.subspan(source_row * stride, stride), *info, table, masks, keep_alpha,
               dest.subspan(i * row_bytes, row_bytes));
  }
  return out;
}

}  // namespace vantrel::metafile
