// The simplified ribbons (straight-edged ends, folds and band) and scrolls
// (body with rolls drawn as ellipses).
#include <cmath>
#include <initializer_list>
#include <span>

#include "preset/families.hpp"
#include "preset/shape_kit.hpp"

namespace vantrel::geom {
namespace {

using core::Point;

// Adds the listed points to b as one polygon sub-path. The span views the initializer list's
// backing array, which lives only until this call returns, so path_polygon must not keep the span.
void contour(PathBuilder& b, std::initializer_list<Point> pts) {
  path_polygon(b, std::span<const Point>(pts.begin(), pts.size()));
}

}  // namespace

// adj1 sets the fold depth y2 as a fraction of h, and adj2 sets the band width as a fraction of w.
// For example, w=200, h=100, adj1=16667 and adj2=50000 give y2≈16.7, x2=50, x9=150 and e=12.5. The
// band then spans x 50..150, and each end reaches 12.5 under the band.
BuiltGeometry build_ribbon(bool up, double w, double h, double adj1, double adj2) {
  // fmax returns its non-NaN argument, so a NaN adj1 becomes 0 here rather than spreading into the
  // geometry.
  const double a1 = std::fmin(std::fmax(adj1, 0), 33333);
  const double a2 = std::fmin(std::fmax(adj2, 25000), 75000);
  const double y2 = h * a1 / 100000;
  const double x2 = (w - w * a2 / 100000) / 2;
  const double x9 = w - x2;
  const double e = w / 16;
  PathBuilder ends;
  PathBuilder folds;
  PathBuilder band;
  // Up puts the band at the top (y 0..h-y2) and drops the ends to y2..h. The fifth point of each
  // end, at w/8 in from the side, cuts the notch.
  if (up) {
    contour(ends, {{0, y2}, {x2 + e, y2}, {x2 + e, h}, {0, h}, {w / 8, (h + y2) / 2}});
    contour(ends, {{w, y2}, {x9 - e, y2}, {x9 - e, h}, {w, h}, {w - w / 8, (h + y2) / 2}});
    contour(folds, {{x2, h - y2}, {x2 + e, h - y2}, {x2 + e, h}});
    contour(folds, {{x9, h - y2}, {x9 - e, h - y2}, {x9 - e, h}});
    contour(band, {{x2, 0}, {x9, 0}, {x9, h - y2}, {x2, h - y2}});
  } else {
    // This mirrors the up case vertically: the band sits at the bottom and the ends at the top.
    contour(ends, {{0, 0}, {x2 + e, 0}, {x2 + e, h - y2}, {0, h - y2}, {w / 8, (h - y2) / 2}});
    contour(ends, {{w, 0}, {x9 - e, 0}, {x9 - e, h - y2}, {w, h - y2}, {w - w / 8, (h - y2) / 2}});
    contour(folds, {{x2, y2}, {x2 + e, y2}, {x2 + e, 0}});
    contour(folds, {{x9, y2}, {x9 - e, y2}, {x9 - e, 0}});
    contour(band, {{x2, y2}, {x9, y2}, {x9, h}, {x2, h}});
  }
  // The sub-paths are pushed in drawing order, so the darker folds paint over the ends, and the
  // band paints over both.
  BuiltGeometry g;
  g.paths.push_back(stroked_path(std::move(ends)));
  g.paths.push_back(stroked_path(std::move(folds), PathFillMode::darkenLess));
  g.paths.push_back(stroked_path(std::move(band)));
  g.sites = edge_midpoint_sites(w, h);
  // The text rectangle is the band's own box in either orientation.
  g.text_rect = up ? core::Rect{x2, 0, x9, h - y2} : core::Rect{x2, y2, x9, h};
  return g;
}

// ch is the roll diameter, capped at a quarter of the shorter side by the 25000 clamp. For
// example, w=200, h=100 and adj1=12500 give ch=12.5, ch2=6.25 and ch4=3.125.
BuiltGeometry build_scroll(bool vertical, double w, double h, double adj1) {
  const double a = std::fmin(std::fmax(adj1, 0), 25000);
  const double ch = std::fmin(w, h) * a / 100000;
  const double ch2 = ch / 2;
  const double ch4 = ch / 4;
  PathBuilder body;
  PathBuilder roll_ends;
  core::Rect text;
  if (vertical) {
    contour(body, {{ch2, ch}, {w - ch2, ch}, {w - ch2, h - ch2}, {ch2, h - ch2}});
    // The top roll's ellipse shares the body's sub-path, while the small curls go into roll_ends,
    // which is drawn after it with a darker fill.
    path_ellipse(body, w / 2, ch2, w / 2, ch2);
    path_ellipse(roll_ends, ch2, h - ch2, ch2, ch2);
    path_ellipse(roll_ends, w - ch, ch2, ch4, ch4);
    text = {ch2, ch, w - ch2, h - ch2};
  } else {
    contour(body, {{ch, ch2}, {w - ch2, ch2}, {w - ch2, h - ch2}, {ch, h - ch2}});
    path_ellipse(body, ch2, h / 2, ch2, h / 2);
    path_ellipse(roll_ends, w - ch2, ch2, ch2, ch2);
    path_ellipse(roll_ends, ch2, h - ch, ch4, ch4);
    text = {ch, ch2, w - ch2, h - ch2};
  }
  BuiltGeometry g;
  g.paths.push_back(stroked_path(std::move(body)));
  g.paths.push_back(stroked_path(std::move(roll_ends), PathFillMode::darkenLess));
  g.sites = edge_midpoint_sites(w, h);
  g.text_rect = text;
  return g;
}

}  // namespace vantrel::geom
