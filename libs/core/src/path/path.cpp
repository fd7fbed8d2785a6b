// The path container: building, transforming, walking segments and bounds.
#include <cmath>

#include "vantrel/core/path.hpp"

namespace vantrel::core {

// Each builder appends one element with its end point in the last used slot. segments() reads only
// the slots that belong to the verb.
void Path::move_to(Point p) { elements_.push_back({PathVerb::Move, {p, {}, {}}}); }
void Path::line_to(Point p) { elements_.push_back({PathVerb::Line, {p, {}, {}}}); }
void Path::quad_to(Point c, Point p) { elements_.push_back({PathVerb::Quad, {c, p, {}}}); }
void Path::cubic_to(Point c1, Point c2, Point p) {
  elements_.push_back({PathVerb::Cubic, {c1, c2, p}});
}
void Path::close() { elements_.push_back({PathVerb::Close, {}}); }

// The copied elements keep their own verbs, so other's drawing elements before its first move
// continue from this path's current point.
void Path::append(const Path& other) {
  elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
}

// All three slots of every element are mapped, including those the verb does not use.
void Path::transform(const Affine& t) {
  for (PathElement& el : elements_) {
    for (Point& p : el.pts) p = t.apply(p);
  }
}

Path Path::transformed(const Affine& t) const {
  Path out = *this;
  out.transform(t);
  return out;
}

// A drawing element before any move starts at the current point, (0, 0) at
// first; after a close the current point is the start of the closed sub-path.
std::vector<PathSeg> Path::segments() const {
  std::vector<PathSeg> segs;
  Point start;
  Point cur;
  for (const PathElement& el : elements_) {
    switch (el.verb) {
      case PathVerb::Move:
        start = cur = el.pts[0];
        break;
      case PathVerb::Line:
        segs.push_back(LineSeg{cur, el.pts[0]});
        cur = el.pts[0];
        break;
      case PathVerb::Quad:
        segs.push_back(QuadSeg{cur, el.pts[0], el.pts[1]});
        cur = el.pts[1];
        break;
      case PathVerb::Cubic:
        segs.push_back(CubicSeg{cur, el.pts[0], el.pts[1], el.pts[2]});
        cur = el.pts[2];
        break;
      case PathVerb::Close:
        // A close already at the sub-path start adds no zero-length line; otherwise it adds the
        // closing edge as a line segment.
        if (!(cur == start)) segs.push_back(LineSeg{cur, start});
        cur = start;
        break;
    }
  }
  return segs;
}

// Unites the tight bounds of every segment. A path with only moves falls back to a point box at
// each move point, and a path with no elements gives nullopt.
std::optional<Rect> Path::bounding_box() const {
  std::optional<Rect> box;
  for (const PathSeg& seg : segments()) {
    const Rect r = seg_bounding_box(seg);
    box = box ? box->united(r) : r;
  }
  if (box) return box;
  for (const PathElement& el : elements_) {
    if (el.verb != PathVerb::Move) continue;
    const Rect r{el.pts[0].x, el.pts[0].y, el.pts[0].x, el.pts[0].y};
    box = box ? box->united(r) : r;
  }
  return box;
}

// Every slot is tested, including slots the verb does not use.
bool Path::is_finite() const {
  for (const PathElement& el : elements_) {
    for (const Point& p : el.pts) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
  }
  return true;
}

// The last line ends at (x0, y1). Unless the rect has zero height, close adds the fourth edge back
// to (x0, y0) in segments().
Path rect_path(const Rect& rect) {
  Path path;
  path.move_to({rect.x0, rect.y0});
  path.line_to({rect.x1, rect.y0});
  path.line_to({rect.x1, rect.y1});
  path.line_to({rect.x0, rect.y1});
  path.close();
  return path;
}

}  // namespace vantrel::core
