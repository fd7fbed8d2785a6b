#include "stroke/stroke_plan.hpp"

#include <array>
#include <cmath>
#include <span>

#include "stroke/dash.hpp"
#include "stroke/path_offset.hpp"

namespace vantrel::render {
namespace {

// The narrowest stroke drawn, in device pixels.
constexpr double kMinStrokeDevicePixels = 0.5;
// A compound line narrower than this on the device is drawn as one solid stroke.
constexpr double kMinCompoundDevicePixels = 1.5;
// Tolerance of the band offsets, in device pixels.
constexpr double kBandOffsetDevicePixels = 0.1;

struct Band {
  double from;
  double to;
};

// Bands of each compound kind as (from, to) fractions across the line width;
// fraction 0 lies to the left of the direction of travel on the page.
constexpr std::array<Band, 2> kDoubleBands{{{0.0, 1.0 / 3.0}, {2.0 / 3.0, 1.0}}};
constexpr std::array<Band, 2> kThickThinBands{{{0.0, 0.6}, {0.8, 1.0}}};
constexpr std::array<Band, 2> kThinThickBands{{{0.0, 0.2}, {0.4, 1.0}}};
constexpr std::array<Band, 3> kTripleBands{{{0.0, 1.0 / 6.0}, {1.0 / 3.0, 2.0 / 3.0}, {5.0 / 6.0, 1.0}}};

std::span<const Band> compound_line_bands(std::optional<model::CompoundLine> compound) {
  if (!compound) return {};
  switch (*compound) {
    case model::CompoundLine::Double:
      return kDoubleBands;
    case model::CompoundLine::ThickThin:
      return kThickThinBands;
    case model::CompoundLine::ThinThick:
      return kThinThickBands;
    case model::CompoundLine::Triple:
      return kTripleBands;
    case model::CompoundLine::Single:
      break;
  }
  return {};
}

LineJoin stroke_join(std::optional<model::LineJoin> join) {
  if (join == model::LineJoin::Bevel) return LineJoin::Bevel;
  if (join == model::LineJoin::Miter) return LineJoin::Miter;
  return LineJoin::Round;
}

LineCap stroke_cap(std::optional<model::LineCap> cap) {
  if (cap == model::LineCap::Round) return LineCap::Round;
  if (cap == model::LineCap::Square) return LineCap::Square;
  return LineCap::Butt;
}

}  // namespace

double transform_scale(const core::Affine& transform) {
  return std::fmax(std::sqrt(std::fabs(transform.determinant())), 1e-6);
}

StrokePlan plan_stroke(const model::Line& line, const core::Path& path, const core::Affine& transform,
                       double width) {
  const double raw_scale = std::sqrt(std::fabs(transform.determinant()));
  const double s = transform_scale(transform);

  StrokeSettings settings;
  settings.width = std::fmax(width, kMinStrokeDevicePixels / s);
  settings.join = stroke_join(line.join);
  settings.miter_limit = kOutlineMiterLimit;
  settings.start_cap = settings.end_cap = stroke_cap(line.cap);
  settings.dash_offset = 0.0;
  if (line.dash) settings.dashes = prepare_dash_lengths(*line.dash, line.cap, width, settings.width, path);

  StrokePlan plan;
  const bool patched_caps = line.cap == model::LineCap::Square && !settings.dashes.empty();
  if (patched_caps) {
    // Square caps would also appear at every inner dash end; keep those butt
    // and square off only the two ends of each open sub-path.
    settings.start_cap = settings.end_cap = LineCap::Butt;
  }

  const std::span<const Band> bands = compound_line_bands(line.compound);
  if (!bands.empty() && raw_scale * width >= kMinCompoundDevicePixels) {
    for (const Band& band : bands) {
      StrokeSettings band_settings = settings;
      band_settings.width = (band.to - band.from) * width;
      const double offset = ((band.from + band.to) / 2.0 - 0.5) * width;
      plan.passes.push_back({offset_path(path, offset, kBandOffsetDevicePixels / s), band_settings});
    }
    return plan;
  }
  if (patched_caps) plan.cap_patches = square_cap_patches(path, settings.width / 2.0, settings.dashes);
  plan.passes.push_back({path, std::move(settings)});
  return plan;
}

}  // namespace vantrel::render
