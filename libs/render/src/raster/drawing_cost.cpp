#include "drawing_cost.hpp"

#include <cmath>
#include <vector>

#include "vantrel/render/limits.hpp"

namespace vantrel::render::raster {
namespace {

// The rasterizer's high-quality filter: a reduction below this factor along
// an axis is sampled as the bilinear filter does, and its kernel spans at
// most this many image pixels along an axis.
constexpr double MIN_FILTERED_REDUCTION = 4.0 / 3.0;
constexpr double MAX_FILTER_TAPS = 16.0;

// The length of [a, b] (either order) within [lo, hi].
double overlap(double a, double b, double lo, double hi) {
  return std::fmax(std::fmin(std::fmax(a, b), hi) - std::fmax(std::fmin(a, b), lo), 0.0);
}

double stops_cost(const std::vector<ColorStop>& stops) {
  return GRADIENT_STOP_PIXEL_COST * static_cast<double>(stops.size());
}

// The image pixels the high-quality filter reads along one axis per device
// pixel, for `span` image pixels behind one device pixel: one up to a
// reduction of a third (the filter then matches the bilinear one), the span
// itself beyond, at most the filter's widest kernel.
double filter_taps(double span) {
  if (!(span >= MIN_FILTERED_REDUCTION)) return 1.0;
  return std::fmin(span, MAX_FILTER_TAPS);
}

// Units per device pixel of an image paint: a high-quality reduction reads
// every image pixel behind a device pixel; anything else samples a few.
double image_pixel_cost(const ImagePaint& image, const core::Affine& paint_to_device) {
  if (image.quality != ImageQuality::High) return IMAGE_PIXEL_COST;
  const std::optional<core::Affine> device_to_image = paint_to_device.inverse();
  if (!device_to_image) return IMAGE_PIXEL_COST;
  // Image pixels one device pixel spans along each device axis.
  const double taps = filter_taps(std::hypot(device_to_image->a, device_to_image->b)) *
                      filter_taps(std::hypot(device_to_image->c, device_to_image->d));
  return taps > 1 ? REDUCED_IMAGE_PIXEL_COST * taps : IMAGE_PIXEL_COST;
}

}  // namespace

PathSpan path_span(const core::Path& path, const core::Affine& t, const DeviceBox& box, bool close) {
  PathSpan span;
  core::Point current{}, start{};
  bool open = false;
  // A path that shows nowhere is dropped before its edges are walked.
  const bool shown = !box.empty();
  const auto edge = [&](core::Point to) {
    if (shown) {
      span.rows += overlap(current.y, to.y, box.y0, box.y1);
      span.columns += overlap(current.x, to.x, box.x0, box.x1);
    }
    span.length += core::distance(current, to);
    current = to;
  };
  for (const core::PathElement& e : path.elements()) {
    switch (e.verb) {
      case core::PathVerb::Move:
        if (open && close) edge(start);
        current = start = t.apply(e.pts[0]);
        open = true;
        break;
      case core::PathVerb::Close:
        edge(start);
        open = false;
        break;
      default:
        for (std::size_t i = 0; i < point_count(e.verb); ++i) {
          const core::Point p = t.apply(e.pts[i]);
          if (!open) {
            current = start = p;
            open = true;
          }
          edge(p);
        }
    }
  }
  if (open && close) edge(start);
  return span;
}

double edge_cost(const PathSpan& span, std::size_t elements, double sides) {
  return sides * (span.rows * EDGE_ROW_COST + span.columns * EDGE_COLUMN_COST) +
         static_cast<double>(elements) * PATH_ELEMENT_COST;
}

double paint_pixel_cost(const Paint& paint, const core::Affine& paint_to_device) {
  if (std::holds_alternative<SolidPaint>(paint)) return SOLID_PIXEL_COST;
  if (const auto* linear = std::get_if<LinearGradient>(&paint))
    return LINEAR_GRADIENT_PIXEL_COST + stops_cost(linear->stops);
  if (const auto* radial = std::get_if<RadialGradient>(&paint))
    return RADIAL_GRADIENT_PIXEL_COST + stops_cost(radial->stops);
  if (const auto* sweep = std::get_if<SweepGradient>(&paint))
    return SWEEP_GRADIENT_PIXEL_COST + stops_cost(sweep->stops);
  return image_pixel_cost(std::get<ImagePaint>(paint), paint_to_device);
}

double box_area(const DeviceBox& box) { return box.empty() ? 0.0 : (box.x1 - box.x0) * (box.y1 - box.y0); }

}  // namespace vantrel::render::raster
