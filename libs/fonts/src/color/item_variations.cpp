/*
 * Resolves a variation index into a delta. map_index turns the index into an outer data set and an
 * inner row. variation_delta reads that row's per-region deltas and sums each one times its region
 * scalar, and region_scalar computes how strongly a region applies at the coordinates.
 * item_variations checks the store header and region list once and builds the ItemVariations that
 * the other functions read. Its bytes pointer refers to the ColrTable's reader, so the table must
 * outlive it, and region scalars are cached in its mutable scalars vector so each is computed at
 * most once.
 */
#include "color/item_variations.hpp"

#include <algorithm>

#include "vantrel/fonts/limits.hpp"

namespace vantrel::fonts::colr {
namespace {

// When the top bit of the word-count field is set, deltas are 32 and 16 bits wide instead of 16
// and 8.
constexpr std::uint16_t LONG_WORDS = 0x8000;
constexpr std::uint16_t WORD_COUNT_MASK = 0x7FFF;

struct Entry {
  std::uint32_t outer = 0;
  std::uint32_t inner = 0;
};

// The (outer, inner) pair of a variation index; an index past the map takes
// its last entry.
std::optional<Entry> map_index(const ItemVariations& v, std::uint32_t var_index) {
  // Without a map, the index itself holds outer in its high 16 bits and inner in its low 16; for
  // example, 0x00020005 gives outer 2 and inner 5.
  if (v.index_map == 0) return Entry{var_index >> 16, var_index & 0xFFFF};
  const auto& r = *v.bytes;
  auto format = r.u8_at(v.index_map);
  auto entry_format = r.u8_at(v.index_map + 1);
  if (!format || !entry_format || *format > 1) return std::nullopt;
  std::optional<std::uint32_t> count;
  std::size_t data = 0;
  if (*format == 0) {
    count = r.u16be_at(v.index_map + 2);
    data = v.index_map + 4;
  } else {
    count = r.u32be_at(v.index_map + 2);
    data = v.index_map + 6;
  }
  if (!count || *count == 0) return std::nullopt;
  std::uint32_t index = std::min(var_index, *count - 1);
  // Entry format bits 4-5 give the entry byte size less one, and bits 0-3 give the inner bit count
  // less one. For example, 0x13 gives 2-byte entries with 4 inner bits, so 0x0123 maps to outer
  // 0x12 and inner 0x3.
  std::size_t entry_size = ((*entry_format & 0x30) >> 4) + 1;
  unsigned inner_bits = (*entry_format & 0x0F) + 1;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < entry_size; ++i) {
    auto b = r.u8_at(data + std::size_t{index} * entry_size + i);
    if (!b) return std::nullopt;
    value = (value << 8) | *b;
  }
  return Entry{value >> inner_bits, value & ((std::uint32_t{1} << inner_bits) - 1)};
}

// How much a region applies at the coordinates: the product of its axes' factors.
double region_scalar(const ItemVariations& v, std::uint16_t region) {
  const auto& r = *v.bytes;
  double scalar = 1;
  // Each region record is axis_count triples of start, peak and end, 2 bytes each, after the
  // list's 4-byte header of axis and region counts.
  std::size_t at = v.region_list + 4 + std::size_t{region} * v.axis_count * 6;
  for (std::size_t axis = 0; axis < v.axis_count; ++axis) {
    auto start = i16_at(r, at + axis * 6);
    auto peak = i16_at(r, at + axis * 6 + 2);
    auto end = i16_at(r, at + axis * 6 + 4);
    if (!start || !peak || !end) return 0;
    // A malformed range, a range spanning zero with a non-zero peak, or a zero peak leaves the
    // factor at 1, so such an axis does not limit the region.
    if (*start > *peak || *peak > *end) continue;
    if (*start < 0 && *end > 0 && *peak != 0) continue;
    if (*peak == 0) continue;
    int c = axis < v.coords.size() ? v.coords[axis] : 0;
    if (c == *peak) continue;
    // Outside the open range (start, end) the region does not apply at all; inside it, the factor
    // falls linearly from 1 at the peak. Example: start 0, peak 16384, end 16384 at c 8192 gives
    // 8192 / 16384 = 0.5.
    if (c <= *start || c >= *end) return 0;
    if (c < *peak) {
      scalar *= static_cast<double>(c - *start) / (*peak - *start);
    } else {
      scalar *= static_cast<double>(*end - c) / (*end - *peak);
    }
  }
  return scalar;
}

double cached_region_scalar(const ItemVariations& v, std::uint16_t region) {
  // Region indexes come from the font's data; one at or past the region count contributes nothing.
  if (region >= v.scalars.size()) return 0;
  auto& slot = v.scalars[region];
  // The cache is written through a const reference without synchronisation, so one ItemVariations
  // must not be used from several threads at once.
  if (!slot) slot = region_scalar(v, region);
  return *slot;
}

}  // namespace

std::optional<ItemVariations> item_variations(const ColrTable& colr, std::span<const int> coords) {
  if (colr.var_store == 0) return std::nullopt;
  // All-zero coordinates are the default instance, so no store is built and callers read every
  // value at its default.
  if (std::all_of(coords.begin(), coords.end(), [](int c) { return c == 0; })) return std::nullopt;
  const auto& r = colr.bytes;
  ItemVariations v;
  v.bytes = &colr.bytes;
  v.store = colr.var_store;
  v.index_map = colr.var_index_map;
  v.coords = coords;
  auto format = r.u16be_at(v.store);
  auto regions = r.u32be_at(v.store + 2);
  auto data_count = r.u16be_at(v.store + 6);
  if (format != 1 || !regions || !data_count || *regions == 0) return std::nullopt;
  v.region_list = v.store + *regions;
  v.data_count = *data_count;
  auto axis_count = r.u16be_at(v.region_list);
  auto region_count = r.u16be_at(v.region_list + 2);
  if (!axis_count || !region_count) return std::nullopt;
  // Regions are described for the font's axes; a store made for other axes is not applied.
  if (*axis_count != coords.size() || *region_count > MAX_COLR_VARIATION_REGIONS) return std::nullopt;
  std::size_t region_bytes = std::size_t{*region_count} * *axis_count * 6;
  // The whole region list is checked up front so that region_scalar reads regions below
  // region_count within it.
  if (!r.sub(v.region_list + 4, region_bytes)) return std::nullopt;
  v.axis_count = *axis_count;
  v.region_count = *region_count;
  v.scalars.resize(v.region_count);
  return v;
}

double variation_delta(const ItemVariations& v, std::uint32_t var_index) {
  if (var_index == NO_VARIATION_INDEX) return 0;
  auto entry = map_index(v, var_index);
  // Any unreadable or out-of-range step of the lookup gives delta 0 rather than an error.
  if (!entry || entry->outer >= v.data_count) return 0;
  const auto& r = *v.bytes;
  // Data-set offsets follow the store's 8-byte header, 4 bytes each, and are relative to the
  // store.
  auto data_offset = r.u32be_at(v.store + 8 + std::size_t{entry->outer} * 4);
  if (!data_offset || *data_offset == 0) return 0;
  std::size_t data = v.store + *data_offset;
  auto item_count = r.u16be_at(data);
  auto word_field = r.u16be_at(data + 2);
  auto index_count = r.u16be_at(data + 4);
  if (!item_count || !word_field || !index_count || entry->inner >= *item_count) return 0;
  // A row refers to each region at most once in a sound store; more references
  // than regions would only multiply the work.
  if (*index_count > v.region_count) return 0;
  bool long_words = (*word_field & LONG_WORDS) != 0;
  std::size_t words = *word_field & WORD_COUNT_MASK;
  // The low 15 bits count the leading wide deltas, and the rest of the row is narrow. Example:
  // with 5 regions, field 0x0002 gives a row of 2 * 2 + 3 * 1 = 7 bytes, and 0x8002 gives 2 * 4 +
  // 3 * 2 = 14.
  if (words > *index_count) return 0;
  std::size_t word_size = long_words ? 4 : 2;
  std::size_t small_size = long_words ? 2 : 1;
  std::size_t row_size = words * word_size + (*index_count - words) * small_size;
  // Rows follow the region-index array, which holds 2 bytes per index.
  std::size_t row_at = data + 6 + std::size_t{*index_count} * 2 + std::size_t{entry->inner} * row_size;
  // The region indexes and the row are checked once as a whole, then read in place.
  auto index_reader = r.sub(data + 6, std::size_t{*index_count} * 2);
  auto row_reader = r.sub(row_at, row_size);
  if (!index_reader || !row_reader) return 0;
  std::span<const std::uint8_t> indexes = index_reader->data();
  std::span<const std::uint8_t> row = row_reader->data();
  auto be = [](std::span<const std::uint8_t> b, std::size_t at, std::size_t size) {
    std::uint32_t bits = 0;
    for (std::size_t k = 0; k < size; ++k) bits = (bits << 8) | b[at + k];
    return bits;
  };
  double delta = 0;
  std::size_t at = 0;
  for (std::size_t i = 0; i < *index_count; ++i) {
    std::size_t size = i < words ? word_size : small_size;
    std::uint32_t raw = be(row, at, size);
    at += size;
    double value = size == 4   ? static_cast<std::int32_t>(raw)
                   : size == 2 ? static_cast<std::int16_t>(raw)
                               : static_cast<std::int8_t>(raw);
    if (value == 0) continue;
    // Delta i of the row is weighted by the scalar of the region named by index i of the data set.
    double scalar = cached_region_scalar(v, static_cast<std::uint16_t>(be(indexes, i * 2, 2)));
    delta += scalar * value;
  }
  return delta;
}

}  // namespace vantrel::fonts::colr
