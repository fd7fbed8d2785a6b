// The warp map: lines of laid-out text assigned to measured guides in order,
// each line carried either along one guide (or an offset copy of it, when
// several lines stack on it) or through the band between a pair of guides;
// and one point of a line mapped through it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "vantrel/geom/text_warp.hpp"

namespace vantrel::geom {
namespace {

using core::Point;

// Bounds of the map's magnification.
constexpr double MIN_MAGNIFICATION = 1.0;
// The final magnification is clamped to [MIN_MAGNIFICATION, MAX_MAGNIFICATION], and any non-finite
// value becomes the minimum.
constexpr double MAX_MAGNIFICATION = 10'000.0;

// Guide of line k of n over g guides: the largest g with ceil(n g / G) <= k.
std::size_t guide_of_line(std::size_t k, std::size_t n, std::size_t guide_count) {
  std::size_t best = 0;
  for (std::size_t g = 0; g < guide_count; ++g) {
    const double first = std::ceil(static_cast<double>(n) * static_cast<double>(g) / static_cast<double>(guide_count));
    if (first <= static_cast<double>(k)) best = g;
  }
  return best;
}

// present stays false until an inked line lands on the guide, and a band without it is skipped in
// every later step.
struct Band {
  bool present = false;
  double top = 0, bottom = 0;
};

// What a single guide decides once for all its lines: the scale of its
// lines and the height they stack from.
struct SingleLayout {
  // scale is below 1 only when the guide is shorter than the widest line, so lines are shrunk but
  // never enlarged. The anchor line sits on the guide itself, and every other line is offset by
  // its distance from that line.
  double scale = 1;
  std::optional<double> anchor;
};

// Example: a guide 300 long with a widest line of 400 gives a scale of 0.75. With no lines the
// scale stays 1 and there is no anchor, so each line then falls back to its own reference height.
SingleLayout single_layout(const MeasuredSingle& guide, const std::vector<WarpTextLine>& lines) {
  SingleLayout out;
  double widest = 0;
  for (const WarpTextLine& line : lines) widest = std::fmax(widest, line.right - line.left);
  const double t = guide.path.total_length();
  if (t < widest && widest > 1e-9) out.scale = t / widest;
  if (lines.empty()) return out;
  switch (guide.role) {
    case GuideRole::Upper: out.anchor = lines.back().reference_y; break;
    case GuideRole::Lower: out.anchor = lines.front().reference_y; break;
    case GuideRole::Middle: out.anchor = (lines.front().reference_y + lines.back().reference_y) / 2; break;
  }
  return out;
}

}  // namespace

// Keeps the lines' order. Only the shorter of the two spans is walked.
std::vector<WarpTextLine> lines_of_guide(std::span<const std::size_t> assignment, std::size_t guide,
                                         std::span<const WarpTextLine> lines) {
  std::vector<WarpTextLine> out;
  const std::size_t n = std::min(assignment.size(), lines.size());
  for (std::size_t k = 0; k < n; ++k)
    if (assignment[k] == guide) out.push_back(lines[k]);
  return out;
}

// A null guide set still counts as one guide, so every line lands on guide 0 and becomes a
// BetweenGuides entry with no pair and a unit band.
TextWarpMap build_text_warp_map(const MeasuredGuides& guides, std::span<const WarpTextLine> lines,
                                const core::Rect& box, std::uint64_t point_allowance) {
  TextWarpMap map;
  map.guides = guides;
  const std::size_t guide_total = guides ? guides->size() : 0;
  const std::size_t g_count = std::max<std::size_t>(guide_total, 1);
  const std::size_t n = lines.size();

  std::vector<std::size_t> assignment(n);
  for (std::size_t k = 0; k < n; ++k) assignment[k] = guide_of_line(k, n, g_count);

  // Horizontal centre of the ink.
  double ink_x0 = INFINITY, ink_x1 = -INFINITY;
  for (const WarpTextLine& line : lines) {
    if (!line.has_ink) continue;
    ink_x0 = std::fmin(ink_x0, line.ink.x0);
    ink_x1 = std::fmax(ink_x1, line.ink.x1);
  }
  const double centre = ink_x0 <= ink_x1 ? (ink_x0 + ink_x1) / 2 : 0.0;

  // Bands: every inked guide gets the tallest band's height about its own middle.
  std::vector<Band> bands(g_count);
  for (std::size_t k = 0; k < n; ++k) {
    if (!lines[k].has_ink) continue;
    Band& b = bands[assignment[k]];
    b.top = b.present ? std::fmin(b.top, lines[k].ink.y0) : lines[k].ink.y0;
    b.bottom = b.present ? std::fmax(b.bottom, lines[k].ink.y1) : lines[k].ink.y1;
    b.present = true;
  }
  double tallest = 0;
  for (const Band& b : bands)
    if (b.present) tallest = std::fmax(tallest, b.bottom - b.top);
  for (Band& b : bands) {
    if (!b.present) continue;
    const double middle = (b.top + b.bottom) / 2;
    b.top = middle - tallest / 2;
    b.bottom = middle + tallest / 2;
  }

  // Horizontal factor of the pairs and vertical stretch of their bands.
  double factor = 1;
  bool has_factor = false;
  double stretch = 1;
  for (std::size_t g = 0; g < guide_total; ++g) {
    const auto* pair = std::get_if<MeasuredPair>(&(*guides)[g]);
    if (!pair) continue;
    double half = 0;
    for (std::size_t k = 0; k < n; ++k)
      if (assignment[k] == g && lines[k].has_ink)
        half = std::fmax(half, std::fmax(std::fabs(lines[k].ink.x0 - centre), std::fabs(lines[k].ink.x1 - centre)));
    if (half > 1e-9) {
      const double f = (pair->top.total_length() + pair->bottom.total_length()) / 2 / (2 * half);
      factor = has_factor ? std::fmin(factor, f) : f;
      has_factor = true;
    }
    if (bands[g].present && tallest > 1e-9) {
      double widest = 0;
      // The gap is sampled at five equal fractions along both guides.
      for (const double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const Point p = point_on_measured_path(pair->top, f * pair->top.total_length()).first;
        const Point q = point_on_measured_path(pair->bottom, f * pair->bottom.total_length()).first;
        widest = std::fmax(widest, core::distance(p, q));
      }
      stretch = std::fmax(stretch, widest / tallest);
    }
  }
  const double magnification = std::fmax(stretch, factor);
  map.magnification = std::isfinite(magnification)
                          ? std::clamp(magnification, MIN_MAGNIFICATION, MAX_MAGNIFICATION)
                          : MIN_MAGNIFICATION;

  // What each single guide decides for all its lines.
  std::vector<SingleLayout> singles(g_count);
  for (std::size_t g = 0; g < guide_total; ++g)
    if (const auto* s = std::get_if<MeasuredSingle>(&(*guides)[g]))
      singles[g] = single_layout(*s, lines_of_guide(assignment, g, lines));

  // The allowance is a budget of points for offset copies. A copy is made only while the source
  // guide's point count fits what remains and fewer than MAX_WARP_OFFSET_PATHS exist. Each copy's
  // own point count is then taken off the budget. Otherwise the line runs on the guide itself.
  std::uint64_t allowance = point_allowance;
  map.lines.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    const WarpTextLine& line = lines[k];
    const std::size_t g = assignment[k];
    const auto* single = g < guide_total ? std::get_if<MeasuredSingle>(&(*guides)[g]) : nullptr;
    if (!single) {
      const auto* pair = g < guide_total ? std::get_if<MeasuredPair>(&(*guides)[g]) : nullptr;
      const double mean = pair ? (pair->top.total_length() + pair->bottom.total_length()) / 2 : 0.0;
      // A guide whose lines have no ink uses the band 0..1.
      const Band band = bands[g].present ? bands[g] : Band{true, 0, 1};
      map.lines.emplace_back(BetweenGuides{g, centre, factor, mean, band.top, band.bottom});
      continue;
    }
    const double scale = singles[g].scale;
    const double anchor = singles[g].anchor.value_or(line.reference_y);
    const double offset = (anchor - line.reference_y) * scale;
    double t = single->path.total_length();
    std::optional<std::size_t> offset_index;
    const std::uint64_t points = single->path.points.size();
    if (std::isfinite(offset) && std::fabs(offset) > 1e-6 && map.offset_paths.size() < MAX_WARP_OFFSET_PATHS &&
        points <= allowance) {
      map.offset_paths.push_back(offset_measured_path(single->path, offset));
      allowance -= map.offset_paths.back().points.size();
      offset_index = map.offset_paths.size() - 1;
      t = map.offset_paths.back().total_length();
    }
    // The line keeps its ratio of left to right margin inside the box along the guide. Example: a
    // box of 0..100 and a line of 20..70 give q=0.4. With a guide length of 300 and scale 1, start
    // = (300 - 50)·0.4 = 100.
    const double m1 = std::fmax(line.left - box.x0, 0.0);
    const double m2 = std::fmax(box.x1 - line.right, 0.0);
    const double q = m1 + m2 > 1e-9 ? m1 / (m1 + m2) : 0.5;
    const double start = (t - std::fmax(line.right - line.left, 0.0) * scale) * q;
    if (offset_index)
      map.lines.emplace_back(AlongOffset{*offset_index, g, line.left, start, scale, line.reference_y});
    else
      map.lines.emplace_back(AlongGuide{g, line.left, start, scale, line.reference_y});
  }
  return map;
}

// An out-of-range line or a null guide set returns the point unchanged.
core::Point warp_point(const TextWarpMap& map, std::size_t line, double x, double y) {
  if (line >= map.lines.size() || !map.guides) return {x, y};
  const std::vector<MeasuredGuide>& guides = *map.guides;
  Point result{x, y};
  const LineWarp& warp = map.lines[line];
  if (const auto* between = std::get_if<BetweenGuides>(&warp)) {
    if (between->guide >= guides.size()) return {x, y};
    const auto* pair = std::get_if<MeasuredPair>(&guides[between->guide]);
    if (!pair) return {x, y};
    // x is turned into a fraction along both guides, with the ink centre at 0.5. y becomes a
    // fraction of the band, and the result is interpolated between the two guide points.
    const double f = between->mean_length > 1e-9
                         ? between->length_per_unit * (x - between->centre_x) / between->mean_length + 0.5
                         : 0.5;
    const Point p = point_on_measured_path(pair->top, f * pair->top.total_length()).first;
    const Point q = point_on_measured_path(pair->bottom, f * pair->bottom.total_length()).first;
    const double height = between->band_bottom - between->band_top;
    const double v = height > 1e-9 ? (y - between->band_top) / height : 0.5;
    result = p + (q - p) * v;
  } else {
    const MeasuredPath* path = nullptr;
    std::size_t guide = 0;
    double line_left = 0, start = 0, scale = 1, reference = 0;
    if (const auto* along = std::get_if<AlongOffset>(&warp)) {
      // An offset index that is out of range falls back to the guide's own path below.
      if (along->offset < map.offset_paths.size()) path = &map.offset_paths[along->offset];
      guide = along->guide;
      line_left = along->line_left;
      start = along->start_length;
      scale = along->scale;
      reference = along->reference_y;
    } else {
      const auto& on = std::get<AlongGuide>(warp);
      guide = on.guide;
      line_left = on.line_left;
      start = on.start_length;
      scale = on.scale;
      reference = on.reference_y;
    }
    if (!path) {
      if (guide >= guides.size()) return {x, y};
      const auto* single = std::get_if<MeasuredSingle>(&guides[guide]);
      if (!single) return {x, y};
      path = &single->path;
    }
    // x becomes an arc length along the path, and the distance from the reference line is applied
    // at right angles to the direction. Example: with direction (1, 0) and scale 1, a point 5
    // above the reference (y = ref - 5) ends up at m.y - 5.
    const auto [m, dir] = point_on_measured_path(*path, start + (x - line_left) * scale);
    const double d = (reference - y) * scale;
    result = Point{m.x + dir.y * d, m.y - dir.x * d};
  }
  // A non-finite result falls back to the unwarped point.
  if (!std::isfinite(result.x) || !std::isfinite(result.y)) return {x, y};
  return result;
}

}  // namespace vantrel::geom
