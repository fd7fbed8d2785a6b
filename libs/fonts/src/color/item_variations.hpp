// Deltas of the COLR table's item variation store at a face's normalised
// coordinates, reached through the table's delta-set index map when it has one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "color/colr_table.hpp"

namespace vantrel::fonts::colr {

// Variation index that stands for "no variation".
inline constexpr std::uint32_t NO_VARIATION_INDEX = 0xFFFFFFFF;

struct ItemVariations {
  const core::ByteReader* bytes = nullptr;
  std::size_t store = 0;
  std::size_t index_map = 0;  // 0 when the table has none
  std::size_t region_list = 0;
  std::uint16_t axis_count = 0;
  std::uint16_t region_count = 0;
  std::uint16_t data_count = 0;
  std::span<const int> coords;  // 2.14 fixed point, one per axis
  // Region scalars, computed when a delta first needs them.
  mutable std::vector<std::optional<double>> scalars;
};

// The deltas of the table at the coordinates; none when every coordinate is 0,
// when the table has no store, when the store does not match the face's axes
// or when it has more than MAX_COLR_VARIATION_REGIONS regions (then every value
// reads as its default).
std::optional<ItemVariations> item_variations(const ColrTable& colr, std::span<const int> coords);

// The delta of one variation index, in the units of the field it applies to.
double variation_delta(const ItemVariations& vars, std::uint32_t var_index);

}  // namespace vantrel::fonts::colr
