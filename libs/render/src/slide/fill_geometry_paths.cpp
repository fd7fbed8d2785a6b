// Filling a shape's sub-paths, with group fills laid out over the group's box
// and use-background fills over the whole slide.
#include <cmath>

#include "slide/draw_steps.hpp"
#include "vantrel/geom/outline.hpp"
#include "vantrel/render/fill_paint.hpp"

namespace vantrel::render {
namespace {

// Only even-odd maps to EvenOdd; every other rule becomes NonZero.
FillRule raster_rule(geom::FillRule rule) {
  return rule == geom::FillRule::evenodd ? FillRule::EvenOdd : FillRule::NonZero;
}

}  // namespace

void fill_geometry_paths(SlideRenderState& state, RasterContext& context, const model::Presentation& presentation,
                         const model::StyleContext& style, const model::Fill& fill,
                         std::optional<model::PackedColor> style_color, std::span<const geom::OutlinePath> paths,
                         double w, double h, const core::Affine& transform, std::span<const double> opacities) {
  // Each sub-path is filled on its own, with its own rule and opacity; when `opacities` is shorter
  // than `paths`, the remaining sub-paths get 1.
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const geom::OutlinePath& sub = paths[i];
    const double opacity = i < opacities.size() ? opacities[i] : 1.0;
    // `!(opacity > 0)` skips a zero, negative or NaN opacity before any rule is set.
    if (sub.fill_mode == model::PathFillMode::none || !(opacity > 0)) continue;
    context.set_fill_rule(raster_rule(sub.fill_rule));
    // A group fill is laid out over the enclosing group's box: the sub-path is moved into the
    // group's space by inverse(group.transform) * transform. With no enclosing group fill, or a
    // group transform whose determinant is within 1e-12 of zero, the sub-path paints nothing.
    if (std::holds_alternative<model::GroupFill>(fill)) {
      if (state.group_fill && std::fabs(state.group_fill->transform.determinant()) > 1e-12) {
        const GroupFillContext& group = *state.group_fill;
        apply_fill(context, style, group.fill, std::nullopt,
                   sub.elements.transformed(geom::invert_affine(group.transform) * transform), group.box,
                   group.transform, sub.fill_mode, opacity, presentation, state.work_budget);
      }
    } else if (std::holds_alternative<model::UseBackgroundFill>(fill) && state.slide_background) {
      const RecordedBackground& background = *state.slide_background;
      apply_fill(context, style, background.fill, background.placeholder_color,
                 sub.elements.transformed(geom::invert_affine(background.transform) * transform),
                 core::Rect{0, 0, presentation.slide_width, presentation.slide_height}, background.transform,
                 sub.fill_mode, opacity, presentation, state.work_budget);
    } else {
      // Any other fill is laid out over the shape's own box (0, 0)-(w, h).
      apply_fill(context, style, fill, style_color, sub.elements, core::Rect{0, 0, w, h}, transform, sub.fill_mode,
                 opacity, presentation, state.work_budget);
    }
    // The rule goes back to NonZero after each sub-path, so later fills on this context don't
    // inherit even-odd.
    context.set_fill_rule(FillRule::NonZero);
  }
}

}  // namespace vantrel::render
