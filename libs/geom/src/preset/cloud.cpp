// cloud and cloudCallout: the published cloud outline built on a 43200 grid
// and scaled to the box; the cloud's inner arcs, or the callout's bubbles.
#include <array>
#include <cmath>
#include <string_view>

#include "preset/families.hpp"
#include "preset/shape_kit.hpp"

namespace vantrel::geom {
namespace {

// The outline and inner arcs are given in units of this grid and scaled to the box at the end; the
// text rectangle instead uses fractions of w and h over 21600.
constexpr double CLOUD_GRID = 43200;

struct CloudArc {
  // wr and hr are radii in grid units; cloud_arc divides the angles by 60000 to get degrees.
  double wr, hr, st_ang, sw_ang;  // angles in 1/60000 degree
};

// Drawn in order from the start point (3900, 14370), each arc continuing from where the previous
// one ended.
constexpr CloudArc OUTLINE[] = {
    {6753, 9190, -11429249, 7426832}, {5333, 7267, -8646143, 5396714},
    {4365, 5945, -8748475, 5983381},  {4857, 6595, -7859164, 7034504},
    {5333, 7273, -4722533, 6541615},  {6775, 9220, -2776035, 7816140},
    {5785, 7867, 37501, 6842000},     {6752, 9215, 1347096, 6910353},
    {7720, 10543, 3974558, 4542661},  {4360, 5918, -16496525, 8804134},
    {4345, 5945, -14809710, 9151131},
};

struct InnerArc {
  double x, y;
  CloudArc arc;
};

// Each entry starts its own subpath at (x, y), so the inner arcs are separate open strokes.
constexpr InnerArc INNER[] = {
    {4693, 26177, {4345, 5945, 5204520, 1585770}},   {6928, 34899, {4360, 5918, 4416628, 686848}},
    {16478, 39090, {6752, 9215, 8257449, 844866}},   {28827, 34751, {6752, 9215, 387196, 959901}},
    {34129, 22954, {5785, 7867, -4217541, 4255042}}, {41798, 15354, {5333, 7273, 1819082, 1665090}},
    {38324, 5426, {4857, 6595, -824660, 891534}},    {29078, 3952, {4857, 6595, -8950887, 1091722}},
    {22141, 4720, {4365, 5945, -9809656, 1061181}},  {14000, 5192, {6753, 9190, -4002417, 739161}},
    {4127, 15789, {6753, 9190, 9459261, 711490}},
};

void cloud_arc(PathBuilder& b, const CloudArc& a) {
  path_arc_to_visual(b, a.wr, a.hr, a.st_ang / 60000, a.sw_ang / 60000);
}

core::Path scaled_to_box(PathBuilder&& b, double w, double h) {
  // Scales x and y separately, so the cloud stretches with the box's aspect ratio.
  b.elements.transform(core::Affine::scale(w / CLOUD_GRID, h / CLOUD_GRID));
  return std::move(b.elements);
}

}  // namespace

BuiltGeometry build_cloud_shapes(std::string_view name, double w, double h, double adj1,
                                 double adj2) {
  const double hc = w / 2;
  const double vc = h / 2;
  PathBuilder outline;
  path_move_to(outline, 3900, 14370);
  for (const CloudArc& a : OUTLINE) cloud_arc(outline, a);
  path_close(outline);
  BuiltGeometry g = finish_single_path_geometry(
      scaled_to_box(std::move(outline), w, h),
      core::Rect{2977 * w / 21600, 3262 * h / 21600, 17087 * w / 21600, 17337 * h / 21600}, w, h);
  // Any name other than cloud gets the callout's bubbles.
  if (name == "cloud") {
    PathBuilder inner;
    for (const InnerArc& a : INNER) {
      path_move_to(inner, a.x, a.y);
      cloud_arc(inner, a.arc);
    }
    g.paths.push_back(OutlinePath{scaled_to_box(std::move(inner), w, h), true, FillRule::nonzero,
                                  PathFillMode::none});
    return g;
  }
  // The adjusts place the tip relative to the box centre as fractions of 100000 of w and h; both 0
  // put it at the centre.
  const core::Point tip{w * adj1 / 100000 + hc, h * adj2 / 100000 + vc};
  const core::Point d{tip.x - hc, tip.y - vc};
  constexpr std::array<std::array<double, 2>, 3> BUBBLES = {
      {{0.55, 0.06}, {0.75, 0.045}, {0.95, 0.03}}};
  PathBuilder bubbles;
  // Bubbles lie at 55%, 75% and 95% of the way from centre to tip, each smaller than the last.
  for (const auto& [t, f] : BUBBLES) {
    const core::Point c{hc + t * d.x, vc + t * d.y};
    // A bubble is dropped when its centre falls in the middle 80% of the box, except the one at t
    // 0.95, which is always drawn. With the tip at the centre, only that bubble remains.
    const bool hidden =
        0.1 * w < c.x && c.x < 0.9 * w && 0.1 * h < c.y && c.y < 0.9 * h && t <= 0.9;
    if (!hidden) path_ellipse(bubbles, c.x, c.y, f * w, f * h);
  }
  g.paths.push_back(stroked_path(std::move(bubbles)));
  g.handles.push_back(tip_handle(tip, w, h));
  return g;
}

}  // namespace vantrel::geom
