#include "stroke/dash.hpp"

#include <cmath>

#include "stroke/limits.hpp"
#include "stroke/subpaths.hpp"

namespace vantrel::render {
namespace {

// Accuracy of the whole-path length that decides whether a pattern is stretched.
constexpr double kPathLengthAccuracy = 0.01;
// Accuracy of a sub-path's length when testing whether its end lies in a dash.
constexpr double kEndPatchLengthAccuracy = 0.001;

// The patch before `point` against direction `u`, or beyond it along `u`.
void append_cap_patch(core::Path& out, core::Point point, core::Point u, double half_width) {
  const double len = std::hypot(u.x, u.y);
  if (!(len > 1e-9)) return;
  const core::Point unit{u.x / len, u.y / len};
  const core::Point n{-unit.y * half_width, unit.x * half_width};
  const core::Point ahead = unit * half_width;
  out.move_to(point + n);
  out.line_to(point + n + ahead);
  out.line_to(point - n + ahead);
  out.line_to(point - n);
  out.close();
}

core::Point fallback_if_short(core::Point u, core::Point fallback) {
  return std::hypot(u.x, u.y) <= 1e-9 ? fallback : u;
}

// Whether a sub-path of length `length` ends inside a dash of the pattern.
bool ends_inside_dash(double length, const std::vector<double>& pattern, double period) {
  double rem = std::fmod(length, period);
  bool on = rem > 1e-6 * period;
  for (double entry : pattern) {
    if (rem <= entry) break;
    on = !on;
    rem -= entry;
  }
  return on;
}

}  // namespace

double path_length(const core::Path& path, double accuracy) {
  double total = 0.0;
  for (const core::PathSeg& seg : path.segments()) total += core::arclen(seg, accuracy);
  return total;
}

std::vector<double> prepare_dash_lengths(const model::LineDash& dash, std::optional<model::LineCap> cap,
                                         double width, double stroke_width, const core::Path& path) {
  std::vector<double> lengths = model::dash_pattern(dash);
  const double unit = std::fmax(width, 0.75);
  for (double& v : lengths) v *= unit;

  if (cap == model::LineCap::Round && lengths.size() % 2 == 0 && stroke_width > 0.0 &&
      std::isfinite(stroke_width)) {
    // The rasterizer adds a round cap at both ends of every dash; shorten the
    // dashes and widen the gaps by one width so the visible dashes keep their length.
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      lengths[i] = i % 2 == 0 ? std::fmax(lengths[i] - stroke_width, 0.001 * stroke_width)
                              : lengths[i] + stroke_width;
    }
  }

  double sum = 0.0;
  for (double v : lengths) sum += v;
  if (sum > 0.0 && std::isfinite(sum)) {
    const double length = path_length(path, kPathLengthAccuracy);
    if (!std::isfinite(length)) return {};
    const double periods = length / sum;
    if (periods > MAX_DASH_PERIODS) {
      const double stretch = periods / MAX_DASH_PERIODS;
      for (double& v : lengths) v *= stretch;
    }
  }
  for (double v : lengths)
    if (!(v > 0.0)) return {};
  return lengths;
}

core::Path square_cap_patches(const core::Path& path, double half_width, const std::vector<double>& pattern) {
  double period = 0.0;
  for (double v : pattern) period += v;
  core::Path patches;
  for (const SegmentRun& run : split_segment_runs(path)) {
    if (run.closed || run.segments.empty()) continue;
    const core::PathSeg& first = run.segments.front();
    const core::Point p0 = core::seg_start(first);
    append_cap_patch(patches, p0,
                     fallback_if_short(p0 - core::eval(first, 0.001), p0 - core::seg_end(first)),
                     half_width);

    double length = 0.0;
    for (const core::PathSeg& seg : run.segments) length += core::arclen(seg, kEndPatchLengthAccuracy);
    if (!(period > 0.0) || !std::isfinite(length) || !ends_inside_dash(length, pattern, period)) continue;
    const core::PathSeg& last = run.segments.back();
    append_cap_patch(patches, core::seg_end(last),
                     fallback_if_short(core::eval(last, 1.0) - core::eval(last, 0.999),
                                       core::seg_end(last) - core::seg_start(last)),
                     half_width);
  }
  return patches;
}

}  // namespace vantrel::render
