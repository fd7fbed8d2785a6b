// The poly records: reading their point lists (32-bit and 16-bit forms) and
// drawing them as Béziers, polygons and polylines.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "device_context/device_context.hpp"

namespace vantrel::metafile {

struct PolyPolyPoints {
  std::vector<core::Point> points;
  std::vector<std::uint32_t> counts;
};

// The points of a single poly record (count at 24, points at 28); none when
// the count is above MAX_POLY_POINTS or the points do not fit the record.
std::optional<std::vector<core::Point>> read_poly_record(std::span<const std::uint8_t> record, bool wide);
// The counts (from 32) and points of a poly-poly record; none when the
// polygon count or the summed point count is above MAX_POLY_POINTS or
// anything does not fit the record.
std::optional<PolyPolyPoints> read_polypoly_record(std::span<const std::uint8_t> record, bool wide);

// The poly and poly-poly records in both forms; false for other types.
bool play_poly_record(DeviceContext& dc, std::uint32_t type, std::span<const std::uint8_t> record);

}  // namespace vantrel::metafile
