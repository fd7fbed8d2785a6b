// Ink strokes: polylines with round joins and caps, widened by pen pressure
// when the stroke records it, translucent for a highlighter.
#include <cmath>
#include <vector>

#include "fill/mapped_box.hpp"
#include "fill/paint_color.hpp"
#include "slide/shape_draw.hpp"
#include "slide/shape_tree_kinds.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {
namespace {

// Floor on the width handed to the pen, so a stroke whose width is zero, non-finite or tiny still
// leaves a visible line.
constexpr double MIN_INK_WIDTH = 0.1;

// Pressure counts as recorded when any point's pressure lies more than 0.001 from 0.5. A NaN
// pressure also returns true, because the comparison with it fails.
bool has_pressure(const model::InkStroke& stroke) {
  for (const model::InkPoint& p : stroke.points)
    if (!(std::fabs(p.pressure - 0.5) <= 0.001)) return true;
  return false;
}

// With pressure, the pressure is clamped to [0.08, 1] and multiplied by w; for example 0.3 × 2
// gives 0.6. Without pressure, or when the pressure is not finite, the result is w.
double point_radius(const model::InkPoint& p, double w, bool pressure) {
  if (!pressure || !std::isfinite(p.pressure)) return w;
  return std::fmin(std::fmax(static_cast<double>(p.pressure), 0.08), 1.0) * w;
}

void stroke_segment(RasterContext& context, const core::Path& path, double width) {
  context.set_stroke(round_stroke(std::fmax(width, MIN_INK_WIDTH)));
  context.stroke_path(path);
}

void draw_stroke(SlideRenderState& state, RasterContext& context, const model::InkStroke& stroke,
                 const core::Affine& parent_transform, unsigned depth) {
  const bool pressure = has_pressure(stroke);
  // A non-finite width becomes 0 and a negative one is made positive.
  const double w = std::isfinite(stroke.width) ? std::fabs(stroke.width) : 0.0;

  // Bounds cover every point, including the non-finite ones dropped below.
  std::optional<core::Rect> bounds;
  for (const model::InkPoint& p : stroke.points) {
    const double r = point_radius(p, w, pressure);
    const core::Rect square = mapped_box({p.x - r, p.y - r, p.x + r, p.y + r}, parent_transform);
    bounds = bounds ? bounds->united(square) : square;
  }
  if (bounds) unite_content_bounds(state, *bounds);

  struct Kept {
    core::Point point;
    double radius;
  };
  std::vector<Kept> kept;
  for (const model::InkPoint& p : stroke.points)
    if (std::isfinite(p.x) && std::isfinite(p.y)) kept.push_back({{p.x, p.y}, point_radius(p, w, pressure)});
  // With fewer than two finite points there is nothing to stroke, but the bounds above have
  // already been added.
  if (kept.size() < 2) return;

  const auto [base, local] = split_shape_transform(state, parent_transform, depth);
  context.set_transform(base);
  context.set_paint(SolidPaint{straight_color(stroke.color, stroke.highlighter ? 0.4 : 1.0)});
  // One path at width w. Each stroke_path call paints alone, so drawing the translucent
  // highlighter piece by piece would paint each shared point twice, under two overlapping round
  // caps.
  if (!pressure || stroke.highlighter) {
    core::Path path;
    path.move_to(local.apply(kept.front().point));
    for (std::size_t i = 1; i < kept.size(); ++i) path.line_to(local.apply(kept[i].point));
    stroke_segment(context, path, w);
    return;
  }
  // Each segment takes the mean width of its ends; widths 0.6 and 1.0 give 0.8. Round caps cover
  // the joins.
  for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
    core::Path segment;
    segment.move_to(local.apply(kept[i].point));
    segment.line_to(local.apply(kept[i + 1].point));
    stroke_segment(context, segment, (kept[i].radius + kept[i + 1].radius) / 2);
  }
}

}  // namespace

void draw_ink(SlideRenderState& state, RasterContext& context, const std::vector<model::InkStroke>& strokes,
              const core::Affine& parent_transform, unsigned depth) {
  for (const model::InkStroke& stroke : strokes) draw_stroke(state, context, stroke, parent_transform, depth);
}

}  // namespace vantrel::render
