/*
 * Locates the parts of a COLR table from its header and answers per-glyph lookups by binary search
 * over three record arrays sorted by glyph id: version 0 base records, version 1 base glyph paint
 * records and clip records. read_colr_table builds the ColrTable that every lookup takes. Each
 * lookup returns an absolute offset in the table or none, and any field read that fails turns into
 * none.
 */
#include "color/colr_table.hpp"

namespace vantrel::fonts::colr {
namespace {

// Version 0 header: u16 version, u16 base record count, u32 base offset, u32 layer offset, u16
// layer count, 2+2+4+4+2 = 14 bytes.
constexpr std::size_t V0_HEADER_BYTES = 14;
// Version 1 adds five u32 offsets at bytes 14..33: 14 + 5 * 4 = 34.
constexpr std::size_t V1_HEADER_BYTES = 34;
// Glyph id, first layer index, layer count, all u16.
constexpr std::size_t BASE_RECORD_BYTES = 6;
// u16 glyph id then a u32 paint offset relative to the base glyph list.
constexpr std::size_t PAINT_RECORD_BYTES = 6;
// u16 start glyph, u16 end glyph, u24 box offset: 7 bytes.
constexpr std::size_t CLIP_RECORD_BYTES = 7;

// Binary search over `count` records of `size` bytes at `start`, sorted by the
// u16 glyph id each begins with; the index of the last record whose id is not
// above the glyph. Unsorted tables simply miss.
std::optional<std::uint64_t> last_not_above(const core::ByteReader& r, std::size_t start, std::uint64_t count,
                                            std::size_t size, std::uint32_t glyph) {
  std::uint64_t lo = 0;
  std::uint64_t hi = count;
  while (lo < hi) {
    // Trace with ids [3, 7, 9] and glyph 8: mid 1 (7 <= 8) sets lo 2; mid 2 (9 > 8) sets hi 2; the
    // result is index 1. Callers still check that the id matches.
    std::uint64_t mid = lo + (hi - lo) / 2;
    auto id = r.u16be_at(start + mid * size);
    if (!id) return std::nullopt;
    if (*id <= glyph) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  // lo stays 0 when every id is above the glyph.
  if (lo == 0) return std::nullopt;
  return lo - 1;
}

std::size_t part_offset(const core::ByteReader& r, std::size_t field) {
  // An absent or unreadable offset reads as 0, which the lookups treat as the part being absent.
  return r.u32be_at(field).value_or(0);
}

}  // namespace

std::optional<std::uint32_t> u24_at(const core::ByteReader& r, std::size_t offset) {
  auto hi = r.u8_at(offset);
  auto lo = r.u16be_at(offset + 1);
  if (!hi || !lo) return std::nullopt;
  return (std::uint32_t{*hi} << 16) | *lo;
}

std::optional<std::int16_t> i16_at(const core::ByteReader& r, std::size_t offset) {
  auto v = r.u16be_at(offset);
  if (!v) return std::nullopt;
  // Reinterprets the bits as two's complement, so 0xFFFF gives -1.
  return static_cast<std::int16_t>(*v);
}

std::optional<ColrTable> read_colr_table(std::span<const std::uint8_t> bytes) {
  ColrTable t;
  t.bytes = core::ByteReader(bytes);
  if (bytes.size() < V0_HEADER_BYTES) return std::nullopt;
  const auto& r = t.bytes;
  // The header fields are at most 14 bytes in and the length was checked, so these defaults do not
  // take effect.
  t.version = r.u16be_at(0).value_or(0);
  t.base_record_count = r.u16be_at(2).value_or(0);
  t.base_records = r.u32be_at(4).value_or(0);
  t.layer_records = r.u32be_at(8).value_or(0);
  t.layer_record_count = r.u16be_at(12).value_or(0);
  // A version 1 table too short for its header keeps the version 1 offsets at 0, so only the
  // version 0 records are found.
  if (t.version >= 1 && bytes.size() >= V1_HEADER_BYTES) {
    t.base_glyph_list = part_offset(r, 14);
    t.layer_list = part_offset(r, 18);
    t.clip_list = part_offset(r, 22);
    t.var_index_map = part_offset(r, 26);
    t.var_store = part_offset(r, 30);
  }
  return t;
}

std::optional<LayerRange> find_base_glyph_record(const ColrTable& colr, std::uint32_t glyph) {
  // Record ids are u16, so a larger glyph can never match.
  if (colr.base_records == 0 || glyph > 0xFFFF) return std::nullopt;
  const auto& r = colr.bytes;
  auto index = last_not_above(r, colr.base_records, colr.base_record_count, BASE_RECORD_BYTES, glyph);
  if (!index) return std::nullopt;
  std::size_t at = colr.base_records + *index * BASE_RECORD_BYTES;
  auto id = r.u16be_at(at);
  auto first = r.u16be_at(at + 2);
  auto count = r.u16be_at(at + 4);
  if (!id || *id != glyph || !first || !count) return std::nullopt;
  return LayerRange{*first, *count};
}

std::optional<std::size_t> find_base_glyph_paint(const ColrTable& colr, std::uint32_t glyph) {
  if (colr.base_glyph_list == 0 || glyph > 0xFFFF) return std::nullopt;
  const auto& r = colr.bytes;
  // The list begins with a u32 record count; the records follow at +4.
  auto count = r.u32be_at(colr.base_glyph_list);
  if (!count) return std::nullopt;
  std::size_t start = colr.base_glyph_list + 4;
  auto index = last_not_above(r, start, *count, PAINT_RECORD_BYTES, glyph);
  if (!index) return std::nullopt;
  std::size_t at = start + *index * PAINT_RECORD_BYTES;
  auto id = r.u16be_at(at);
  auto paint = r.u32be_at(at + 2);
  if (!id || *id != glyph || !paint) return std::nullopt;
  // The stored offset is relative to the base glyph list and becomes absolute here.
  return colr.base_glyph_list + *paint;
}

std::optional<std::size_t> find_clip_box(const ColrTable& colr, std::uint32_t glyph) {
  if (colr.clip_list == 0 || glyph > 0xFFFF) return std::nullopt;
  const auto& r = colr.bytes;
  auto format = r.u8_at(colr.clip_list);
  auto count = r.u32be_at(colr.clip_list + 1);
  // Only clip format 1 is read; its u32 count follows the format byte.
  if (format != 1 || !count) return std::nullopt;
  std::size_t start = colr.clip_list + 5;
  auto index = last_not_above(r, start, *count, CLIP_RECORD_BYTES, glyph);
  if (!index) return std::nullopt;
  std::size_t at = start + *index * CLIP_RECORD_BYTES;
  auto end = r.u16be_at(at + 2);
  auto box = u24_at(r, at + 4);
  // Records cover glyph ranges: a record starting at 10 and ending at 20 matches glyph 15 but not
  // glyph 25.
  if (!end || glyph > *end || !box) return std::nullopt;
  return colr.clip_list + *box;
}

std::optional<std::size_t> layer_paint(const ColrTable& colr, std::uint32_t index) {
  if (colr.layer_list == 0) return std::nullopt;
  const auto& r = colr.bytes;
  auto count = r.u32be_at(colr.layer_list);
  if (!count || index >= *count) return std::nullopt;
  // The u32 offsets follow the count, relative to the layer list: index 2 is read at layer_list +
  // 12.
  auto paint = r.u32be_at(colr.layer_list + 4 + std::size_t{index} * 4);
  if (!paint) return std::nullopt;
  return colr.layer_list + *paint;
}

}  // namespace vantrel::fonts::colr
