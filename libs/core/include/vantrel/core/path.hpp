// The 2-D path library: points, rectangles, affine transforms, Bézier
// segments and paths of move / line / quadratic / cubic / close elements with
// f64 coordinates (y grows downwards). Every geometry, stroking, text-warp,
// glyph and metafile routine of the program uses these types.
//
//  Affine          x' = a*x + c*y + e,  y' = b*x + d*y + f
//  Path            a list of PathElement; segments() walks it as Line/Quad/Cubic
//  arcs            append_arc / circle / ellipse give cubics within an accuracy
//  flatten         move / line / close events within a tolerance, and their number
//  arclen          length of a segment within an accuracy, and its inverse
//  subsegment      the part of a segment between two parameters
//  offset_cubic    the curve at a fixed normal distance within a tolerance
#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace vantrel::core {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, double s) { return {a.x * s, a.y * s}; }
double distance(Point a, Point b);
Point lerp(Point a, Point b, double t);

// Axis-aligned rectangle; x0 <= x1 and y0 <= y1 for a normalised one.
struct Rect {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double width() const { return x1 - x0; }
  double height() const { return y1 - y0; }
  bool is_empty() const { return !(x1 > x0 && y1 > y0); }
  Rect united(const Rect& o) const;
  Rect intersected(const Rect& o) const;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  static Affine identity() { return {}; }
  static Affine translate(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
  static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotate(double radians);  // clockwise on screen (y down) for positive angles
  static Affine rotate_about(double radians, Point center);
  static Affine skew(double kx, double ky) { return {1, ky, kx, 1, 0, 0}; }

  // Composition: (A * B) applied to p is A(B(p)).
  Affine operator*(const Affine& o) const;
  Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  double determinant() const { return a * d - b * c; }
  // None when the determinant is 0 or not finite.
  std::optional<Affine> inverse() const;
  bool is_finite() const;
  friend bool operator==(const Affine&, const Affine&) = default;
};

struct LineSeg {
  Point p0, p1;
};
struct QuadSeg {
  Point p0, p1, p2;
};
struct CubicSeg {
  Point p0, p1, p2, p3;
};
using PathSeg = std::variant<LineSeg, QuadSeg, CubicSeg>;

enum class PathVerb { Move, Line, Quad, Cubic, Close };

// One path element; `pts` holds 1 (move, line), 2 (quad) or 3 (cubic) points, none for close.
struct PathElement {
  PathVerb verb = PathVerb::Move;
  std::array<Point, 3> pts{};
  friend bool operator==(const PathElement&, const PathElement&) = default;
};

class Path {
 public:
  void move_to(Point p);
  void line_to(Point p);
  void quad_to(Point c, Point p);
  void cubic_to(Point c1, Point c2, Point p);
  void close();
  void append(const Path& other);

  const std::vector<PathElement>& elements() const { return elements_; }
  std::vector<PathElement>& elements() { return elements_; }
  bool empty() const { return elements_.empty(); }
  std::size_t size() const { return elements_.size(); }
  void clear() { elements_.clear(); }

  // Maps every point through the transform.
  void transform(const Affine& t);
  Path transformed(const Affine& t) const;

  // The drawing segments in order (a close that returns to a distinct start
  // point gives a closing line). Lone moves give no segment. An element
  // before any move starts at (0, 0); after a close the current point is the
  // start of the closed sub-path.
  std::vector<PathSeg> segments() const;

  // Tight bounds of the segments (extrema, not control points); a path of
  // lone moves gives the bounds of its move points; nullopt when empty.
  std::optional<Rect> bounding_box() const;

  // True when every coordinate is finite.
  bool is_finite() const;

  friend bool operator==(const Path&, const Path&) = default;

 private:
  std::vector<PathElement> elements_;
};

// The rectangle as a closed path: (x0, y0), (x1, y0), (x1, y1), (x0, y1).
Path rect_path(const Rect& rect);

// Segment operations. t runs from 0 to 1.
Point eval(const PathSeg& seg, double t);
PathSeg subsegment(const PathSeg& seg, double t0, double t1);
Point seg_start(const PathSeg& seg);
Point seg_end(const PathSeg& seg);
Rect seg_bounding_box(const PathSeg& seg);
double arclen(const PathSeg& seg, double accuracy);
// The parameter t at which the arc length from the start equals `length`, within accuracy.
double inv_arclen(const PathSeg& seg, double length, double accuracy);

// An elliptical arc: centre, radii, start angle and sweep (radians; positive
// sweeps clockwise on screen), rotation of the x radius.
struct Arc {
  Point center;
  double rx = 0, ry = 0;
  double start_angle = 0;
  double sweep_angle = 0;
  double x_rotation = 0;
};

// The arc's start point, and its cubic segments within the accuracy appended
// with cubic_to (no move). Returns the number of cubics appended: n =
// ceil(max((1.1163 * max(|rx|, |ry|) / accuracy)^(1/6), 3.999999) * |sweep| / 2pi),
// none when that is not finite or not positive, and at most 1024.
Point arc_start(const Arc& arc);
std::size_t append_arc_cubics(Path& path, const Arc& arc, double accuracy);
// A closed circle or ellipse, starting at angle 0, as cubics within the accuracy.
Path ellipse_path(Point center, double rx, double ry, double x_rotation, double accuracy);
Path circle_path(Point center, double r, double accuracy);

// Flattening: calls `sink` with Move, Line and Close elements so that every
// line is within `tolerance` of the curve it replaces (a curve gives at most
// 4096 lines, so a huge one may stray further).
void flatten(const Path& path, double tolerance, const std::function<void(const PathElement&)>& sink);
// The number of elements flatten hands its sink for the path, counted
// without evaluating a curve.
std::size_t flattened_size(const Path& path, double tolerance);

// The curve at normal distance `d` from the cubic (positive to the left of
// the direction of travel in y-down space), as cubics within `tolerance`,
// starting with a move.
Path offset_cubic(const CubicSeg& cubic, double d, double tolerance);

}  // namespace vantrel::core
