// Readers shared by EMF+ objects and drawing records: point lists, matrices,
// points as a path, ARGB colours and the colour of a gradient at a position.
#include <algorithm>
#include <cmath>

#include "emfplus/emf_plus_objects.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {

std::optional<std::vector<core::Point>> read_emf_plus_points(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                             std::uint64_t n, bool compressed) {
  // The count is capped at MAX_EMF_PLUS_POINTS, so a larger n reads only the first capped number
  // of points instead of failing.
  const std::uint64_t count = std::min(n, MAX_EMF_PLUS_POINTS);
  const std::uint64_t stride = compressed ? 4 : 8;
  // The bound is checked by division so offset + count * stride cannot overflow. For example, with
  // 100 bytes, offset 20 and compressed points, at most 80 / 4 = 20 points fit, so a count of 21
  // fails.
  if (offset > data.size() || count > (data.size() - offset) / stride) return std::nullopt;
  const core::ByteReader r(data);
  std::vector<core::Point> points;
  points.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t at = offset + i * stride;
    if (compressed) {
      // Compressed points are two signed 16-bit integers, four bytes per point.
      const auto x = r.i16le_at(at), y = r.i16le_at(at + 2);
      if (!x || !y) return std::nullopt;
      points.push_back({static_cast<double>(*x), static_cast<double>(*y)});
    } else {
      const auto x = r.f32le_at(at), y = r.f32le_at(at + 4);
      // A single non-finite coordinate rejects the whole list, not just that point.
      if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return std::nullopt;
      points.push_back({static_cast<double>(*x), static_cast<double>(*y)});
    }
  }
  return points;
}

// Reads six consecutive little-endian floats (24 bytes) and fails if any is unreadable or
// non-finite.
std::optional<XForm> read_emf_plus_matrix(std::span<const std::uint8_t> data, std::uint64_t offset) {
  const core::ByteReader r(data);
  double v[6];
  for (std::size_t i = 0; i < 6; ++i) {
    const auto f = r.f32le_at(offset + 4 * i);
    if (!f || !std::isfinite(*f)) return std::nullopt;
    v[i] = static_cast<double>(*f);
  }
  return XForm{v[0], v[1], v[2], v[3], v[4], v[5]};
}

// The first point opens the path with a Move and each later point adds a Line. An empty span with
// closed set gives a path holding only a Close.
std::vector<PathSegment> points_to_path(std::span<const core::Point> points, bool closed) {
  std::vector<PathSegment> path;
  path.reserve(points.size() + 1);
  for (std::size_t i = 0; i < points.size(); ++i)
    path.push_back({i == 0 ? SegmentKind::Move : SegmentKind::Line, {points[i]}});
  if (closed) path.push_back({SegmentKind::Close, {}});
  return path;
}

PackedColor argb_color(std::uint32_t argb) {
  // Swaps the lowest byte with the third byte and keeps the other two in place. For example,
  // 0x80102030 becomes 0x80302010.
  return (argb & 0xFF00FF00u) | ((argb & 0xFFu) << 16) | ((argb >> 16) & 0xFFu);
}

// Expects stops in ascending position order. A t at or before the first stop gives the first
// colour, and a t past the last stop gives the last colour. An empty list gives 0.
PackedColor gradient_color_at(std::span<const EmfPlusGradientStop> stops, double t) {
  if (stops.empty()) return 0;
  if (t <= stops.front().position) return stops.front().color;
  for (std::size_t k = 1; k < stops.size(); ++k) {
    // Written as !(t <= …) so that a NaN t matches no stop and falls through to the last colour.
    if (!(t <= stops[k].position)) continue;
    const EmfPlusGradientStop& a = stops[k - 1];
    const EmfPlusGradientStop& b = stops[k];
    // Stops with equal positions give u = 0, which selects the earlier stop's colour.
    const double u = b.position > a.position ? (t - a.position) / (b.position - a.position) : 0.0;
    PackedColor out = 0;
    // Each of the four bytes is blended separately, then rounded and clamped to 0..255. For
    // example, bytes 0x00 and 0xFF at u = 0.5 give 127.5, which rounds to 128.
    for (int shift = 0; shift < 32; shift += 8) {
      const double ca = (a.color >> shift) & 0xFF, cb = (b.color >> shift) & 0xFF;
      const double v = std::fmin(std::fmax(std::round(ca + (cb - ca) * u), 0.0), 255.0);
      out |= static_cast<PackedColor>(v) << shift;
    }
    return out;
  }
  return stops.back().color;
}

}  // namespace vantrel::metafile
