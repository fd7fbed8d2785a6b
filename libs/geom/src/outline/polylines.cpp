// Flattening an outline into closed polylines for raster shading.
#include "vantrel/geom/limits.hpp"
#include "vantrel/geom/outline.hpp"

namespace vantrel::geom {
namespace {

constexpr double POLYLINE_TOLERANCE = 0.25;

// A polyline under construction. It counts every point but stops storing
// them once it has grown past what raster shading accepts, since such a
// polyline is dropped whole anyway.
struct PolylineBuilder {
  Polyline points;
  core::Point first;
  core::Point last;
  std::size_t count = 0;

  void add(core::Point p) {
    if (count == 0) first = p;
    last = p;
    ++count;
    if (count <= MAX_POLYLINE_POINTS) {
      points.push_back(p);
    } else if (!points.empty()) {
      Polyline{}.swap(points);
    }
  }
};

}  // namespace

std::vector<Polyline> flatten_to_polylines(const core::Path& path) {
  std::vector<PolylineBuilder> done;
  PolylineBuilder cur;
  core::flatten(path, POLYLINE_TOLERANCE, [&](const core::PathElement& el) {
    switch (el.verb) {
      case core::PathVerb::Move:
        if (cur.count >= 2) done.push_back(std::move(cur));
        cur = PolylineBuilder{};
        cur.add(el.pts[0]);
        break;
      case core::PathVerb::Close:
        if (cur.count > 0) cur.add(cur.first);
        break;
      default:
        cur.add(el.pts[0]);
        break;
    }
  });
  if (cur.count >= 2) done.push_back(std::move(cur));

  std::vector<Polyline> out;
  for (PolylineBuilder& b : done) {
    if (core::distance(b.first, b.last) > 1e-9) b.add(b.first);
    if (b.count >= 3 && b.count <= MAX_POLYLINE_POINTS) out.push_back(std::move(b.points));
  }
  return out;
}

}  // namespace vantrel::geom
