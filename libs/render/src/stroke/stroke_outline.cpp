/*
 * Strokes one path with a line's settings. stroke_outline plans the passes, sets the transform and
 * paint once, strokes each pass, then fills any square-cap patches. outside_stroke_line turns a
 * line into one of twice the width for drawing outside a shape.
 */
#include <cmath>

#include "stroke/line_paint.hpp"
#include "stroke/stroke_plan.hpp"
#include "vantrel/render/stroke.hpp"

namespace vantrel::render {

void stroke_outline(RasterContext& context, const model::StyleContext& style, const model::Line& line,
                    std::optional<model::PackedColor> style_color, const core::Path& path,
                    const core::Path* bounds_path, const core::Affine& transform, double width,
                    double opacity) {
  StrokePlan plan = plan_stroke(line, path, transform, width);
  context.set_transform(transform);
  // The paint is sized from bounds_path when one is given.
  context.set_paint(line_paint(style, line, style_color, opacity, bounds_path ? *bounds_path : path, width));
  for (StrokePass& pass : plan.passes) {
    context.set_stroke(std::move(pass.settings));
    context.stroke_path(pass.path);
  }
  if (!plan.cap_patches.empty()) {
    // NonZero keeps overlapping cap patches from cancelling each other.
    context.set_fill_rule(FillRule::NonZero);
    context.fill_path(plan.cap_patches);
  }
}

std::optional<model::Line> outside_stroke_line(const model::Line& line, double width) {
  // An unset compound or Single goes on; every other compound kind yields none.
  if (line.compound && *line.compound != model::CompoundLine::Single) return std::nullopt;
  model::Line outside = line;
  outside.width = 2.0 * width;
  if (line.dash) {
    // Twice the width with half the multiples keeps every dash and gap at its
    // nominal length in points.
    const std::vector<double> pattern = model::dash_pattern(*line.dash);
    model::CustomDash halved;
    for (std::size_t i = 0; i < pattern.size(); i += 2) {
      // An odd-length pattern gets a space of 0 after its last dash. For example, {4, 3} becomes
      // the stop {2, 1.5}.
      const double space = i + 1 < pattern.size() ? pattern[i + 1] / 2.0 : 0.0;
      halved.stops.push_back({pattern[i] / 2.0, space});
    }
    outside.dash = std::move(halved);
  }
  return outside;
}

}  // namespace vantrel::render
