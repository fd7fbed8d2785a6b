// Flattening an outline into closed polylines for raster shading.
#include "vantrel/geom/limits.hpp"
#include "vantrel/geom/outline.hpp"

namespace vantrel::geom {
namespace {

constexpr double POLYLINE_TOLERANCE = 0.25;

// A polyline under construction.
struct PolylineBuilder {
  Polyline points;
  core::Point first;
  core::Point last;

  void add(core::Point p) {
    if (points.empty()) first = p;
    last = p;
    points.push_back(p);
  }
};

// The path cut before every move: each piece becomes at most one polyline.
std::vector<core::Path> pieces_of(const core::Path& path) {
  std::vector<core::Path> pieces;
  for (const core::PathElement& el : path.elements()) {
    if (el.verb == core::PathVerb::Move || pieces.empty()) pieces.emplace_back();
    pieces.back().elements().push_back(el);
  }
  return pieces;
}

}  // namespace

std::vector<Polyline> flatten_to_polylines(const core::Path& path) {
  std::vector<Polyline> out;
  for (const core::Path& piece : pieces_of(path)) {
    // A piece that flattens into more points than raster shading accepts is
    // dropped whole, so its curves are not evaluated: a huge shape's curves
    // each give thousands of lines.
    if (core::flattened_size(piece, POLYLINE_TOLERANCE) > MAX_POLYLINE_POINTS) continue;
    PolylineBuilder cur;
    core::flatten(piece, POLYLINE_TOLERANCE, [&](const core::PathElement& el) {
      if (el.verb != core::PathVerb::Close) {
        cur.add(el.pts[0]);
      } else if (!cur.points.empty()) {
        cur.add(cur.first);
      }
    });
    if (cur.points.size() < 2) continue;
    if (core::distance(cur.first, cur.last) > 1e-9) cur.add(cur.first);
    if (cur.points.size() >= 3 && cur.points.size() <= MAX_POLYLINE_POINTS) out.push_back(std::move(cur.points));
  }
  return out;
}

}  // namespace vantrel::geom
