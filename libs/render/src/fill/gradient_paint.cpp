// Gradient paints over a rectangle, the 17-stop widening of plain two-stop
// gradients, tile rectangles and the focus of radial shades.
#include "vantrel/render/gradient_paint.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fill/paint_color.hpp"
#include "vantrel/core/numbers.hpp"

namespace vantrel::render {
namespace {

std::uint8_t to_byte(double v) { return core::saturating_cast<std::uint8_t>(std::round(v)); }

// The sRGB decoding curve for a channel in 0..1.
double srgb_to_linear(double u) { return u <= 0.04045 ? u / 12.92 : std::pow((u + 0.055) / 1.055, 2.4); }

double linear_to_srgb(double m) {
  return m <= 0.0031308 ? m * 12.92 : 1.055 * std::pow(m, 1 / 2.4) - 0.055;
}

// Interpolates two sRGB channel bytes by weight w in linear light: c0 0, c1 255 and w 0.5 give
// linear 0.5, which encodes to about 0.7354 and rounds to byte 188, not 128.
std::uint8_t mix_in_linear_light(std::uint8_t c0, std::uint8_t c1, double w) {
  const double l0 = srgb_to_linear(c0 / 255.0);
  const double l1 = srgb_to_linear(c1 / 255.0);
  return to_byte(linear_to_srgb(clamp01(l0 + (l1 - l0) * w)) * 255);
}

core::Point rect_center(const core::Rect& r) { return {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}; }

}  // namespace

// Clamps positions to 0..1, so a NaN position becomes 1. The stable sort keeps stops that share a
// position in their input order, so a hard colour edge keeps its two sides.
void sort_gradient_stops(GradientStops& stops) {
  for (auto& stop : stops) stop.first = clamp01(stop.first);
  std::stable_sort(stops.begin(), stops.end(),
                   [](const auto& l, const auto& r) { return core::total_less(l.first, r.first); });
}

GradientStops normalize_gradient_stops(const GradientStops& stops) {
  // Only two stops spanning the whole range are widened. Any other list comes back unchanged,
  // including one whose NaN positions fail the negated comparisons.
  if (stops.size() != 2 || !(stops[0].first <= 1e-6) || !(stops[1].first >= 0.999999)) return stops;
  const auto [p0, c0] = stops[0];
  const auto [p1, c1] = stops[1];
  GradientStops result;
  result.reserve(GRADIENT_EASE_WEIGHTS.size());
  result.push_back(stops[0]);
  // Interior stops are added only when the two stops differ in both position and colour. Colour
  // channels mix in linear light by the table weight, and alpha mixes directly in byte space.
  if (p1 - p0 > 1e-6 && c0 != c1) {
    const model::Rgba8 a = model::unpack_rgba(c0);
    const model::Rgba8 b = model::unpack_rgba(c1);
    for (std::size_t k = 1; k + 1 < GRADIENT_EASE_WEIGHTS.size(); ++k) {
      const double w = GRADIENT_EASE_WEIGHTS[k];
      // Positions are spaced by k/16 of the span whatever the weight is: p0 0, p1 1 and k 4 give
      // 0.25.
      const double position = p0 + (static_cast<double>(k) / 16) * (p1 - p0);
      const std::uint8_t alpha = to_byte(a.a + (b.a - a.a) * w);
      result.emplace_back(position, model::pack_rgba(mix_in_linear_light(a.r, b.r, w),
                                                     mix_in_linear_light(a.g, b.g, w),
                                                     mix_in_linear_light(a.b, b.b, w), alpha));
    }
  }
  result.push_back(stops[1]);
  return result;
}

std::vector<ColorStop> to_paint_stops(const GradientStops& stops, double opacity) {
  std::vector<ColorStop> result;
  result.reserve(stops.size());
  for (const auto& [position, color] : stops)
    result.push_back({static_cast<float>(position), straight_color(color, opacity)});
  return result;
}

// Insets are fractions of the size, moved inward: left 0.1 on a width of 200 moves x0 by 20.
// All-zero or non-finite insets keep the rectangle.
core::Rect gradient_tile_rect(const core::Rect& rect, const model::RelativeRect& tile) {
  const double l = tile.left, t = tile.top, r = tile.right, b = tile.bottom;
  if ((l == 0 && t == 0 && r == 0 && b == 0) || !std::isfinite(l) || !std::isfinite(t) || !std::isfinite(r) ||
      !std::isfinite(b))
    return rect;
  const double w = rect.width();
  const double h = rect.height();
  const core::Rect g{rect.x0 + l * w, rect.y0 + t * h, rect.x1 - r * w, rect.y1 - b * h};
  // A collapsed or inverted tile falls back to the rectangle, such as one with left and right both
  // 0.6.
  if (!(g.width() > 1e-9) || !(g.height() > 1e-9)) return rect;
  return g;
}

RadialGradient clamp_gradient_focus(const model::RelativeRect& fill_to_rect, const core::Rect& rect,
                                    const core::Rect& gradient_rect) {
  // Zero insets put the focus at the rectangle centre; left 1 and right 0 put it on the right
  // edge.
  core::Point focus{rect.x0 + (1 + fill_to_rect.left - fill_to_rect.right) * rect.width() / 2,
                    rect.y0 + (1 + fill_to_rect.top - fill_to_rect.bottom) * rect.height() / 2};
  const core::Point center = rect_center(gradient_rect);
  // The end circle passes through the corners of gradient_rect, and the 1e-6 floor keeps its
  // radius non-zero.
  const double radius = std::fmax(std::hypot(gradient_rect.width(), gradient_rect.height()) / 2, 1e-6);
  if (std::isfinite(focus.x) && std::isfinite(focus.y) && std::isfinite(center.x) && std::isfinite(center.y) &&
      std::isfinite(radius)) {
    const double d = core::distance(focus, center);
    // A focus at or beyond the end circle moves to 0.999 of the radius along its direction. A
    // corner of a 100 by 100 square lies 70.71 from the centre and moves to 70.64.
    if (d > 0.999 * radius) focus = center + (focus - center) * (0.999 * radius / d);
  } else {
    focus = center;
  }
  RadialGradient gradient;
  gradient.start_center = focus;
  gradient.start_radius = 0;
  gradient.end_center = center;
  gradient.end_radius = radius;
  gradient.extend = Extend::Pad;
  return gradient;
}

Paint make_gradient_paint(const model::GradientFill& gradient, GradientStops stops, const core::Rect& rect,
                          double opacity) {
  sort_gradient_stops(stops);
  std::vector<ColorStop> paint_stops = to_paint_stops(normalize_gradient_stops(stops), opacity);
  if (const auto* path = std::get_if<model::PathShade>(&gradient.shading)) {
    RadialGradient radial = clamp_gradient_focus(path->fill_to_rect, rect, rect);
    radial.stops = std::move(paint_stops);
    return radial;
  }
  const double angle = std::get<model::LinearShade>(gradient.shading).angle;
  LinearGradient linear = linear_gradient_span(angle, rect);
  linear.stops = std::move(paint_stops);
  return linear;
}

// The half-length h is half the rectangle's extent projected on the direction, so the lines
// perpendicular to the gradient at its ends pass through opposite corners. Angle 0 on a 200 by 100
// rectangle gives h 100, ending at the side midpoints; 45 on a 100 by 100 square gives h 70.7,
// ending at corners.
LinearGradient linear_gradient_span(double angle_degrees, const core::Rect& rect) {
  const double theta = angle_degrees * std::numbers::pi / 180;
  const core::Point m = rect_center(rect);
  const core::Point dir{std::cos(theta), std::sin(theta)};
  const double h = (std::fabs(dir.x) * rect.width() + std::fabs(dir.y) * rect.height()) / 2;
  LinearGradient linear;
  linear.start = m - dir * h;
  linear.end = m + dir * h;
  linear.extend = Extend::Pad;
  return linear;
}

}  // namespace vantrel::render
