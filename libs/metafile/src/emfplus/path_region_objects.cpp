// EMF+ paths (points with one type byte each) and regions (a tree of combine
// nodes over rectangles, paths, empty and infinite leaves).
#include <algorithm>
#include <cmath>

#include "emfplus/emf_plus_objects.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

// Paths with either the RLE-types or relative flag set are rejected outright.
constexpr std::uint32_t PATH_RLE_TYPES = 0x800;
constexpr std::uint32_t PATH_RELATIVE = 0x1000;
constexpr std::uint32_t PATH_COMPRESSED = 0x4000;
// The low three bits of a type byte give the point type; bit 0x80 closes the subpath after that
// point.
constexpr std::uint8_t POINT_TYPE_MASK = 0x07;
constexpr std::uint8_t POINT_TYPE_START = 0;
constexpr std::uint8_t POINT_TYPE_BEZIER = 3;
constexpr std::uint8_t POINT_CLOSE_SUBPATH = 0x80;

constexpr std::uint32_t REGION_INTERSECT = 1;
constexpr std::uint32_t REGION_UNION = 2;
// Node types 0 through this value are combine nodes. Only 1 and 2 merge their children: 0 keeps
// the right child, and 3 to 5 keep the left.
constexpr std::uint32_t REGION_LAST_COMBINE = 5;
constexpr std::uint32_t REGION_RECT = 0x10000000;
constexpr std::uint32_t REGION_PATH = 0x10000001;
constexpr std::uint32_t REGION_EMPTY = 0x10000002;
constexpr std::uint32_t REGION_INFINITE = 0x10000003;
constexpr std::uint64_t REGION_PATH_MIN_BYTES = 12;

// A rectangle node is the type followed by four floats: x, y, width, height. Negative extents are
// flipped, so x = 10 with width −4 gives left 6 and right 10. The node consumes 20 bytes.
std::optional<ParsedRegion> rect_node(const core::ByteReader& r, std::uint64_t offset) {
  double v[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const auto f = r.f32le_at(offset + 4 + 4 * i);
    if (!f || !std::isfinite(*f)) return std::nullopt;
    v[i] = static_cast<double>(*f);
  }
  const double l = std::fmin(v[0], v[0] + v[2]), rt = std::fmax(v[0], v[0] + v[2]);
  const double t = std::fmin(v[1], v[1] + v[3]), b = std::fmax(v[1], v[1] + v[3]);
  return ParsedRegion{{std::vector<core::Point>{{l, t}, {rt, t}, {rt, b}, {l, b}}}, 20};
}

std::optional<ParsedRegion> path_node(std::span<const std::uint8_t> data, std::uint64_t offset, std::uint64_t& nodes) {
  const core::ByteReader r(data);
  const auto size = r.u32le_at(offset + 4);
  // A successful read at offset + 4 implies offset + 8 ≤ data.size(), so the subtraction stays in
  // range. The path must be at least 12 bytes and fit after the 8-byte node header.
  if (!size || *size < REGION_PATH_MIN_BYTES || *size > data.size() - (offset + 8)) return std::nullopt;
  // Before parsing, the node budget is charged with the path's own point count plus one. A huge
  // path therefore exhausts MAX_EMF_PLUS_REGION_NODES. The size check above keeps this read inside
  // the data.
  nodes += std::min<std::uint64_t>(*r.u32le_at(offset + 12), MAX_EMF_PLUS_POINTS) + 1;
  if (nodes > MAX_EMF_PLUS_REGION_NODES) return std::nullopt;
  const auto path = parse_emf_plus_path(data.subspan(offset + 8, *size));
  if (!path) return std::nullopt;
  // The node consumes its 8-byte header plus the path's declared size.
  return ParsedRegion{clip_region_from_path(*path), std::uint64_t{*size} + 8};
}

}  // namespace

std::optional<std::vector<PathSegment>> parse_emf_plus_path(std::span<const std::uint8_t> data) {
  const core::ByteReader r(data);
  const auto count = r.u32le_at(4);
  const auto flags = r.u32le_at(8);
  // The count is at byte 4 and the flags at byte 8; the points start at byte 12.
  if (!count || !flags || (*flags & (PATH_RLE_TYPES | PATH_RELATIVE))) return std::nullopt;
  const std::uint64_t n = std::min<std::uint64_t>(*count, MAX_EMF_PLUS_POINTS);
  const bool compressed = (*flags & PATH_COMPRESSED) != 0;
  const std::uint64_t types_at = 12 + n * (compressed ? 4 : 8);
  // One type byte per point follows the points. For example, 3 uncompressed points need types_at =
  // 36 and 39 bytes in all. This check also covers every unchecked type_of read.
  if (types_at + n > data.size()) return std::nullopt;
  const auto points = read_emf_plus_points(data, 12, n, compressed);
  if (!points) return std::nullopt;
  auto type_of = [&](std::uint64_t i) { return *r.u8_at(types_at + i); };
  std::vector<PathSegment> path;
  auto close_after = [&](std::uint64_t i) {
    if (type_of(i) & POINT_CLOSE_SUBPATH) path.push_back({SegmentKind::Close, {}});
  };
  const std::vector<core::Point>& p = *points;
  for (std::uint64_t i = 0; i < n;) {
    const std::uint8_t type = type_of(i) & POINT_TYPE_MASK;
    // A Bézier type takes three points, with the end point's flags deciding closure. If fewer than
    // three points remain, the point falls back to a Line.
    if (type == POINT_TYPE_BEZIER && i + 2 < n) {
      path.push_back({SegmentKind::Cubic, {p[i], p[i + 1], p[i + 2]}});
      close_after(i + 2);
      i += 3;
      continue;
    }
    // Only type 0 starts a subpath; every other type becomes a Line.
    path.push_back({type == POINT_TYPE_START ? SegmentKind::Move : SegmentKind::Line, {p[i]}});
    close_after(i);
    i += 1;
  }
  return path;
}

std::optional<ParsedRegion> parse_emf_plus_region(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                  std::uint32_t depth, std::uint64_t& nodes) {
  // Depth and the shared node counter are both checked before any read, so deep or wide trees fail
  // instead of recursing without bound.
  if (depth > MAX_EMF_PLUS_REGION_DEPTH || nodes >= MAX_EMF_PLUS_REGION_NODES) return std::nullopt;
  ++nodes;
  const core::ByteReader r(data);
  const auto type = r.u32le_at(offset);
  if (!type) return std::nullopt;
  // A combine node is its type followed immediately by the left and right subtrees. The right
  // subtree's position depends on the bytes the left subtree consumed, so the left must be parsed
  // first.
  if (*type <= REGION_LAST_COMBINE) {
    const auto left = parse_emf_plus_region(data, offset + 4, depth + 1, nodes);
    if (!left) return std::nullopt;
    const auto right = parse_emf_plus_region(data, offset + 4 + left->bytes, depth + 1, nodes);
    if (!right) return std::nullopt;
    const std::uint64_t used = 4 + left->bytes + right->bytes;
    switch (*type) {
      case REGION_INTERSECT:
        return ParsedRegion{intersect_clip_regions(left->region, right->region), used};
      case REGION_UNION:
        return ParsedRegion{union_clip_regions(left->region, right->region), used};
      case 0:
        return ParsedRegion{right->region, used};
      default:
        return ParsedRegion{left->region, used};
    }
  }
  switch (*type) {
    case REGION_RECT:
      return rect_node(r, offset);
    case REGION_PATH:
      return path_node(data, offset, nodes);
    case REGION_EMPTY:
      // Empty and infinite leaves are just the 4-byte type.
      return ParsedRegion{ClipRegion::nothing(), 4};
    case REGION_INFINITE:
      return ParsedRegion{ClipRegion::everything(), 4};
    default:
      return std::nullopt;
  }
}

}  // namespace vantrel::metafile
