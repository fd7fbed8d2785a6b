#include "stroke_bands.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "covered_segments.hpp"
#include "vantrel/render/limits.hpp"

namespace vantrel::render::raster {
namespace {

// Pixels added on either side of a segment's reach: cairo rounds its outline
// to 1/256 of a pixel, and a pixel's coverage comes from the outline within it.
constexpr double BAND_MARGIN_PIXELS = 1.0;
// cairo's fixed-point step, device pixels.
constexpr double FIXED_STEP = 1.0 / 256;
// Shortest rise, device pixels, of a segment whose outline's end is taken
// as an edge ending in its row.
constexpr double MIN_WITNESS_RISE = 1.0;
// How far inside its row, in fixed-point steps, the end of such an edge
// must lie, against the rounding of the line's points and offsets.
constexpr double WITNESS_ROW_MARGIN_STEPS = 4.0;
// Sideways swing of the row-mark line per row, device pixels, at most.
constexpr double ROW_MARK_SWING = 0.25;
// Fewest fixed-point steps of the swing, so that cairo never takes two of
// its segments for one straight line.
constexpr double ROW_MARK_MIN_SWING_STEPS = 2.0;
// How far the corners of the row-mark line's outline lie from the middle
// of their rows, device pixels: wanted, and at most.
constexpr double ROW_MARK_CORNER_SHIFT = 0.1;
constexpr double ROW_MARK_MAX_CORNER_SHIFT = 0.25;
// How far cairo's flattened round joins and caps may fall inside the circle
// of the stroke (its default tolerance), device pixels.
constexpr double CAIRO_TOLERANCE = 0.1;
// How far inside the stroke of the segments kept the stroke of a segment
// left out must lie, device pixels.
constexpr double COVER_MARGIN = 0.05;

// Whether the path is one open polyline: a move, then lines only.
bool one_open_polyline(const std::vector<core::PathElement>& elements) {
  if (elements.empty() || elements.front().verb != core::PathVerb::Move) return false;
  return std::all_of(elements.begin() + 1, elements.end(),
                     [](const core::PathElement& e) { return e.verb == core::PathVerb::Line; });
}

// Whether cairo, which joins a line to the one before it when the two run
// exactly the same way in its fixed-point numbers, certainly keeps the two
// device segments apart: the next is not too short to keep, and their cross
// product exceeds twice what rounding each point to the fixed-point grid
// can change it by (a step per coordinate of each difference).
bool kept_apart(core::Point d, core::Point next) {
  if (std::hypot(next.x, next.y) <= WITNESS_ROW_MARGIN_STEPS * FIXED_STEP) return false;
  const double rounding = FIXED_STEP * (std::fabs(d.x) + std::fabs(d.y) + std::fabs(next.x) + std::fabs(next.y));
  return std::fabs(d.x * next.y - d.y * next.x) > 2 * rounding;
}

// The rows where an edge of the stroked outline certainly ends: at the end
// of each segment that rises at least MIN_WITNESS_RISE and is not merged
// into the next, its outline's two sides end at the end point moved by the
// segment's offset (half the width across the segment in user units, mapped
// to the device).
std::vector<bool> rows_with_edge_ends(const std::vector<core::Point>& user, const std::vector<core::Point>& device,
                                      const core::Affine& t, double half_width, double row0, std::size_t rows) {
  std::vector<bool> marked(rows, false);
  for (std::size_t j = 0; j + 1 < device.size(); ++j) {
    const core::Point d = device[j + 1] - device[j];
    const double rise = std::fabs(d.y);
    if (rise < MIN_WITNESS_RISE) continue;
    if (j + 2 < device.size() && !kept_apart(d, device[j + 2] - device[j + 1])) continue;
    const core::Point u = user[j + 1] - user[j];
    const double length = std::hypot(u.x, u.y);
    if (!(length > 0)) continue;
    const double offset_y = (t.b * -u.y + t.d * u.x) * half_width / length;
    // The offset's direction comes from rounded points: its error shrinks
    // with the segment's device length.
    const double margin = WITNESS_ROW_MARGIN_STEPS * FIXED_STEP * (1 + std::fabs(offset_y) / std::hypot(d.x, d.y));
    for (const double y : {device[j + 1].y + offset_y, device[j + 1].y - offset_y}) {
      const double row = std::floor(y);
      if (y - row <= margin || row + 1 - y <= margin) continue;
      const double index = row - row0;
      if (index >= 0 && index < static_cast<double>(rows)) marked[static_cast<std::size_t>(index)] = true;
    }
  }
  return marked;
}

// The radii the stroke certainly covers and may reach around its line: the
// pen is an ellipse of half-axes |a| w/2 and |d| w/2, flattened within
// cairo's tolerance, and a square cap's corners lie a factor sqrt(2) further
// out. None with butt caps: a run cut short there covers nothing beyond its
// end.
std::optional<StrokeRadii> stroke_radii(const core::Affine& t, double width, LineCap cap) {
  if (cap == LineCap::Butt) return std::nullopt;
  const double half = width / 2;
  return StrokeRadii{std::fmin(std::fabs(t.a), std::fabs(t.d)) * half - CAIRO_TOLERANCE - 2 * FIXED_STEP,
                     std::fmax(std::fabs(t.a), std::fabs(t.d)) * half * (cap == LineCap::Square ? M_SQRT2 : 1.0) +
                         2 * FIXED_STEP + COVER_MARGIN};
}

}  // namespace

std::optional<StrokeBands> stroke_bands(const core::Path& path, const core::Affine& t, double width, double reach,
                                        LineCap cap, const DeviceBox& shown) {
  const std::vector<core::PathElement>& elements = path.elements();
  // Under a rotation or a shear the outline of an upright line leans.
  if (elements.size() <= STROKE_BAND_MIN_SEGMENTS || !one_open_polyline(elements) || shown.empty() || t.b != 0 ||
      t.c != 0 || t.a == 0 || t.d == 0)
    return std::nullopt;
  const std::size_t segments = elements.size() - 1;
  std::vector<core::Point> user(elements.size()), device(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    user[i] = elements[i].pts[0];
    device[i] = t.apply(user[i]);
  }
  StrokeBands out;
  out.reach = reach;
  // An upright segment rising one row and swinging s sideways has its
  // outline's corners s d^2 h / |a| off its ends (h half the width in user
  // units); the swing keeps them near the middle of their rows.
  const double corner_shift_per_swing = t.d * t.d * (width / 2) / std::fabs(t.a);
  out.mark_swing = std::clamp(ROW_MARK_CORNER_SHIFT / corner_shift_per_swing, ROW_MARK_MIN_SWING_STEPS * FIXED_STEP,
                              ROW_MARK_SWING);
  if (!(out.mark_swing * corner_shift_per_swing <= ROW_MARK_MAX_CORNER_SHIFT)) return std::nullopt;
  // Each segment's extent along x, its stroke and the margin included.
  std::vector<double> lo(segments), hi(segments);
  DeviceBox extent;
  for (std::size_t i = 0; i < segments; ++i) {
    lo[i] = std::fmin(device[i].x, device[i + 1].x) - reach - BAND_MARGIN_PIXELS;
    hi[i] = std::fmax(device[i].x, device[i + 1].x) + reach + BAND_MARGIN_PIXELS;
    extent.add(device[i]);
  }
  extent.add(device.back());
  extent = extent.expanded(reach + BAND_MARGIN_PIXELS).intersected(shown);
  if (extent.empty()) return std::nullopt;
  // The rows cut into columns: the longest stretch of rows each holding a
  // certain edge end.
  const double top = std::floor(extent.y0);
  const auto rows = static_cast<std::size_t>(std::ceil(extent.y1) - top);
  const std::vector<bool> marked = rows_with_edge_ends(user, device, t, width / 2, top, rows);
  const auto first = std::find(marked.begin(), marked.end(), true);
  if (first == marked.end()) return std::nullopt;
  const auto last = std::find(marked.rbegin(), marked.rend(), true).base() - 1;
  if (last <= first || std::find(first, last, false) != last) return std::nullopt;
  out.row0 = top + static_cast<double>(first - marked.begin());
  out.row1 = top + static_cast<double>(last - marked.begin());
  // Columns of whole pixels, each given about STROKE_BAND_SEGMENTS segments
  // and at least STROKE_BAND_MIN_PIXELS wide (each gets its own row marks).
  const double origin = std::floor(extent.x0);
  const double end = std::ceil(extent.x1);
  const double pixels = end - origin;
  const double wanted = std::floor(
      std::fmin(static_cast<double>(segments) / STROKE_BAND_SEGMENTS, pixels / STROKE_BAND_MIN_PIXELS));
  if (!(wanted >= 2)) return std::nullopt;
  const double band_width = std::ceil(pixels / wanted);
  const auto count = static_cast<std::size_t>(std::ceil(pixels / band_width));
  const auto band_of = [&](double x) {
    return static_cast<std::size_t>(
        std::clamp(std::floor((x - origin) / band_width), 0.0, static_cast<double>(count - 1)));
  };
  // The segments of each column, in path order (a counting sort by column).
  std::vector<std::size_t> starts(count + 1, 0);
  std::size_t placed = 0;
  for (std::size_t i = 0; i < segments; ++i) {
    if (hi[i] <= origin || lo[i] >= end) continue;
    const std::size_t b0 = band_of(lo[i]), b1 = band_of(hi[i]);
    placed += b1 - b0 + 1;
    if (placed > STROKE_BAND_MAX_REPEATS * segments) return std::nullopt;
    for (std::size_t b = b0; b <= b1; ++b) ++starts[b + 1];
  }
  for (std::size_t b = 0; b < count; ++b) starts[b + 1] += starts[b];
  std::vector<std::size_t> members(placed);
  std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
  for (std::size_t i = 0; i < segments; ++i) {
    if (hi[i] <= origin || lo[i] >= end) continue;
    for (std::size_t b = band_of(lo[i]), b1 = band_of(hi[i]); b <= b1; ++b) members[next[b]++] = i;
  }
  // Each column's runs: its segments that the stroke of the others does not
  // cover, with one neighbour on either side unless the column leaves that
  // one out, runs that meet or overlap joined into one.
  const std::optional<StrokeRadii> radii = stroke_radii(t, width, cap);
  for (std::size_t b = 0; b < count; ++b) {
    StrokeBand band{origin + static_cast<double>(b) * band_width, origin + static_cast<double>(b + 1) * band_width,
                    out.runs.size(), out.runs.size()};
    const std::span<const std::size_t> in_band(members.data() + starts[b], starts[b + 1] - starts[b]);
    const std::vector<bool> covered =
        radii ? covered_segments(device, in_band, band.x0, band.x1, *radii) : std::vector<bool>(in_band.size());
    const auto left_out = [&](std::size_t j) {
      const auto at = std::lower_bound(in_band.begin(), in_band.end(), j);
      return at != in_band.end() && *at == j && covered[static_cast<std::size_t>(at - in_band.begin())];
    };
    for (std::size_t k = 0; k < in_band.size(); ++k) {
      if (covered[k]) continue;
      const std::size_t i = in_band[k];
      const SegmentRun run{i == 0 || left_out(i - 1) ? i : i - 1, i + 1 >= segments || left_out(i + 1) ? i : i + 1};
      if (out.runs.size() > band.first_run && run.first <= out.runs.back().last + 1)
        out.runs.back().last = std::max(out.runs.back().last, run.last);
      else
        out.runs.push_back(run);
    }
    band.end_run = out.runs.size();
    if (band.end_run > band.first_run) out.bands.push_back(band);
  }
  return out;
}

core::Path band_path(const core::Path& path, const core::Affine& t, const StrokeBands& banded,
                     const StrokeBand& band) {
  const std::vector<core::PathElement>& elements = path.elements();
  core::Path sub;
  for (std::size_t r = band.first_run; r < band.end_run; ++r) {
    const SegmentRun& run = banded.runs[r];
    sub.move_to(elements[run.first].pts[0]);
    sub.elements().insert(sub.elements().end(), elements.begin() + static_cast<std::ptrdiff_t>(run.first + 1),
                          elements.begin() + static_cast<std::ptrdiff_t>(run.last + 2));
  }
  // The row marks: a line swinging slightly sideways with a corner in the
  // middle of every row, from the row above the cut rows to the row below,
  // its stroke wholly left of the column.
  const std::optional<core::Affine> to_user = t.inverse();
  if (!to_user) return sub;
  const double x = band.x0 - banded.reach - BAND_MARGIN_PIXELS - 2 * banded.mark_swing;
  for (double row = banded.row0 - 1; row <= banded.row1; ++row) {
    const core::Point p = to_user->apply({x + (std::fmod(row, 2.0) == 0 ? 0.0 : banded.mark_swing), row + 0.5});
    if (row == banded.row0 - 1)
      sub.move_to(p);
    else
      sub.line_to(p);
  }
  return sub;
}

}  // namespace vantrel::render::raster
