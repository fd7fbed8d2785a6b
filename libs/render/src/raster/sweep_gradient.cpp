#include "sweep_gradient.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "vantrel/core/numbers.hpp"
#include "vantrel/render/limits.hpp"

namespace vantrel::render::raster {
namespace {

// A start and end angle nearer than this (radians) span no range: the
// gradient is a hard step from the first colour to the last.
constexpr double MIN_SWEEP_SPAN = 1e-9;

double unit(double v) { return std::fmin(std::fmax(v, 0.0), 1.0); }

struct Stop {
  double offset = 0;
  double r = 0, g = 0, b = 0, a = 0;  // straight, 0..1
};

// The stops clamped to 0..1 and in offset order (stops of one offset keep
// their order, making a hard step); none when one is not finite.
std::optional<std::vector<Stop>> sorted_stops(const std::vector<ColorStop>& stops) {
  std::vector<Stop> out;
  out.reserve(stops.size());
  for (const ColorStop& s : stops) {
    const double v[] = {s.offset, s.color.r, s.color.g, s.color.b, s.color.a};
    if (!std::all_of(std::begin(v), std::end(v), [](double x) { return std::isfinite(x); })) return std::nullopt;
    out.push_back({unit(s.offset), unit(s.color.r), unit(s.color.g), unit(s.color.b), unit(s.color.a)});
  }
  std::stable_sort(out.begin(), out.end(), [](const Stop& x, const Stop& y) { return x.offset < y.offset; });
  return out;
}

// Straight channels interpolated between the stops around `t` (0..1), then
// premultiplied into cairo's native ARGB, as cairo's own gradients do.
std::uint32_t color_at(const std::vector<Stop>& stops, double t) {
  const auto next = std::upper_bound(stops.begin(), stops.end(), t,
                                     [](double value, const Stop& s) { return value < s.offset; });
  Stop c;
  if (next == stops.begin()) {
    c = stops.front();
  } else if (next == stops.end()) {
    c = stops.back();
  } else {
    const Stop& lo = *std::prev(next);
    const Stop& hi = *next;
    const double f = (t - lo.offset) / (hi.offset - lo.offset);
    c = {t, lo.r + (hi.r - lo.r) * f, lo.g + (hi.g - lo.g) * f, lo.b + (hi.b - lo.b) * f, lo.a + (hi.a - lo.a) * f};
  }
  const auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(unit(v) * 255.0)); };
  return (byte(c.a) << 24) | (byte(c.r * c.a) << 16) | (byte(c.g * c.a) << 8) | byte(c.b * c.a);
}

// The parameter of a direction `angle` (0..2 pi) brought into 0..1 by the
// extension.
double sweep_parameter(const SweepGradient& sweep, double angle) {
  const double span = sweep.end_angle - sweep.start_angle;
  if (std::fabs(span) < MIN_SWEEP_SPAN) return angle < sweep.start_angle ? 0.0 : 1.0;
  const double t = (angle - sweep.start_angle) / span;
  switch (sweep.extend) {
    case Extend::Pad: return unit(t);
    case Extend::Repeat: return t - std::floor(t);
    case Extend::Reflect: {
      const double u = t - 2 * std::floor(t / 2);
      return u > 1 ? 2 - u : u;
    }
  }
  return unit(t);
}

}  // namespace

cairo_pattern_t* sweep_pattern(const SweepGradient& sweep, const core::Affine& paint_to_device,
                               const core::Affine& user_to_device, const DeviceBox& region) {
  if (!std::isfinite(sweep.center.x) || !std::isfinite(sweep.center.y) || !std::isfinite(sweep.start_angle) ||
      !std::isfinite(sweep.end_angle) || !paint_to_device.is_finite() || !user_to_device.is_finite() ||
      std::fabs(paint_to_device.determinant()) < MIN_TRANSFORM_DETERMINANT)
    return nullptr;
  const std::optional<core::Affine> to_paint = paint_to_device.inverse();
  const std::optional<std::vector<Stop>> stops = sorted_stops(sweep.stops);
  if (!to_paint || !stops || stops->empty() || region.empty()) return nullptr;
  const double max_side = MAX_IMAGE_PAINT_SIDE;
  const double fx0 = std::floor(std::fmax(region.x0, 0.0)), fy0 = std::floor(std::fmax(region.y0, 0.0));
  const double fx1 = std::ceil(std::fmin(region.x1, fx0 + max_side));
  const double fy1 = std::ceil(std::fmin(region.y1, fy0 + max_side));
  if (!(fx1 > fx0 && fy1 > fy0)) return nullptr;
  const int x0 = core::saturating_cast<int>(fx0), y0 = core::saturating_cast<int>(fy0);
  const int w = core::saturating_cast<int>(fx1 - fx0), h = core::saturating_cast<int>(fy1 - fy0);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  unsigned char* data = cairo_image_surface_get_data(surface);
  const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
  const core::Affine& m = *to_paint;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const core::Point p = m.apply({x0 + x + 0.5, y0 + y + 0.5});
      double angle = std::atan2(p.y - sweep.center.y, p.x - sweep.center.x);
      if (angle < 0) angle += 2 * M_PI;
      row[x] = color_at(*stops, sweep_parameter(sweep, angle));
    }
  }
  cairo_surface_mark_dirty(surface);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_surface_destroy(surface);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  // User space to the image's pixels: to the device, then to the region's corner.
  const core::Affine& u = user_to_device;
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, u.a, u.b, u.c, u.d, u.e - x0, u.f - y0);
  cairo_pattern_set_matrix(pattern, &matrix);
  return pattern;
}

}  // namespace vantrel::render::raster
