// The geometry of EMF+ drawing records: rectangle lists, rectangles and
// ellipses as paths, elliptic arcs and pies, cardinal splines and Bezier groups.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "emfplus/emf_plus_drawing.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

// Control-handle length, as a fraction of the radius, for drawing a quarter ellipse as one cubic;
// it equals 4(√2−1)/3 and matches the f computed in arc_path for a 90-degree step.
constexpr double ELLIPSE_KAPPA = 0.55228475;
constexpr double MAX_SWEEP_DEGREES = 360;
constexpr double MAX_SPLINE_TENSION = 10;
constexpr double MAX_ARC_PATH_CUBICS = 4;

PathSegment move(core::Point p) { return {SegmentKind::Move, {p}}; }
PathSegment line(core::Point p) { return {SegmentKind::Line, {p}}; }
PathSegment cubic(core::Point c1, core::Point c2, core::Point end) { return {SegmentKind::Cubic, {c1, c2, end}}; }
PathSegment close() { return {SegmentKind::Close, {}}; }

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

}  // namespace

std::optional<std::vector<EmfPlusRect>> read_emf_plus_rects(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                            std::uint64_t n, bool compressed) {
  const std::uint64_t count = std::min(n, MAX_EMF_PLUS_RECTS);
  const auto points = read_emf_plus_points(data, offset, 2 * count, compressed);
  if (!points || points->size() != 2 * count) return std::nullopt;
  std::vector<EmfPlusRect> rects;
  rects.reserve(count);
  for (std::size_t i = 0; i + 1 < points->size(); i += 2) {
    const core::Point origin = (*points)[i], size = (*points)[i + 1];
    rects.push_back({origin.x, origin.y, origin.x + size.x, origin.y + size.y});
  }
  return rects;
}

std::vector<PathSegment> emf_plus_ellipse_path(const EmfPlusRect& r) {
  const double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const double rx = (r.right - r.left) / 2, ry = (r.bottom - r.top) / 2;
  const double kx = ELLIPSE_KAPPA * rx, ky = ELLIPSE_KAPPA * ry;
  return {move({cx + rx, cy}),
          cubic({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry}),
          cubic({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy}),
          cubic({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry}),
          cubic({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy}),
          close()};
}

std::vector<PathSegment> arc_path(const EmfPlusRect& r, double start, double sweep, bool pie) {
  const double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const double rx = (r.right - r.left) / 2, ry = (r.bottom - r.top) / 2;
  // The angles are seen on the ellipse; the curve runs on the ellipse's parameter.
  const auto parameter = [&](double degrees) {
    return std::atan2(rx * std::sin(radians(degrees)), ry * std::cos(radians(degrees)));
  };
  const double t0 = parameter(start);
  // Sweeps beyond one full turn are cut to ±360 degrees, so four quarter cubics always cover the
  // arc.
  const double s = std::clamp(sweep, -MAX_SWEEP_DEGREES, MAX_SWEEP_DEGREES);
  double h = 0;
  // A full turn is taken as exactly ±2π because parameter(start + 360) − t0 comes out as zero and
  // would lose the whole circle.
  if (std::abs(s) == MAX_SWEEP_DEGREES) {
    h = std::copysign(2 * std::numbers::pi, s);
  } else {
    // Two atan2 results differ by less than 2π, so the difference is shifted by whole turns until
    // its sign matches the sweep. Example on a circle: start 10, sweep 340 gives 350° − 10° =
    // −20°, which becomes 340°. A zero sweep keeps h = 0.
    h = parameter(start + s) - t0;
    if (s > 0) {
      while (h < 0) h += 2 * std::numbers::pi;
    } else if (s < 0) {
      while (h > 0) h -= 2 * std::numbers::pi;
    }
  }
  const auto at = [&](double t) { return core::Point{cx + rx * std::cos(t), cy + ry * std::sin(t)}; };
  std::vector<PathSegment> path;
  // A pie starts at the centre and draws a line to the arc start; the close at the end draws the
  // line back to the centre.
  if (pie) {
    path.push_back(move({cx, cy}));
    path.push_back(line(at(t0)));
  } else {
    path.push_back(move(at(t0)));
  }
  // One cubic per started quarter turn, at least one and at most four. Example: h = 200° gives
  // ceil(2.22) = 3 cubics of 66.7° each.
  const double quarters = std::fmin(std::ceil(std::abs(h) / (std::numbers::pi / 2)), MAX_ARC_PATH_CUBICS);
  const std::uint64_t n = quarters >= 1 ? static_cast<std::uint64_t>(quarters) : 1;
  const double d = h / static_cast<double>(n);
  // Handle factor for a cubic that spans d radians; d = π/2 gives about 0.5523. When d is
  // negative, f is negative too, so the handles point along a reversed sweep.
  const double f = 4.0 / 3.0 * std::tan(d / 4);
  for (std::uint64_t j = 0; j < n; ++j) {
    const double a = t0 + static_cast<double>(j) * d, b = a + d;
    const core::Point pa = at(a), pb = at(b);
    // The controls lie along the ellipse tangent (−rx sin t, ry cos t): they run forward from the
    // start point and backward from the end point.
    path.push_back(cubic({pa.x - f * rx * std::sin(a), pa.y + f * ry * std::cos(a)},
                         {pb.x + f * rx * std::sin(b), pb.y - f * ry * std::cos(b)}, pb));
  }
  if (pie) path.push_back(close());
  return path;
}

std::vector<PathSegment> cardinal_spline_path(std::span<const core::Point> points, double tension, bool closed,
                                              std::uint64_t offset, std::uint64_t segments) {
  const std::uint64_t n = points.size();
  if (n < 2) return {};
  // The usual cardinal-to-Bezier handle is tension/3 times the chord between the two neighbours.
  // Example: tension 0.5 gives c ≈ 0.167.
  const double c = std::clamp(tension, 0.0, MAX_SPLINE_TENSION) / 3;
  // An offset past the last point becomes n − 1. The open spline then has no segments and is only
  // a move.
  const std::uint64_t first = closed ? 0 : std::min(offset, n - 1);
  // A closed spline draws n segments, the last one from point n − 1 back to point 0.
  const std::uint64_t last = closed ? n : first + std::min(segments, (n - 1) - first);
  // Open splines clamp their neighbour indices to the list; closed ones wrap.
  const auto point = [&](std::int64_t i) {
    const auto count = static_cast<std::int64_t>(n);
    // This is a positive modulo, so index −1 with four points gives point 3. Clamping in the open
    // case makes each end tangent use the end point itself.
    if (closed) return points[static_cast<std::size_t>(((i % count) + count) % count)];
    return points[static_cast<std::size_t>(std::clamp<std::int64_t>(i, 0, count - 1))];
  };
  std::vector<PathSegment> path;
  // Reserves room for the move, one cubic per segment and a possible close.
  path.reserve(last - first + 2);
  path.push_back(move(point(static_cast<std::int64_t>(first))));
  for (std::uint64_t k = first; k < last; ++k) {
    const auto i = static_cast<std::int64_t>(k);
    const core::Point p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
    path.push_back(cubic(p1 + (p2 - p0) * c, p2 - (p3 - p1) * c, p2));
  }
  if (closed) path.push_back(close());
  return path;
}

// Each cubic continues from the path's current last point. One or two trailing points are ignored.
void append_bezier_segments(std::vector<PathSegment>& path, std::span<const core::Point> points) {
  for (std::size_t i = 0; i + 3 <= points.size(); i += 3)
    path.push_back(cubic(points[i], points[i + 1], points[i + 2]));
}

}  // namespace vantrel::metafile
