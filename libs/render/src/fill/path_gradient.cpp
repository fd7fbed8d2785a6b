// The cell-grid path gradient: grid size, outline thinning, cell values, the
// colour ramp and the image paint.
#include "fill/path_gradient.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "fill/mapped_box.hpp"
#include "fill/paint_color.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/render/limits.hpp"

namespace vantrel::render {
namespace {

// Rounds a fractional cell count up and clamps it to 1..PATH_GRADIENT_MAX_GRID_SIDE, so 0.2 cells
// still gives one.
std::uint32_t grid_side(double cells) {
  const auto n = core::saturating_cast<std::uint32_t>(std::ceil(cells));
  return std::clamp<std::uint32_t>(n, 1, PATH_GRADIENT_MAX_GRID_SIDE);
}

std::uint64_t segment_count(const std::vector<geom::Polyline>& polylines) {
  std::uint64_t n = 0;
  for (const geom::Polyline& p : polylines) n += p.empty() ? 0 : p.size() - 1;
  return n;
}

// Appends the unthinned polyline's last point when the thinned one stops short of it.
void keep_last_point(geom::Polyline& kept, const geom::Polyline& original) {
  if (!original.empty() && !kept.empty() && !(kept.back() == original.back())) kept.push_back(original.back());
}

struct Segment {
  core::Point a;
  core::Point e;  // b - a
};

// The largest ray parameter q > 0 at which O + q P crosses a segment; 0
// when none does.
double farthest_crossing(const std::vector<Segment>& segments, core::Point origin, core::Point p) {
  // Solves origin + q p = a + u e by 2D cross products and skips near-parallel segments; u in 0..1
  // puts the hit on the segment. Origin (0,0), p (1,0) and a segment from (2,-1) to (2,1) give q 2
  // and u 0.5. The largest q is the outermost crossing.
  double best = 0;
  for (const Segment& s : segments) {
    const double d = s.e.y * p.x - s.e.x * p.y;
    if (std::fabs(d) < 1e-12) continue;
    const core::Point o = s.a - origin;
    const double q = (o.x * s.e.y - o.y * s.e.x) / d;
    const double u = (o.x * p.y - o.y * p.x) / d;
    if (q > 1e-9 && u >= -1e-9 && u <= 1.000000001 && q > best) best = q;
  }
  return best;
}

struct FocusBox {
  core::Point t0, t1;
  core::Point center;
  double width = 0, height = 0;
};

// Insets are clamped to 0..1. Crossed or NaN corners collapse both axes to their midpoint: left
// and right 0.7 on width 100 give 70 and 30, and both become 50.
FocusBox focus_box(const core::Rect& r, const model::RelativeRect& f) {
  const double w = r.width(), h = r.height();
  FocusBox box;
  box.t0 = {r.x0 + clamp01(f.left) * w, r.y0 + clamp01(f.top) * h};
  box.t1 = {r.x1 - clamp01(f.right) * w, r.y1 - clamp01(f.bottom) * h};
  if (!(box.t0.x <= box.t1.x && box.t0.y <= box.t1.y)) {
    const core::Point mid = (box.t0 + box.t1) * 0.5;
    box.t0 = box.t1 = mid;
  }
  box.center = (box.t0 + box.t1) * 0.5;
  box.width = box.t1.x - box.t0.x;
  box.height = box.t1.y - box.t0.y;
  return box;
}

// Returns zero inside the box, which is half-open on its far edges. Otherwise it returns the
// sample's progress from the box edge to the outline, along the ray from the box centre.
double outline_value(const std::vector<Segment>& segments, const FocusBox& box, core::Point sample) {
  const bool collapsed = !(box.width > 1e-9) || !(box.height > 1e-9);
  if (!collapsed && box.t0.x <= sample.x && sample.x < box.t1.x && box.t0.y <= sample.y && sample.y < box.t1.y)
    return 0;
  const core::Point p = sample - box.center;
  if (std::hypot(p.x, p.y) < 1e-9) return collapsed ? 0.0 : 1.0;
  const double q = farthest_crossing(segments, box.center, p);
  // e is 1 / q, the sample's share of the way from the centre to the outline. No crossing, or a
  // sample beyond the outline, gives 1.
  const double e = q > 0 ? clamp01(1 / q) : 1.0;
  if (collapsed) return e;
  if (p.x * p.x + p.y * p.y == 0 || e <= 0) return 1;
  const double inf = std::numeric_limits<double>::infinity();
  const double sx = std::fabs(p.x) <= 1e-12 ? inf : box.width / 2 / std::fabs(p.x);
  const double sy = std::fabs(p.y) <= 1e-12 ? inf : box.height / 2 / std::fabs(p.y);
  // s is where the ray leaves the box as a fraction of p, capped at 1. The value (1 - s) / (q - s)
  // maps the box edge to 0 and the outline to 1: half-width 1, sample 1.5 and outline 3 along x
  // give s 0.667, q 2 and 0.25.
  const double s = std::fmin(std::fmin(sx, sy), 1.0);
  return clamp01((1 - s) / std::fmax(1 / e - s, 1e-9));
}

// On each axis, takes the distance past the box edge over the gap from that edge to the rectangle
// edge, and the larger axis wins. Rect x 0..100, box x 40..60 and sample x 20 give 20 / 40 = 0.5.
double rect_value(const core::Rect& r, const FocusBox& box, core::Point sample) {
  const auto axis = [](double v, double lo, double t0, double t1, double hi) {
    if (v < t0) return (t0 - v) / std::fmax(t0 - lo, 1e-9);
    if (v > t1) return (v - t1) / std::fmax(hi - t1, 1e-9);
    return 0.0;
  };
  return clamp01(std::fmax(axis(sample.x, r.x0, box.t0.x, box.t1.x, r.x1),
                           axis(sample.y, r.y0, box.t0.y, box.t1.y, r.y1)));
}

// The outline of a "shape" gradient as segments, thinned to at most
// `segment_budget` segments.
std::vector<Segment> outline_segments(const core::Path& path, const core::Rect& rect, GradientGrid grid,
                                      std::uint64_t segment_budget) {
  std::vector<geom::Polyline> polylines = geom::flatten_to_polylines(path);
  // When over budget, points closer than the smaller cell side are dropped first. A non-finite or
  // negative size becomes 0, which keeps every point.
  if (segment_count(polylines) > segment_budget) {
    double k = std::fmin(rect.width() / grid.cols, rect.height() / grid.rows);
    if (!std::isfinite(k) || k < 0) k = 0;
    drop_close_points(polylines, k);
  }
  const std::uint64_t n = segment_count(polylines);
  if (n > segment_budget) {
    // Next, each polyline of more than 9 points keeps every step-th point. The step is n over the
    // budget rounded up, at least 2 and at most that polyline's segments over 8: n 5000 with
    // budget 1000 gives 5.
    const std::uint64_t step = std::max<std::uint64_t>((n + segment_budget - 1) / segment_budget, 2);
    for (geom::Polyline& p : polylines)
      if (p.size() > 9) p = decimate_polyline(p, std::min<std::uint64_t>(step, (p.size() - 1) / 8));
  }
  if (segment_count(polylines) > segment_budget) keep_polylines_within_budget(polylines, segment_budget);
  std::vector<Segment> segments;
  for (const geom::Polyline& p : polylines)
    for (std::size_t i = 0; i + 1 < p.size(); ++i) segments.push_back({p[i], p[i + 1] - p[i]});
  return segments;
}


}  // namespace

GradientGrid path_gradient_grid(double w, double h, double scale) {
  // Cells per user unit equal the scale until the longer side would pass
  // PATH_GRADIENT_MAX_CELLS_PER_SIDE, which then caps it. 100 by 50 at scale 2 gives 200 by 100
  // cells if 200 is within that cap.
  const double cells_per_unit = std::fmin(PATH_GRADIENT_MAX_CELLS_PER_SIDE / (std::fmax(w, h) * scale), 1.0) * scale;
  return {grid_side(w * cells_per_unit), grid_side(h * cells_per_unit)};
}

GradientRamp build_gradient_ramp(const GradientStops& stops) {
  GradientRamp ramp;
  for (std::size_t i = 0; i < ramp.size(); ++i) {
    if (stops.empty()) {
      ramp[i] = model::OPAQUE_BLACK;
      continue;
    }
    const double t = static_cast<double>(i) / 255;
    // Stops must be sorted. A t outside them takes the nearest end colour, a t inside mixes the
    // neighbouring stops, and coincident stops take the later colour. Stops at 0 and 1 give i 51
    // (t 0.2) a 0.2 mix.
    const auto next = std::find_if(stops.begin(), stops.end(), [t](const auto& s) { return s.first >= t; });
    if (next == stops.end()) {
      ramp[i] = stops.back().second;
    } else if (next == stops.begin()) {
      ramp[i] = next->second;
    } else {
      const auto& prev = *(next - 1);
      const double span = next->first - prev.first;
      const double f = span > 1e-12 ? (t - prev.first) / span : 1.0;
      ramp[i] = model::lerp_color(prev.second, next->second, f);
    }
  }
  return ramp;
}

void drop_close_points(std::vector<geom::Polyline>& polylines, double min_distance) {
  for (geom::Polyline& p : polylines) {
    if (p.empty()) continue;
    // The first point stays and the original last point is re-added. A min_distance of 0 keeps
    // every point, and polylines left with fewer than 3 points are removed.
    geom::Polyline kept{p.front()};
    for (std::size_t i = 1; i < p.size(); ++i)
      if (core::distance(p[i], kept.back()) >= min_distance) kept.push_back(p[i]);
    keep_last_point(kept, p);
    p = std::move(kept);
  }
  std::erase_if(polylines, [](const geom::Polyline& p) { return p.size() < 3; });
}

geom::Polyline decimate_polyline(const geom::Polyline& points, std::size_t k) {
  // k 0 counts as 1; size 10 with k 4 keeps indices 0, 4 and 8, then 9.
  k = std::max<std::size_t>(k, 1);
  geom::Polyline kept;
  for (std::size_t i = 0; i < points.size(); i += k) kept.push_back(points[i]);
  keep_last_point(kept, points);
  return kept;
}

void keep_polylines_within_budget(std::vector<geom::Polyline>& polylines, std::uint64_t budget) {
  // Sorts the longest polylines first, keeping ties in input order. The kept prefix stops at the
  // first polyline that would overflow, even if a shorter one after it would fit, and it can be
  // empty.
  std::stable_sort(polylines.begin(), polylines.end(),
                   [](const geom::Polyline& l, const geom::Polyline& r) { return l.size() > r.size(); });
  std::uint64_t total = 0;
  std::size_t keep = 0;
  for (; keep < polylines.size(); ++keep) {
    const std::uint64_t n = polylines[keep].empty() ? 0 : polylines[keep].size() - 1;
    if (total + n > budget) break;
    total += n;
  }
  polylines.resize(keep);
}

void rasterize_shape_gradient(RasterContext& context, std::string_view kind,
                              const model::RelativeRect& fill_to_rect, const GradientStops& stops,
                              const core::Rect& rect, const core::Path& path, const core::Affine& transform,
                              double opacity, core::WorkBudget& budget) {
  const double w = rect.width();
  const double h = rect.height();
  if (!(w > 0) || !(h > 0) || stops.empty() || !is_finite_rect(rect)) return;
  const double det = transform.determinant();
  double s = std::sqrt(std::fabs(det));
  // s is the transform's area scale taken as a length; a singular or non-finite transform counts
  // as scale 1.
  if (det == 0 || !std::isfinite(s)) s = 1;
  const GradientGrid grid = path_gradient_grid(w, h, s);
  const std::uint64_t cells = std::uint64_t{grid.cols} * grid.rows;

  // The outline mode costs cells x segments, the rectangle mode one unit per
  // cell; the slide's budget narrows the segment allowance and, once it cannot
  // pay for the minimum, the outline mode gives way to the rectangle mode.
  std::vector<Segment> segments;
  // cells is at least 1, since both grid sides are. Outline mode needs kind shape and at least
  // PATH_GRADIENT_MIN_SEGMENTS of remaining budget per cell.
  if (kind == "shape" && budget.remaining / cells >= PATH_GRADIENT_MIN_SEGMENTS) {
    const std::uint64_t allowance = std::min<std::uint64_t>(PATH_GRADIENT_WORK_BUDGET, budget.remaining);
    segments = outline_segments(path, rect, grid, std::max<std::uint64_t>(PATH_GRADIENT_MIN_SEGMENTS, allowance / cells));
  }
  if (!budget.try_charge(cells * std::max<std::uint64_t>(segments.size(), 1))) return;

  const GradientRamp ramp = build_gradient_ramp(stops);
  const double o = clamp01(opacity);
  const FocusBox box = focus_box(rect, fill_to_rect);
  auto image = std::make_shared<Pixmap>();
  image->width = grid.cols;
  image->height = grid.rows;
  image->data.reserve(cells * 4);
  for (std::uint32_t j = 0; j < grid.rows; ++j) {
    for (std::uint32_t i = 0; i < grid.cols; ++i) {
      const core::Point sample{rect.x0 + (i + 0.5) / grid.cols * w, rect.y0 + (j + 0.5) / grid.rows * h};
      // An outline thinned to no segments falls back to the rectangle mode.
      const double v = segments.empty() ? rect_value(rect, box, sample) : outline_value(segments, box, sample);
      const auto index = core::saturating_cast<std::size_t>(std::round(255 * v));
      const auto pixel = premultiplied_pixel(ramp[std::min<std::size_t>(index, 255)], o);
      image->data.insert(image->data.end(), pixel.begin(), pixel.end());
    }
  }
  context.set_transform(transform);
  context.set_paint(ImagePaint{std::move(image), Extend::Pad, Extend::Pad, ImageQuality::Medium, 1.0f});
  // Maps image pixel (i, j) onto that cell of the rectangle; Pad extends the edge cells over any
  // part of the path outside it.
  context.set_paint_transform(core::Affine::translate(rect.x0, rect.y0) *
                              core::Affine::scale(w / grid.cols, h / grid.rows));
  context.fill_path(path);
  context.set_paint_transform(core::Affine::identity());
}

}  // namespace vantrel::render
