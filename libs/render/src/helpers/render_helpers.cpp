/*
 * Small conversions shared by the renderer. They turn a shadow's scale and skew into an affine
 * transform that keeps its alignment point fixed, clamp a blur deviation into a filter, and scale
 * a packed colour into a float paint. They also build a round-jointed stroke, check that an
 * outline stays finite and within the device extent, and fold empty-paragraph runs into the drawn
 * runs. The functions share no state and can be called in any order.
 */
#include "vantrel/render/render_helpers.hpp"

#include <cmath>
#include <limits>

#include "helpers/rect_alignment.hpp"
#include "vantrel/render/limits.hpp"

namespace vantrel::render {
namespace {

// The grey in which set-aside runs are shown.
constexpr model::PackedColor SECONDARY_RUN_COLOR = 0xFFB3B3B3u;

// The tangent of an angle in degrees, infinite at odd multiples of 90
// degrees, where the radian form would give a huge finite number.
double tan_degrees(double degrees) {
  // fmod keeps the sign of the dividend, so fabs lets -90, 270 and -270 match as well: fmod(270,
  // 180) is 90 and fmod(-90, 180) is -90.
  if (std::fabs(std::fmod(degrees, 180.0)) == 90.0) return std::numeric_limits<double>::infinity();
  return std::tan(degrees * M_PI / 180.0);
}

}  // namespace

core::Affine anchor_fractions(const model::Shadow& effect, double w, double h) {
  // An unknown alignment counts as the centre.
  const core::Point f = rect_alignment(effect.alignment).value_or(core::Point{0.5, 0.5});
  const double sx = effect.scale_x;
  const double sy = effect.scale_y;
  // Each skew tangent is multiplied by the scale of its axis, so skew and scale combine into one
  // matrix.
  const double c = tan_degrees(effect.skew_x) * sx;
  const double b = tan_degrees(effect.skew_y) * sy;
  // A skew of an odd multiple of 90 degrees or a non-finite scale yields the default-constructed
  // Affine rather than a matrix holding infinities.
  if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(b) || !std::isfinite(c)) return core::Affine{};
  const double ax = f.x * w;
  const double ay = f.y * h;
  // The translation makes the anchor (ax, ay) map onto itself under x' = sx·x + c·y + e and y' =
  // b·x + sy·y + f. For example, w = 100, h = 50, "br", scale 2 and no skew give e = 100 - 200 =
  // -100 and f = 50 - 100 = -50.
  return core::Affine{sx, b, c, sy, ax - (sx * ax + c * ay), ay - (b * ax + sy * ay)};
}

std::shared_ptr<const BlurFilter> make_blur_filter(double sigma) {
  // A negative or NaN deviation becomes 0, because fmax returns the non-NaN argument, and values
  // above MAX_BLUR_DEVIATION are cut to it.
  const double clamped = std::fmin(std::fmax(sigma, 0.0), MAX_BLUR_DEVIATION);
  return std::make_shared<const BlurFilter>(BlurFilter{static_cast<float>(clamped)});
}

SolidPaint color_to_paint(model::PackedColor colour, double factor) {
  const model::Rgba8 c = model::unpack_rgba(colour);
  // The factor is clamped to 0..1 and applied to the byte alpha before rounding: alpha 200 with
  // factor 0.5 gives 100, so 100/255 in the paint. The colour channels stay unpremultiplied.
  const double alpha = std::round(std::fmin(std::fmax(factor, 0.0), 1.0) * c.a);
  return SolidPaint{ColorF{static_cast<float>(c.r / 255.0), static_cast<float>(c.g / 255.0),
                           static_cast<float>(c.b / 255.0), static_cast<float>(alpha / 255.0)}};
}

StrokeSettings round_stroke(double width) {
  StrokeSettings stroke;
  stroke.width = width;
  stroke.join = LineJoin::Round;
  stroke.start_cap = LineCap::Round;
  stroke.end_cap = LineCap::Round;
  stroke.miter_limit = 4;
  return stroke;
}

bool outline_is_drawable(std::span<const geom::OutlinePath> outline, const core::Affine& transform, double w,
                         double h) {
  // The box starts as the 0..w by 0..h frame and grows by each sub-path's bounds. A sub-path
  // without a bounding box adds nothing.
  core::Rect box{0, 0, w, h};
  for (const geom::OutlinePath& sub : outline) {
    // A single non-finite coordinate makes the whole outline undrawable.
    if (!sub.elements.is_finite()) return false;
    if (const std::optional<core::Rect> bounds = sub.elements.bounding_box()) box = box.united(*bounds);
  }
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  // All four corners are transformed because under rotation or skew any of them can become an
  // extreme.
  for (const core::Point corner : {core::Point{box.x0, box.y0}, core::Point{box.x1, box.y0},
                                   core::Point{box.x0, box.y1}, core::Point{box.x1, box.y1}}) {
    const core::Point p = transform.apply(corner);
    x0 = std::fmin(x0, p.x);
    y0 = std::fmin(y0, p.y);
    x1 = std::fmax(x1, p.x);
    y1 = std::fmax(y1, p.y);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  // Only the transformed box's width and height are limited, not its position.
  return x1 - x0 <= MAX_OUTLINE_DEVICE_EXTENT && y1 - y0 <= MAX_OUTLINE_DEVICE_EXTENT;
}

void merge_secondary_runs(text::LaidOutText& text) {
  // Each moved run is recoloured grey at full opacity and appended after the runs already laid
  // out. The source list is then cleared, since its elements have been moved from.
  for (text::GlyphRun& run : text.empty_paragraph_runs) {
    run.color = SECONDARY_RUN_COLOR;
    run.opacity = 1.0;
    text.runs.push_back(std::move(run));
  }
  text.empty_paragraph_runs.clear();
}

}  // namespace vantrel::render
