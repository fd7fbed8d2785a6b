// Shapes built from the point lists of the poly records.
#include "shapes/shapes.hpp"
#include "vantrel/core/byte_reader.hpp"

namespace vantrel::metafile {
namespace {

// Converts the point lists of poly records into PathSegment lists and passes them to draw_shape
// with the fill and stroke flags each caller chooses. Polylines and polygons start with a move to
// their first point, and Bezier lists group the remaining points into cubics of three. The *_to
// forms start from the context's current position, or continue the open path bracket when it
// already has segments, and then move that position to their last point. polypoly_path splits one
// point list into separate figures by a list of counts.
PathSegment move_segment(core::Point p) { return {SegmentKind::Move, {p}}; }
PathSegment line_segment(core::Point p) { return {SegmentKind::Line, {p}}; }
PathSegment close_segment() { return {SegmentKind::Close, {}}; }

// Whether a drawing from the current position starts with a move there.
bool needs_leading_move(const DeviceContext& dc) { return !(dc.path_open && !dc.path.empty()); }

}  // namespace

std::optional<std::vector<core::Point>> read_record_points(std::span<const std::uint8_t> record, std::uint64_t offset,
                                                           std::uint64_t count, bool wide) {
  const std::uint64_t point_bytes = wide ? 8 : 4;
  // Comparing count with the bytes left divided by the point size keeps offset + count * size from
  // overflowing. For example, a 20-byte record at offset 8 with wide points gives 12 / 8 = 1, so a
  // count of 2 is refused.
  if (offset > record.size() || count > (record.size() - offset) / point_bytes) return std::nullopt;
  const core::ByteReader r(record);
  std::vector<core::Point> points;
  points.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t at = offset + i * point_bytes;
    if (wide) {
      points.push_back({static_cast<double>(r.i32le_at(at).value_or(0)),
                        static_cast<double>(r.i32le_at(at + 4).value_or(0))});
    } else {
      points.push_back({static_cast<double>(r.i16le_at(at).value_or(0)),
                        static_cast<double>(r.i16le_at(at + 2).value_or(0))});
    }
  }
  return points;
}

void draw_polyline(DeviceContext& dc, std::span<const core::Point> points, bool closed, bool fill, bool stroke) {
  // With no first point there is no move to start from, so an empty list draws nothing.
  if (points.empty()) return;
  std::vector<PathSegment> segments;
  segments.reserve(points.size() + 1);
  segments.push_back(move_segment(points[0]));
  for (const core::Point& p : points.subspan(1)) segments.push_back(line_segment(p));
  if (closed) segments.push_back(close_segment());
  draw_shape(dc, std::move(segments), fill, stroke);
}

std::vector<PathSegment> group_bezier_points(std::span<const core::Point> points) {
  std::vector<PathSegment> cubics;
  // Points beyond a multiple of three are dropped; for example, 8 points give two cubics and the
  // last two points are ignored.
  cubics.reserve(points.size() / 3);
  for (std::size_t i = 0; i + 3 <= points.size(); i += 3)
    cubics.push_back({SegmentKind::Cubic, {points[i], points[i + 1], points[i + 2]}});
  return cubics;
}

void draw_polybezier(DeviceContext& dc, std::span<const core::Point> points) {
  if (points.empty()) return;
  std::vector<PathSegment> segments{move_segment(points[0])};
  // The first point is the start, so a list that uses every point has 1 + 3k points.
  const std::vector<PathSegment> cubics = group_bezier_points(points.subspan(1));
  segments.insert(segments.end(), cubics.begin(), cubics.end());
  draw_shape(dc, std::move(segments), false, true);
}

void line_to_points(DeviceContext& dc, std::span<const core::Point> points, bool fill, bool stroke) {
  std::vector<PathSegment> segments;
  segments.reserve(points.size() + 1);
  // With an empty point list the shape is only this move, and the current position stays where it
  // was.
  if (needs_leading_move(dc)) segments.push_back(move_segment(dc.current_position));
  for (const core::Point& p : points) segments.push_back(line_segment(p));
  // The current position follows the last point, so the next *_to record continues from it.
  if (!points.empty()) dc.current_position = points.back();
  draw_shape(dc, std::move(segments), fill, stroke);
}

void bezier_to_points(DeviceContext& dc, std::span<const core::Point> points) {
  std::vector<PathSegment> segments;
  if (needs_leading_move(dc)) segments.push_back(move_segment(dc.current_position));
  const std::vector<PathSegment> cubics = group_bezier_points(points);
  segments.insert(segments.end(), cubics.begin(), cubics.end());
  if (!points.empty()) dc.current_position = points.back();
  draw_shape(dc, std::move(segments), false, true);
}

std::vector<PathSegment> polypoly_path(std::span<const core::Point> points, std::span<const std::uint32_t> counts,
                                       bool closed) {
  std::vector<PathSegment> segments;
  std::size_t s = 0;
  for (const std::uint32_t c : counts) {
    // Each count takes that many points from where the previous figure ended, clamped to those
    // left. For example, 5 points with counts {3, 4, 2} make figures of 3 and 2 points and nothing
    // for the last count. s never passes points.size(), so the subtraction cannot wrap.
    const std::size_t e = c >= points.size() - s ? points.size() : s + c;
    // A zero count, or any count after the points run out, adds no figure.
    if (e > s) {
      segments.push_back(move_segment(points[s]));
      for (std::size_t i = s + 1; i < e; ++i) segments.push_back(line_segment(points[i]));
      if (closed) segments.push_back(close_segment());
    }
    s = e;
  }
  return segments;
}

}  // namespace vantrel::metafile
