// The COLR table of a face as located offsets: the version 0 base and layer
// records, the version 1 base glyph list, layer list, clip list and variation
// data. Every read goes through the checked reader; a missing or unreadable
// part reads as absent.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "vantrel/core/byte_reader.hpp"

namespace vantrel::fonts::colr {

struct ColrTable {
  core::ByteReader bytes;
  std::uint16_t version = 0;
  std::uint16_t base_record_count = 0;
  std::size_t base_records = 0;
  std::size_t layer_records = 0;
  std::uint16_t layer_record_count = 0;
  // Version 1 parts: absolute offsets in the table, 0 when absent.
  std::size_t base_glyph_list = 0;
  std::size_t layer_list = 0;
  std::size_t clip_list = 0;
  std::size_t var_index_map = 0;
  std::size_t var_store = 0;
};

// The table's header; none when the bytes are too short for a version 0 header.
std::optional<ColrTable> read_colr_table(std::span<const std::uint8_t> bytes);

struct LayerRange {
  std::uint16_t first = 0;
  std::uint16_t count = 0;
};

// The version 0 base glyph record of a glyph.
std::optional<LayerRange> find_base_glyph_record(const ColrTable& colr, std::uint32_t glyph);

// The absolute offset of a glyph's version 1 root paint.
std::optional<std::size_t> find_base_glyph_paint(const ColrTable& colr, std::uint32_t glyph);

// The absolute offset of the clip box of a glyph (ClipList).
std::optional<std::size_t> find_clip_box(const ColrTable& colr, std::uint32_t glyph);

// The absolute offset of layer `index` of the version 1 layer list.
std::optional<std::size_t> layer_paint(const ColrTable& colr, std::uint32_t index);

// Big-endian fields at absolute offsets of the table.
std::optional<std::uint32_t> u24_at(const core::ByteReader& r, std::size_t offset);
std::optional<std::int16_t> i16_at(const core::ByteReader& r, std::size_t offset);

}  // namespace vantrel::fonts::colr
