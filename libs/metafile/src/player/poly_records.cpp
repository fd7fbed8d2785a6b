// Handlers of the poly and poly-poly records.
#include "player/poly_records.hpp"

#include "records/emf_types.hpp"
#include "shapes/shapes.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

// Offset of the point count in a poly record, or of the polygon count in a poly-poly record.
constexpr std::size_t COUNT_OFFSET = 24;
// Points of a poly record start right after its count.
constexpr std::size_t POINTS_OFFSET = 28;
// Per-polygon counts of a poly-poly record start here; the word at offset 28 is never read,
// because the point total is summed from these counts instead.
constexpr std::size_t POLY_COUNTS_OFFSET = 32;

// The 32-bit forms are numbered 2 to 8 and the 16-bit forms 85 to 91, so EMR_POLYGON (3) reads
// wide points and EMR_POLYGON16 (86) reads narrow ones.
bool is_wide(std::uint32_t type) { return type < EMR_POLYBEZIER16; }

}  // namespace

std::optional<std::vector<core::Point>> read_poly_record(std::span<const std::uint8_t> record, bool wide) {
  const auto count = core::ByteReader(record).u32le_at(COUNT_OFFSET);
  // A record too short to hold the count at 24 yields no count and so no points, as does a count
  // above the limit.
  if (!count || *count > MAX_POLY_POINTS) return std::nullopt;
  return read_record_points(record, POINTS_OFFSET, *count, wide);
}

std::optional<PolyPolyPoints> read_polypoly_record(std::span<const std::uint8_t> record, bool wide) {
  const core::ByteReader r(record);
  const auto polygons = r.u32le_at(COUNT_OFFSET);
  if (!polygons || *polygons > MAX_POLY_POINTS) return std::nullopt;
  // The whole counts array must fit before any count is read; the sum is 64-bit so a huge polygon
  // count cannot wrap, e.g. 10 polygons need 32 + 40 = 72 bytes.
  if (POLY_COUNTS_OFFSET + 4 * std::uint64_t{*polygons} > record.size()) return std::nullopt;
  PolyPolyPoints out;
  out.counts.reserve(*polygons);
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < *polygons; ++i) {
    const std::uint32_t c = r.u32le_at(POLY_COUNTS_OFFSET + 4 * std::size_t{i}).value_or(0);
    total += c;
    // Checking the running total after each add rejects the record as soon as the limit is passed,
    // and the 64-bit total cannot wrap for up to MAX_POLY_POINTS counts.
    if (total > MAX_POLY_POINTS) return std::nullopt;
    out.counts.push_back(c);
  }
  // Points follow the counts directly, so their offset depends on the polygon count.
  auto points = read_record_points(record, POLY_COUNTS_OFFSET + 4 * std::uint64_t{*polygons}, total, wide);
  if (!points) return std::nullopt;
  out.points = std::move(*points);
  return out;
}

bool play_poly_record(DeviceContext& dc, std::uint32_t type, std::span<const std::uint8_t> record) {
  switch (type) {
    case EMR_POLYBEZIER: case EMR_POLYBEZIER16:
    case EMR_POLYGON: case EMR_POLYGON16:
    case EMR_POLYLINE: case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO: case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO: case EMR_POLYLINETO16: {
      const auto points = read_poly_record(record, is_wide(type));
      // An unreadable record still returns true: its type is handled, it simply draws nothing.
      if (!points) return true;
      switch (type) {
        case EMR_POLYBEZIER: case EMR_POLYBEZIER16: draw_polybezier(dc, *points); break;
        case EMR_POLYGON: case EMR_POLYGON16: draw_polyline(dc, *points, true, true, true); break;
        case EMR_POLYLINE: case EMR_POLYLINE16: draw_polyline(dc, *points, false, false, true); break;
        case EMR_POLYBEZIERTO: case EMR_POLYBEZIERTO16: bezier_to_points(dc, *points); break;
        // Only the two POLYLINETO forms reach this default.
        default: line_to_points(dc, *points, false, true); break;
      }
      return true;
    }
    case EMR_POLYPOLYLINE: case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON: case EMR_POLYPOLYGON16: {
      const auto poly = read_polypoly_record(record, is_wide(type));
      if (!poly) return true;
      // The same flag closes each polygon and asks draw_shape to fill, so poly-polylines are
      // stroked only.
      const bool closed = type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16;
      draw_shape(dc, polypoly_path(poly->points, poly->counts, closed), closed, true);
      return true;
    }
    default: return false;
  }
}

}  // namespace vantrel::metafile
