// The math symbols, transcribed from their published guide formulas, with
// guards against division by zero.
#include <cmath>
#include <initializer_list>
#include <span>
#include <string_view>

#include "preset/families.hpp"
#include "preset/shape_kit.hpp"

namespace vantrel::geom {
namespace {

using core::Point;
using core::Rect;

// max then min, as the published pins.
double pin(double lo, double v, double hi) { return std::fmin(std::fmax(v, lo), hi); }

// Each call adds its own move, lines and close, so repeated calls give separate closed sub-paths
// in one path.
void contour(PathBuilder& b, std::initializer_list<Point> pts) {
  path_polygon(b, std::span<const Point>(pts.begin(), pts.size()));
}

BuiltGeometry one_path(PathBuilder&& b, Rect text_rect, double w, double h) {
  return finish_single_path_geometry(std::move(b.elements), text_rect, w, h);
}

BuiltGeometry math_plus(double w, double h, double adj1) {
  // a1 sets the bar thickness from min(w, h), so both bars are equally thick. The arm reach uses w
  // for the horizontal bar and h for the vertical one.
  const double hc = w / 2, vc = h / 2;
  const double a1 = pin(0, adj1, 73490);
  const double dx1 = w * 73490 / 200000;
  const double dy1 = h * 73490 / 200000;
  const double dx2 = std::fmin(w, h) * a1 / 200000;
  // For w = 200, h = 100 and a1 = 23520: dx1 = 73.49, dy1 = 36.745 and dx2 = 11.76. This gives x1
  // = 26.51, x4 = 173.49, y2 = 38.24 and y3 = 61.76.
  const double x1 = hc - dx1, x2 = hc - dx2, x3 = hc + dx2, x4 = hc + dx1;
  const double y1 = vc - dy1, y2 = vc - dx2, y3 = vc + dx2, y4 = vc + dy1;
  PathBuilder b;
  contour(b, {{x1, y2},
              {x2, y2},
              {x2, y1},
              {x3, y1},
              {x3, y2},
              {x4, y2},
              {x4, y3},
              {x3, y3},
              {x3, y4},
              {x2, y4},
              {x2, y3},
              {x1, y3}});
  return one_path(std::move(b), Rect{x1, y2, x4, y3}, w, h);
}

BuiltGeometry math_minus(double w, double h, double adj1) {
  const double hc = w / 2, vc = h / 2;
  // The upper pin of 100000 lets dy1 reach h/2, so the bar can fill the full height.
  const double a1 = pin(0, adj1, 100000);
  const double dy1 = h * a1 / 200000;
  const double dx1 = w * 73490 / 200000;
  const double y1 = vc - dy1, y2 = vc + dy1, x1 = hc - dx1, x2 = hc + dx1;
  PathBuilder b;
  contour(b, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
  return one_path(std::move(b), Rect{x1, y1, x2, y2}, w, h);
}

BuiltGeometry math_multiply(double w, double h, double adj1) {
  const double hc = w / 2, vc = h / 2;
  const double a1 = pin(0, adj1, 51965);
  const double th = std::fmin(w, h) * a1 / 100000;
  // The arms run along the box diagonal at angle a. ta is floored at 1e-9 so that xfe stays finite
  // when h = 0.
  const double a = std::atan2(h, w);
  const double sa = std::sin(a);
  const double ca = std::cos(a);
  const double ta = std::fmax(std::tan(a), 1e-9);
  const double dl = std::hypot(w, h);
  // lm is the diagonal length left after rw. (xm, ym) lies halfway along it, on the centre line of
  // the upper-left arm, and dxam/dyam step half the thickness across that arm.
  const double rw = dl * 51965 / 100000;
  const double lm = dl - rw;
  const double xm = ca * lm / 2;
  const double ym = sa * lm / 2;
  const double dxam = sa * th / 2;
  const double dyam = ca * th / 2;
  const double xa = xm - dxam, ya = ym + dyam;
  const double xb = xm + dxam, yb = ym - dyam;
  // Point c is where the line from b, at slope ta, meets x = hc. Point l is where the line from a
  // meets y = vc. For w = h = 100 and a1 = 23520: a = (15.70, 32.34), b = (32.34, 15.70) and yc =
  // xl ≈ 33.36.
  const double ybc = (hc - xb) * ta;
  const double yc = ybc + yb;
  const double xd = w - xb, xe = w - xa;
  const double xfe = (vc - ya) / ta;
  const double xf = xe - xfe, xl = xa + xfe;
  // Every other vertex mirrors these through w - x or h - y, giving the 12-point cross.
  const double yg = h - ya, yh = h - yb, yi = h - yc;
  PathBuilder b;
  contour(b, {{xa, ya},
              {xb, yb},
              {hc, yc},
              {xd, yb},
              {xe, ya},
              {xf, vc},
              {xe, yg},
              {xd, yh},
              {hc, yi},
              {xb, yh},
              {xa, yg},
              {xl, vc}});
  return one_path(std::move(b), Rect{xa, yb, xe, yh}, w, h);
}

BuiltGeometry math_divide(double w, double h, double adj1, double adj2, double adj3) {
  const double hc = w / 2, vc = h / 2;
  // a1 is the bar thickness, a3 the dot radius and a2 the gap between dot and bar, all in 1/100000
  // of h.
  const double a1 = pin(1000, adj1, 36745);
  const double ma3h = (73490 - a1) / 4;
  // ma3w caps the radius at 36745/100000 of the width. h is floored to avoid dividing by zero.
  const double ma3w = 36745 * w / std::fmax(h, 1e-9);
  const double max_adj3 = std::fmin(ma3h, ma3w);
  const double a3 = std::fmin(std::fmax(adj3, 1000), std::fmax(max_adj3, 1000));
  // a2's ceiling leaves room for two gaps, four radii and the bar within 73490. For a1 = 23520 and
  // a3 = 11760, a2 may be at most 73490 - 47040 - 23520 = 2930.
  const double max_adj2 = 73490 - 4 * a3 - a1;
  const double a2 = pin(0, adj2, max_adj2);
  const double dy1 = h * a1 / 200000;
  const double yg = h * a2 / 100000;
  const double rad = h * a3 / 100000;
  const double dx1 = w * 73490 / 200000;
  const double y3 = vc - dy1, y4 = vc + dy1;
  // y1 is the top of the upper dot, which is centred at y1 + rad = y3 - yg - rad. The lower dot
  // mirrors it through y5 = h - y1.
  const double y2 = y3 - (yg + rad);
  const double y1 = y2 - rad;
  const double y5 = h - y1;
  const double x1 = hc - dx1, x3 = hc + dx1;
  PathBuilder b;
  path_ellipse(b, hc, y1 + rad, rad, rad);
  path_ellipse(b, hc, y5 - rad, rad, rad);
  contour(b, {{x1, y3}, {x3, y3}, {x3, y4}, {x1, y4}});
  return one_path(std::move(b), Rect{x1, y3, x3, y4}, w, h);
}

BuiltGeometry math_equal(double w, double h, double adj1, double adj2) {
  const double hc = w / 2, vc = h / 2;
  const double a1 = pin(0, adj1, 36745);
  // The gap's ceiling, 100000 - 2·a1, keeps both bars and the gap within the height. For h = 100,
  // a1 = 23520 and a2 = 11760, the bars span 20.6 to 44.12 and 55.88 to 79.4.
  const double a2 = pin(0, adj2, 100000 - 2 * a1);
  const double dy1 = h * a1 / 100000;
  const double dy2 = h * a2 / 200000;
  const double dx1 = w * 73490 / 200000;
  const double y2 = vc - dy2, y3 = vc + dy2, y1 = y2 - dy1, y4 = y3 + dy1;
  const double x1 = hc - dx1, x2 = hc + dx1;
  PathBuilder b;
  contour(b, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
  contour(b, {{x1, y3}, {x2, y3}, {x2, y4}, {x1, y4}});
  return one_path(std::move(b), Rect{x1, y1, x2, y4}, w, h);
}

BuiltGeometry math_not_equal(double w, double h, double adj1, double adj2, double adj3) {
  const double hc = w / 2, vc = h / 2;
  const double a1 = pin(0, adj1, 50000);
  // In 1/60000 degree, the pin keeps the slash angle between 70 and 110 degrees. cadj2 is its tilt
  // from vertical.
  const double cr_ang = pin(4200000, adj2, 6600000);
  const double a3 = pin(0, adj3, 100000 - 2 * a1);
  const double dy1 = h * a1 / 100000;
  const double dy2 = h * a3 / 200000;
  const double dx1 = w * 73490 / 200000;
  const double x1 = hc - dx1, x8 = hc + dx1;
  const double y2 = vc - dy2, y3 = vc + dy2, y1 = y2 - dy1, y4 = y3 + dy1;
  // xadj2 is the slash's horizontal run over half the height. bhw is its horizontal band width:
  // the bar thickness dy1 scaled by len/hd2. h/2 is floored so the divisions stay finite.
  const double hd2 = std::fmax(h / 2, 1e-9);
  const double cadj2 = cr_ang - 5400000;
  const double xadj2 = hd2 * std::tan(cadj2 / 60000 * DEGREES_TO_RADIANS);
  const double len = std::hypot(xadj2, hd2);
  const double bhw = len * dy1 / hd2;
  const double x7 = hc + xadj2 - bhw / 2;
  // x3 to x7 are the slash's left edge where it crosses y4, y3, y2, y1 and 0, moving back by
  // xadj2/hd2 per unit of y.
  const double x6 = x7 - xadj2 * y1 / hd2;
  const double x5 = x7 - xadj2 * y2 / hd2;
  const double x4 = x7 - xadj2 * y3 / hd2;
  const double x3 = x7 - xadj2 * y4 / hd2;
  const double rx7 = x7 + bhw, rx6 = x6 + bhw, rx5 = x5 + bhw, rx4 = x4 + bhw, rx3 = x3 + bhw;
  const double dx7 = dy1 * hd2 / len;
  // The slash ends are cut square to its direction. At exactly 90 degrees, cadj2 = 0, dx7 = dy1 =
  // bhw and dy3 = 0, so the top end runs flat from (x7, 0) to (rx7, 0).
  const double rx = cadj2 > 0 ? x7 + dx7 : rx7;
  const double lx = cadj2 > 0 ? x7 : rx7 - dx7;
  const double dy3 = dy1 * xadj2 / len;
  const double ry = cadj2 > 0 ? dy3 : 0;
  const double ly = cadj2 > 0 ? 0 : -dy3;
  // The bottom end points mirror the top ones through (w - x, h - y).
  const double dlx = w - rx, drx = w - lx, dly = h - ry, dry = h - ly;
  PathBuilder b;
  contour(b, {{x1, y1},  {x6, y1},  {lx, ly}, {rx, ry}, {rx6, y1}, {x8, y1},   {x8, y2},
              {rx5, y2}, {rx4, y3}, {x8, y3}, {x8, y4}, {rx3, y4}, {drx, dry}, {dlx, dly},
              {x3, y4},  {x1, y4},  {x1, y3}, {x4, y3}, {x5, y2},  {x1, y2}});
  return one_path(std::move(b), Rect{x1, y1, x8, y4}, w, h);
}

}  // namespace

BuiltGeometry build_math_shape(std::string_view name, double w, double h, double adj1, double adj2,
                               double adj3) {
  if (name == "mathPlus") return math_plus(w, h, adj1);
  if (name == "mathMinus") return math_minus(w, h, adj1);
  if (name == "mathEqual") return math_equal(w, h, adj1, adj2);
  if (name == "mathDivide") return math_divide(w, h, adj1, adj2, adj3);
  if (name == "mathNotEqual") return math_not_equal(w, h, adj1, adj2, adj3);
  // Any name not matched above, mathMultiply or not, builds the multiply sign.
  return math_multiply(w, h, adj1);
}

}  // namespace vantrel::geom
