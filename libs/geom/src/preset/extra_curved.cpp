// The extra set's presets built from elliptic arcs, parabolas and computed
// heads: gears, swooshArrow, the curved and circular arrows, ellipseRibbon,
// ellipseRibbon2 and leftRightRibbon.
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "preset/extra_set.hpp"
#include "preset/shape_kit.hpp"

namespace vantrel::geom {
namespace {

using core::Point;
using core::Rect;

// 180/π.
constexpr double RADIANS_TO_DEGREES = 57.29577951308232;
// The largest lean of a tooth flank, in 1/100000 of the shorter side.
constexpr double GEAR6_MAX_LEAN = 5380;
constexpr double GEAR9_MAX_LEAN = 2730;
// tan(90°/14), the slant of the swoosh head's edges.
constexpr double SWOOSH_SLANT = 0.1126;
// 1/sqrt(2): the 45° points of an ellipse.
constexpr double HALF_SQRT2 = 0.7071067811865476;

// std::fmax turns negative values, and NaN, into 0.
double max0(double v) { return std::fmax(v, 0); }

// The remainder of x by 360, raised into [0, 360).
double mod360(double x) {
  // std::fmod keeps the sign of x, so -30 stays -30 and the correction gives 330.
  const double m = std::fmod(x, 360);
  return m < 0 ? m + 360 : m;
}

// An angle adjust value (1/60000 degree) in degrees, reduced modulo 360 with
// the sign of the value.
double angle_adjust(const PresetRequest& r, std::size_t k) {
  // Unlike mod360, negative values stay negative: -27000000 is -450°, reduced to -90.
  return std::fmod(adjust_value(r, k) / 60000, 360);
}

BuiltGeometry build_gear(const PresetRequest& r, int n, double max_lean) {
  const double w = r.w;
  const double h = r.h;
  const double ss = ss_of(r);
  const Point c{w / 2, h / 2};
  // a1, the tooth height, is pinned to at most 20000; the lean a2 may not exceed a1 or the gear's
  // max_lean.
  const double a1 = pinned(r, 0, 0, 20000);
  const double a2 = std::fmin(std::fmin(max0(adjust_value(r, 1)), a1), max_lean);
  const double th = ss * a1 / 100000;
  const double lf = ss * a2 / 100000;
  // rw and rh are the body ellipse radii: the box half-sizes less the tooth height, never
  // negative.
  const double rw = max0(c.x - th);
  const double rh = max0(c.y - th);
  // beta is half the angle a tooth base spans, taken from half of th + lf over the distance ss/2 -
  // th; guarded keeps a zero distance from dividing.
  const double beta = std::atan(((th + lf) / 2) / guarded(ss / 2 - th));
  const double pitch = 2 * std::numbers::pi / n;
  // What is left of each pitch after the tooth base is the body arc between teeth.
  const double gap = pitch - 2 * beta;
  PathBuilder b;
  for (int i = 0; i < n; ++i) {
    // Starting at -π/2 places the first tooth at the top centre, (c.x, c.y - rh).
    const double theta = i * pitch - std::numbers::pi / 2;
    // (rh cos θ, rw sin θ) is proportional to the ellipse's outward normal at parameter θ. When
    // both radii are 0, the circle direction is used instead.
    Point v{rh * std::cos(theta), rw * std::sin(theta)};
    const double len = std::hypot(v.x, v.y);
    v = len > 1e-12 ? Point{v.x / len, v.y / len} : Point{std::cos(theta), std::sin(theta)};
    const Point t{-v.y, v.x};
    const Point b1 = c + Point{rw * std::cos(theta - beta), rh * std::sin(theta - beta)};
    const Point b2 = c + Point{rw * std::cos(theta + beta), rh * std::sin(theta + beta)};
    // Tips are pushed out by th along the normal and drawn toward each other by lf along the
    // tangent, so a tooth's top is narrower than its base.
    const Point t1 = b1 + v * th + t * lf;
    const Point t2 = b2 + v * th - t * lf;
    // The first tooth opens the path. Each later one is preceded by a body arc that starts at the
    // previous tooth's b2, at angle θ - pitch + β, and sweeps the gap.
    if (i == 0) {
      path_move_to(b, b1.x, b1.y);
    } else {
      path_arc_to(b, rw, rh, (theta - pitch + beta) * RADIANS_TO_DEGREES, gap * RADIANS_TO_DEGREES);
    }
    path_line_to(b, t1.x, t1.y);
    path_line_to(b, t2.x, t2.y);
    path_line_to(b, b2.x, b2.y);
  }
  // The closing arc runs from the last tooth's b2 back to the first tooth's b1.
  path_arc_to(b, rw, rh, ((n - 1) * pitch - std::numbers::pi / 2 + beta) * RADIANS_TO_DEGREES,
              gap * RADIANS_TO_DEGREES);
  path_close(b);
  // HALF_SQRT2 places the text corners at the body ellipse's 45° parameter points.
  const Rect text{c.x - HALF_SQRT2 * rw, c.y - HALF_SQRT2 * rh, c.x + HALF_SQRT2 * rw,
                  c.y + HALF_SQRT2 * rh};
  return finish_single_path_geometry(std::move(b.elements), text, w, h);
}

BuiltGeometry build_swoosh_arrow(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  const double ss = ss_of(r);
  const double d = ss / 8;
  // The thickness is capped so that 2·d + th never exceeds h.
  const double th = std::fmin(h * max0(adjust_value(r, 0)) / 100000, max0(h - 2 * d));
  // The head length is at least the slant across d + th and at most w - SWOOSH_SLANT·d, which
  // keeps xb - SWOOSH_SLANT·d at or above 0 for the next point.
  const double len = std::fmin(std::fmax(ss * max0(adjust_value(r, 1)) / 100000,
                                         SWOOSH_SLANT * (d + th)),
                               max0(w - SWOOSH_SLANT * d));
  const double xb = w - len;
  PathBuilder b;
  path_move_to(b, 0, h);
  // Upper edge: a quadratic from the bottom-left corner to the head base.
  path_quad_to(b, w / 6, h / 3, xb, d);
  path_line_to(b, xb - SWOOSH_SLANT * d, 0);
  // The tip y is clamped into the head span from 0 to 2·d + th.
  path_line_to(b, w, clamp_range(d + th / 2 - 0.051 * h, 0, 2 * d + th));
  path_line_to(b, std::fmin(xb + SWOOSH_SLANT * (d + th), w), 2 * d + th);
  path_line_to(b, std::fmin(xb + SWOOSH_SLANT * th, w), d + th);
  // The lower edge returns to the start, with its control point kept within the box height.
  path_quad_to(b, w / 4, std::fmin(d + th + h / 12, h), 0, h);
  path_close(b);
  return finish_single_path_geometry(std::move(b.elements), Rect{0, 0, w, h}, w, h);
}

enum class CurvedKind { Right, Left, Up, Down };

BuiltGeometry build_curved_arrow(const PresetRequest& r, CurvedKind kind) {
  const double w = r.w;
  const double h = r.h;
  // The arrow is built in a frame whose first axis has length fa and second fb; Up and Down swap w
  // and h here, and the map at the end turns the frame into place.
  const bool vertical = kind == CurvedKind::Up || kind == CurvedKind::Down;
  const double fa = vertical ? h : w;
  const double fb = vertical ? w : h;
  const double ss = ss_of(r);
  // Head length ah is at most fa, head width aw at most fb/2, and shaft thickness th at most aw.
  const double ah = std::fmin(ss * max0(adjust_value(r, 2)) / 100000, fa);
  const double aw = std::fmin(ss * max0(adjust_value(r, 1)) / 100000, fb / 2);
  const double th = std::fmin(ss * max0(adjust_value(r, 0)) / 100000, aw);
  // The arcs use radii fa and rv around the centre (fa, rv), with the upper band th lower on its
  // inner side.
  const double rv = max0((fb - aw / 2 - th / 2) / 2);
  // On that ellipse, x = fa + fa·cos φ, and cos φ = -ah/fa makes that fa - ah, the head base; ah =
  // fa/2 gives φ = 120°. With fa 0, 90 is used.
  const double phi =
      fa > 0 ? std::acos(clamp_range(-ah / fa, -1, 1)) * RADIANS_TO_DEGREES : 90;
  PathBuilder upper;
  path_move_to(upper, fa, 0);
  path_arc_to(upper, fa, rv, 270, -90);
  path_line_to(upper, 0, rv + th);
  path_arc_to(upper, fa, rv, 180, 90);
  path_close(upper);
  PathBuilder lower;
  path_move_to(lower, 0, rv);
  path_arc_to(lower, fa, rv, 180, phi - 180);
  // y5 is the same point's y, rv + rv·sin φ; the head is centred th/2 below it.
  const double y5 = rv + rv * std::sin(phi * DEGREES_TO_RADIANS);
  const double yc = y5 + th / 2;
  path_line_to(lower, fa - ah, yc - aw / 2);
  // The tip lies at the far end of the frame, at height 2·rv + th/2.
  path_line_to(lower, fa, 2 * rv + th / 2);
  path_line_to(lower, fa - ah, yc + aw / 2);
  path_line_to(lower, fa - ah, y5 + th);
  path_arc_to(lower, fa, rv, phi, 180 - phi);
  path_close(lower);
  // Right keeps the frame as built, Left mirrors it across the width, and Up and Down exchange the
  // axes, which is why fa and fb traded w and h above.
  core::Affine map = core::Affine::identity();
  switch (kind) {
    case CurvedKind::Right:
      break;
    case CurvedKind::Left:
      map = core::Affine{-1, 0, 0, 1, w, 0};
      break;
    case CurvedKind::Up:
      map = core::Affine{0, -1, 1, 0, 0, h};
      break;
    case CurvedKind::Down:
      map = core::Affine{0, 1, 1, 0, 0, 0};
      break;
  }
  upper.elements.transform(map);
  lower.elements.transform(map);
  BuiltGeometry g;
  // The upper band uses the darkenLess fill mode; the lower part carries the head.
  g.paths.push_back(stroked_path(std::move(upper), PathFillMode::darkenLess));
  g.paths.push_back(stroked_path(std::move(lower)));
  g.sites = edge_midpoint_sites(w, h);
  g.text_rect = Rect{0, 0, w, h};
  return g;
}

// The point where the ray from the centre at `degrees` meets the ellipse.
Point point_in_direction(Point c, double rx, double ry, double degrees) {
  // tan φ = (rx/ry)·tan a turns the ray angle a into the parameter φ whose point lies on that ray;
  // for a circle, φ equals a.
  const double a = degrees * DEGREES_TO_RADIANS;
  const double phi = std::atan2(rx * std::sin(a), ry * std::cos(a));
  return c + Point{rx * std::cos(phi), ry * std::sin(phi)};
}

// The parameter angle, in degrees, of a point on the ellipse around c.
double parameter_angle(Point p, Point c, double rx, double ry) {
  // Divides the offset by the radii before atan2; guarded keeps zero radii from dividing.
  return std::atan2((p.y - c.y) / guarded(ry), (p.x - c.x) / guarded(rx)) * RADIANS_TO_DEGREES;
}

// Where the line hp + k·u meets the ellipse around c with radii (rx, ry): the
// outward or the inward crossing; hp itself when the line misses it.
Point line_meets_ellipse(Point hp, Point u, Point c, double rx, double ry, bool outward) {
  // Substituting p + k·u into (x/rx)² + (y/ry)² = 1 gives alpha·k² + beta·k + gamma - 1 = 0, whose
  // roots are k0 ≤ k1 when alpha > 0.
  const Point p = hp - c;
  const double alpha = (u.x / rx) * (u.x / rx) + (u.y / ry) * (u.y / ry);
  const double beta = 2 * (p.x * u.x / (rx * rx) + p.y * u.y / (ry * ry));
  const double gamma = (p.x / rx) * (p.x / rx) + (p.y / ry) * (p.y / ry);
  const double disc = beta * beta - 4 * alpha * (gamma - 1);
  // A near-zero direction or a negative discriminant returns hp itself.
  if (alpha < 1e-18 || disc < 0) return hp;
  const double k0 = (-beta - std::sqrt(disc)) / (2 * alpha);
  const double k1 = (-beta + std::sqrt(disc)) / (2 * alpha);
  // Outward takes k0 unless it lies behind hp, then k1; inward takes k0 while k1 is ahead of hp,
  // otherwise k1.
  const double k = outward ? (k0 >= 0 ? k0 : k1) : (k1 > 0 ? k0 : k1);
  return hp + u * k;
}

// The band of a circular arrow and its drawing radii.
struct CircularFrame {
  ArcBand band;
  Point outer;  // drawing radii of the outer ellipse (x, y)
  Point inner;
};

CircularFrame circular_frame(const PresetRequest& r) {
  const double ss = ss_of(r);
  // The head half width a5 is at most 25000 and the band thickness a1 at most 2·a5, so the band is
  // never wider than the head.
  const double a5 = pinned(r, 4, 0, 25000);
  const double a1 = pinned(r, 0, 0, 2 * a5);
  const double th = ss * a1 / 100000;
  const double hw = ss * a5 / 100000;
  // The band's centre radii leave room for the head half width inside the box, but stay at least
  // th/2 so the inner radius never goes negative.
  const ArcBand band{{r.w / 2, r.h / 2},
                     std::fmax(r.w / 2 - hw, th / 2),
                     std::fmax(r.h / 2 - hw, th / 2),
                     th,
                     hw};
  return {band,
          {max0(band.rx + th / 2), max0(band.ry + th / 2)},
          {max0(band.rx - th / 2), max0(band.ry - th / 2)}};
}

// An arc on an ellipse of the frame from its start point, which the path
// already stands at.
void band_arc(PathBuilder& b, const ArcBand& band, Point radii, Point from, double sweep) {
  // The start angle is recomputed from the point the path stands on, so the arc starts exactly
  // there.
  path_arc_to(b, radii.x, radii.y, parameter_angle(from, band.centre, radii.x, radii.y), sweep);
}

BuiltGeometry box_geometry(const PresetRequest& r) {
  return finish_single_path_geometry(rect_with_corners_path(r.w, r.h, {}), Rect{0, 0, r.w, r.h},
                                     r.w, r.h);
}

// circularArrow (clockwise true) and leftCircularArrow.
BuiltGeometry build_circular_arrow(const PresetRequest& r, bool clockwise) {
  // With a zero ss, the plain box is returned instead of the arrow.
  if (ss_of(r) == 0) return box_geometry(r);
  const CircularFrame fr = circular_frame(r);
  const ArcBand& band = fr.band;
  // Adjust 1 is the head's angular sweep, adjust 2 the angle where the head sits, and adjust 3 the
  // start angle of the tail.
  const double a_ang = angle_adjust(r, 1);
  const double en_ang = angle_adjust(r, 2);
  const double st_ang = angle_adjust(r, 3);
  const ArrowHeadPoints head = circular_arrow_head(band, en_ang, a_ang);
  // so and si are the tail's outer and inner corners, on the ray at st_ang.
  const Point so = point_in_direction(band.centre, fr.outer.x, fr.outer.y, st_ang);
  const Point si = point_in_direction(band.centre, fr.inner.x, fr.inner.y, st_ang);
  const auto theta_o = [&](Point p) {
    return parameter_angle(p, band.centre, fr.outer.x, fr.outer.y);
  };
  const auto theta_i = [&](Point p) {
    return parameter_angle(p, band.centre, fr.inner.x, fr.inner.y);
  };
  PathBuilder b;
  path_move_to(b, so.x, so.y);
  // mod360 makes both sweeps run the chosen way: with θ(f) = 300 and θ(so) = 30, the outer sweep
  // is 270 clockwise and -90 counter-clockwise.
  const double outer_sweep =
      clockwise ? mod360(theta_o(head.f) - theta_o(so)) : -mod360(theta_o(so) - theta_o(head.f));
  const double inner_sweep =
      clockwise ? -mod360(theta_i(head.e) - theta_i(si)) : mod360(theta_i(si) - theta_i(head.e));
  band_arc(b, band, fr.outer, so, outer_sweep);
  // Goes around the head through g, a, b and e.
  for (Point p : {head.g, head.a, head.b, head.e}) path_line_to(b, p.x, p.y);
  // The inner arc runs from e back toward si with the opposite sign, and path_close joins the end
  // back to so.
  band_arc(b, band, fr.inner, head.e, inner_sweep);
  path_close(b);
  return finish_single_path_geometry(std::move(b.elements), Rect{0, 0, r.w, r.h}, r.w, r.h);
}

BuiltGeometry build_left_right_circular_arrow(const PresetRequest& r) {
  if (ss_of(r) == 0) return box_geometry(r);
  const CircularFrame fr = circular_frame(r);
  const ArcBand& band = fr.band;
  const double a_ang = angle_adjust(r, 1);
  const double en_ang = angle_adjust(r, 2);
  const double st_ang = angle_adjust(r, 3);
  // The start head gets the negated sweep, so its tip points the other way along the band.
  const ArrowHeadPoints h1 = circular_arrow_head(band, st_ang, -a_ang);
  const ArrowHeadPoints h2 = circular_arrow_head(band, en_ang, a_ang);
  const auto theta_o = [&](Point p) {
    return parameter_angle(p, band.centre, fr.outer.x, fr.outer.y);
  };
  const auto theta_i = [&](Point p) {
    return parameter_angle(p, band.centre, fr.inner.x, fr.inner.y);
  };
  PathBuilder b;
  path_move_to(b, h1.f.x, h1.f.y);
  // The outer edge runs from the start head's f to the end head's f; the inner edge then runs back
  // the other way between the two e points.
  band_arc(b, band, fr.outer, h1.f, mod360(theta_o(h2.f) - theta_o(h1.f)));
  for (Point p : {h2.g, h2.a, h2.b, h2.e}) path_line_to(b, p.x, p.y);
  band_arc(b, band, fr.inner, h2.e, -mod360(theta_i(h2.e) - theta_i(h1.e)));
  // The start head's points are taken in reverse order, and path_close returns to its f.
  for (Point p : {h1.b, h1.a, h1.g}) path_line_to(b, p.x, p.y);
  path_close(b);
  return finish_single_path_geometry(std::move(b.elements), Rect{0, 0, r.w, r.h}, r.w, r.h);
}

// The parabolic edge of the ellipse ribbons: through (0, 0), (w/2, dy1), (w, 0).
struct RibbonEdge {
  double dy1 = 0;
  double half = 1e-9;  // w/2, at least 1e-9
  // y(0) = y(2·half) = 0 and y(half) = dy1.
  double y(double x) const {
    const double s = (x - half) / half;
    return dy1 * (1 - s * s);
  }
  double slope(double x) const { return -2 * dy1 * (x - half) / (half * half); }
  // One quadratic from (a, y(a) + k) to (b, y(b) + k) lying on the parabola.
  void draw(PathBuilder& pb, double a, double b, double k) const {
    // The control point lies on the tangent at a, at the middle x. For a parabola the tangents at
    // both ends cross there, so the quadratic follows the curve exactly; k shifts it vertically.
    path_quad_to(pb, (a + b) / 2, y(a) + k + slope(a) * (b - a) / 2, b, y(b) + k);
  }
};

BuiltGeometry build_ellipse_ribbon(const PresetRequest& r, bool mirrored) {
  const double w = r.w;
  const double h = r.h;
  // q1 is the ribbon's vertical offset, and rh the height of each band.
  const double a1 = pinned(r, 0, 0, 100000);
  const double q1 = h * a1 / 100000;
  const double rh = h - q1;
  // a2 is the width of the centre band, from 25% to 75% of w.
  const double a2 = pinned(r, 1, 25000, 75000);
  // dy1, the parabola depth, is at least q1 - rh/2 and at most q1; dy3 is what is left of q1.
  const double dy1 =
      clamp_range(std::fmax(h * max0(adjust_value(r, 2)) / 100000, q1 - rh / 2), 0, q1);
  const double dy3 = q1 - dy1;
  // x2 and x5 are the centre band's ends, symmetric about w/2; x3 and x4 lie w/8 further in.
  const double x2 = (w - w * a2 / 100000) / 2;
  const double x5 = (w + w * a2 / 100000) / 2;
  const double x3 = x2 + w / 8;
  const double x4 = x5 - w / 8;
  const RibbonEdge e{dy1, guarded(w / 2)};
  PathBuilder ends;
  // The first subpath is the left end with its notch at w/8; the one after path_close is the right
  // end.
  path_move_to(ends, 0, 0);
  e.draw(ends, 0, x3, 0);
  path_line_to(ends, x3, e.y(x3) + dy3);
  path_line_to(ends, x2, e.y(x2) + dy3);
  path_line_to(ends, x2, e.y(x2) + rh);
  e.draw(ends, x2, 0, rh);
  path_line_to(ends, w / 8, rh / 2 + e.y(w / 8));
  path_close(ends);
  path_move_to(ends, w, 0);
  path_line_to(ends, w - w / 8, rh / 2 + e.y(w - w / 8));
  path_line_to(ends, w, rh);
  e.draw(ends, w, x5, rh);
  path_line_to(ends, x5, e.y(x5) + dy3);
  path_line_to(ends, x4, e.y(x4) + dy3);
  path_line_to(ends, x4, e.y(x4));
  e.draw(ends, x4, w, 0);
  path_close(ends);
  PathBuilder folds;
  // The folds are triangles between the ends and the band, filled darkenLess.
  const std::array<Point, 3> left{Point{x2, e.y(x2) + dy3}, Point{x3, e.y(x3)},
                                  Point{x3, e.y(x3) + dy3}};
  const std::array<Point, 3> right{Point{x5, e.y(x5) + dy3}, Point{x4, e.y(x4)},
                                   Point{x4, e.y(x4) + dy3}};
  path_polygon(folds, left);
  path_polygon(folds, right);
  PathBuilder band;
  path_move_to(band, x2, e.y(x2) + dy3);
  e.draw(band, x2, x5, dy3);
  path_line_to(band, x5, e.y(x5) + dy3 + rh);
  e.draw(band, x5, x2, dy3 + rh);
  path_close(band);
  BuiltGeometry g;
  g.paths.push_back(stroked_path(std::move(ends)));
  g.paths.push_back(stroked_path(std::move(folds), PathFillMode::darkenLess));
  g.paths.push_back(stroked_path(std::move(band)));
  g.sites = edge_midpoint_sites(w, h);
  // bottom is the band's lower edge at x2; the text rectangle runs from q1 down to it.
  const double bottom = e.y(x2) + dy3 + rh;
  g.text_rect = Rect{x2, q1, x5, bottom};
  if (mirrored) {
    // y becomes h - y, and the text rectangle is mirrored with it.
    const core::Affine flip{1, 0, 0, -1, 0, h};
    for (OutlinePath& p : g.paths) p.elements.transform(flip);
    g.text_rect = Rect{x2, h - bottom, x5, h - q1};
  }
  return g;
}

BuiltGeometry build_gear6(const PresetRequest& r) { return build_gear(r, 6, GEAR6_MAX_LEAN); }
BuiltGeometry build_gear9(const PresetRequest& r) { return build_gear(r, 9, GEAR9_MAX_LEAN); }
BuiltGeometry build_curved_right(const PresetRequest& r) {
  return build_curved_arrow(r, CurvedKind::Right);
}
BuiltGeometry build_curved_left(const PresetRequest& r) {
  return build_curved_arrow(r, CurvedKind::Left);
}
BuiltGeometry build_curved_up(const PresetRequest& r) {
  return build_curved_arrow(r, CurvedKind::Up);
}
BuiltGeometry build_curved_down(const PresetRequest& r) {
  return build_curved_arrow(r, CurvedKind::Down);
}
BuiltGeometry build_circular(const PresetRequest& r) { return build_circular_arrow(r, true); }
BuiltGeometry build_left_circular(const PresetRequest& r) {
  return build_circular_arrow(r, false);
}
// ellipseRibbon is built unflipped and ellipseRibbon2 flipped.
BuiltGeometry build_ribbon_down(const PresetRequest& r) { return build_ellipse_ribbon(r, false); }
BuiltGeometry build_ribbon_up(const PresetRequest& r) { return build_ellipse_ribbon(r, true); }
BuiltGeometry build_left_right_ribbon_preset(const PresetRequest& r) {
  // Passes the raw adjusts; build_left_right_ribbon does its own clamping.
  return build_left_right_ribbon(r.w, r.h, adjust_value(r, 0), adjust_value(r, 1),
                                 adjust_value(r, 2));
}

constexpr NamedBuilder EXTRA_CURVED[] = {
    {"gear6", build_gear6},
    {"gear9", build_gear9},
    {"swooshArrow", build_swoosh_arrow},
    {"curvedRightArrow", build_curved_right},
    {"curvedLeftArrow", build_curved_left},
    {"curvedUpArrow", build_curved_up},
    {"curvedDownArrow", build_curved_down},
    {"circularArrow", build_circular},
    {"leftCircularArrow", build_left_circular},
    {"leftRightCircularArrow", build_left_right_circular_arrow},
    {"ellipseRibbon", build_ribbon_down},
    {"ellipseRibbon2", build_ribbon_up},
    {"leftRightRibbon", build_left_right_ribbon_preset},
};

}  // namespace

// Five points: where the head's base line meets the outer band edge, the two base corners at ±hw
// from hp, the tip, and where the line meets the inner edge.
ArrowHeadPoints circular_arrow_head(const ArcBand& band, double a, double s) {
  const Point c = band.centre;
  const double th = band.thickness;
  const Point hp = point_in_direction(c, max0(band.rx), max0(band.ry), a);
  const Point tip = point_in_direction(c, max0(band.rx), max0(band.ry), a + s);
  const Point d = tip - c;
  const double len = std::hypot(d.x, d.y);
  const Point u = len > 1e-12 ? Point{d.x / len, d.y / len} : Point{1, 0};
  const double hw = band.head_half_width;
  return ArrowHeadPoints{
      line_meets_ellipse(hp, u, c, std::fmax(band.rx + th / 2, 1e-9),
                         std::fmax(band.ry + th / 2, 1e-9), true),
      hp + u * hw,
      tip,
      hp - u * hw,
      line_meets_ellipse(hp, u, c, std::fmax(band.rx - th / 2, 1e-9),
                         std::fmax(band.ry - th / 2, 1e-9), false),
  };
}

BuiltGeometry build_left_right_ribbon(double w, double h, double adj0, double adj1, double adj2) {
  // ss is computed from w and h directly, since no request is passed here.
  const double ss = std::fmin(w, h);
  const double hc = w / 2;
  // a3, at most 33333, sets q, the vertical shift between the left and right bands.
  const double a3 = clamp_range(adj2, 0, 33333);
  const double q = h * a3 / 100000;
  const double rh = h - q;
  // t is the band thickness, at most rh; ly1 and ly2 centre it in the top rh.
  const double t = std::fmin(h * max0(adj0) / 100000, rh);
  const double ly1 = rh / 2 - t / 2;
  const double ly2 = rh / 2 + t / 2;
  const double wd32 = w / 32;
  const double x2 = hc - wd32;
  const double x3 = hc + wd32;
  // x1 is the head length, at most x2 = hc - w/32.
  const double x1 = std::fmin(ss * max0(adj1) / 100000, x2);
  // f is the curl radius at the centre, at most q/4 and w/24.
  const double f = std::fmin(q / 4, w / 24);
  PathBuilder area;
  // area is only filled and outline only stroked, so the fill can be closed while the left band's
  // visible edge stays open.
  path_move_to(area, 0, rh / 2);
  path_line_to(area, x1, 0);
  path_line_to(area, x1, ly1);
  path_line_to(area, hc, ly1);
  path_arc_to(area, wd32, f, 270, 180);
  path_arc_to(area, wd32, f, 270, -180);
  // fmax keeps the return line from rising above the curl when t is small.
  path_line_to(area, hc, std::fmax(ly2, ly1 + 4 * f));
  path_line_to(area, x1, ly2);
  path_line_to(area, x1, rh);
  path_close(area);
  PathBuilder outline;
  path_move_to(outline, x2, ly2);
  for (Point p : {Point{x1, ly2}, Point{x1, rh}, Point{0, rh / 2}, Point{x1, 0}, Point{x1, ly1},
                  Point{hc, ly1}}) {
    path_line_to(outline, p.x, p.y);
  }
  path_arc_to(outline, wd32, f, 270, 180);
  path_arc_to(outline, wd32, f, 270, -90);
  PathBuilder fold;
  path_move_to(fold, x3, ly1 + f);
  path_line_to(fold, x3, ly1 + q);
  path_line_to(fold, hc, ly1 + 4 * f);
  path_arc_to(fold, wd32, f, 90, 180);
  path_arc_to(fold, wd32, f, 90, -90);
  path_close(fold);
  PathBuilder right;
  // The right band repeats the left one's layout, shifted down by q and mirrored across the width.
  path_move_to(right, w, q + rh / 2);
  path_line_to(right, w - x1, h);
  path_line_to(right, w - x1, q + ly2);
  path_line_to(right, hc, q + ly2);
  path_arc_to(right, wd32, f, 90, 90);
  path_line_to(right, x2, q + ly1 - f);
  path_arc_to(right, wd32, f, 180, -90);
  path_line_to(right, w - x1, q + ly1);
  path_line_to(right, w - x1, q);
  path_close(right);
  BuiltGeometry g;
  g.paths.push_back(OutlinePath{std::move(area.elements), false, FillRule::nonzero,
                                PathFillMode::norm});
  g.paths.push_back(stroked_path(std::move(outline), PathFillMode::none));
  g.paths.push_back(stroked_path(std::move(fold), PathFillMode::darkenLess));
  g.paths.push_back(stroked_path(std::move(right)));
  // The sites are the two head tips and the centres of the inner band edges.
  g.sites = {{0, rh / 2}, {hc, q + ly1}, {w, q + rh / 2}, {hc, ly2}};
  // The fmax calls keep the text rectangle from inverting when x1 passes w - x3 or q + ly1 passes
  // ly2.
  g.text_rect = Rect{x1, q + ly1, std::fmax(w - x1, x3), std::fmax(ly2, q + ly1)};
  return g;
}

// Gives no result for names not in EXTRA_CURVED.
std::optional<BuiltGeometry> build_extra_curved(const PresetRequest& r) {
  return build_named(EXTRA_CURVED, r);
}

}  // namespace vantrel::geom
