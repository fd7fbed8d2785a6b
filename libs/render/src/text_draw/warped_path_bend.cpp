// Bending a path through a warp map: the path is flattened, every straight
// piece (closing pieces included) is cut into equal parts no longer than the
// segment length, and every point is mapped through the line's warp.
#include <algorithm>
#include <cmath>

#include "text_draw/text_warp.hpp"
#include "vantrel/render/limits.hpp"

namespace vantrel::render {
namespace {

// A sub-path whose current point lies this close to its start needs no
// closing piece.
constexpr double CLOSING_EPSILON = 1e-9;

// Parts the straight piece from c to q is cut into.
std::uint64_t piece_parts(core::Point c, core::Point q, double segment) {
  const double n = std::ceil(core::distance(c, q) / segment);
  if (!std::isfinite(n)) return 1;
  return static_cast<std::uint64_t>(std::clamp(n, 1.0, MAX_WARP_PIECE_PARTS));
}

// Walks the flattening events of the path as straight pieces: `piece` for
// every piece (closing ones too), `move` and `close` for the events.
template <typename Piece, typename Move, typename Close>
void walk_pieces(const core::Path& path, double tolerance, Piece&& piece, Move&& move, Close&& close) {
  core::Point start, current;
  bool open = false;
  core::flatten(path, tolerance, [&](const core::PathElement& e) {
    switch (e.verb) {
      case core::PathVerb::Move:
        if (open && core::distance(current, start) > CLOSING_EPSILON) piece(current, start);
        start = current = e.pts[0];
        open = true;
        move(e.pts[0]);
        break;
      case core::PathVerb::Close:
        piece(current, start);
        current = start;
        open = false;
        close();
        break;
      default:
        piece(current, e.pts[0]);
        current = e.pts[0];
        break;
    }
  });
}

}  // namespace

std::uint64_t count_bend_points(const core::Path& path, const WarpPrecision& precision) {
  std::uint64_t points = 0;
  walk_pieces(
      path, precision.tolerance,
      [&](core::Point c, core::Point q) {
        points = std::min(points + piece_parts(c, q, precision.segment), MAX_WARP_BEND_POINTS);
      },
      [](core::Point) {}, [] {});
  return points;
}

core::Path bend_path(const core::Path& path, const geom::TextWarpMap& map, std::size_t line,
                     const WarpPrecision& precision) {
  core::Path out;
  std::uint64_t used = 0;
  const auto mapped = [&](core::Point p) { return geom::warp_point(map, line, p.x, p.y); };
  walk_pieces(
      path, precision.tolerance,
      [&](core::Point c, core::Point q) {
        const std::uint64_t n = piece_parts(c, q, precision.segment);
        for (std::uint64_t j = 1; j <= n && used < MAX_WARP_BEND_POINTS; ++j, ++used)
          out.line_to(mapped(core::lerp(c, q, static_cast<double>(j) / static_cast<double>(n))));
      },
      [&](core::Point p) { out.move_to(mapped(p)); }, [&] { out.close(); });
  return out;
}

}  // namespace vantrel::render
